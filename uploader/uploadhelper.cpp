/*
 * Takes crash reports from the database to the server or to removal. Operations lock a report by
 * its id and go on only when the lock was gained; its archives are found again through paths
 * derived from folder and id, so no packing state is kept in memory. Uploading packs nothing
 * itself, so the archives have to be prepared before. A sent report is marked completed and then
 * passes through the same discard step as one the user drops. Database results are returned as int
 * statuses, while the outcome of sending goes to m_lastUploadSucceeded and m_lastError.
 */
#include "uploadhelper.h"

#include "crashuploadrequest.h"
#include "dumpanalysis.h"
#include "logger.h"
#include "reportarchive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// The reason value recorded with a report completed by a successful upload.
constexpr int kUploadedReason = 7;

int statusValue(CrashDbStatus status)
{
    return static_cast<int>(status);
}

// A missing path or a folder counts as 0, so archiveBytes() can add up both archives without
// asking whether a supplemental one exists.
qint64 regularFileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace

UploadHelper::UploadHelper(const QString &databasePath, const QString &archiveFolder, const QString &logFolder)
    : m_database(databasePath)
    , m_archiveFolder(archiveFolder)
    , m_logger(Logger::open(logFolder))
{
    // The result is not needed here: package(), upload() and discard() each check the folder again
    // before they work in it.
    makeArchiveFolder(m_archiveFolder);
}

UploadHelper::~UploadHelper() = default;

UploadHelper::Annotations UploadHelper::annotationsOf(const CrashReport &report) const
{
    Annotations annotations = report.annotations();
    // A guid the report already carries wins; the database's client id only fills the gap.
    if (!annotations.contains(QStringLiteral("guid")))
        annotations.insert(QStringLiteral("guid"), m_database.clientId());
    return annotations;
}

UploadHelper::Annotations UploadHelper::readAnnotations(const QString &reportId) const
{
    if (!m_database.isValid())
        return {};
    const CrashReport report = m_database.lockReport(reportId);
    return report.isLocked() ? annotationsOf(report) : Annotations();
}

quint64 UploadHelper::archiveBytes(const QString &reportId) const
{
    const ReportArchivePaths archives = reportArchivePaths(m_archiveFolder, reportId);
    return static_cast<quint64>(regularFileSize(archives.dump) + regularFileSize(archives.supplemental));
}

// Callers hold the report's lock. The folder check comes first, so nothing is packed into a
// refused folder. A failure is logged and counts as size 0, which prepareAllPending() can add
// without a special case.
quint64 UploadHelper::package(const CrashReport &report)
{
    if (!makeArchiveFolder(m_archiveFolder)
        || !packageReport(m_archiveFolder, report.dumpPath(), report.id(), report.supplementalPaths())) {
        m_logger->write("Packing the archives of report " + report.id().toUtf8() + " failed");
        return 0;
    }
    return archiveBytes(report.id());
}

quint64 UploadHelper::prepareReport(const QString &reportId)
{
    if (!m_database.isValid())
        return 0;
    const CrashReport report = m_database.lockReport(reportId);
    return report.isLocked() ? package(report) : 0;
}

quint64 UploadHelper::prepareAllPending()
{
    if (!m_database.isValid())
        return 0;
    quint64 total = 0;
    for (const QString &reportId : m_database.pendingReports()) {
        const CrashReport report = m_database.lockReport(reportId);
        // A report that cannot be locked is left out of the total.
        if (!report.isLocked())
            continue;
        m_logger->writeReportTime(report.creationTime());
        // Archives are only ever complete under their names (see reportarchive.h), so a
        // pair left by an earlier run is sent as it is.
        const ReportArchivePaths archives = reportArchivePaths(m_archiveFolder, reportId);
        // Both archives must exist to be reused, so a report with a dump archive alone is packed
        // anew on each call.
        if (QFileInfo::exists(archives.dump) && QFileInfo::exists(archives.supplemental))
            total += archiveBytes(reportId);
        else
            total += package(report);
    }
    return total;
}

// Expects a locked report. *status is written only when the report was sent, so the caller has to
// preset it.
bool UploadHelper::upload(CrashReport &report, Batch batch, int *status)
{
    const Annotations annotations = annotationsOf(report);
    const ReportArchivePaths archives = reportArchivePaths(m_archiveFolder, report.id());
    CrashUploadRequest request;
    request.serverUrl = crashServerUrl(m_serverUrl);
    // The creation time is in seconds since the epoch and is sent in UTC: 0 gives
    // 1970-01-01T00:00:00Z.
    request.timestamp = QDateTime::fromSecsSinceEpoch(report.creationTime(), Qt::UTC)
                            .toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss'Z'"))
                            .toUtf8();
    request.comment = m_comment.toUtf8();
    request.dumpArchivePath = archives.dump;
    if (QFileInfo::exists(archives.supplemental))
        request.supplementalArchivePath = archives.supplemental;
    request.progress = m_progress;
    request.checkProgress = m_checkProgress;
    request.stop = &m_stop;
    request.fill(annotations, analyseDump(report.dumpPath()));

    QByteArray error;
    // Archives in a folder that is not the user's alone could have been swapped.
    if (!makeArchiveFolder(m_archiveFolder))
        error = "The archive folder is not private to this user: " + QFile::encodeName(m_archiveFolder);
    // The order matters: a refused folder sends nothing, and the add request runs only after the
    // check request succeeded.
    if (!error.isEmpty() || !request.check(annotations, m_transport, &error)
        || !request.add(annotations, m_transport, &error)) {
        m_lastError = "Upload failed for " + QFile::encodeName(report.dumpPath())
                      + (batch == Batch::All ? "\n error: " : "\nerror: ") + error;
        m_logger->write(m_lastError);
        return false;
    }
    // The server has the report: it is completed first, so that even when removing it
    // fails below it is never sent again.
    const CrashDbStatus completed = report.markCompleted(true, kUploadedReason);
    // A failed removal hides the result of completing: removed 2 with completed 3 gives status 2,
    // and completed counts only when removed is 0.
    const int removed = discard(report);
    *status = removed != NoError ? removed : statusValue(completed);
    return true;
}

// The success flag starts true, so an empty list counts as sent, and one failure clears it for the
// whole batch. The returned status is separate: it keeps the last non-zero removal result, so 0,
// 2, 0 gives 2.
int UploadHelper::uploadReports(const QStringList &reportIds, Batch batch)
{
    m_lastUploadSucceeded = true;
    int status = NoError;
    for (const QString &reportId : reportIds) {
        // A stopped helper sends nothing more; the reports stay pending.
        if (m_stop.isStopped()) {
            m_lastUploadSucceeded = false;
            m_lastError = "The upload was stopped";
            break;
        }
        CrashReport report = m_database.lockReport(reportId);
        if (!report.isLocked()) {
            // A report another uploader holds is its business; one that cannot be found
            // or read is an error for a single report only.
            if (batch == Batch::One) {
                m_lastUploadSucceeded = false;
                m_lastError = "Crash report " + reportId.toUtf8() + " could not be opened";
                return statusValue(report.status());
            }
            // In a batch, a skipped report changes neither the success flag nor the status.
            continue;
        }
        int removed = NoError;
        try {
            // A report can be sent and still set removed, when completing or deleting it failed;
            // that alters the returned status but leaves m_lastUploadSucceeded true.
            if (!upload(report, batch, &removed))
                m_lastUploadSucceeded = false;
        } catch (const std::exception &) {
            // The report stays pending; the others are still sent.
            m_lastUploadSucceeded = false;
            m_lastError = "Upload failed for all crash";
            m_logger->write(m_lastError);
            if (batch == Batch::One)
                return UnexpectedError;
        }
        if (removed != NoError)
            status = removed;
    }
    return status;
}

int UploadHelper::uploadReport(const QString &reportId)
{
    if (!m_database.isValid()) {
        m_lastUploadSucceeded = false;
        m_lastError = "The crash report database could not be opened";
        return statusValue(CrashDbStatus::ReportNotFound);
    }
    return uploadReports({reportId}, Batch::One);
}

int UploadHelper::uploadAllPending()
{
    if (!m_database.isValid()) {
        // Without a database there is no pending report to send, so this is a success, whereas
        // uploadReport() was given a particular report and fails.
        m_lastUploadSucceeded = true;
        return NoError;
    }
    return uploadReports(m_database.pendingReports(), Batch::All);
}

// Needs a locked report. The archives are removed even when removing the report failed, and only
// the report's own result is returned; archive errors just go to the log.
int UploadHelper::discard(CrashReport &report)
{
    const int status = statusValue(report.remove());
    // A refused archive folder holds nothing of ours to remove.
    if (makeArchiveFolder(m_archiveFolder)) {
        removeReportArchives(m_archiveFolder, report.id(), [this](const QString &path, const std::error_code &error) {
            m_logger->write("what():  " + QByteArray(error.message().c_str()) + "\npath1(): "
                            + QFile::encodeName(path) + "\ncode().value():    " + QByteArray::number(error.value())
                            + "\ncode().message():  " + QByteArray(error.message().c_str())
                            + "\ncode().category(): " + QByteArray(error.category().name()));
        });
    }
    // The logger is shared by all reports, so discarding one drops the log entries of the others
    // too.
    m_logger->removeAll();
    return status;
}

int UploadHelper::discardReport(const QString &reportId)
{
    if (!m_database.isValid())
        return statusValue(CrashDbStatus::ReportNotFound);
    CrashReport report = m_database.lockReport(reportId);
    if (!report.isLocked())
        return statusValue(report.status());
    return discard(report);
}

// Goes on after a failure, and a later one replaces an earlier one: 2, 0, 4 gives 4. Unlike in a
// batch upload, a report that cannot be locked does affect the status.
int UploadHelper::discardAllPending()
{
    if (!m_database.isValid())
        return NoError;
    int status = NoError;
    for (const QString &reportId : m_database.pendingReports()) {
        const int result = discardReport(reportId);
        if (result != NoError)
            status = result;
    }
    return status;
}
