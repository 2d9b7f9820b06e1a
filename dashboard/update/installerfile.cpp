/*
 * Carries an installer from an open download target to a running process. A download calls
 * openPart(), then complete() or discard(); a start calls prepareStart(), then startPrepared(),
 * which has nothing to run without it. Both paths check a SHA-256 against the same expected
 * digest, before the rename and again while copying. The two QFile objects of a download share one
 * descriptor, so the writer is dropped before its owner.
 */
#include "update/installerfile.h"

#include "update/privateexecutable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The installer is copied in pieces of this size.
constexpr qint64 kCopyChunkSize = 1024 * 1024;

// The SHA-256 of the rest of an open file as 64 lower-case hexadecimal digits; empty
// when it cannot be read.
QByteArray sha256Hex(QFile &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

} // namespace

InstallerFile::InstallerFile(const QString &folder, const QString &url, const QByteArray &sha256Hex)
    : m_folder(folder)
    , m_path(QDir(folder).filePath(fileName(url)))
    , m_sha256Hex(sha256Hex)
{
}

InstallerFile::~InstallerFile() = default;

bool InstallerFile::isSafeRelativeUrl(const QString &url)
{
    // \A and \z match only the very ends, where $ would also accept a trailing newline. An empty
    // segment fails too, so "", "/a" and "a//b" are refused, as is "a/../b".
    static const QRegularExpression segment(QStringLiteral("\\A[A-Za-z0-9_-][A-Za-z0-9._-]*\\z"));
    const QStringList segments = url.split(QLatin1Char('/'));
    return std::all_of(segments.cbegin(), segments.cend(),
                       [](const QString &text) { return segment.match(text).hasMatch(); });
}

QString InstallerFile::fileName(const QString &url)
{
    return url.section(QLatin1Char('/'), -1);
}

QFile *InstallerFile::openPart()
{
    m_partWriter.reset();
    m_part.reset();
    m_prepared.reset();
    QFile::remove(m_path);
    QDir folder(m_folder);
    for (const QString &started : folder.entryList({PrivateExecutable::folderPattern()}, QDir::Dirs | QDir::Hidden))
        QDir(folder.filePath(started)).removeRecursively();
    if (!QDir().mkpath(m_folder))
        return nullptr;
    m_part = std::make_unique<QFile>(partPath());
    // The writer shares the descriptor and leaves it open when the download closes it:
    // the digest is read back through that same descriptor.
    m_partWriter = std::make_unique<QFile>();
    if (!m_part->open(QIODevice::ReadWrite | QIODevice::Truncate)
        || !m_partWriter->open(m_part->handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        m_partWriter.reset();
        m_part.reset();
        return nullptr;
    }
    return m_partWriter.get();
}

bool InstallerFile::complete()
{
    // A writer that is still open may hold buffered bytes, which must reach the file before it is
    // hashed.
    const bool written = m_partWriter && (!m_partWriter->isOpen() || m_partWriter->flush());
    m_partWriter.reset();
    // Writing moved the offset that both objects share, hence the seek to the start.
    const bool intact = written && m_part && m_part->seek(0) && sha256Hex(*m_part) == m_sha256Hex;
    m_part.reset();
    // QFile::rename() does not replace an existing file, so this relies on openPart() having
    // removed the earlier installer.
    const bool installed = intact && QFile::rename(partPath(), m_path)
                           && QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ExeOwner);
    if (!installed) {
        QFile::remove(partPath());
        QFile::remove(m_path);
    }
    return installed;
}

void InstallerFile::discard()
{
    m_partWriter.reset();
    m_part.reset();
    QFile::remove(partPath());
}

bool InstallerFile::prepareStart()
{
    m_prepared = std::make_unique<PrivateExecutable>(m_folder, fileName(m_path));
    QFile installer(m_path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool copied = m_prepared->isOpen() && installer.open(QIODevice::ReadOnly);
    while (copied && !installer.atEnd()) {
        const QByteArray chunk = installer.read(kCopyChunkSize);
        hash.addData(chunk);
        // An empty chunk before the end is a failed read; it ends the loop, which would otherwise
        // not advance.
        copied = !chunk.isEmpty() && m_prepared->write(chunk);
    }
    installer.close();
    const bool intact = copied && hash.result().toHex() == m_sha256Hex;
    if (intact && m_prepared->finish())
        return true;
    m_prepared->remove();
    m_prepared.reset();
    // Only a complete copy with another digest proves the installer changed; after a failed read
    // or write it is kept for another try.
    if (copied && !intact)
        QFile::remove(m_path);
    return false;
}

bool InstallerFile::startPrepared(const QStringList &arguments)
{
    if (m_prepared && m_prepared->startDetached(arguments))
        return true;
    if (m_prepared)
        m_prepared->remove();
    m_prepared.reset();
    return false;
}
