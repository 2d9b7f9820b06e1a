#pragma once

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>
#include <mutex>

// A named per-device debug log: "<data folder>/log/<yyyyMMdd_HHmmss><name>.log",
// written only while it is enabled (the settings flag "UsbDebugger"). The file is
// opened on the first write, or by open(), and stays open until the object goes.
// Every line is flushed as it is written.
//
// Thread safety: the device managers write from their scan threads while the main
// thread configures; every member is guarded by one mutex, so any thread may call
// any operation.
class LoggingModel : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit LoggingModel(const QString &name, QObject *parent = nullptr);
    ~LoggingModel() override;

    QString name() const { return m_name; }

    // The local time used for file names and time stamps (the system clock by default).
    void setClock(Clock clock);

    void configure(bool enabled, const QString &dataDirectory);
    bool isEnabled() const;

    // Opens the file now when enabled; true when it is open.
    bool open();
    QString filePath() const;

    // An empty line, then "yyyy-MM-dd HH:mm:ss ---- ": the start of an entry.
    void writeTimestamp();
    // One line as given.
    void writeLine(const QString &line);
    // One line: "yyyy-MM-dd HH:mm:ss ---- " followed by the text.
    void writeStampedLine(const QString &text);

private:
    bool openLocked();
    void writeLocked(const QString &text);

    const QString m_name;
    mutable std::mutex m_lock;
    Clock m_clock;
    bool m_enabled = false;
    QString m_logDirectory;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
};
