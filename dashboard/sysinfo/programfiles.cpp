/*
 * Builds a program's path below /opt as text; whether the file exists is not checked.
 */
#include "sysinfo/programfiles.h"

#include "platform/executablename.h"

#include <QDir>

QString installedProgramPath(const QString &folder, const QString &programName)
{
    return QDir(QStringLiteral("/opt")).filePath(folder + QLatin1Char('/') + executableFileName(programName));
}
