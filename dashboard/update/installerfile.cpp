#include "installerfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

InstallerFile::InstallerFile(const QString &folder, const QString &url, const QByteArray &sha256Hex)
    : m_folder(folder)
    , m_path(QDir(folder).filePath(fileName(url)))
    , m_sha256Hex(sha256Hex)
{
}

InstallerFile::~InstallerFile() = default;

bool InstallerFile::isSafeRelativeUrl(const QString &url)
{
    static const QRegularExpression segment(QStringLiteral("\\A[A-Za-z0-9_-][A-Za-z0-9._-]*\\z"));
    const QStringList segments = url.split(QLatin1Char('/'));
    return std::all_of(segments.cbegin(), segments.cend(),
                       [](const QString &text) { return segment.match(text).hasMatch(); });
}

QString InstallerFile::fileName(const QString &url)
{
    return url.section(QLatin1Char('/'), -1);
}

QByteArray InstallerFile::sha256Hex(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QFile *InstallerFile::openPart()
{
    m_part.reset();
    QFile::remove(m_path);
    if (!QDir().mkpath(m_folder))
        return nullptr;
    m_part = std::make_unique<QFile>(partPath());
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_part.reset();
        return nullptr;
    }
    return m_part.get();
}

bool InstallerFile::complete()
{
    if (m_part)
        m_part->close();
    m_part.reset();
    const bool installed = sha256Hex(partPath()) == m_sha256Hex && QFile::rename(partPath(), m_path)
                           && QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ExeOwner);
    if (!installed) {
        QFile::remove(partPath());
        QFile::remove(m_path);
    }
    return installed;
}

void InstallerFile::discard()
{
    if (m_part)
        m_part->close();
    m_part.reset();
    QFile::remove(partPath());
}

bool InstallerFile::isIntact() const
{
    return sha256Hex(m_path) == m_sha256Hex;
}
