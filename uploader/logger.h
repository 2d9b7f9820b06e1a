#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// The uploader's daily log: "<folder>/<UTC date>T_log.txt" (e.g. 2026-12-16T_log.txt),
// appended to line by line. The file is opened for each line, so other readers and
// writers share it and removing the folder needs no closing first. The clock is injected
// for tests.
class Logger
{
public:
    using Clock = std::function<QDateTime()>;

    // The logger for folder, made when missing; an EmptyLogger when it cannot be made.
    static std::unique_ptr<Logger> open(const QString &folder, Clock now = &QDateTime::currentDateTime);

    Logger(const QString &folder, Clock now);
    virtual ~Logger();
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    // "[<local time>] <message>\n"
    virtual void write(const QByteArray &message);
    // The time line written for each pending report: local now, the local time zone's
    // name, the report's creation time in UTC, the system (UTC) and local clocks, and the
    // raw creation seconds.
    virtual void writeReportTime(qint64 creationSeconds);
    // Deletes the whole log folder with every day's file; a later line makes it again.
    virtual void removeAll();

    // Today's file.
    QString filePath() const;

protected:
    Logger() = default;

private:
    void append(const QByteArray &line);

    QString m_folder;
    Clock m_now;
};

// The logger used when the log folder cannot be made: it writes nothing.
class EmptyLogger : public Logger
{
public:
    void write(const QByteArray &) override {}
    void writeReportTime(qint64) override {}
    void removeAll() override {}
};
