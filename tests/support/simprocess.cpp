/*
 * Runs pellix-sim as a child process on a socket in a temporary folder and queries it through
 * SimClient. control() passes no socket path; the constructor exports it in the environment, which
 * the whole process shares, so the object constructed last sets it. start() and state() both go
 * through control().
 */
#include "simprocess.h"

#include "simclient.h"

#include <QDeadlineTimer>
#include <QThread>

SimProcess::SimProcess(const QStringList &arguments)
    : m_arguments(arguments)
    , m_socketPath(m_dir.filePath(QStringLiteral("sim.sock")))
{
    qputenv("PELLIX_SIM_SOCKET", m_socketPath.toLocal8Bit());
}

SimProcess::~SimProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Gives the process 3 seconds to end by itself before it is killed.
        if (!m_process.waitForFinished(3000))
            kill();
    }
}

QString SimProcess::binDir()
{
    return QString::fromLocal8Bit(qgetenv("PELLIX_SIM_BIN_DIR"));
}

bool SimProcess::start()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(binDir() + QStringLiteral("/pellix-sim"),
                    QStringList{QStringLiteral("--socket"), m_socketPath} + m_arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("pellix-sim did not start: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(5000);
    // A started process may not listen yet, so the state is asked for every 20 ms until an answer
    // comes.
    while (!deadline.hasExpired()) {
        if (!control(QStringLiteral("state")).isEmpty())
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("pellix-sim did not answer on ") + m_socketPath;
    return false;
}

void SimProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(3000);
}

QString SimProcess::control(const QString &command) const
{
    std::string reply;
    if (!SimClient::control(command.toStdString(), &reply, 3000))
        return QString();
    return QString::fromStdString(reply);
}

QByteArray SimProcess::state() const
{
    return control(QStringLiteral("state")).toUtf8();
}

QProcessEnvironment SimProcess::childEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set explicitly, so the child gets this object's socket even if a later SimProcess has
    // changed the variable.
    environment.insert(QStringLiteral("PELLIX_SIM_SOCKET"), m_socketPath);
    return environment;
}
