#pragma once

// The file-level pieces of the crash report database shared by CrashDatabase and
// CrashReport: names and places, the .meta document, private files and the report locks.
// PROTOCOL.md describes them.

#include "crashreport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ReportFiles {

inline const QString kNewFolder = QStringLiteral("new");
inline const QString kPendingFolder = QStringLiteral("pending");
inline const QString kCompletedFolder = QStringLiteral("completed");
inline const QString kAttachmentsFolder = QStringLiteral("attachments");
inline const QString kLocksFolder = QStringLiteral("locks");
inline const QString kSettingsFile = QStringLiteral("settings.json");
inline const QString kDumpSuffix = QStringLiteral(".dmp");
inline const QString kMetaSuffix = QStringLiteral(".meta");

// The largest .meta read: well above what the crash handler's annotations (at most
// 1 MiB of JSON) make of one. A larger file is no report of ours and is not decoded.
inline constexpr qint64 kMaxMetaBytes = 4 * 1024 * 1024;
// The largest settings.json read; it holds one client id.
inline constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// "<database>/<folder>/<id><suffix>"
QString reportFile(const QString &database, const QString &folder, const QString &id, const QString &suffix);
QString attachmentsFolder(const QString &database, const QString &id);

// Makes the folder with mode 0700 when it is missing; true when it is then a folder (not
// a link) of this user with mode 0700. Any other folder or file there is left as it is,
// with a warning saying why it was refused: nothing is to be written there.
bool makePrivateFolder(const QString &path);
// The whole content of the file at path into contents; false when it cannot be read or
// holds more than maxBytes (of which no more than that is read).
bool readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *contents);
// Writes path through a 0600 temporary file in the same folder that replaces it only
// when complete and flushed to disk.
bool writePrivateFileAtomically(const QString &path, const QByteArray &contents);
// Like writePrivateFileAtomically, but never replaces an existing file: false when path
// exists (or the write failed).
bool createPrivateFileExclusively(const QString &path, const QByteArray &contents);

// The fields of a .meta document.
struct Meta
{
    CrashReport::State state = CrashReport::State::Pending;
    qint64 creationTime = 0;
    CrashReport::Annotations annotations;
    bool uploaded = false;
    int completionReason = 0;
    qint64 completionTime = 0;
    // made from a dump that no crash handler committed
    bool recovered = false;
};
QByteArray metaDocument(const QString &id, const Meta &meta);
// False when the file cannot be read, is larger than kMaxMetaBytes or is not a .meta
// document of id (JSON nested deeper than Qt's parser takes, 1024 levels, is none).
bool readMeta(const QString &path, const QString &id, Meta *meta);

// Takes the report's lock without waiting: its file descriptor, or -1 with busy set
// when someone else holds it (busy false: the lock file could not be made).
int takeReportLock(const QString &database, const QString &id, bool *busy);
// Releases a lock taken by takeReportLock; removeLockFile when the report is gone.
void releaseReportLock(int fd, const QString &database, const QString &id, bool removeLockFile);

} // namespace ReportFiles
