#pragma once

#include "platform/runningprocesses.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

// The self-delete scripts running now ("sh .../Uninstall.sh PID SECONDS FOLDER IDENTITY")
// for a folder below base, by process id: a test that proves nothing happens after the
// removal waits until none is left, then looks.
inline QList<qint64> selfDeleteScriptsBelow(const QString &base)
{
    QList<qint64> scripts;
    const QList<RunningProcess> processes = runningProcesses();
    for (const RunningProcess &process : processes) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process.pid));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (arguments.size() > 4 && arguments.at(1).endsWith("/Uninstall.sh")
            && QFile::decodeName(arguments.at(4)).startsWith(base))
            scripts << process.pid;
    }
    return scripts;
}

// The sleep commands the process runs now as its children, by process id: the
// self-delete script sleeps between two looks at the process it waits for.
inline QSet<qint64> sleepsOf(qint64 parent)
{
    QSet<qint64> sleeps;
    const QList<RunningProcess> processes = runningProcesses();
    for (const RunningProcess &process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.pid));
        if (process.name != "sleep" || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command name may hold blanks and parentheses.
        const QList<QByteArray> fields = stat.readAll().split(')').last().simplified().split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            sleeps << process.pid;
    }
    return sleeps;
}
