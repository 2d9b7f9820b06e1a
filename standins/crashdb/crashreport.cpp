#include "crashreport.h"

#include "reportfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace ReportFiles;

CrashReport::CrashReport(const QString &databasePath, const QString &id, CrashDbStatus status)
    : m_databasePath(databasePath)
    , m_id(id)
    , m_status(status)
{
    if (status != CrashDbStatus::NoError)
        return;
    bool busy = false;
    m_lockFd = takeReportLock(m_databasePath, m_id, &busy);
    if (m_lockFd < 0) {
        m_status = busy ? CrashDbStatus::Busy : CrashDbStatus::FileSystemError;
        return;
    }
    // Under the lock: what the files say now is what this object works on.
    for (const State state : {State::Pending, State::Completed}) {
        m_state = state;
        if (!QFile::exists(metaPath()))
            continue;
        Meta meta;
        if (!QFile::exists(dumpPath()))
            m_status = CrashDbStatus::ReportNotFound;
        else if (!readMeta(metaPath(), m_id, &meta) || meta.state != state)
            m_status = CrashDbStatus::DatabaseError;
        if (m_status != CrashDbStatus::NoError) {
            release();
            return;
        }
        m_creationTime = meta.creationTime;
        m_annotations = meta.annotations;
        m_uploaded = meta.uploaded;
        m_completionReason = meta.completionReason;
        return;
    }
    m_status = CrashDbStatus::ReportNotFound;
    release();
}

CrashReport::CrashReport(CrashReport &&other) noexcept
    : m_databasePath(std::move(other.m_databasePath))
    , m_id(std::move(other.m_id))
    , m_status(other.m_status)
    , m_lockFd(std::exchange(other.m_lockFd, -1))
    , m_state(other.m_state)
    , m_creationTime(other.m_creationTime)
    , m_annotations(std::move(other.m_annotations))
    , m_uploaded(other.m_uploaded)
    , m_completionReason(other.m_completionReason)
{
}

CrashReport &CrashReport::operator=(CrashReport &&other) noexcept
{
    if (this != &other) {
        release();
        m_databasePath = std::move(other.m_databasePath);
        m_id = std::move(other.m_id);
        m_status = other.m_status;
        m_lockFd = std::exchange(other.m_lockFd, -1);
        m_state = other.m_state;
        m_creationTime = other.m_creationTime;
        m_annotations = std::move(other.m_annotations);
        m_uploaded = other.m_uploaded;
        m_completionReason = other.m_completionReason;
    }
    return *this;
}

CrashReport::~CrashReport()
{
    release();
}

void CrashReport::release()
{
    if (m_lockFd < 0)
        return;
    // A deleted report leaves no lock file behind.
    const bool gone = !QFile::exists(metaPath());
    releaseReportLock(std::exchange(m_lockFd, -1), m_databasePath, m_id, gone);
}

QString CrashReport::stateFolder() const
{
    return m_state == State::Pending ? kPendingFolder : kCompletedFolder;
}

QString CrashReport::dumpPath() const
{
    return reportFile(m_databasePath, stateFolder(), m_id, kDumpSuffix);
}

QString CrashReport::metaPath() const
{
    return reportFile(m_databasePath, stateFolder(), m_id, kMetaSuffix);
}

QString CrashReport::attachmentsFolder() const
{
    return ReportFiles::attachmentsFolder(m_databasePath, m_id);
}

QStringList CrashReport::supplementalPaths() const
{
    // Every path is an annotation of its own: a count beyond the annotations comes from a
    // damaged file and must not make a list of billions of empty paths.
    const int count = std::min(m_annotations.value(QStringLiteral("supplementalPathCount")).toInt(),
                               int(m_annotations.size()));
    QStringList paths;
    for (int index = 0; index < count; ++index)
        paths.append(m_annotations.value(QStringLiteral("supplementalPath-") + QString::number(index)));
    return paths;
}

CrashDbStatus CrashReport::markCompleted(bool uploaded, int reason)
{
    if (!isLocked())
        return m_status;
    if (m_state != State::Pending)
        return CrashDbStatus::CannotRequestUpload;

    // The dump moves first and the completed .meta commits the move; the pending .meta
    // goes last. A reader that finds a pending .meta without its dump finishes the move.
    const QString pendingMeta = metaPath();
    const QString pendingDump = dumpPath();
    Meta meta{State::Completed, m_creationTime, m_annotations, uploaded, reason,
              QDateTime::currentSecsSinceEpoch(), false};
    const QString completedDump = reportFile(m_databasePath, kCompletedFolder, m_id, kDumpSuffix);
    const QString completedMeta = reportFile(m_databasePath, kCompletedFolder, m_id, kMetaSuffix);
    if (::rename(QFile::encodeName(pendingDump).constData(), QFile::encodeName(completedDump).constData()) != 0)
        return CrashDbStatus::FileSystemError;
    if (!writePrivateFileAtomically(completedMeta, metaDocument(m_id, meta)))
        return CrashDbStatus::DatabaseError;
    m_state = State::Completed;
    m_uploaded = uploaded;
    m_completionReason = reason;
    return QFile::remove(pendingMeta) ? CrashDbStatus::NoError : CrashDbStatus::FileSystemError;
}

CrashDbStatus CrashReport::remove()
{
    if (!isLocked())
        return m_status;
    // The .meta goes last: a report interrupted here is found again without its dump and
    // finished off, never brought back as an orphan dump.
    if (QFile::exists(dumpPath()) && !QFile::remove(dumpPath()))
        return CrashDbStatus::FileSystemError;
    QDir attachments(attachmentsFolder());
    if (attachments.exists() && !attachments.removeRecursively())
        return CrashDbStatus::FileSystemError;
    return QFile::remove(metaPath()) ? CrashDbStatus::NoError : CrashDbStatus::DatabaseError;
}
