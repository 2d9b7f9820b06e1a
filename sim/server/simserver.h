#pragma once

#include "simmachine.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves one simulated machine on a local socket: the hidapi calls of the drop-in
// library, the control language, and the thermal model ticking in real time. The
// pellix-sim program runs one; tests run one in-process on a socket of their own.
class SimServer
{
public:
    SimServer(std::unique_ptr<SimMachine> machine, std::string socketPath);
    ~SimServer();
    SimServer(const SimServer &) = delete;
    SimServer &operator=(const SimServer &) = delete;

    // Binds the socket and starts serving on a thread of its own.
    bool start(std::string *error);
    // Stops serving: every client sees its connection close. Safe to call twice.
    void stop();

    const std::string &socketPath() const { return m_socketPath; }

    // One line of the control language, as a client would send it.
    std::string control(const std::string &line);

    // Runs f on the machine while the server is held still.
    template <typename F>
    auto withMachine(F &&f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(*m_machine);
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Client {
        int fd = -1;
        SimController *controller = nullptr;
        int interfaceNumber = -1;
    };
    struct Delayed {
        Clock::time_point due;
        uint64_t order = 0;
        int fd = -1;   // the client it is for; for input reports, the writer
        // Input reports name the interface: every handle open on it when they are due
        // gets them, as every hidraw handle of an interface does.
        SimController *controller = nullptr;
        int interfaceNumber = -1;
        char type = 0;
        std::vector<uint8_t> payload;
        // A flooding controller sends the report again this often until repeatUntil.
        std::chrono::milliseconds repeat{0};
        Clock::time_point repeatUntil;
    };

    void run();
    void accept();
    // False when the client is gone.
    bool serve(Client &client);
    void handleWrite(Client &client, const std::vector<uint8_t> &report);
    void schedule(Delayed delayed);
    void sendDue(Clock::time_point now);
    // Whether a flooding report that just went out comes again: while its writer's
    // handle is open, the fault lasts and its time is not up.
    bool stillFlooding(const Delayed &report);
    void closeClient(int fd);
    void dropUnpluggedClients();
    void wake();

    std::unique_ptr<SimMachine> m_machine;
    std::string m_socketPath;
    std::mutex m_mutex;   // guards the machine and the line below
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    // Owned by the serving thread.
    std::map<int, Client> m_clients;
    std::vector<Delayed> m_delayed;
    uint64_t m_order = 0;
    Clock::time_point m_lastTick;
};
