// pellix-hidsend: sends HID commands through the product's transport, as the
// dashboard and the service do, and prints the replies. Run it with the drop-in
// hidapi library first in LD_LIBRARY_PATH to talk to the virtual machine.

#include "hid/hidtransport.h"

#include <hidapi/hidapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: pellix-hidsend DEVICE SELECTOR COMMAND [REPORT_LENGTH [REPEAT]]\n"
                             "  e.g. pellix-hidsend 7C3A/0D27 '' 0x20,0x01\n"
                             "Prints one reply line per transaction; an empty line when the device\n"
                             "did not answer. Exits 1 when any transaction got no reply.\n");
        return 2;
    }
    const int length = argc > 4 ? std::atoi(argv[4]) : 64;
    const int repeat = argc > 5 ? std::atoi(argv[5]) : 1;

    hid_init();
    bool allAnswered = true;
    for (int i = 0; i < repeat; ++i) {
        const QString reply = sendHidCommand(argv[1], argv[2], argv[3], length);
        allAnswered = allAnswered && !reply.isEmpty();
        std::printf("%s\n", reply.toLatin1().constData());
        std::fflush(stdout);
    }
    hid_exit();
    return allAnswered ? 0 : 1;
}
