#include "privilegedhelper.h"

#include "helperprotocol.h"
#include "installationcontroller.h"
#include "installerplatform.h"
#include "privilegedremoval.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// How long the helper waits for the interface to answer a quit-dashboard line, beyond
// the dashboard's own bound.
constexpr int kAnswerMarginMs = 5000;

void send(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

// Waits for one line (or the end) on the standard input, at most timeoutMs.
void awaitAnswer(int timeoutMs)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char c = 0;
    while (poll(&input, 1, timeoutMs) > 0) {
        if (read(STDIN_FILENO, &c, 1) != 1 || c == '\n')
            return;
    }
}

} // namespace

int runPrivilegedHelper(int argc, char **argv)
{
    if (argc != 2 || std::strcmp(argv[1], kPrivilegedHelperOption) != 0) {
        std::fprintf(stderr, "Usage: %s %s\n", argc > 0 ? argv[0] : "Uninstaller", kPrivilegedHelperOption);
        return 2;
    }
    // Taken first: the interface that started us, which the self-delete script waits for.
    const qint64 interfacePid = InstallerPlatform::parentProcessId();
    QCoreApplication app(argc, argv);
    if (!InstallerPlatform::isPrivileged()) {
        send(HelperProtocol::problemLine(QStringLiteral("the privileged helper runs only as root")));
        send(HelperProtocol::resultLine(InstallationController::ERR_UNKNOWN));
        return 1;
    }

    PrivilegedRemoval removal;
    removal.mode = InstallationController::ModeUninstall;
    removal.interfacePid = interfacePid;
    removal.progress = [](double progress) { send(HelperProtocol::progressLine(progress)); };
    removal.problem = [](const QString &text) { send(HelperProtocol::problemLine(text)); };
    removal.quitDashboard = [&removal](const QString &dashboard) {
        send(HelperProtocol::quitDashboardLine(dashboard));
        awaitAnswer(removal.timeouts.dashboardQuit + kAnswerMarginMs);
    };
    send(HelperProtocol::resultLine(removal.run()));
    return 0;
}
