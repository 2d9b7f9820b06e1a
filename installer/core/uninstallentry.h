#pragma once

#include <QString>

// A value of the product's uninstall entry in the system store (the entry that an
// installation writes): "UninstallString", "DisplayIcon", ... Empty when the entry or
// the value is missing.
QString uninstallEntryValue(const QString &name);
