/*
 * Builds whole log lines and appends each to the file of the current UTC day. The file name is
 * worked out anew for each line, so a running logger moves to a new file at UTC midnight.
 */
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd'T'hh:mm:ss");

QByteArray timeText(const QDateTime &time)
{
    return time.toString(kTimeFormat).toUtf8();
}

} // namespace

std::unique_ptr<Logger> Logger::open(const QString &folder, Clock now)
{
    if (!QDir().mkpath(folder))
        return std::make_unique<EmptyLogger>();
    return std::make_unique<Logger>(folder, std::move(now));
}

Logger::Logger(const QString &folder, Clock now)
    : m_folder(folder)
    , m_now(std::move(now))
{
}

Logger::~Logger() = default;

QString Logger::filePath() const
{
    // The day is UTC while the line's time is local: 01:30 on 17 December at UTC+2 goes into
    // 2026-12-16T_log.txt.
    const QString day = m_now().toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
    return QDir(m_folder).filePath(day + QStringLiteral("T_log.txt"));
}

void Logger::write(const QByteArray &message)
{
    append("[" + timeText(m_now().toLocalTime()) + "] " + message + "\n");
}

void Logger::writeReportTime(qint64 creationSeconds)
{
    // Read once, so that the local and UTC times in the line show the same instant.
    const QDateTime now = m_now();
    const QDateTime local = now.toLocalTime();
    const QByteArray zone = QTimeZone::systemTimeZone().displayName(local, QTimeZone::LongName).toUtf8();
    append("[" + timeText(local) + "] " + zone + ", UTC: "
           + timeText(QDateTime::fromSecsSinceEpoch(creationSeconds, Qt::UTC)) + " System WIN32: "
           + timeText(now.toUTC()) + " Local WIN32: " + timeText(local) + " "
           + QByteArray::number(creationSeconds) + "\n");
}

void Logger::removeAll()
{
    QDir(m_folder).removeRecursively();
}

void Logger::append(const QByteArray &line)
{
    // The folder may be gone since the last line, through removeAll for one.
    QDir().mkpath(m_folder);
    QFile file(filePath());
    // One write per line in append mode, so lines of several writers never mix.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        file.write(line);
}
