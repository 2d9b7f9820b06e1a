/*
 * Turns termination signals into an orderly end of the Qt event loop. The handler writes the
 * signal number as one byte into a socket pair; the notifier on the other end wakes onReadable(),
 * which emits received() and then asks the application to quit.
 */
#include "app/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int signalPipe[2] = {-1, -1};

extern "C" void writeSignalNumber(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The socket is non-blocking, so a full buffer drops the byte instead of stalling the
    // interrupted thread.
    const ssize_t written = ::write(signalPipe[0], &byte, 1);
    static_cast<void>(written);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kQuitSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        qWarning("Cannot watch for quit signals");
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);
    setHandler(writeSignalNumber);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // Default handling returns before the sockets close, so no later signal writes to a closed or
    // reused descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignals::onReadable()
{
    unsigned char byte = 0;
    // Several signals may have arrived before the notifier ran, so this reads until the socket is
    // empty.
    while (::read(signalPipe[1], &byte, 1) == 1) {
        qInfo("Quitting on signal %d", int(byte));
        emit received(byte);
        QCoreApplication::quit();
    }
}
