// The one place that knows how Linux names the running executable.

#include "executablepath.h"

#include <unistd.h>

QByteArray runningExecutablePath()
{
    char buffer[2048];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return QByteArray();
    return QByteArray(buffer, static_cast<int>(length));
}
