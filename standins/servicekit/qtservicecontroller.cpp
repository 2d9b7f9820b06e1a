/*
 * Manages a service from outside its process by two routes. Installing, removing, starting,
 * stopping and querying work on a unit file and run systemctl, whose exit code decides the result.
 * Pause, resume and custom commands are single text lines written to the local socket that the
 * running service listens on. The unit file's existence is the only record of an installation, so
 * install() and uninstall() order their steps around creating and deleting it.
 */
#include "qtservicecontroller.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr int kStopPolls = 10;
constexpr int kStopPollIntervalMs = 200;
constexpr int kControlTimeoutMs = 3000;
constexpr int kHighestCommandCode = 127;

// A unit file value: one line, with systemd's specifier and variable characters
// doubled so that a path or text is taken as it is.
bool unitValue(const QString &text, QString *value)
{
    // A line break would end the value and make systemd read the rest as a further line of the
    // unit file.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return false;
    *value = text;
    value->replace(QLatin1Char('%'), QLatin1String("%%"));
    return true;
}

// ExecStart: the executable path quoted, so that blanks, quotes and backslashes in
// it stay part of the path.
bool execStartValue(const QString &path, QString *value)
{
    QString escaped;
    if (!unitValue(path, &escaped))
        return false;
    // Backslashes go first: a"b becomes a\"b, whereas in the other order the backslash added
    // before the quote would itself be doubled.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    escaped.replace(QLatin1Char('$'), QLatin1String("$$"));
    *value = QLatin1Char('"') + escaped + QLatin1Char('"');
    return true;
}

// The Linux user of a Windows-style account: "DOMAIN\user" and ".\user" become
// "user"; the local system account is root (empty). False for a name that is not a
// plain user name.
bool userOfAccount(const QString &account, QString *user)
{
    // Without a backslash lastIndexOf() gives -1, so mid(0) keeps the whole name. In "DOMAIN\bob"
    // the index is 6 and mid(7) gives "bob".
    const QString name = account.mid(account.lastIndexOf(QLatin1Char('\\')) + 1);
    // Emptiness is tested on the whole account: "DOMAIN\" has an empty name too, but fails the
    // pattern below instead of becoming root.
    if (account.isEmpty() || name == QLatin1String("LocalSystem")) {
        user->clear();
        return true;
    }
    static const QRegularExpression userName(QStringLiteral("^[a-z_][a-z0-9_-]{0,31}$"));
    if (!userName.match(name).hasMatch())
        return false;
    *user = name;
    return true;
}

} // namespace

QtServiceController::QtServiceController(const QString &name, const QtServiceSystem &system)
    : m_name(name)
    , m_system(system)
{
}

QString QtServiceController::unitFilePath() const
{
    return QDir(m_system.unitDirectory).filePath(m_name + QStringLiteral(".service"));
}

QString QtServiceController::controlSocketName(const QString &serviceName)
{
    // The service and its controllers both take the name from here, so the two ends always agree.
    return QStringLiteral("servicekit-") + serviceName;
}

bool QtServiceController::systemctl(const QStringList &arguments) const
{
    return m_system.run(QStringLiteral("systemctl"), arguments) == 0;
}

bool QtServiceController::isInstalled() const
{
    return QFile::exists(unitFilePath());
}

bool QtServiceController::isRunning() const
{
    return systemctl({QStringLiteral("is-active"), QStringLiteral("--quiet"), m_name + QStringLiteral(".service")});
}

bool QtServiceController::install(const QString &executablePath, const QString &description,
                                  StartupType startupType, bool canBeStopped, const QString &account,
                                  const QString &)
{
    QString execStart, descriptionValue, user;
    // Everything is checked before anything is written. Refusing an existing unit also means that
    // the removal at the end can only delete a file written by this call.
    if (isInstalled() || !execStartValue(executablePath, &execStart) || !unitValue(description, &descriptionValue)
        || !userOfAccount(account, &user))
        return false;

    QString unit = QStringLiteral("[Unit]\nDescription=%1\n").arg(descriptionValue);
    // A service that accepts no stop request refuses "systemctl stop" as well.
    if (!canBeStopped)
        unit += QStringLiteral("RefuseManualStop=yes\n");
    // Restart=always brings the service back five seconds after it exits, even with exit code 0,
    // but not after "systemctl stop".
    unit += QStringLiteral("\n[Service]\nExecStart=%1\nRestart=always\nRestartSec=5\n").arg(execStart);
    if (!user.isEmpty())
        unit += QStringLiteral("User=%1\n").arg(user);
    unit += QStringLiteral("\n[Install]\nWantedBy=multi-user.target\n");

    if (!QDir().mkpath(m_system.unitDirectory))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves no partial unit that would count as installed.
    QSaveFile file(unitFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(unit.toUtf8()) < 0 || !file.commit())
        return false;

    const QString unitName = m_name + QStringLiteral(".service");
    // systemd has to reload before it knows the new unit. With manual startup the enable step is
    // skipped, and the service is not started at boot.
    if (systemctl({QStringLiteral("daemon-reload")})
        && (startupType != AutoStartup || systemctl({QStringLiteral("enable"), unitName})))
        return true;
    QFile::remove(unitFilePath());
    return false;
}

bool QtServiceController::uninstall()
{
    // Disabling comes before the removal because it needs the unit file. If it fails, the file
    // stays and the service still counts as installed.
    if (!isInstalled() || !systemctl({QStringLiteral("disable"), m_name + QStringLiteral(".service")})
        || !QFile::remove(unitFilePath()))
        return false;
    // The result is ignored, since the file is already gone and the service no longer counts as
    // installed.
    systemctl({QStringLiteral("daemon-reload")});
    return true;
}

bool QtServiceController::start()
{
    return isInstalled() && systemctl({QStringLiteral("start"), m_name + QStringLiteral(".service")});
}

bool QtServiceController::stop()
{
    if (!systemctl({QStringLiteral("stop"), m_name + QStringLiteral(".service")}))
        return false;
    // Ten polls with 200 ms after each come to about two seconds of waiting, plus the time of the
    // systemctl calls.
    for (int poll = 0; poll < kStopPolls; ++poll) {
        if (!isRunning())
            return true;
        m_system.sleep(kStopPollIntervalMs);
    }
    return false;
}

bool QtServiceController::sendControl(const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(controlSocketName(m_name));
    // Also fails when no service is listening, for instance because it is not running.
    if (!socket.waitForConnected(kControlTimeoutMs))
        return false;
    socket.write(line + '\n');
    // Each pass waits up to three seconds for some bytes to go out; a timeout or a lost connection
    // ends the loop with bytes left over.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kControlTimeoutMs)) {
    }
    // True means that the line was handed over, not that the service acted on it.
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

bool QtServiceController::pause()
{
    return sendControl("pause");
}

bool QtServiceController::resume()
{
    return sendControl("resume");
}

bool QtServiceController::sendCommand(int code)
{
    if (code < 0 || code > kHighestCommandCode)
        return false;
    return sendControl("command " + QByteArray::number(code));
}
