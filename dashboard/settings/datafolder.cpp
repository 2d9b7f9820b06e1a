#include "datafolder.h"

#include <QDir>
#include <QtGlobal>

QString dashboardDataFolder()
{
    QString base = qEnvironmentVariable("AppData");
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Vorlant/Pellix Dashboard"));
}
