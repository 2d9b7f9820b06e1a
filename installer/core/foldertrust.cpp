/*
 * Walks from a folder up to a root and refuses at the first level that someone else could change.
 * refusalFor turns the path into the canonical one of its nearest existing part, then gives each
 * level to refusalForFolder, where an empty text means that the level passed. Links are resolved
 * before the walk starts.
 */
#include "foldertrust.h"

#include "installerplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace FolderTrust {

namespace {

QString refusalForFolder(const QString &folder)
{
    struct stat info;
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be examined").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to user %2, not to root").arg(folder).arg(info.st_uid);
    // Mode 0755 passes; 0775 is refused for its group bit, and 1777 as well, since the sticky bit
    // makes no difference here.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 may be written by others (mode %2)").arg(folder, QString::number(info.st_mode & 07777, 8));
    return QString();
}

} // namespace

QString refusalFor(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QStringLiteral("%1 is not an absolute path").arg(path);
    // The folders as they are on disk: a link among them is judged by where it leads.
    QString existing = QDir::cleanPath(path);
    // For /opt/a/b with only /opt present this ends at /opt; "/" needs its own test because it is
    // its own parent.
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("%1 cannot be resolved").arg(path);
    // Above a system root of its own (tests) lies the machine's own system, not this one's.
    const QString root = QFileInfo(InstallerPlatform::systemRoot()).canonicalFilePath();
    const bool belowRoot = !root.isEmpty() && root != QLatin1String("/")
        && (canonical == root || canonical.startsWith(root + QLatin1Char('/')));
    QString folder = canonical;
    for (;;) {
        const QString refusal = refusalForFolder(folder);
        if (!refusal.isEmpty())
            return refusal;
        // The end is tested after the examination, so the root folder itself is judged too.
        if (folder == QLatin1String("/") || (belowRoot && folder == root))
            return QString();
        folder = QFileInfo(folder).path();
    }
}

} // namespace FolderTrust
