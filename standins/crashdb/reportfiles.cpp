#include "reportfiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReportFiles {

namespace {

constexpr int kMetaFormat = 1;
constexpr mode_t kPrivateFolderMode = 0700;
// A lock file replaced under us means its report was deleted meanwhile; a few rounds
// settle that.
constexpr int kLockAttempts = 8;

const QString kStatePending = QStringLiteral("pending");
const QString kStateCompleted = QStringLiteral("completed");

// Seconds since 1970 as a .meta carries them: a whole number JSON holds exactly, at most
// 2^53 either way, which in milliseconds still fits 64 bits. Anything else (a huge or
// non-numeric value of a damaged file) is no time and reads as 0, like a missing one.
qint64 secondsValue(const QJsonValue &value)
{
    constexpr double kLimit = 9007199254740992.0;   // 2^53
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit)
        return 0;
    return qint64(seconds);
}

// Why the folder at path cannot hold private files; empty when it can. It is judged
// through a descriptor of the folder itself, never through a link: a folder that someone
// else owns or may enter would get reports with the access key in them.
QByteArray privateFolderRefusal(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const QByteArray error = std::strerror(errno);
        struct stat entry {};
        if (::lstat(path.constData(), &entry) != 0)
            return error;
        return S_ISLNK(entry.st_mode) ? QByteArray("it is a link")
               : S_ISDIR(entry.st_mode) ? error
                                        : QByteArray("it is not a folder");
    }
    struct stat folder {};
    const bool known = ::fstat(fd, &folder) == 0;
    const QByteArray error = std::strerror(errno);
    ::close(fd);
    if (!known)
        return error;
    if (folder.st_uid != ::geteuid())
        return "it belongs to user " + QByteArray::number(folder.st_uid) + ", not to user "
               + QByteArray::number(::geteuid());
    if ((folder.st_mode & 07777) != kPrivateFolderMode)
        return "its mode is " + QByteArray::number(folder.st_mode & 07777, 8).rightJustified(4, '0') + ", not 0700";
    return {};
}

QString lockFile(const QString &database, const QString &id)
{
    return reportFile(database, kLocksFolder, id, QStringLiteral(".lock"));
}

// A flushed 0600 temporary file beside path holding contents; null on failure.
std::unique_ptr<QTemporaryFile> writeTemporary(const QString &path, const QByteArray &contents)
{
    auto file = std::make_unique<QTemporaryFile>(path + QStringLiteral(".XXXXXX"));
    if (!file->open() || file->write(contents) != contents.size() || !file->flush()
        || ::fsync(file->handle()) != 0)
        return nullptr;
    return file;
}

} // namespace

QString reportFile(const QString &database, const QString &folder, const QString &id, const QString &suffix)
{
    return database + QLatin1Char('/') + folder + QLatin1Char('/') + id + suffix;
}

QString attachmentsFolder(const QString &database, const QString &id)
{
    return database + QLatin1Char('/') + kAttachmentsFolder + QLatin1Char('/') + id;
}

bool makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        qWarning("Cannot make the private folder %s: %s", native.constData(), std::strerror(errno));
        return false;
    }
    const QByteArray refusal = privateFolderRefusal(native);
    if (!refusal.isEmpty()) {
        qWarning("Refusing %s as a private folder, nothing is written there: %s", native.constData(),
                 refusal.constData());
        return false;
    }
    return true;
}

bool readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *contents = file.read(maxBytes + 1);
    return file.error() == QFileDevice::NoError && contents->size() <= maxBytes;
}

bool writePrivateFileAtomically(const QString &path, const QByteArray &contents)
{
    const std::unique_ptr<QTemporaryFile> file = writeTemporary(path, contents);
    if (!file)
        return false;
    file->close();
    if (::rename(QFile::encodeName(file->fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file->setAutoRemove(false);
    return true;
}

bool createPrivateFileExclusively(const QString &path, const QByteArray &contents)
{
    const std::unique_ptr<QTemporaryFile> file = writeTemporary(path, contents);
    // A hard link is made only where no file is: the first writer wins, and readers
    // never see a partial file. The temporary name goes with the QTemporaryFile.
    return file && ::link(QFile::encodeName(file->fileName()).constData(), QFile::encodeName(path).constData()) == 0;
}

QByteArray metaDocument(const QString &id, const Meta &meta)
{
    QJsonObject annotations;
    for (auto it = meta.annotations.cbegin(); it != meta.annotations.cend(); ++it)
        annotations.insert(it.key(), it.value());
    QJsonObject object{
        {QStringLiteral("format"), kMetaFormat},
        {QStringLiteral("id"), id},
        {QStringLiteral("state"), meta.state == CrashReport::State::Pending ? kStatePending : kStateCompleted},
        {QStringLiteral("creationTime"), meta.creationTime},
        {QStringLiteral("attachments"), kAttachmentsFolder + QLatin1Char('/') + id},
        {QStringLiteral("annotations"), annotations},
    };
    if (meta.state == CrashReport::State::Completed) {
        object.insert(QStringLiteral("uploaded"), meta.uploaded);
        object.insert(QStringLiteral("completionReason"), meta.completionReason);
        object.insert(QStringLiteral("completionTime"), meta.completionTime);
    }
    if (meta.recovered)
        object.insert(QStringLiteral("recovered"), true);
    return QJsonDocument(object).toJson();
}

bool readMeta(const QString &path, const QString &id, Meta *meta)
{
    QByteArray document;
    if (!readBoundedFile(path, kMaxMetaBytes, &document))
        return false;
    // The parser's own recursion stops at its depth limit; what is read below is flat.
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    const QString state = object.value(QStringLiteral("state")).toString();
    if (object.value(QStringLiteral("format")).toInt() != kMetaFormat
        || object.value(QStringLiteral("id")).toString() != id || (state != kStatePending && state != kStateCompleted))
        return false;
    meta->state = state == kStatePending ? CrashReport::State::Pending : CrashReport::State::Completed;
    meta->creationTime = secondsValue(object.value(QStringLiteral("creationTime")));
    meta->annotations.clear();
    const QJsonObject annotations = object.value(QStringLiteral("annotations")).toObject();
    for (auto it = annotations.begin(); it != annotations.end(); ++it)
        meta->annotations.insert(it.key(), it.value().toString());
    meta->uploaded = object.value(QStringLiteral("uploaded")).toBool();
    meta->completionReason = object.value(QStringLiteral("completionReason")).toInt();
    meta->completionTime = secondsValue(object.value(QStringLiteral("completionTime")));
    meta->recovered = object.value(QStringLiteral("recovered")).toBool();
    return true;
}

int takeReportLock(const QString &database, const QString &id, bool *busy)
{
    *busy = false;
    const QByteArray path = QFile::encodeName(lockFile(database, id));
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *busy = errno == EWOULDBLOCK;
            ::close(fd);
            return -1;
        }
        // The holder before us may have deleted the report and its lock file: a lock on
        // a file no longer at path guards nothing.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    *busy = true;
    return -1;
}

void releaseReportLock(int fd, const QString &database, const QString &id, bool removeLockFile)
{
    if (removeLockFile)
        ::unlink(QFile::encodeName(lockFile(database, id)).constData());
    ::close(fd);
}

} // namespace ReportFiles
