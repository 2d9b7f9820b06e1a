// Ending processes by executable name. This file is the only place that knows
// how processes are listed on Linux: /proc/<pid>/exe, or /proc/<pid>/comm when the
// executable link cannot be read (another user's process, a kernel thread).

#include "hidtransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

QByteArray processExecutableName(const QString &pid)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.isEmpty()) {
        QByteArray name = QFileInfo(exe).fileName().toLocal8Bit();
        // An executable that was replaced on disk while running still is that program.
        const QByteArray deleted(" (deleted)");
        if (name.endsWith(deleted))
            name.chop(deleted.size());
        return name;
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QByteArray();
    return comm.readAll().trimmed();
}

} // namespace

void terminateProcessesByName(const QString &executableFileName)
{
    const QByteArray wanted = executableFileName.toLocal8Bit();
    if (wanted.isEmpty())
        return;

    const pid_t self = getpid();
    bool includesSelf = false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&isPid));
        if (!isPid || processExecutableName(entry) != wanted)
            continue;
        if (pid == self)
            includesSelf = true;
        else
            kill(pid, SIGKILL);
    }
    // Last, so that every other process of the name is gone before this one ends.
    if (includesSelf)
        kill(self, SIGKILL);
}
