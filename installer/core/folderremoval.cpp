#include "folderremoval.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderRemoval {

namespace {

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

bool isSameOrAbove(const QString &path, const QString &other)
{
    return other == path || other.startsWith(path + QLatin1Char('/'));
}

bool lstatOf(const QString &path, struct stat *info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

void removeEntries(const QString &folder, dev_t device, const QString &keepFileName, QStringList *failed)
{
    QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : entries) {
        const QString path = dir.filePath(name);
        if (!keepFileName.isEmpty() && name == keepFileName)
            continue;
        struct stat info;
        if (!lstatOf(path, &info)) {
            failed->append(path);
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (info.st_dev != device) {
                failed->append(path);
                continue;
            }
            removeEntries(path, device, QString(), failed);
            if (::rmdir(QFile::encodeName(path).constData()) != 0)
                failed->append(path);
        } else if (::unlink(QFile::encodeName(path).constData()) != 0) {
            failed->append(path);
        }
    }
}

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
    if (folder.canonicalFilePath() != clean || clean != path)
        return QStringLiteral("the install location %1 is not a canonical path").arg(path);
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
    return QString();
}

Outcome removeRecursively(const QString &folder, const QString &keepFileName)
{
    Outcome outcome;
    struct stat info;
    if (!lstatOf(folder, &info))
        return outcome;
    if (S_ISLNK(info.st_mode)) {
        if (::unlink(QFile::encodeName(folder).constData()) != 0)
            outcome.failed << folder;
        return outcome;
    }
    if (!S_ISDIR(info.st_mode)) {
        outcome.failed << folder;
        return outcome;
    }
    removeEntries(folder, info.st_dev, keepFileName, &outcome.failed);
    const bool kept = !keepFileName.isEmpty() && QFileInfo::exists(QDir(folder).filePath(keepFileName));
    if (!kept && ::rmdir(QFile::encodeName(folder).constData()) != 0)
        outcome.failed << folder;
    return outcome;
}

} // namespace FolderRemoval
