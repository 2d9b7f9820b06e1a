#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What the service kit needs of the system, in one place: running systemctl, the
// folder of unit files, waiting, how the process was started and where the kit's
// texts go. A default-constructed value is the real system; tests replace parts.
struct QtServiceSystem
{
    QtServiceSystem();

    // Runs a program to its end; its exit code, or -1 when it could not run.
    std::function<int(const QString &program, const QStringList &arguments)> run;
    // The absolute path of this program, for the unit's ExecStart.
    QString executablePath;
    // Where unit files are written: <root>/etc/systemd/system, <root> being "/"
    // or $PELLIX_SYSTEM_ROOT.
    QString unitDirectory;
    std::function<void(int milliseconds)> sleep;
    // True when systemd started this process as a unit.
    bool startedByServiceManager = false;
    std::function<void(const QByteArray &text)> printOut;
    std::function<void(const QByteArray &text)> printError;
};
