#pragma once

#include <QString>

// The script that removes the uninstaller's folder after the uninstaller has ended.
namespace SelfDelete {

// The script's text, for "sh Uninstall.sh PID SECONDS FOLDER IDENTITY": it enters FOLDER
// once and from then on uses names relative to it only; it waits up to SECONDS for
// process PID to end, then, when the uninstaller there still is the file
// IDENTITY names ("device:inode:change time", as stat -c %d:%i:%.9Z prints it), removes
// it, the libraries and the sub-folders (a link among them is removed, never followed)
// and FOLDER itself when that leaves it empty; last it removes itself with its own
// folder. It refuses an empty, relative or root FOLDER, a link or a path through one,
// one without the uninstaller, and one whose uninstaller is not IDENTITY's.
QString scriptText(const QString &uninstallerName);

// Writes the script into a private folder of its own (mode 0700) below the temporary
// folder and starts it detached with sh, naming the uninstaller found in folder now.
// Returns whether it was started; not when folder holds no uninstaller.
bool start(const QString &folder, qint64 waitForPid, int waitSeconds, const QString &uninstallerName);

} // namespace SelfDelete
