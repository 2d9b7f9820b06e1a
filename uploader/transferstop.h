#pragma once

#include <atomic>
#include <functional>
#include <mutex>

// A stop for the requests of one worker thread that another thread may pull at any time.
// It takes effect at once, also while a request waits on the network (for a name, a
// connection, a handshake or an answer), and it holds for every later request.
class TransferStop
{
public:
    // Any thread.
    void stop();
    bool isStopped() const { return m_stopped; }

    // For the transport: while a request runs, wake is what stop() calls to interrupt its
    // wait. Set empty before what it wakes goes away; stop() never calls a wake that was
    // replaced.
    void setWake(std::function<void()> wake);

private:
    std::atomic<bool> m_stopped{false};
    std::mutex m_wakeMutex;
    std::function<void()> m_wake;
};
