/*
 * Builds the paths of the system-wide files below one root, and starts, awaits and kills outside
 * programs. The environment variable PELLIX_SYSTEM_ROOT, read anew at each call, is the shared
 * switch: it moves the paths, makes isPrivileged() true, skips the udev reload and narrows which
 * processes may be killed. Both command functions end in runProcess(), one of them after preparing
 * a switch to the user named by PKEXEC_UID.
 */
#include "installerplatform.h"

#include "platform/runningprocesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace InstallerPlatform {

namespace {

// Time a killed program gets to be collected before its QProcess object goes away.
constexpr int kKillWaitMs = 5000;

QString underRoot(const QString &relativePath)
{
    // The relative path must not start with a slash: QDir::filePath() returns an absolute path
    // unchanged, which would leave the root. With the root "/tmp/r", "etc/systemd/system" becomes
    // "/tmp/r/etc/systemd/system".
    return QDir::cleanPath(QDir(systemRoot()).filePath(relativePath));
}

// The user pkexec was started by, when this process is root on that user's behalf.
const passwd *requestingUser()
{
    bool valid = false;
    const uint uid = qEnvironmentVariable("PKEXEC_UID").toUInt(&valid);
    // An unset or non-numeric variable leaves valid false, and uid 0 needs no switch. Without
    // effective root the variable is ignored, since an ordinary process may not take another
    // user's id.
    if (!valid || uid == 0 || geteuid() != 0)
        return nullptr;
    // Points into storage of the C library that a later lookup may overwrite, so it is for use at
    // once and not to be freed. Null when the id has no account.
    return getpwuid(static_cast<uid_t>(uid));
}

// This process's environment as the user's own programs see it: the single-instance
// lookup of the user's dashboard goes by the home and the runtime folder.
QProcessEnvironment environmentOf(const passwd &user)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QFile::decodeName(user.pw_dir));
    environment.insert(QStringLiteral("USER"), QFile::decodeName(user.pw_name));
    environment.insert(QStringLiteral("LOGNAME"), QFile::decodeName(user.pw_name));
    // Root's values would lead the user's program to the wrong folders. Without them the usual
    // defaults below the HOME set above apply, such as ~/.config.
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(folder));
    // For uid 1000 this is /run/user/1000. The variable stays unset when the folder does not
    // exist.
    const QString runtime = QStringLiteral("/run/user/%1").arg(user.pw_uid);
    if (QFileInfo(runtime).isDir())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

CommandResult runProcess(QProcess &process, const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingDirectory)
{
    CommandResult result;
    // With all three streams on the null device the program cannot wait for input or block on a
    // full output pipe that nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return result;
    }
    // The time counts afresh here: with 30000 ms a call can take 30 s to start, 30 s to run and
    // another 5 s after a kill.
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return result;
    }
    // A program that crashed has finished but keeps the exit code -1, so succeeded() is false for
    // it.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace

QString systemRoot()
{
    const QString root = qEnvironmentVariable("PELLIX_SYSTEM_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : root;
}

bool isPrivileged()
{
    return !qEnvironmentVariableIsEmpty("PELLIX_SYSTEM_ROOT") || geteuid() == 0;
}

QString systemRegistryFile()
{
    return underRoot(QStringLiteral("etc/pellix/hklm.ini"));
}

QString autostartEntryFile()
{
    return underRoot(QStringLiteral("etc/xdg/autostart/pellix-dashboard.desktop"));
}

QString startMenuFolder()
{
    return underRoot(QStringLiteral("usr/share/applications/Vorlant"));
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString udevRuleFile()
{
    return underRoot(QStringLiteral("etc/udev/rules.d/70-pellix-controllers.rules"));
}

QString polkitActionFile()
{
    return underRoot(QStringLiteral("usr/share/polkit-1/actions/com.vorlant.pellix.uninstall.policy"));
}

void reloadDeviceRules(int timeoutMs)
{
    if (!qEnvironmentVariableIsEmpty("PELLIX_SYSTEM_ROOT"))
        return;
    // The reload comes before the trigger, because the change events make udev apply the rules it
    // holds at that moment to the hidraw devices already attached.
    runCommand(QStringLiteral("udevadm"), {QStringLiteral("control"), QStringLiteral("--reload-rules")}, timeoutMs);
    runCommand(QStringLiteral("udevadm"),
               {QStringLiteral("trigger"), QStringLiteral("--action=change"), QStringLiteral("--subsystem-match=hidraw")},
               timeoutMs);
}

QString unitFolder()
{
    return underRoot(QStringLiteral("etc/systemd/system"));
}

CommandResult runCommand(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingDirectory)
{
    QProcess process;
    return runProcess(process, program, arguments, timeoutMs, workingDirectory);
}

CommandResult runCommandAsRequestingUser(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const passwd *user = requestingUser();
    if (!user)
        return runCommand(program, arguments, timeoutMs);
    QProcess process;
    process.setProcessEnvironment(environmentOf(*user));
    // For uid and gid 1000 this runs "setpriv --reuid=1000 --regid=1000 --init-groups -- program
    // arguments". The "--" keeps the program's own options from being read as setpriv's. As
    // setpriv is the process started here, the result's started flag speaks of setpriv, not of the
    // program.
    const QStringList asUser{QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                             QStringLiteral("--init-groups"), QStringLiteral("--"), program};
    // The working directory is the root folder, which the user can enter; this process's current
    // folder may be closed to that user.
    return runProcess(process, QStringLiteral("setpriv"), asUser + arguments, timeoutMs, QDir::rootPath());
}

void terminateProcessesByName(const QString &name)
{
    const QByteArray wanted = name.toLocal8Bit();
    if (wanted.isEmpty())
        return;
    const bool ownRoot = !qEnvironmentVariableIsEmpty("PELLIX_SYSTEM_ROOT");
    // The closing slash keeps out siblings with the same beginning: the root "/tmp/r" matches
    // "/tmp/r/bin/x" but not "/tmp/r2/bin/x".
    const QString rootPrefix = QDir::cleanPath(systemRoot()) + QLatin1Char('/');
    const qint64 self = QCoreApplication::applicationPid();
    const QList<RunningProcess> processes = runningProcesses();
    for (const RunningProcess &process : processes) {
        if (process.pid == self || process.name != wanted || (ownRoot && !process.executable.startsWith(rootPrefix)))
            continue;
        // SIGKILL leaves a process no chance to save anything, and kill() does not wait: the
        // process may still exist for a moment after this returns.
        kill(static_cast<pid_t>(process.pid), SIGKILL);
    }
}

qint64 parentProcessId()
{
    // Once the parent has ended, this gives the process that adopted us, so a caller that needs
    // the starter must ask early.
    return getppid();
}

} // namespace InstallerPlatform
