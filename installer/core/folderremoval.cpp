/*
 * Judges whether a folder may go as an install folder, and removes folder trees. The two are
 * separate: removeRecursively does not call refusalForInstallFolder, so a caller that needs that
 * judgement asks for it first. The removal opens the parent of the folder once by path; from there
 * removeEntry and removeEntries call each other down the tree with descriptors and single names.
 * Failures gather in the Outcome's list: an ordinary one lets the walk go on, while a folder
 * swapped during the walk sets m_stopped and unwinds it.
 */
#include "folderremoval.h"

#include "foldertrust.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderRemoval {

namespace {

// The process's own home is added first because the environment can name one that the user
// database lacks. getpwent may reuse its buffer, so each path is copied before the next call.
QStringList homeFolders()
{
    QStringList homes{QDir::cleanPath(QDir::homePath())};
    setpwent();
    while (const passwd *entry = getpwent()) {
        if (entry->pw_dir && entry->pw_dir[0] == '/')
            homes << QDir::cleanPath(QString::fromLocal8Bit(entry->pw_dir));
    }
    endpwent();
    return homes;
}

// The added slash keeps mere name prefixes apart: /home is above /home/ann, but /home/an is not.
bool isSameOrAbove(const QString &path, const QString &other)
{
    return other == path || other.startsWith(path + QLatin1Char('/'));
}

bool lstatOf(const QString &path, struct stat *info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

// One removal, walking open folders: every step names an entry of a folder held open,
// so a folder renamed or swapped for a link meanwhile is never followed. Once a
// folder turns out not to be the one examined, the walk stops.
class Removal
{
public:
    Removal(dev_t device, QStringList *failed)
        : m_device(device)
        , m_failed(failed)
    {
    }

    // Removes the entry name of the open folder parent (shown as path), a folder with
    // everything in it; keepFileName names a file at its top that stays, and with it
    // the folder.
    void removeEntry(int parent, const QByteArray &name, const QString &path, const QString &keepFileName)
    {
        if (m_stopped)
            return;
        struct stat info;
        // An entry that has already vanished needs no removal, so ENOENT is not a failure.
        if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                m_failed->append(path);
            return;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(parent, name.constData(), 0) != 0)
                m_failed->append(path);
            return;
        }
        // A folder with another device number is a mount point; it is reported and left with its
        // contents.
        if (info.st_dev != m_device) {
            m_failed->append(path);
            return;
        }
        // O_NOFOLLOW refuses a link put in place since fstatat, and comparing device and inode
        // catches a different folder under the same name.
        const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened;
        if (folder < 0 || ::fstat(folder, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
            // Swapped for something else since it was examined: stop rather than go there.
            if (folder >= 0)
                ::close(folder);
            stop(path);
            return;
        }
        const bool kept = removeEntries(folder, path, keepFileName);
        ::close(folder);
        // AT_REMOVEDIR takes an empty folder only, so something left deep inside makes each folder
        // above it fail too, and the list names them all.
        if (!kept && !m_stopped && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0)
            m_failed->append(path);
    }

private:
    void stop(const QString &path)
    {
        m_stopped = true;
        m_failed->append(path);
    }

    // Removes what the open folder holds; whether the file keepFileName stayed.
    bool removeEntries(int folder, const QString &path, const QString &keepFileName)
    {
        // closedir closes the descriptor it works on, so the listing uses a duplicate and folder
        // stays open for the removals that follow.
        const int listing = ::dup(folder);
        DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!entries) {
            if (listing >= 0)
                ::close(listing);
            m_failed->append(path);
            return false;
        }
        // The names first: removing while reading may make readdir skip entries.
        QList<QByteArray> names;
        while (const dirent *entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(entries);
        const QByteArray keep = QFile::encodeName(keepFileName);
        bool kept = false;
        for (const QByteArray &name : qAsConst(names)) {
            if (!keep.isEmpty() && name == keep) {
                struct stat info;
                // If the file to keep has vanished meanwhile, kept stays false and the folder is
                // removed after all.
                kept = ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
                continue;
            }
            // An empty keep name is passed down, so a file of the same name in a subfolder is
            // removed.
            removeEntry(folder, name, path + QLatin1Char('/') + QFile::decodeName(name), QString());
            if (m_stopped)
                break;
        }
        return kept;
    }

    const dev_t m_device;
    QStringList *m_failed;
    bool m_stopped = false;
};

} // namespace

QString refusalForInstallFolder(const QString &path, const QString &uninstallerName)
{
    if (path.isEmpty())
        return QStringLiteral("no install location");
    if (QDir::isRelativePath(path))
        return QStringLiteral("the install location %1 is not an absolute path").arg(path);
    const QString clean = QDir::cleanPath(path);
    const QFileInfo folder(clean);
    if (folder.isSymLink())
        return QStringLiteral("the install location %1 is a link").arg(path);
    if (!folder.isDir())
        return QStringLiteral("the install location %1 is not a folder").arg(path);
    // canonicalFilePath also resolves links in the folders above, and comparing clean with path
    // refuses spellings such as /opt/x/ or /opt/./x.
    if (folder.canonicalFilePath() != clean || clean != path)
        return QStringLiteral("the install location %1 is not a canonical path").arg(path);
    // /opt has one slash and is refused; /opt/x has two and passes.
    if (clean.count(QLatin1Char('/')) < 2)
        return QStringLiteral("the install location %1 is a top-level folder").arg(path);
    for (const QString &home : homeFolders()) {
        if (isSameOrAbove(clean, home))
            return QStringLiteral("the install location %1 is a home folder or holds one").arg(path);
    }
    const QString uninstaller = QDir(clean).filePath(uninstallerName);
    struct stat info;
    if (!lstatOf(uninstaller, &info) || !S_ISREG(info.st_mode))
        return QStringLiteral("the install location %1 does not hold the product's %2").arg(path, uninstallerName);
    const QString untrusted = FolderTrust::refusalFor(clean);
    if (!untrusted.isEmpty())
        return QStringLiteral("the install location %1 could be changed by others: %2").arg(path, untrusted);
    return QString();
}

Outcome removeRecursively(const QString &folder, const QString &keepFileName)
{
    Outcome outcome;
    const QString clean = QDir::cleanPath(folder);
    struct stat info;
    // An empty path, "/" and a missing folder return an empty failure list, so succeeded() is true
    // although nothing was removed.
    if (clean.isEmpty() || clean == QLatin1String("/") || !lstatOf(clean, &info))
        return outcome;
    if (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) {
        outcome.failed << folder;
        return outcome;
    }
    const QFileInfo location(clean);
    const int parent = ::open(QFile::encodeName(location.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        outcome.failed << folder;
        return outcome;
    }
    // The device is that of the folder itself, not of its parent, so a folder that is a mount
    // point is still entered and emptied.
    Removal(info.st_dev, &outcome.failed).removeEntry(parent, QFile::encodeName(location.fileName()), folder, keepFileName);
    ::close(parent);
    return outcome;
}

} // namespace FolderRemoval
