#pragma once

#include "qtservicesystem.h"

#include <QString>
#include <QStringList>

// Controls an installed service from outside: install, uninstall, status and stop
// through systemd (a unit file "<name>.service"), pause, resume and custom commands
// through the local socket the running service listens on.
class QtServiceController
{
public:
    enum StartupType { AutoStartup = 0, ManualStartup };

    explicit QtServiceController(const QString &name, const QtServiceSystem &system = QtServiceSystem());

    QString serviceName() const { return m_name; }
    QString unitFilePath() const;
    // The name of the local socket of the running service.
    static QString controlSocketName(const QString &serviceName);

    bool isInstalled() const;
    bool isRunning() const;

    // Writes the unit file and registers it. No account, or one ending in
    // "LocalSystem", runs the service as root. Systemd units hold no passwords: the
    // password is not used. False, with nothing left behind, when it cannot be done.
    bool install(const QString &executablePath, const QString &description, StartupType startupType,
                 bool canBeStopped, const QString &account = QString(), const QString &password = QString());
    bool uninstall();
    // Systemd starts a unit with the arguments of its unit file; none can be passed on.
    bool start();
    // Asks systemd to stop the service and waits for it to end, at most ten times 200 ms.
    bool stop();
    bool pause();
    bool resume();
    // A custom control code from 0 to 127.
    bool sendCommand(int code);

private:
    bool systemctl(const QStringList &arguments) const;
    bool sendControl(const QByteArray &line);

    QString m_name;
    QtServiceSystem m_system;
};
