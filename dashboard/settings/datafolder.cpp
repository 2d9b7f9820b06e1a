#include "datafolder.h"

#include <QDir>
#include <QtGlobal>

QString appDataFolder()
{
    QString base = qEnvironmentVariable("AppData");
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return base;
}

QString dashboardDataFolder()
{
    return QDir(appDataFolder()).filePath(QStringLiteral("Vorlant/Pellix Dashboard"));
}
