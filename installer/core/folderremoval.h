#pragma once

#include <QString>
#include <QStringList>

// Removing the folders the product owns, never anything beyond them.
namespace FolderRemoval {

// Why path may not be removed as the product's install folder, or an empty text when
// it may. It must be an absolute canonical path (no link, "." or ".." in it), not "/",
// not a top-level folder, not a home folder nor a folder above one, and it must hold
// the product's uninstaller (a regular file named uninstallerName). It and every folder
// above it must be safe from others (FolderTrust).
QString refusalForInstallFolder(const QString &path, const QString &uninstallerName);

struct Outcome
{
    QStringList failed; // what could not be removed
    bool succeeded() const { return failed.isEmpty(); }
};

// Removes folder and everything in it without following links: a link is removed
// itself, never what it points to (folder too, when it is a link). Nothing of another
// file system is entered. It works through open folders, never through a path again:
// a folder found swapped for another or for a link meanwhile stops the removal there
// (a failure), so nothing outside folder is ever reached.
// keepFileName, when given, names one file at the top of folder that stays, and with
// it the folder. A folder that is not there is no failure.
Outcome removeRecursively(const QString &folder, const QString &keepFileName = QString());

} // namespace FolderRemoval
