// pellix-sim: runs a virtual Pellix machine until it is told to stop.

#include "simlighting.h"
#include "simserver.h"
#include "simwire.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::printf("usage: pellix-sim [--machine quenby|quenby-lite|velmora|velmora-lite|unsupported]\n"
                "                  [--lighting 0D18|0D28|none] [--socket PATH]\n"
                "Serves the machine on PATH (default $PELLIX_SIM_SOCKET or /tmp/pellix-sim.sock)\n"
                "until SIGINT or SIGTERM. Drive it with pellix-simctl.\n");
}

} // namespace

// Exits with 0 after a stop signal or help, 1 when the server cannot start and 2 for bad
// arguments.
int main(int argc, char *argv[])
{
    SimMachine::Kind kind = SimMachine::Kind::Velmora;
    uint16_t lighting = 0x0D18;
    std::string socketPath = SimWire::socketPath();

    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that is the last argument has no value, so it matches none of the value
        // branches and ends in the usage text with status 2.
        const bool hasValue = i + 1 < argc;
        if (argument == "--machine" && hasValue) {
            if (!SimMachine::parseKind(argv[++i], &kind)) {
                std::fprintf(stderr, "pellix-sim: unknown machine '%s'\n", argv[i]);
                return 2;
            }
        } else if (argument == "--lighting" && hasValue) {
            const std::string value = argv[++i];
            if (value == "0D18" || value == "0d18")
                lighting = 0x0D18;
            else if (value == "0D28" || value == "0d28")
                lighting = 0x0D28;
            else if (value == "none")
                lighting = 0;
            else {
                std::fprintf(stderr, "pellix-sim: unknown lighting controller '%s'\n", value.c_str());
                return 2;
            }
        } else if (argument == "--socket" && hasValue) {
            socketPath = argv[++i];
        } else if (argument == "--help" || argument == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // Wait for the stop stopSignals synchronously on this thread; the server has its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server starts: new threads inherit the blocked mask. Otherwise a signal
    // could end the process at once, and server.stop would not run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimServer server(std::make_unique<SimMachine>(kind, lighting), socketPath);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "pellix-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("pellix-sim: virtual %s machine on %s\n", SimMachine::kindName(kind).c_str(), socketPath.c_str());
    // Lets a script that reads this line through a pipe see at once that the machine is up.
    std::fflush(stdout);

    int received = 0;
    // Sleeps until one of the two signals is pending, so the shutdown runs as ordinary code and
    // not inside a signal handler.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
