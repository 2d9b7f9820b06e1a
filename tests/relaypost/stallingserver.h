#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A crash server on a free port of 127.0.0.1 (or a name) that leaves an upload hanging in
// one phase for as long as the client waits, for tests of Cancel. reached() tells when
// the client's request has got there. Everything it holds ends with the object.
class StallingServer
{
public:
    enum class Phase {
        // the server's name is never resolved (TestResolver::kStalledName)
        Resolving,
        // nothing accepts the connection: its listen queue is full
        Connecting,
        // the connection is accepted, the TLS handshake never answered
        Handshake,
        // the check request is answered 200; the add request's body is not read
        Sending,
        // the check request is read whole and never answered
        CheckAnswer,
        // the check request is answered 200; the add request is read whole and never answered
        AddAnswer,
    };

    explicit StallingServer(Phase phase);
    ~StallingServer();
    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;

    // Listens (and fills the listen queue for Connecting); false when that failed.
    bool start();
    // The base URL to give the uploader: https for the handshake, else http.
    QString baseUrl() const;
    bool reached() const;

private:
    void serve();
    void serveConnection(int connection);
    bool synSent() const;

    Phase m_phase;
    int m_listener = -1;
    int m_filler = -1;
    // Closed at the end to end the serving thread's waits.
    int m_quitPipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_reached{false};
    std::thread m_thread;
};
