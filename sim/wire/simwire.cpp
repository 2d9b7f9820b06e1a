/*
 * Frames messages for the local socket: send() puts the type byte in front of the payload and
 * hands both over as one packet, and receive() takes one packet apart again. The socket keeps
 * packet borders, so no length field is needed and neither side has to join partial reads.
 */
#include "simwire.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace SimWire {

std::string socketPath()
{
    const char *path = std::getenv("PELLIX_SIM_SOCKET");
    // A variable that is set but empty counts as unset.
    return path != nullptr && *path != '\0' ? path : "/tmp/pellix-sim.sock";
}

int connectTo(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool send(int fd, char type, const void *payload, size_t length)
{
    std::vector<uint8_t> packet(length + 1);
    packet[0] = static_cast<uint8_t>(type);
    if (length > 0)
        std::memcpy(packet.data() + 1, payload, length);
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would by
        // default end the process.
        sent = ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(packet.size());
}

bool send(int fd, char type, const std::string &payload)
{
    return send(fd, type, payload.data(), payload.size());
}

Receive receive(int fd, int timeoutMs, char *type, std::vector<uint8_t> *payload)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    // The time left is worked out anew in each pass, so interrupted calls do not stretch the wait;
    // a timeout of 0 only checks what is already there.
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded up: a read never gives up before its full timeout has passed.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Receive::Closed;
        if (ready == 0)
            return Receive::Timeout;

        // One buffer per thread for the largest message: a fresh one for every message
        // would cost more than the message itself.
        thread_local std::vector<uint8_t> packet(kMaxMessage);
        const ssize_t got = ::recv(fd, packet.data(), packet.size(), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero bytes mean the peer has closed, as a message from send() has at least its type
        // byte.
        if (got <= 0)
            return Receive::Closed;
        *type = static_cast<char>(packet[0]);
        payload->assign(packet.begin() + 1, packet.begin() + got);
        return Receive::Message;
    }
}

} // namespace SimWire
