#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A pellix-sim process on a socket of its own, for integration tests. The socket is
// exported as PELLIX_SIM_SOCKET to this process, so the drop-in hidapi library and
// the programs the test starts use this machine. The process ends with the object.
class SimProcess
{
public:
    // pellix-sim arguments, e.g. {"--machine", "quenby"}.
    explicit SimProcess(const QStringList &arguments = {});
    ~SimProcess();

    // Starts it and waits until it answers; false (with the reason in error()) if not.
    bool start();
    // Ends it at once, as a crash would.
    void kill();

    // One control command; the machine's answer, or an empty text when it is gone.
    QString control(const QString &command) const;
    // The live state as JSON.
    QByteArray state() const;

    QString socketPath() const { return m_socketPath; }
    QString error() const { return m_error; }

    // The folder holding pellix-sim, pellix-simctl and pellix-hidsend.
    static QString binDir();
    // An environment for child processes that use this machine through the drop-in library.
    QProcessEnvironment childEnvironment() const;

private:
    QStringList m_arguments;
    QTemporaryDir m_dir;
    QString m_socketPath;
    QProcess m_process;
    QString m_error;
};
