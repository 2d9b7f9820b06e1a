#pragma once

#include <QString>
#include <QStringList>

// Removing the folders the product owns, never anything beyond them.
namespace FolderRemoval {

// Why path may not be removed as the product's install folder, or an empty text when
// it may. It must be an absolute canonical path (no link, "." or ".." in it), not "/",
// not a top-level folder, not a home folder nor a folder above one, and it must hold
// the product's uninstaller (a regular file named uninstallerName).
QString refusalForInstallFolder(const QString &path, const QString &uninstallerName);

struct Outcome
{
    QStringList failed; // what could not be removed
    bool succeeded() const { return failed.isEmpty(); }
};

// Removes folder and everything in it without following links: a link is removed
// itself, never what it points to (folder too, when it is a link). Nothing of another
// file system is entered.
// keepFileName, when given, names one file at the top of folder that stays, and with
// it the folder. A folder that is not there is no failure.
Outcome removeRecursively(const QString &folder, const QString &keepFileName = QString());

} // namespace FolderRemoval
