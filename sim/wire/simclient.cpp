#include "simclient.h"

#include "simwire.h"

#include <unistd.h>

namespace SimClient {

bool control(const std::string &command, std::string *reply, int timeoutMs)
{
    const int fd = SimWire::connectTo(SimWire::socketPath());
    if (fd < 0)
        return false;
    bool answered = false;
    if (SimWire::send(fd, SimWire::kControl, command)) {
        char type = 0;
        std::vector<uint8_t> payload;
        if (SimWire::receive(fd, timeoutMs, &type, &payload) == SimWire::Receive::Message
            && type == SimWire::kControlReply) {
            reply->assign(payload.begin(), payload.end());
            answered = true;
        }
    }
    ::close(fd);
    return answered;
}

} // namespace SimClient
