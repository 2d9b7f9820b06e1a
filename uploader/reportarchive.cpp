/*
 * Packs a report's dump and extra files into zip archives and removes them again. packageReport
 * clears old partial files, lets archiveEntries turn paths into named entries, and has
 * writeArchive write them to a partial file that is renamed over the target. reportArchivePaths
 * names the archives for packing and removal alike, so both work on the same files.
 */
#include "reportarchive.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kCompressionLevel = 5;
constexpr int kMemoryLevel = 8;
// Version made by: 3.6 in the low byte.
constexpr uLong kVersionMadeBy = 36;
// General-purpose flag bit 11: the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;
constexpr qint64 kZip64Threshold = 0xFFFFFFFFLL;
constexpr qint64 kCopyBlockBytes = 16384;
const QString kPartialSuffix = QStringLiteral(".partial");

QStringList pathComponents(const QString &cleanAbsolutePath)
{
    // "/a/b" gives "", "a", "b": the root is the empty first component.
    return cleanAbsolutePath.split(QLatin1Char('/'));
}

// The folder shared by the paths, as components: "/a/b/x.log" and "/a/c/y.log" give "", "a". A
// single path gives its own parent folder, and an empty list gives nothing.
QStringList commonFolder(const QStringList &absolutePaths)
{
    QStringList common;
    bool first = true;
    for (const QString &path : absolutePaths) {
        QStringList folder = pathComponents(path);
        // The last component goes for a directory too, so its own name stays in the entries:
        // "/data/logs" alone gives "logs/x.log".
        folder.removeLast();
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        // Whole components are compared, so "/a/log" and "/a/logs" share only "/a".
        int shared = 0;
        while (shared < common.size() && shared < folder.size() && common[shared] == folder[shared])
            ++shared;
        common = common.mid(0, shared);
    }
    return common;
}

QString relativeName(const QString &absolutePath, const QStringList &folder)
{
    // Needs folder to be a leading part of the path: "/a/b/x.log" without "", "a" is "b/x.log".
    return pathComponents(absolutePath).mid(folder.size()).join(QLatin1Char('/'));
}

tm_zip dosTime(const QDateTime &lastWrite)
{
    // Zip's DOS time carries no zone and is by custom local. minizip counts months from 0 but
    // takes the year in full, 2026 and not 126 as in struct tm.
    const QDateTime local = lastWrite.toLocalTime();
    tm_zip dos{};
    dos.tm_sec = static_cast<uInt>(local.time().second());
    dos.tm_min = static_cast<uInt>(local.time().minute());
    dos.tm_hour = static_cast<uInt>(local.time().hour());
    dos.tm_mday = static_cast<uInt>(local.date().day());
    dos.tm_mon = static_cast<uInt>(local.date().month() - 1);
    dos.tm_year = static_cast<uInt>(local.date().year());
    return dos;
}

bool addEntry(zipFile zip, const ArchiveEntry &entry)
{
    QFile file(entry.filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    zip_fileinfo info{};
    info.tmz_date = dosTime(QFileInfo(file).lastModified());
    const QByteArray name = entry.name.toUtf8();
    // Has to be settled before any data is written, because the entry's header comes first; an
    // entry that outgrows 4 GiB without it fails. The negative window bits below ask for raw
    // deflate, the form zip entries use.
    const int zip64 = file.size() >= kZip64Threshold ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                kCompressionLevel, 0, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kVersionMadeBy, kUtf8NameFlag, zip64)
        != ZIP_OK)
        return false;
    QByteArray block(kCopyBlockBytes, Qt::Uninitialized);
    bool written = true;
    while (written) {
        const qint64 count = file.read(block.data(), block.size());
        if (count <= 0) {
            // Zero is the end of the file and a success; a negative count is a read error and
            // fails the entry.
            written = count == 0;
            break;
        }
        written = zipWriteInFileInZip(zip, block.constData(), static_cast<unsigned>(count)) == ZIP_OK;
    }
    // The close comes first in the condition so that it also runs after a failed write, leaving no
    // entry open for zipClose.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool writeZip(const QString &path, const QVector<ArchiveEntry> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const ArchiveEntry &entry : entries) {
        written = addEntry(zip, entry);
        if (!written)
            break;
    }
    // zipClose writes the central directory and frees the handle; with the operands swapped, a
    // failed entry would leak it.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

bool replaceFile(const QString &from, const QString &to)
{
    // A rename within one folder replaces the target at once: readers see the old
    // archive or the new one, never a mix.
    std::error_code error;
    // Unlike QFile::rename, this replaces a target that exists.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

void removePartialFiles(const QString &folder, const QString &reportId)
{
    QDir dir(folder);
    // The wildcard covers the partial files of both archives, as the supplemental one's name also
    // starts with the report id.
    const QStringList leftovers = dir.entryList({reportId + QStringLiteral("*") + kPartialSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : leftovers)
        dir.remove(name);
}

} // namespace

QVector<ArchiveEntry> archiveEntries(const QStringList &paths)
{
    QStringList roots;
    for (const QString &path : paths) {
        // Paths that are empty or do not exist are passed over without an error, so the result may
        // be empty.
        if (!path.isEmpty() && QFileInfo::exists(path))
            roots.append(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    }
    const QStringList folder = commonFolder(roots);

    QVector<ArchiveEntry> entries;
    for (const QString &root : roots) {
        const QFileInfo info(root);
        if (info.isFile()) {
            entries.append({root, relativeName(root, folder)});
        } else if (info.isDir()) {
            // Links inside a folder are left out, while a path in the list that is itself a link
            // to a file is followed.
            QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = QDir::cleanPath(files.next());
                entries.append({file, relativeName(file, folder)});
            }
        }
    }
    // Sorting puts equal names side by side for std::unique. Names are relative to one folder, so
    // equal names mean one file: "/d/logs" and "/d/logs/a.log" both yield "logs/a.log", which is
    // kept once.
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry &a, const ArchiveEntry &b) { return a.name < b.name; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const ArchiveEntry &a, const ArchiveEntry &b) { return a.name == b.name; }),
                  entries.end());
    return entries;
}

bool writeArchive(const QString &archivePath, const QVector<ArchiveEntry> &entries)
{
    // Made in the target's folder, since a rename is atomic only within one file system. The X's
    // become a unique name, so two writers do not share a partial file.
    QTemporaryFile reserved(archivePath + QStringLiteral(".XXXXXX") + kPartialSuffix);
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return false;
    const QString partialPath = reserved.fileName();
    // Only the name is needed from here on; minizip opens the file itself and overwrites it.
    reserved.close();
    // The rename runs only after a complete zip, so a failure leaves an earlier archive as it was.
    if (!writeZip(partialPath, entries) || !replaceFile(partialPath, archivePath)) {
        QFile::remove(partialPath);
        return false;
    }
    return true;
}

ReportArchivePaths reportArchivePaths(const QString &folder, const QString &reportId)
{
    const QDir dir(folder);
    return {dir.filePath(reportId + QStringLiteral(".zip")), dir.filePath(reportId + QStringLiteral("-supplemental.zip"))};
}

bool packageReport(const QString &folder, const QString &dumpPath, const QString &reportId,
                   const QStringList &extraPaths)
{
    removePartialFiles(folder, reportId);
    const ReportArchivePaths archives = reportArchivePaths(folder, reportId);
    const QVector<ArchiveEntry> dump = archiveEntries({dumpPath});
    // Without the check for an empty list, a missing dump would replace an earlier archive with an
    // empty zip.
    if (dump.isEmpty() || !writeArchive(archives.dump, dump))
        return false;
    if (extraPaths.isEmpty()) {
        // A supplemental archive from an earlier run would otherwise stay beside the new dump
        // archive.
        QFile::remove(archives.supplemental);
        return true;
    }
    // When none of the extra paths exists, this writes a zip without entries. If it fails, the new
    // dump archive stays in place although the result is false.
    return writeArchive(archives.supplemental, archiveEntries(extraPaths));
}

void removeReportArchives(const QString &folder, const QString &reportId, const RemoveErrorHandler &onError)
{
    removePartialFiles(folder, reportId);
    const ReportArchivePaths archives = reportArchivePaths(folder, reportId);
    for (const QString &path : {archives.supplemental, archives.dump}) {
        std::error_code error;
        // A file that is not there is no error, so onError hears only of real failures, and a
        // failure on the first archive does not keep the second.
        std::filesystem::remove(QFile::encodeName(path).toStdString(), error);
        if (error)
            onError(path, error);
    }
}
