#pragma once

#include <QString>

// The script that removes the uninstaller's folder after the uninstaller has ended.
namespace SelfDelete {

// The script's text, for "sh Uninstall.sh PID SECONDS FOLDER": it waits up to SECONDS
// for process PID to end, then removes FOLDER's uninstaller, its libraries and its
// sub-folders, FOLDER itself when that leaves it empty, and last itself with its own
// folder. It refuses an empty, relative or root FOLDER, a link, and one without the
// uninstaller.
QString scriptText(const QString &uninstallerName);

// Writes the script into a private folder of its own (mode 0700) below the temporary
// folder and starts it detached with sh. Returns whether it was started.
bool start(const QString &folder, qint64 waitForPid, int waitSeconds, const QString &uninstallerName);

} // namespace SelfDelete
