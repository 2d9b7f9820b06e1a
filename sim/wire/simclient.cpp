/*
 * Sends control lines to a running machine and waits for the answers, either over a connection the
 * caller keeps or over one opened and closed for a single line.
 */
#include "simclient.h"

#include <unistd.h>

namespace SimClient {

SimWire::Receive controlOn(int fd, const std::string &command, std::string *reply, int timeoutMs)
{
    if (!SimWire::send(fd, SimWire::kControl, command))
        return SimWire::Receive::Closed;
    char type = 0;
    std::vector<uint8_t> payload;
    const SimWire::Receive received = SimWire::receive(fd, timeoutMs, &type, &payload);
    if (received != SimWire::Receive::Message)
        return received;
    // Any other type, such as an input report on a connection that also opened a controller,
    // counts as a broken exchange.
    if (type != SimWire::kControlReply)
        return SimWire::Receive::Closed;
    reply->assign(payload.begin(), payload.end());
    return SimWire::Receive::Message;
}

bool control(const std::string &command, std::string *reply, int timeoutMs)
{
    const int fd = SimWire::connectTo(SimWire::socketPath());
    if (fd < 0)
        return false;
    const bool answered = controlOn(fd, command, reply, timeoutMs) == SimWire::Receive::Message;
    ::close(fd);
    return answered;
}

} // namespace SimClient
