#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <system_error>

// The zip archives of a crash report: the dump archive with the minidump alone, and the
// supplemental archive with the files the crashed program asked to send with it.
//
// Archives are always written whole, to a temporary name beside the final one that
// replaces it only once the archive is complete, so an archive found under its final
// name is never half written, also after a crash or a kill.

// One file to pack and its name inside the archive.
struct ArchiveEntry
{
    QString filePath;
    QString name;

    bool operator==(const ArchiveEntry &other) const
    {
        return filePath == other.filePath && name == other.name;
    }
};

// The regular files that paths name (a folder stands for every file below it; links
// inside folders are not followed), each named relative to the deepest folder holding
// every path: a single file goes under its bare name, "/a/logs" with "/a/b.txt" give
// "logs/..." and "b.txt". Names use "/" and never start with it nor hold "..". Empty and
// missing paths add nothing. Sorted by name; a name is listed once.
QVector<ArchiveEntry> archiveEntries(const QStringList &paths);

// Writes a zip archive at archivePath holding entries (deflate level 5, UTF-8 names,
// ZIP64 where a file needs it), replacing any archive there only once the new one is
// complete. False, leaving what was there, when an entry cannot be read or written.
bool writeArchive(const QString &archivePath, const QVector<ArchiveEntry> &entries);

struct ReportArchivePaths
{
    // "<folder>/<report id>.zip"
    QString dump;
    // "<folder>/<report id>-supplemental.zip"
    QString supplemental;
};
ReportArchivePaths reportArchivePaths(const QString &folder, const QString &reportId);

// Packs a report into folder: the dump archive with the minidump at dumpPath, and, when
// extraPaths is not empty, the supplemental archive with them (otherwise an old
// supplemental archive of the report is removed). Temporary files a killed run left for
// the report are removed first. True when every archive was written.
bool packageReport(const QString &folder, const QString &dumpPath, const QString &reportId,
                   const QStringList &extraPaths);

// Removes both archives of a report (the supplemental one first) and any temporary file
// left for them. A failure other than a missing file goes to onError.
using RemoveErrorHandler = std::function<void(const QString &path, const std::error_code &error)>;
void removeReportArchives(const QString &folder, const QString &reportId, const RemoveErrorHandler &onError);
