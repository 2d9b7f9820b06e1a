#pragma once

#include "crashdatabase.h"
#include "crashdatafolders.h"
#include "httptransport.h"
#include "transferstop.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

class CrashReport;
class Logger;

// The uploader's back end: finds the pending reports of a crash report database, packs
// each into its zip archives, sends it to the crash server in a check and an add request
// and removes reports that were sent or that the user discarded.
//
// A report stays pending, with its dump, until an add request was answered 200 to 203
// or the user discarded it; a failed, cancelled or killed upload loses nothing.
//
// Report ids are UUID texts; anything else is an unknown report (status 1). The dialog
// thread prepares, reads annotations and discards; one worker thread uploads; never
// both at once (the dialog waits for its worker).
class UploadHelper
{
public:
    using Annotations = CrashReport::Annotations;

    // The database's results: 0 no error, 1 report not found, 2 file system error,
    // 3 database error, 4 busy, 5 upload cannot be requested; -1 after an unexpected
    // exception in uploadReport.
    enum Status { NoError = 0, UnexpectedError = -1 };

    // Opens (making when missing) the database in databasePath. Archives go to
    // archiveFolder, made private to the user; logs to logFolder.
    explicit UploadHelper(const QString &databasePath, const QString &archiveFolder = crashArchiveFolder(),
                          const QString &logFolder = crashLogFolder());
    ~UploadHelper();
    UploadHelper(const UploadHelper &) = delete;
    UploadHelper &operator=(const UploadHelper &) = delete;

    void setServerUrl(const QString &url) { m_serverUrl = url; }
    void setComment(const QString &comment) { m_comment = comment; }
    // For the add request; called with the body bytes sent (see ProgressCallback).
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // For the check request.
    void setCheckProgressCallback(ProgressCallback callback) { m_checkProgress = std::move(callback); }
    // Time-outs and trusted authorities of the requests.
    void setTransportSettings(const TransportSettings &settings) { m_transport = settings; }
    // Ends the running upload at once, whatever it waits for, and sends nothing more: the
    // upload fails like a broken connection and its report stays pending. Any thread,
    // also while a worker uploads.
    void stopUploads() { m_stop.stop(); }

    // The report's annotations with "guid", the database's client id; empty for an
    // unknown report.
    Annotations readAnnotations(const QString &reportId) const;

    // Packs the report's archives anew; their total size, 0 when that failed.
    quint64 prepareReport(const QString &reportId);
    // Packs every pending report whose archives are not both there; the total size of
    // all pending reports' archives.
    quint64 prepareAllPending();

    // Sends the report (or every pending report, one after the other, each on its own:
    // one that fails stays pending and the next is still sent). Returns the status of
    // finding and removing the reports; whether they were sent is lastUploadSucceeded().
    int uploadReport(const QString &reportId);
    int uploadAllPending();
    // True when the last upload operation sent every report it was given.
    bool lastUploadSucceeded() const { return m_lastUploadSucceeded; }

    // Removes the report (or every pending report) with its archives, and the log folder.
    // The last non-zero database result, 0 when all worked.
    int discardReport(const QString &reportId);
    int discardAllPending();

    // The error of the last failed upload, UTF-8.
    QByteArray lastError() const { return m_lastError; }

private:
    enum class Batch { One, All };

    Annotations annotationsOf(const CrashReport &report) const;
    quint64 package(const CrashReport &report);
    quint64 archiveBytes(const QString &reportId) const;
    // Sends one locked report; false, with the error recorded, when it was not sent.
    bool upload(CrashReport &report, Batch batch, int *status);
    int discard(CrashReport &report);
    int uploadReports(const QStringList &reportIds, Batch batch);

    CrashDatabase m_database;
    QString m_archiveFolder;
    std::unique_ptr<Logger> m_logger;
    ProgressCallback m_progress;
    ProgressCallback m_checkProgress;
    TransportSettings m_transport;
    TransferStop m_stop;
    QString m_serverUrl;
    QString m_comment;
    QByteArray m_lastError;
    bool m_lastUploadSucceeded = false;
};
