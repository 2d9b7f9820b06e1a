// The input and output of one Airloom cycle with nothing around it: the sensor reading
// from the virtual machine, the five log lines, the four datagrams and the temperature
// report's HID transaction, once a second after a plain sleep. Its processor time per
// cycle is the least any service doing that cycle spends on this machine: the figure
// to read the service's own against.

#include "cpuidsdkworker.h"
#include "hid/hidtransport.h"
#include "protocol/sensordatagram.h"
#include "protocol/temperaturereport.h"
#include "simclient.h"

#include <hidapi/hidapi.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kWarmUpCycles = 3;
constexpr int kSensorTimeoutMs = 500;
// Readings as the virtual machine gives them, for the log lines and the report.
constexpr float kGpuTemperature = 55.79f;
constexpr float kCpuTemperature = 51.66f;
constexpr float kFanSpeed = 965.87f;

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
    if (cycles < 1) {
        std::fprintf(stderr, "usage: bench_airloomfloor [CYCLES]\n");
        return 2;
    }
    hid_init();
    const int machine = SimWire::connectTo(SimWire::socketPath());
    if (machine < 0) {
        std::fprintf(stderr, "bench_airloomfloor: no virtual machine answers\n");
        return 1;
    }
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char datagram[SensorDatagram::kSize] = {};
    const QByteArray report = TemperatureReport::commandText(kGpuTemperature, kCpuTemperature);

    int unanswered = 0;
    double start = 0;
    for (int cycle = -kWarmUpCycles; cycle < cycles; ++cycle) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (cycle == 0)
            start = cpuMilliseconds();

        std::string sensors;
        if (SimClient::controlOn(machine, "sensors", &sensors, kSensorTimeoutMs) != SimWire::Receive::Message)
            ++unanswered;

        std::fprintf(stderr, "GPU code:8192, GPU value:%g\n", double(kGpuTemperature));
        std::fprintf(stderr, "CPU code:8192, CPU value:%g\n", double(kCpuTemperature));
        for (int fan = 1; fan <= 3; ++fan)
            std::fprintf(stderr, "Fan RPM: %g of fan %d\n", double(kFanSpeed), fan);

        for (const quint16 port : CpuidSdkWorker::kPorts) {
            to.sin_port = htons(port);
            ::sendto(udp, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        }

        if (sendHidCommand(TemperatureReport::kDeviceText, TemperatureReport::kSelector, report,
                           TemperatureReport::kReportLength)
                .isEmpty())
            ++unanswered;
    }
    std::printf("%.3f ms processor time per cycle over %d cycles, %d requests unanswered\n",
                (cpuMilliseconds() - start) / cycles, cycles, unanswered);
    ::close(udp);
    ::close(machine);
    return unanswered == 0 ? 0 : 1;
}
