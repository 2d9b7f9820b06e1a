// Ending processes by executable name, as the platform's process list names them.

#include "hid/hidtransport.h"
#include "platform/runningprocesses.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

void terminateProcessesByName(const QString &executableFileName)
{
    const QByteArray wanted = executableFileName.toLocal8Bit();
    if (wanted.isEmpty())
        return;

    const pid_t self = getpid();
    bool includesSelf = false;
    const QList<RunningProcess> processes = runningProcesses();
    for (const RunningProcess &process : processes) {
        if (process.name != wanted)
            continue;
        if (process.pid == self)
            includesSelf = true;
        else
            kill(static_cast<pid_t>(process.pid), SIGKILL);
    }
    // Last, so that every other process of the name is gone before this one ends.
    if (includesSelf)
        kill(self, SIGKILL);
}
