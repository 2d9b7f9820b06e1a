#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One process running on this machine.
struct RunningProcess
{
    qint64 pid = 0;
    // The path of its executable, also when that file was replaced or removed while the
    // process runs; empty when it cannot be read (another user's process, a kernel thread).
    QString executable;
    // The executable's file name, or the kernel's command name when the path cannot be
    // read; empty when neither can.
    QByteArray name;
};

// Every process running now. The only place that knows how processes are listed: on
// Linux the numbered folders of /proc, with their exe link and comm file. procFolder
// stands in for /proc (tests).
QList<RunningProcess> runningProcesses(const QString &procFolder = QStringLiteral("/proc"));
