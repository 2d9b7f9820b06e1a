#include "uninstallentry.h"

#include "installationcontroller.h"

#include <QSettings>

QString uninstallEntryValue(const QString &name)
{
    // The machine-wide store is an INI file below the system root (a test's folder when
    // PELLIX_SYSTEM_ROOT is set); its groups are the registry's key path.
    const QString root = qEnvironmentVariableIsSet("PELLIX_SYSTEM_ROOT")
                             ? qEnvironmentVariable("PELLIX_SYSTEM_ROOT")
                             : QStringLiteral("/");
    const QSettings store(root + QStringLiteral("/etc/pellix/hklm.ini"), QSettings::IniFormat);
    return store
        .value(QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/") +
               InstallationController::appName() + QLatin1Char('/') + name)
        .toString();
}
