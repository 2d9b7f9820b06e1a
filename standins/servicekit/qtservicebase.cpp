/*
 * Turns the first command-line argument into one of two things: a request handled through a
 * QtServiceController, or a run of the application in this process. In a run, the kept arguments
 * are made into an argv, the subclass creates its application, a local control socket is opened
 * and the start hook is queued for the event loop. Lines arriving on that socket from another
 * process come back as calls to the pause, resume and command hooks. The controller and the
 * printing code share m_system, so a replacement has to be set before exec() is called.
 */
#include "qtservicebase.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>

#include <cerrno>
#include <cstring>

namespace {

// The most recently constructed service object; the constructor sets it and the destructor clears
// it.
QtServiceBase *g_instance = nullptr;

// The controller's source file holds the same limit for the sending side, so change both together.
constexpr int kHighestCommandCode = 127;

} // namespace

QtServiceBase::QtServiceBase(int argc, char **argv, const QString &name)
    : m_name(name)
{
    // The arguments are copied because runApplication() later needs writable buffers that this
    // object owns. The loop ends at argc or at the first null pointer, so a null argv gives an
    // empty list.
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        m_arguments.emplace_back(argv[i]);
    g_instance = this;
}

QtServiceBase::~QtServiceBase()
{
    // A service constructed later may have taken the pointer over, and destroying the older one
    // must not clear it.
    if (g_instance == this)
        g_instance = nullptr;
}

QtServiceBase *QtServiceBase::instance()
{
    return g_instance;
}

void QtServiceBase::stop()
{
}

// Reached from onControlLine(), and only when the CanBeSuspended flag is set.
void QtServiceBase::pause()
{
}

void QtServiceBase::resume()
{
}

void QtServiceBase::processCommand(int)
{
}

void QtServiceBase::logMessage(const QString &message, MessageType type)
{
    // Indexed by MessageType, so the order must follow that enum: Error is 1 and gives "error: ".
    static const char *const prefixes[] = {"", "error: ", "warning: ", "info: "};
    m_system.printError(m_name.toLocal8Bit() + ": " + prefixes[type] + message.toLocal8Bit() + '\n');
}

int QtServiceBase::exec()
{
    // Only the first argument selects an action. With none, the option is empty, matches no branch
    // and falls through to the end of the function.
    const QByteArray option = m_arguments.size() > 1 ? m_arguments[1] : QByteArray();
    QtServiceController controller(m_name, m_system);

    if (option == "-i" || option == "-install")
        return install();
    if (option == "-u" || option == "-uninstall")
        return uninstall();
    if (option == "-v" || option == "-version")
        return printStatus();
    if (option == "-e" || option == "-exec") {
        // Drops the option itself so that the application doesn't see it: "prog -e x" is run as
        // "prog x".
        m_arguments.erase(m_arguments.begin() + 1);
        return runApplication(true);
    }
    if (option == "-t" || option == "-terminate") {
        if (controller.stop())
            return 0;
        m_system.printError("The service could not be stopped.\n");
        return -1;
    }
    if (option == "-p" || option == "-pause") {
        controller.pause();
        return 0;
    }
    if (option == "-r" || option == "-resume") {
        controller.resume();
        return 0;
    }
    if (option == "-c" || option == "-command") {
        bool isNumber = false;
        // A missing or non-numeric code leaves isNumber false, so nothing is sent.
        const int code = m_arguments.size() > 2 ? m_arguments[2].toInt(&isNumber) : -1;
        if (isNumber && code >= 0 && code <= kHighestCommandCode)
            controller.sendCommand(code);
        return 0;
    }
    if (option == "-h" || option == "-help") {
        m_system.printOut(usage());
        return 0;
    }

    // Reached without an option or with an unknown one. The unit file written by install() starts
    // the program with no arguments, so a start by systemd ends up here.
    if (m_system.startedByServiceManager)
        return runApplication(false);
    if (controller.start())
        return 0;
    m_system.printError(QStringLiteral("The service %1 could not start\n").arg(m_name).toLocal8Bit());
    // If main returns this value, a Linux shell sees only its low eight bits: -4 shows as 252 and
    // -1 as 255.
    return -4;
}

int QtServiceBase::install()
{
    QtServiceController controller(m_name, m_system);
    if (controller.isInstalled()) {
        m_system.printError(QStringLiteral("The service %1 is already installed\n").arg(m_name).toLocal8Bit());
        return -1;
    }
    const QString account = m_arguments.size() > 2 ? QString::fromLocal8Bit(m_arguments[2]) : QString();
    const QString password = m_arguments.size() > 3 ? QString::fromLocal8Bit(m_arguments[3]) : QString();
    const QString executable = m_system.executablePath;
    // The flag says that the service cannot be stopped while the parameter asks whether it can,
    // hence the negation.
    if (controller.install(executable, m_description, m_startupType, !m_flags.testFlag(CannotBeStopped), account,
                           password)) {
        m_system.printOut(QStringLiteral("The service %1 has been installed under: %2\n")
                              .arg(m_name, executable)
                              .toLocal8Bit());
        return 0;
    }
    m_system.printError(QStringLiteral("The service %1 could not be installed\n").arg(m_name).toLocal8Bit());
    return -1;
}

int QtServiceBase::uninstall()
{
    QtServiceController controller(m_name, m_system);
    // Checked here as well as in the controller, whose plain false could not tell a service that
    // is not installed from a failed removal.
    if (!controller.isInstalled()) {
        m_system.printError(QStringLiteral("The service %1 is not installed\n").arg(m_name).toLocal8Bit());
        return -1;
    }
    if (controller.uninstall()) {
        m_system.printOut(QStringLiteral("The service %1 has been uninstalled.\n").arg(m_name).toLocal8Bit());
        return 0;
    }
    m_system.printError(QStringLiteral("The service %1 could not be uninstalled\n").arg(m_name).toLocal8Bit());
    return -1;
}

int QtServiceBase::printStatus()
{
    QtServiceController controller(m_name, m_system);
    const QByteArray program = m_arguments.empty() ? QByteArray() : m_arguments[0];
    m_system.printOut("The service\n\t" + m_name.toLocal8Bit() + "\n\t" + program + "\n\n");
    // The two states are found independently: installed means that the unit file exists, running
    // is what systemd reports.
    m_system.printOut(QByteArray("is ") + (controller.isInstalled() ? "installed" : "not installed"));
    m_system.printOut(QByteArray(" and ") + (controller.isRunning() ? "running" : "not running") + "\n\n");
    return 0;
}

int QtServiceBase::runApplication(bool foreground)
{
    // m_argv points into the buffers of m_arguments, so that list must not change while the
    // application lives. The closing null pointer is not counted: two arguments give three entries
    // and an m_argc of 2.
    m_argv.clear();
    for (QByteArray &argument : m_arguments)
        m_argv.push_back(argument.data());
    m_argv.push_back(nullptr);
    m_argc = static_cast<int>(m_arguments.size());

    // Cleared so that the reason reported below cannot stem from an earlier, unrelated failure.
    errno = 0;
    createApplication(m_argc, m_argv.data());
    // createApplication() returns nothing, so the global application object is what shows whether
    // it worked.
    if (!QCoreApplication::instance()) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (foreground)
            m_system.printError("The service could not be executed. " + reason.toLocal8Bit() + '\n');
        else
            logMessage(QStringLiteral("The Service failed to start [%1]").arg(reason), Error);
        return -4;
    }

    listenForControl();
    // The start hook runs once the event loop does, so that it may quit the
    // application right away.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { start(); }, Qt::QueuedConnection);
    const int result = executeApplication();
    // Closes the socket before returning, so that no control line can reach the hooks after the
    // event loop has ended.
    m_controlServer.reset();
    return result;
}

void QtServiceBase::listenForControl()
{
    const QString name = QtServiceController::controlSocketName(m_name);
    m_controlServer = std::make_unique<QLocalServer>();
    // Only the service's own user may pause it or send it commands.
    m_controlServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A run that crashed can leave its socket file behind, and listen() would then fail because
    // the address is in use.
    QLocalServer::removeServer(name);
    // Not fatal: the service runs on without pause, resume and custom commands, while starting and
    // stopping go through systemd and need no socket.
    if (!m_controlServer->listen(name)) {
        logMessage(QStringLiteral("No control socket: %1").arg(m_controlServer->errorString()), Warning);
        return;
    }
    QObject::connect(m_controlServer.get(), &QLocalServer::newConnection, m_controlServer.get(), [this] {
        while (QLocalSocket *socket = m_controlServer->nextPendingConnection()) {
            // Frees each connection once its client hangs up; otherwise they would pile up until
            // the server is destroyed.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // One readyRead may bring several lines or part of one. Complete lines are handled
                // in turn, and an unfinished one stays buffered until its line end arrives.
                while (socket->canReadLine())
                    onControlLine(socket->readLine().trimmed());
            });
        }
    });
}

void QtServiceBase::onControlLine(const QByteArray &line)
{
    if (line == "pause" || line == "resume") {
        // Without the flag the request is dropped silently; the sender gets no reply and still
        // sees its write succeed.
        if (!m_flags.testFlag(CanBeSuspended))
            return;
        if (line == "pause")
            pause();
        else
            resume();
        return;
    }
    if (line.startsWith("command ")) {
        bool isNumber = false;
        // Skips the eight characters of "command ", so "command 42" gives 42. The range is checked
        // again because the socket takes any text, not just what sendCommand() writes.
        const int code = line.mid(8).toInt(&isNumber);
        if (isNumber && code >= 0 && code <= kHighestCommandCode)
            processCommand(code);
    }
}

QByteArray QtServiceBase::usage() const
{
    // Falls back to the service name when the program was given no arguments at all, not even its
    // own path.
    const QByteArray program = m_arguments.empty() ? m_name.toLocal8Bit() : m_arguments[0];
    return "Usage: " + program + " -[i|u|e|t|p|r|c|v|h]\n"
           "\t-i(nstall) [account] [password]\t: Install the service, optionally under the given account\n"
           "\t-u(ninstall)\t: Uninstall the service.\n"
           "\t-e(xec)\t\t: Run as a regular application. Useful for debugging.\n"
           "\t-t(erminate)\t: Stop the service.\n"
           "\t-p(ause)\t: Pause the service.\n"
           "\t-r(esume)\t: Resume a paused service.\n"
           "\t-c(ommand) num\t: Send command code num (0 to 127) to the service.\n"
           "\t-v(ersion)\t: Print version and status information.\n"
           "\t-h(elp)\t\t: Show this help\n"
           "\tNo arguments\t: Start the service.\n";
}
