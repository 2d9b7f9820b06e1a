#pragma once

#include <QObject>
#include <QString>

// The dashboard's binding to the crash handler library delivered beside it
// (libVexhold.so, with the uploader Relaypost and crashpad_handler): start() checks that
// the three files are there, loads the library, resolves its four entry points and
// starts it with the product's data, the crash server and the service key. Without
// them the dashboard runs on, without crash capture. Holds no state; the library stays
// loaded until the process ends. Main thread, once, at start-up.
class CrashReportingHandler : public QObject
{
    Q_OBJECT
public:
    static CrashReportingHandler &instance();

    // Starts the library beside the executable with the crash server and key of the
    // settings. True when the crash handler was started.
    bool start(const QString &name, const QString &version, const QString &icon, const QString &language);
    // The same with the files of directory and the given server and key.
    bool start(const QString &directory, const QString &serverUrl, const QString &serviceKey, const QString &name,
               const QString &version, const QString &icon, const QString &language);

private:
    CrashReportingHandler() = default;
};
