#include "installerplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace InstallerPlatform {

namespace {

constexpr int kKillWaitMs = 5000;

QString underRoot(const QString &relativePath)
{
    return QDir::cleanPath(QDir(systemRoot()).filePath(relativePath));
}

QString executableOf(const QString &pid)
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // An executable replaced or removed on disk while running still is that program.
    const QString deleted = QStringLiteral(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    return exe;
}

QByteArray commandNameOf(const QString &pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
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
    CommandResult result;
    QProcess process;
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
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

void terminateProcessesByName(const QString &name)
{
    const QByteArray wanted = name.toLocal8Bit();
    if (wanted.isEmpty())
        return;
    const bool ownRoot = !qEnvironmentVariableIsEmpty("PELLIX_SYSTEM_ROOT");
    const QString rootPrefix = QDir::cleanPath(systemRoot()) + QLatin1Char('/');
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == self)
            continue;
        const QString exe = executableOf(entry);
        const QByteArray exeName = exe.isEmpty() ? commandNameOf(entry) : QFileInfo(exe).fileName().toLocal8Bit();
        if (exeName != wanted || (ownRoot && !exe.startsWith(rootPrefix)))
            continue;
        kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

qint64 parentProcessId()
{
    return getppid();
}

} // namespace InstallerPlatform
