// powershell: answers the dashboard's PowerShell queries from Linux sources, in the
// output format of the Windows tools. PELLIX_POWERSHELL_ROOT moves the root folder of
// the sources (tests); PELLIX_SIM_SOCKET makes the graphics card the virtual machine's.

#include "linuxsystem.h"
#include "powershellanswers.h"
#include "simclient.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string>

namespace {

constexpr int kVirtualMachineTimeoutMs = 3000;

VirtualMachineReading readVirtualMachine()
{
    VirtualMachineReading reading;
    reading.inUse = !qEnvironmentVariableIsEmpty("PELLIX_SIM_SOCKET");
    if (!reading.inUse)
        return reading;
    std::string sensors;
    reading.answered = SimClient::control("sensors", &sensors, kVirtualMachineTimeoutMs);
    reading.sensors = QString::fromStdString(sensors);
    return reading;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    const LinuxSystem system(qEnvironmentVariable("PELLIX_POWERSHELL_ROOT"));
    const PowerShellAnswer answer = answerPowerShell(arguments, system, &readVirtualMachine);
    if (!answer.known) {
        std::fprintf(stderr, "powershell: not a command this stand-in answers: %s\n",
                     qPrintable(arguments.join(QLatin1Char(' '))));
        return 1;
    }
    if (!answer.error.isEmpty()) {
        std::fprintf(stderr, "powershell: %s\n", qPrintable(answer.error));
        return 1;
    }
    const QByteArray output = answer.output.toUtf8();
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    return 0;
}
