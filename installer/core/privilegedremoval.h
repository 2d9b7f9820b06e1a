#pragma once

#include "installationprocess.h"

#include <QString>

#include <functional>

// The part of the removal that needs root: the service, the program folder, the start
// menu entry, the system store's entries, the autostart entry, the udev rule and the
// polkit action. It runs in the worker when this process has the rights, else in the
// privileged helper; either way it reads the install location from the system store
// itself. What the interface's user must do (ask the dashboard to quit) goes through
// quitDashboard.
class PrivilegedRemoval
{
public:
    int mode = 4;
    InstallationProcess::Timeouts timeouts;
    // The process the self-delete script waits for: the interface of this removal.
    qint64 interfacePid = 0;

    std::function<void(double progress)> progress;
    // Asks the dashboard at this path to quit, as the interface's user, and returns
    // when it has (or the attempt is over).
    std::function<void(const QString &dashboard)> quitDashboard;
    // A step failed or was refused; the text says what and why.
    std::function<void(const QString &text)> problem;

    // Runs the removal to its end, going on after a failing step; the code of the
    // first failure, or ERR_NONE.
    int run();

    // Removes the service: its unit from systemd and the unit file. The file goes even
    // when systemd does not answer, so nothing is left; that is still a failure.
    static bool removeService(int timeoutMs);

private:
    void fail(int code, const QString &text);
    int m_result = 0;
};
