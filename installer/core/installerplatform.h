#pragma once

#include <QString>
#include <QStringList>

// Where the setup program's work lands on this system, and how it runs programs.
// The only place of the installer that knows Linux paths and process handling.
namespace InstallerPlatform {

// "/" or $PELLIX_SYSTEM_ROOT: the root below which every system-wide file lives.
QString systemRoot();
// True when the system-wide steps can run in this process: root, or a system root of
// its own (tests), which needs no rights.
bool isPrivileged();

// The system store (the Windows registry's local-machine hive) as an INI file.
QString systemRegistryFile();
// The desktop entry that starts the dashboard when a user logs on.
QString autostartEntryFile();
// The start menu's folder of the product's entry.
QString startMenuFolder();
// The running user's desktop folder.
QString desktopFolder();
// The udev rule giving the logged-in user access to the product's controllers.
QString udevRuleFile();
// Where polkit finds the action of the privileged helper.
QString polkitActionFile();
// After a udev rule came or went: has udev apply its rules to the attached devices.
// Nothing happens under a system root of its own.
void reloadDeviceRules(int timeoutMs);
// The folder of the systemd unit files.
QString unitFolder();

struct CommandResult
{
    bool started = false;
    bool finished = false; // ended by itself within the time allowed
    int exitCode = -1;
    bool succeeded() const { return started && finished && exitCode == 0; }
};

// Runs program with arguments (never through a shell), waiting at most timeoutMs for
// it to start and again for it to end; one that runs longer is killed.
CommandResult runCommand(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingDirectory = QString());

// Runs program as runCommand does, but as the user who asked for this run when this
// process is root on that user's behalf (started through pkexec: PKEXEC_UID), with
// that user's groups, home and runtime folder; otherwise as this process's user.
CommandResult runCommandAsRequestingUser(const QString &program, const QStringList &arguments, int timeoutMs);

// Ends (SIGKILL) every process whose executable file name is name, byte for byte.
// Under a system root of its own only those whose executable lies below that root.
void terminateProcessesByName(const QString &name);

// The id of the process that started this one.
qint64 parentProcessId();

} // namespace InstallerPlatform
