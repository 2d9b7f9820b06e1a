#pragma once

#include <QString>

// Whether a folder the product installs into or removes as root can be changed by
// anyone else: whoever may write to it or to a folder above it may swap what a path
// names between the check and the use.
namespace FolderTrust {

// Why path may not be trusted, or an empty text when it may: it (when it exists) and
// every folder above it, up to the system root, must be folders owned by root (or by
// this process's user, under a system root of its own) that neither their group nor
// others may write to. A path that does not exist yet is judged by what exists of it.
QString refusalFor(const QString &path);

} // namespace FolderTrust
