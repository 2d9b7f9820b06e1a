/*
 * Builds the process list by walking the numbered folders of the given proc folder, naming each
 * process from its exe link or, failing that, its comm file.
 */
#include "platform/runningprocesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QList<RunningProcess> runningProcesses(const QString &procFolder)
{
    const QDir proc(procFolder);
    const QString deleted = QStringLiteral(" (deleted)");
    QList<RunningProcess> processes;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        RunningProcess process;
        bool isPid = false;
        process.pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        process.executable = QFile::symLinkTarget(proc.filePath(entry + QStringLiteral("/exe")));
        // Linux adds this suffix once the file is unlinked; left in place, it would defeat the
        // exact name comparison in terminateProcessesByName.
        if (process.executable.endsWith(deleted))
            process.executable.chop(deleted.size());
        if (!process.executable.isEmpty()) {
            process.name = QFileInfo(process.executable).fileName().toLocal8Bit();
        } else {
            // The kernel cuts this name to 15 characters, so a longer program name does not match
            // here.
            QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                process.name = comm.readAll().trimmed();
        }
        processes.append(process);
    }
    return processes;
}
