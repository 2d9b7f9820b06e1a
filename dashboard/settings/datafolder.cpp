/*
 * Joins a fixed subfolder onto the application data folder; the path is only built here, not
 * created.
 */
#include "settings/datafolder.h"

#include <QDir>

QString dashboardDataFolder()
{
    return QDir(appDataFolder()).filePath(QStringLiteral("Vorlant/Pellix Dashboard"));
}
