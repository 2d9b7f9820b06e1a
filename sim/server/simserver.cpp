/*
 * Runs a simulated machine behind a local socket, with one thread polling a wake eventfd, the
 * listening socket and the clients. Requests are answered as they are read, except that a write
 * queues its acknowledgement and input reports with due times, and sendDue() delivers them. The
 * mutex covers the machine, which other threads reach too; clients and queue belong to the polling
 * thread, and stop() touches them after joining it. The mutex is not recursive, so a helper that
 * locks it must be called with it free.
 */
#include "simserver.h"

#include "simwire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(100);
// A flood outlasts any transaction by far, yet a forgotten one ends on its own.
constexpr auto kFloodLength = std::chrono::seconds(60);

uint16_t readU16(const std::vector<uint8_t> &bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Goes through uint32_t so that the shifts work on the bit pattern: 65 becomes 41 00 00 00 and -1
// becomes FF FF FF FF.
std::vector<uint8_t> encodeI32(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

SimServer::SimServer(std::unique_ptr<SimMachine> machine, std::string socketPath)
    : m_machine(std::move(machine))
    , m_socketPath(std::move(socketPath))
{
}

SimServer::~SimServer()
{
    stop();
}

bool SimServer::start(std::string *error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so a path exactly as long as the array is
    // refused.
    if (m_socketPath.empty() || m_socketPath.size() >= sizeof address.sun_path) {
        *error = "socket path is empty or too long: " + m_socketPath;
        return false;
    }
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);

    // A socket file left by a machine that is no longer running is taken over; a
    // running one keeps its socket.
    const int probe = SimWire::connectTo(m_socketPath);
    if (probe >= 0) {
        ::close(probe);
        *error = "another virtual machine is already serving " + m_socketPath;
        return false;
    }
    ::unlink(m_socketPath.c_str());

    // Nonblocking because accept() takes connections until accept4() finds none left; on a
    // blocking socket that last call would hang the serving thread.
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 64) != 0) {
        *error = "cannot serve " + m_socketPath + ": " + std::strerror(errno);
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_stopping = false;
    // Set before the thread exists, so that the first tick covers the time since the start and not
    // since the clock's epoch.
    m_lastTick = Clock::now();
    m_thread = std::thread(&SimServer::run, this);
    return true;
}

void SimServer::stop()
{
    if (!m_thread.joinable())
        return;
    // The flag goes up before the wake: the other way round the thread could wake, see it still
    // down and go back to sleep in poll().
    m_stopping = true;
    wake();
    m_thread.join();
    for (const auto &entry : m_clients)
        ::close(entry.first);
    m_clients.clear();
    m_delayed.clear();
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    ::unlink(m_socketPath.c_str());
}

// Does not wait for the serving thread, so handles on a controller this line unplugged can still
// be open when the reply comes back.
std::string SimServer::control(const std::string &line)
{
    std::string reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reply = m_machine->control(line);
    }
    // An unplugged controller drops its open handles at once.
    wake();
    return reply;
}

// Adds to the eventfd counter, which makes poll() return; several wakes before the next round
// merge into one.
void SimServer::wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void SimServer::run()
{
    while (!m_stopping) {
        auto now = Clock::now();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A late round gives one longer tick, not several: after 250 ms the machine gets
            // tick(0.25).
            if (now - m_lastTick >= kTickInterval) {
                m_machine->tick(std::chrono::duration<double>(now - m_lastTick).count());
                m_lastTick = now;
            }
        }
        sendDue(now);

        auto next = m_lastTick + kTickInterval;
        for (const Delayed &delayed : m_delayed)
            next = std::min(next, delayed.due);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();

        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        fds.push_back({m_listenFd, POLLIN, 0});
        for (const auto &entry : m_clients)
            fds.push_back({entry.first, POLLIN, 0});
        // The cast to milliseconds cuts fractions off, hence the extra one: with 4.6 ms left
        // poll() waits 5 and does not spin through the last part. An entry overdue by 3 ms gives
        // 0, since a negative timeout would wait without end.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait + 1)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;

        if (fds[0].revents != 0) {
            uint64_t count = 0;
            // Reading resets the counter; left standing, it would make the next poll() return at
            // once.
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
            dropUnpluggedClients();
        }
        if (fds[1].revents & POLLIN)
            accept();
        // The list was filled before dropUnpluggedClients() ran, so each descriptor is looked up
        // again. Hangups and errors count as well: serve() reads what is left and, once nothing
        // is, reports the client gone.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            auto found = m_clients.find(fds[i].fd);
            if (found != m_clients.end() && !serve(found->second))
                closeClient(fds[i].fd);
        }
    }
}

void SimServer::accept()
{
    for (;;) {
        // Client sockets are nonblocking, so one that stops reading makes a send fail and cannot
        // hold up the other clients.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        m_clients[fd] = Client{fd, nullptr, -1};
    }
}

bool SimServer::serve(Client &client)
{
    char type = 0;
    std::vector<uint8_t> payload;
    if (SimWire::receive(client.fd, 0, &type, &payload) != SimWire::Receive::Message)
        return false;

    switch (type) {
    case SimWire::kEnumerate: {
        if (payload.size() < 4)
            return false;
        std::ostringstream lines;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const SimMachine::Endpoint &e : m_machine->enumerate(readU16(payload, 0), readU16(payload, 2))) {
                lines << e.path << '\t' << hex4(e.vendorId) << '\t' << hex4(e.productId) << '\t'
                      << hex4(e.iface.usagePage) << '\t' << hex4(e.iface.usage) << '\t' << e.iface.number
                      << '\t' << e.product << '\n';
            }
        }
        return SimWire::send(client.fd, SimWire::kEnumeration, lines.str());
    }
    case SimWire::kOpen:
    case SimWire::kOpenFirst: {
        if (type == SimWire::kOpenFirst && payload.size() < 4)
            return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::string path(payload.begin(), payload.end());
            if (type == SimWire::kOpenFirst) {
                const auto endpoints = m_machine->enumerate(readU16(payload, 0), readU16(payload, 2));
                path = endpoints.empty() ? std::string() : endpoints.front().path;
            }
            client.controller = m_machine->controllerAt(path, &client.interfaceNumber);
        }
        // A failed open answers 0 and keeps the connection, so the client can try another path on
        // it.
        return SimWire::send(client.fd, SimWire::kOpened, client.controller ? "1" : "0");
    }
    case SimWire::kWrite:
        if (!client.controller)
            return false;
        handleWrite(client, payload);
        return true;
    case SimWire::kControl: {
        // control() locks the mutex itself, so it is called with none held; its wake is read in a
        // later round, after this reply has gone out.
        const std::string reply = control(std::string(payload.begin(), payload.end()));
        return SimWire::send(client.fd, SimWire::kControlReply, reply);
    }
    default:
        return false;
    }
}

// The machine answers at once and only the sending is delayed. With writeDelayMs 5 and
// replyDelayMs 20 the acknowledgement is due after 5 ms and the reports after 25.
void SimServer::handleWrite(Client &client, const std::vector<uint8_t> &report)
{
    SimResponse response;
    bool plugged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        plugged = client.controller->plugged;
        if (plugged)
            response = client.controller->write(client.interfaceNumber, report);
    }
    const auto now = Clock::now();
    const auto written = now + std::chrono::milliseconds(response.writeDelayMs);
    Delayed acknowledgement;
    acknowledgement.due = written;
    acknowledgement.fd = client.fd;
    acknowledgement.type = SimWire::kWritten;
    acknowledgement.payload = encodeI32(plugged ? static_cast<int32_t>(report.size()) : -1);
    schedule(std::move(acknowledgement));

    const auto answered = written + std::chrono::milliseconds(response.replyDelayMs);
    for (SimBytes &r : response.reports) {
        Delayed input;
        input.due = answered;
        input.fd = client.fd;
        // A set controller marks an input report: sendDue() then picks the receivers by interface,
        // and fd serves only to see whether the writer is still there.
        input.controller = client.controller;
        input.interfaceNumber = client.interfaceNumber;
        input.type = SimWire::kReport;
        input.payload = std::move(r);
        input.repeat = std::chrono::milliseconds(response.repeatMs);
        input.repeatUntil = answered + kFloodLength;
        schedule(std::move(input));
    }
    sendDue(now);
}

void SimServer::schedule(Delayed delayed)
{
    delayed.order = m_order++;
    m_delayed.push_back(std::move(delayed));
}

// Takes the due entries out of the queue before sending, because schedule() appends to the queue
// inside the loop. They go out in the order they were scheduled, which puts a write's
// acknowledgement before its reports when both are due together.
void SimServer::sendDue(Clock::time_point now)
{
    std::vector<Delayed> due;
    auto split = std::stable_partition(m_delayed.begin(), m_delayed.end(),
                                       [now](const Delayed &d) { return d.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_delayed.end()));
    m_delayed.erase(split, m_delayed.end());
    std::sort(due.begin(), due.end(), [](const Delayed &a, const Delayed &b) { return a.order < b.order; });
    for (Delayed &d : due) {
        if (!d.controller) {
            if (m_clients.count(d.fd) != 0)
                SimWire::send(d.fd, d.type, d.payload.data(), d.payload.size());
            continue;
        }
        for (const auto &[fd, client] : m_clients) {
            if (client.controller == d.controller && client.interfaceNumber == d.interfaceNumber)
                SimWire::send(fd, d.type, d.payload.data(), d.payload.size());
        }
        if (stillFlooding(d)) {
            // Counted from now: a late round does not bring a burst of catch-up reports.
            d.due = now + d.repeat;
            schedule(std::move(d));
        }
    }
}

bool SimServer::stillFlooding(const Delayed &report)
{
    // Stops when the next repeat would pass repeatUntil: with one every 1000 ms, each sent exactly
    // on time, the last goes out 60 s after the first.
    if (report.repeat.count() <= 0 || m_clients.count(report.fd) == 0
        || report.due + report.repeat > report.repeatUntil)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return report.controller->fault == SimReplyFault::Flood;
}

// Erases the client, so no reference to it may be used afterwards. Its pending acknowledgements go
// too: the system can give the same descriptor number to the next client, which would get an
// answer to a write it never made.
void SimServer::closeClient(int fd)
{
    ::close(fd);
    m_clients.erase(fd);
    // Its input reports still reach the other handles of the interface.
    m_delayed.erase(std::remove_if(m_delayed.begin(), m_delayed.end(),
                                   [fd](const Delayed &d) { return d.fd == fd && !d.controller; }),
                    m_delayed.end());
}

void SimServer::dropUnpluggedClients()
{
    // Collected first, because closeClient() erases from the map this loop walks.
    std::vector<int> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_clients) {
            if (entry.second.controller && !entry.second.controller->plugged)
                gone.push_back(entry.first);
        }
        // The pending reports of an unplugged controller never arrive, not even after a replug.
        m_delayed.erase(std::remove_if(m_delayed.begin(), m_delayed.end(),
                                       [](const Delayed &d) { return d.controller && !d.controller->plugged; }),
                        m_delayed.end());
    }
    for (int fd : gone)
        closeClient(fd);
}
