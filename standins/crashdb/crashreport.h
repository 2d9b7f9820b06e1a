#pragma once

#include "crashdbstatus.h"

#include <QMap>
#include <QString>
#include <QStringList>

class CrashDatabase;

// One report of the crash report database, read and locked by CrashDatabase::lockReport.
// The lock lasts as long as this object (it moves with it): while it is held no other
// CrashReport of the same report exists, in this process or another, so the changes
// below cannot race with an upload or a delete elsewhere.
class CrashReport
{
public:
    // The crashed program's annotations, name to value ("version", "ApplicationAccessKey", ...).
    using Annotations = QMap<QString, QString>;

    enum class State { Pending, Completed };

    CrashReport(CrashReport &&other) noexcept;
    CrashReport &operator=(CrashReport &&other) noexcept;
    CrashReport(const CrashReport &) = delete;
    CrashReport &operator=(const CrashReport &) = delete;
    ~CrashReport();

    // Whether this object holds the report; when not, status() says why and nothing
    // below is valid.
    bool isLocked() const { return m_lockFd >= 0; }
    CrashDbStatus status() const { return m_status; }

    QString id() const { return m_id; }
    State state() const { return m_state; }
    // Seconds since 1970 (UTC) when the report was made.
    qint64 creationTime() const { return m_creationTime; }
    QString dumpPath() const;
    // The folder for files that go with the report; it may be empty or missing.
    QString attachmentsFolder() const;
    const Annotations &annotations() const { return m_annotations; }
    // The files and folders that go with the report, as the annotations
    // "supplementalPathCount" and "supplementalPath-<n>" list them (PROTOCOL.md).
    QStringList supplementalPaths() const;
    // For a completed report: whether the server has it, and the uploader's reason value.
    bool uploaded() const { return m_uploaded; }
    int completionReason() const { return m_completionReason; }

    // Moves a pending report to completed/, so it is offered no more. uploaded tells
    // whether the server took it; reason is the uploader's value. CannotRequestUpload
    // when the report is already completed.
    CrashDbStatus markCompleted(bool uploaded, int reason);
    // Deletes the report: dump, attachments, then its .meta. The lock stays held until
    // this object goes.
    CrashDbStatus remove();

private:
    friend class CrashDatabase;
    CrashReport(const QString &databasePath, const QString &id, CrashDbStatus status);

    QString stateFolder() const;
    QString metaPath() const;
    void release();

    QString m_databasePath;
    QString m_id;
    CrashDbStatus m_status = CrashDbStatus::NoError;
    int m_lockFd = -1;
    State m_state = State::Pending;
    qint64 m_creationTime = 0;
    Annotations m_annotations;
    bool m_uploaded = false;
    int m_completionReason = 0;
};
