/*
 * Looks up one value of the product's uninstall key in the default system store, as text.
 */
#include "uninstallentry.h"

#include "installationcontroller.h"
#include "systemregistry.h"

QString uninstallEntryValue(const QString &name)
{
    return SystemRegistry().value(SystemRegistry::uninstallKey(InstallationController::appName()), name).toString();
}
