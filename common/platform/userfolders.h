#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>

// The user's folders that Windows names by environment variables, as the product finds
// them on every platform; tests point the variables at folders of their own.

// The application data folder: AppData when it is set, else $XDG_DATA_HOME, else
// ~/.local/share.
inline QString appDataFolder()
{
    QString base = qEnvironmentVariable("AppData");
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return base;
}

// The local application data folder (caches, crash reports): LocalAppData when it is
// set, else $XDG_CACHE_HOME, else ~/.cache.
inline QString localAppDataFolder()
{
    QString base = qEnvironmentVariable("LocalAppData");
    if (base.isEmpty())
        base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".cache"));
    return base;
}
