#pragma once

#include "qtservicecontroller.h"
#include "qtservicesystem.h"

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <memory>
#include <vector>

class QLocalServer;

// The base of a service program. exec() acts on the command line:
//   -i, -install [account] [password]   install the service with systemd
//   -u, -uninstall                      remove it
//   -v, -version                        print its status
//   -e, -exec                           run in the foreground
//   -t, -terminate                      stop the running service
//   -p, -pause / -r, -resume            pause or resume it
//   -c, -command CODE                   send it a custom code from 0 to 127
//   -h, -help                           print the usage text
// Without an argument, or with any other, it runs as the service when systemd
// started it, and otherwise asks systemd to start the installed service.
class QtServiceBase
{
public:
    enum MessageType { Success = 0, Error, Warning, Information };
    enum ServiceFlag { Default = 0x00, CanBeSuspended = 0x01, CannotBeStopped = 0x02, NeedsStopOnShutdown = 0x04 };
    Q_DECLARE_FLAGS(ServiceFlags, ServiceFlag)

    QtServiceBase(int argc, char **argv, const QString &name);
    virtual ~QtServiceBase();
    QtServiceBase(const QtServiceBase &) = delete;
    QtServiceBase &operator=(const QtServiceBase &) = delete;

    QString serviceName() const { return m_name; }
    QString serviceDescription() const { return m_description; }
    void setServiceDescription(const QString &description) { m_description = description; }
    QtServiceController::StartupType startupType() const { return m_startupType; }
    void setStartupType(QtServiceController::StartupType startupType) { m_startupType = startupType; }
    ServiceFlags serviceFlags() const { return m_flags; }
    void setServiceFlags(ServiceFlags flags) { m_flags = flags; }

    // Replaces what the kit uses of the system; for tests.
    void setSystem(const QtServiceSystem &system) { m_system = system; }

    int exec();

    // The service's log: the journal through standard error.
    void logMessage(const QString &message, MessageType type = Success);

    static QtServiceBase *instance();

protected:
    virtual void start() = 0;
    virtual void stop();
    virtual void pause();
    virtual void resume();
    virtual void processCommand(int code);

    virtual void createApplication(int &argc, char **argv) = 0;
    virtual int executeApplication() = 0;

private:
    int install();
    int uninstall();
    int printStatus();
    int runApplication(bool foreground);
    void listenForControl();
    void onControlLine(const QByteArray &line);
    QByteArray usage() const;

    QString m_name;
    QString m_description;
    QtServiceController::StartupType m_startupType = QtServiceController::AutoStartup;
    ServiceFlags m_flags = Default;
    QtServiceSystem m_system;
    // The arguments, and the argc and argv the application is built from (it keeps
    // references to both).
    std::vector<QByteArray> m_arguments;
    std::vector<char *> m_argv;
    int m_argc = 0;
    std::unique_ptr<QLocalServer> m_controlServer;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QtServiceBase::ServiceFlags)
