#pragma once

#include "crashreport.h"

#include <QString>
#include <QStringList>

// The crash report database that the crash handler writes and the uploader reads: one
// folder per report state (new/, pending/, completed/) holding "<uuid>.dmp" with its
// "<uuid>.meta" JSON beside it, the reports' attachments folders and the database's
// settings (its client id). PROTOCOL.md beside this file gives the layout, the commit
// order and the locking.
//
// Folders are made 0700 and files 0600: a report holds the application's access key.
// Every operation on one report goes through a CrashReport, which holds the report's lock
// (see lockReport): an upload and a delete of the same report cannot interleave, also
// across processes. Any thread may use its own CrashDatabase object.
class CrashDatabase
{
public:
    // Opens the database in the folder path, making its folders and settings when they
    // are missing. isValid() tells whether that worked.
    explicit CrashDatabase(const QString &path);

    // "<local application data>/Vorlant/CrashData/reports": LocalAppData when it is set,
    // else $XDG_CACHE_HOME, else ~/.cache.
    static QString defaultPath();
    // Whether text is a report id: a UUID in its 36-character text form, lower or upper
    // case, without braces. Nothing else ever names a file of the database.
    static bool isReportId(const QString &text);

    bool isValid() const { return !m_clientId.isEmpty(); }
    QString path() const { return m_path; }
    // The database's client id, a UUID text made once with the database.
    QString clientId() const { return m_clientId; }

    // The ids of the pending reports, oldest first. Recovers what an interrupted writer
    // left first (PROTOCOL.md): orphan dumps become pending reports, half-done moves and
    // deletes are finished. Reports locked by someone else are listed as they stand.
    QStringList pendingReports() const;

    // Locks the report id and reads it. The result's isLocked() tells whether it worked,
    // its status() why not: ReportNotFound (also for a text that is not a report id),
    // Busy (another CrashReport holds it, in this process or another), DatabaseError (its
    // .meta cannot be read) or FileSystemError.
    CrashReport lockReport(const QString &id) const;

    // Makes a new report from the minidump at dumpPath, which is moved into the database,
    // with the given annotations, and commits it as pending. Returns its id; empty when
    // it failed, in which case the dump is where it was or, once moved, will be recovered
    // as an orphan.
    QString commitReport(const QString &dumpPath, const CrashReport::Annotations &annotations) const;

    // The folder in which the crash handler's library writes dumps for commitReport.
    QString newFolder() const;

private:
    void recoverOrphans() const;
    void recoverUncommittedDumps() const;
    void finishInterruptedChanges() const;
    QString readOrMakeClientId() const;

    QString m_path;
    QString m_clientId;
};
