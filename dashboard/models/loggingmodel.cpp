/*
 * Appends text lines to a log file that is opened on demand: each write goes through writeLocked,
 * which calls openLocked first. The public methods take the mutex, and the two helpers ending in
 * Locked count on it being held; std::mutex is not recursive, so a helper that called a public
 * method would deadlock. The clock supplies the file name as well as the stamps, so setClock must
 * come before the first write or open to affect the name.
 */
#include "models/loggingmodel.h"

#include <QDir>

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss ---- ");

} // namespace

LoggingModel::LoggingModel(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

LoggingModel::~LoggingModel() = default;

void LoggingModel::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clock = std::move(clock);
}

void LoggingModel::configure(bool enabled, const QString &dataDirectory)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_enabled = enabled;
    m_logDirectory = QDir(dataDirectory).filePath(QStringLiteral("log"));
}

bool LoggingModel::isEnabled() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_enabled;
}

bool LoggingModel::open()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return openLocked();
}

QString LoggingModel::filePath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_file ? m_file->fileName() : QString();
}

void LoggingModel::writeTimestamp()
{
    std::lock_guard<std::mutex> guard(m_lock);
    writeLocked(QLatin1Char('\n') + m_clock().toString(kStampFormat));
}

void LoggingModel::writeLine(const QString &line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    writeLocked(line);
}

void LoggingModel::writeStampedLine(const QString &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    writeLocked(m_clock().toString(kStampFormat) + text);
}

bool LoggingModel::openLocked()
{
    // Tested before the file, so switching the log off stops writing even with the file open;
    // switched on again, it continues in the same file.
    if (!m_enabled)
        return false;
    // A single attempt per object: after a failed open the closed file stays here and each later
    // call returns false.
    if (m_file)
        return m_file->isOpen();
    // The folder is normally made by the lighting log at start; making it here as well
    // keeps this log working whichever log is opened first.
    QDir().mkpath(m_logDirectory);
    const QString fileName = m_clock().toString(QStringLiteral("yyyyMMdd_HHmmss")) + m_name
                             + QStringLiteral(".log");
    m_file = std::make_unique<QFile>(QDir(m_logDirectory).filePath(fileName));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    m_stream = std::make_unique<QTextStream>(m_file.get());
    m_stream->setCodec("UTF-8");
    return true;
}

void LoggingModel::writeLocked(const QString &text)
{
    if (!openLocked())
        return;
    *m_stream << text << '\n';
    m_stream->flush();
}
