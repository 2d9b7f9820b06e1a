#include "handlerlaunch.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

void runCrashHandler(const HandlerLaunch &launch, const char *dumpPath)
{
    // A socket rather than a pipe: send() with MSG_NOSIGNAL cannot raise SIGPIPE when the
    // handler is gone, which would replace the crash's own signal as the exit status.
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return;
    const char *const arguments[] = {launch.handlerPath.constData(), "--database", launch.databasePath.constData(),
                                     "--dump", dumpPath, launch.startUploader ? nullptr : "--no-uploader", nullptr};
    // _Fork runs no fork handlers: they may take locks the crashed thread holds.
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::dup2(channel[0], STDIN_FILENO);
        ::execve(arguments[0], const_cast<char *const *>(arguments), environ);
        ::_exit(127);
    }
    ::close(channel[0]);
    if (child > 0) {
        const char *data = launch.annotations.constData();
        qsizetype left = launch.annotations.size();
        while (left > 0) {
            const ssize_t sent = ::send(channel[1], data, size_t(left), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                break;
            data += sent;
            left -= sent;
        }
    }
    ::close(channel[1]);
    if (child <= 0)
        return;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, nullptr, 0);
    } while (waited < 0 && errno == EINTR);
}
