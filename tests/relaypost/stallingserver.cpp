/*
 * Runs a loopback HTTP endpoint that lets a client get as far as one chosen phase of a request and
 * then leaves it hanging. Name lookup is stalled through TestResolver and connecting through a
 * full listen queue, both without a thread. In the other phases a serving thread takes one
 * connection at a time, reads what the phase calls for, records that the stall point was reached
 * and holds the connection open. start() has to succeed before baseUrl() can give a usable port,
 * and destruction ends the stall through a pipe that every wait of the thread also polls.
 */
#include "stallingserver.h"

#include "testresolver.h"

#include <QByteArray>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// With no room in its listen queue, a listener leaves the next connection's SYN unanswered.
constexpr int kFullQueue = 0;
// Small, so that an add request body nobody reads soon stops its sender.
constexpr int kReceiveBufferBytes = 4096;
// The state column of /proc/net/tcp for a connection that sent its SYN and waits.
constexpr int kSynSent = 0x02;
constexpr int kReadBytes = 16384;

// Content-Length has to match the body, 16 bytes for {"message":"ok"}; a larger number would leave
// the client waiting for the rest.
const QByteArray kCheckAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n{\"message\":\"ok\"}";

// The bytes of one connection, read as they are needed; every wait also ends when the
// quit pipe is written.
class Reader
{
public:
    Reader(int connection, int quit)
        : m_connection(connection)
        , m_quit(quit)
    {
    }

    // The next line, without its CRLF.
    bool line(QByteArray *text)
    {
        int end = -1;
        while ((end = m_buffer.indexOf("\r\n")) < 0) {
            if (!more())
                return false;
        }
        *text = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        return true;
    }

    // Drops bytes without collecting them, so a large chunk never piles up in the buffer. With 10
    // bytes buffered, skip(28) clears them and needs 18 more; if 50 arrive, 32 stay for the next
    // line().
    bool skip(qint64 bytes)
    {
        while (m_buffer.size() < bytes) {
            bytes -= m_buffer.size();
            m_buffer.clear();
            if (!more())
                return false;
        }
        m_buffer.remove(0, int(bytes));
        return true;
    }

    // Whatever comes next.
    bool more()
    {
        // There is no timeout: only data, the peer closing, an error or the quit pipe ends the
        // wait. Any event on the pipe counts, because closing its writing end reports POLLHUP
        // rather than POLLIN. False makes the callers give up the connection.
        pollfd waits[] = {{m_connection, POLLIN, 0}, {m_quit, POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0 || waits[1].revents != 0)
            return false;
        char bytes[kReadBytes];
        const ssize_t read = ::recv(m_connection, bytes, sizeof bytes, 0);
        if (read <= 0)
            return false;
        m_buffer.append(bytes, int(read));
        return true;
    }

private:
    int m_connection;
    int m_quit;
    QByteArray m_buffer;
};

// The request line, after reading the whole head.
bool readHead(Reader &reader, QByteArray *requestLine)
{
    if (!reader.line(requestLine))
        return false;
    QByteArray header;
    do {
        if (!reader.line(&header))
            return false;
    } while (!header.isEmpty());
    return true;
}

// Reads up to and including the empty line after the last chunk, and returns false for a size that
// is not hexadecimal, such as an empty line.
bool readChunkedBody(Reader &reader)
{
    for (;;) {
        QByteArray sizeLine;
        if (!reader.line(&sizeLine))
            return false;
        bool number = false;
        const qint64 size = sizeLine.split(';').first().trimmed().toLongLong(&number, 16);
        if (!number)
            return false;
        if (size == 0) {
            QByteArray trailer;
            do {
                if (!reader.line(&trailer))
                    return false;
            } while (!trailer.isEmpty());
            return true;
        }
        // The 2 is the CRLF after the chunk's data: "1a;x" announces 26 bytes, so 28 are skipped
        // and the next line is a size again.
        if (!reader.skip(size + 2))
            return false;
    }
}

void waitForQuit(int quit)
{
    pollfd wait{quit, POLLIN, 0};
    ::poll(&wait, 1, -1);
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

StallingServer::StallingServer(Phase phase)
    : m_phase(phase)
{
}

StallingServer::~StallingServer()
{
    // Closing the pipe's writing end ends every wait of the serving thread.
    if (m_quitPipe[1] >= 0)
        ::close(m_quitPipe[1]);
    // Joined before the descriptors below are closed, since the thread still polls the listener
    // and the pipe's reading end until it returns.
    if (m_thread.joinable())
        m_thread.join();
    for (const int fd : {m_listener, m_filler, m_quitPipe[0]}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_phase == Phase::Resolving)
        TestResolver::releaseStalledLookups();
}

bool StallingServer::start()
{
    if (m_phase == Phase::Resolving)
        return true;
    if (::pipe(m_quitPipe) != 0)
        return false;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    const int receiveBuffer = kReceiveBufferBytes;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // The buffer size is set before listen() so that accepted connections inherit it. Binding to
    // port 0 lets the kernel pick a free port, which getsockname() reads back.
    if (::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) != 0
        || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, m_phase == Phase::Connecting ? kFullQueue : SOMAXCONN) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    if (m_phase == Phase::Connecting) {
        // Takes the only place in the queue; nothing is ever accepted.
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in server = loopback(m_port);
        // The kernel completes this handshake without an accept(), so the connect returns and its
        // connection stays queued.
        return m_filler >= 0 && ::connect(m_filler, reinterpret_cast<const sockaddr *>(&server), sizeof server) == 0;
    }
    m_thread = std::thread([this] { serve(); });
    return true;
}

QString StallingServer::baseUrl() const
{
    if (m_phase == Phase::Resolving)
        return QStringLiteral("https://%1/crashes").arg(QLatin1String(TestResolver::kStalledName));
    const QString scheme = m_phase == Phase::Handshake ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://127.0.0.1:%2/crashes").arg(scheme).arg(m_port);
}

// Tells whether the client is now stuck in the chosen phase; a test can poll it before it acts on
// the stalled request.
bool StallingServer::reached() const
{
    switch (m_phase) {
    case Phase::Resolving: return TestResolver::stalledLookups() > 0;
    case Phase::Connecting: return synSent();
    default: return m_reached;
    }
}

void StallingServer::serve()
{
    for (;;) {
        pollfd waits[] = {{m_listener, POLLIN, 0}, {m_quitPipe[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0 || waits[1].revents != 0)
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Blocks until the connection is done with; once one is stalled, later ones stay in the
        // queue until quit.
        serveConnection(connection);
        ::close(connection);
    }
}

void StallingServer::serveConnection(int connection)
{
    Reader reader(connection, m_quitPipe[0]);
    if (m_phase == Phase::Handshake) {
        // The client's hello came; no answer follows.
        if (reader.more())
            m_reached = true;
        waitForQuit(m_quitPipe[0]);
        return;
    }
    QByteArray requestLine;
    if (!readHead(reader, &requestLine))
        return;
    const bool check = requestLine.contains("api/crash/check");
    // Outside CheckAnswer the check succeeds and its connection closes without counting as
    // reached, so that the client can go on to the request that stalls.
    if (check && m_phase != Phase::CheckAnswer) {
        if (readChunkedBody(reader))
            ::send(connection, kCheckAnswer.constData(), size_t(kCheckAnswer.size()), MSG_NOSIGNAL);
        return;
    }
    // Sending: the body stays unread. The others read it whole and never answer.
    if (m_phase == Phase::Sending || readChunkedBody(reader))
        m_reached = true;
    // Returning would make serve() close the connection, and the client would see an end instead
    // of a stall.
    waitForQuit(m_quitPipe[0]);
}

bool StallingServer::synSent() const
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // "sl local_address rem_address st ...", addresses as hexadecimal "ADDRESS:PORT".
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4)
            continue;
        const QList<QByteArray> remote = fields[2].split(':');
        // Matches the client's end by its remote port: port 8080 appears as "1F90", state "02".
        // The filler's connection has the same remote port but is established, so it does not
        // count. The heading line drops out because its third field has no colon.
        if (remote.size() == 2 && remote[1].toInt(nullptr, 16) == m_port && fields[3].toInt(nullptr, 16) == kSynSent)
            return true;
    }
    return false;
}
