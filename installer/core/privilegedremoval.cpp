/*
 * Removes the product's system-wide parts in a fixed order: service and processes first, then the
 * install folder, then the entries and rule files that point to the product. A failed step does
 * not stop the run: fail() reports it and keeps the first code, which run() returns. The callbacks
 * progress and quitDashboard are called without a check, unlike problem, so a caller sets both
 * before run().
 */
#include "privilegedremoval.h"

#include "desktopentry.h"
#include "folderremoval.h"
#include "installationcontroller.h"
#include "installerplatform.h"
#include "platform/executablename.h"
#include "qtservicecontroller.h"
#include "selfdelete.h"
#include "systemregistry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

using Controller = InstallationController;

namespace {

// Starts the script that removes folder once the process waitForPid has ended, at most
// waitSeconds later; only for a folder that may be removed as the product's.
bool scheduleSelfDelete(const QString &folder, qint64 waitForPid, int waitSeconds)
{
    const QString uninstaller = executableFileName(Controller::uninstallerProgramName());
    // An empty text means no refusal. run() asked the same before it emptied the folder; the
    // question is put again for what is left, just before the script starts.
    const QString refusal = FolderRemoval::refusalForInstallFolder(folder, uninstaller);
    if (!refusal.isEmpty()) {
        qWarning().noquote() << "No removal after the end:" << refusal;
        return false;
    }
    return SelfDelete::start(folder, waitForPid, waitSeconds, uninstaller);
}

} // namespace

void PrivilegedRemoval::fail(int code, const QString &text)
{
    qWarning().noquote() << "Removal:" << text;
    if (problem)
        problem(text);
    // The first failure decides the code: ERR_PATH_NOT_FOUND followed by ERR_UNKNOWN returns
    // ERR_PATH_NOT_FOUND. Later ones are only logged and reported.
    if (m_result == Controller::ERR_NONE)
        m_result = code;
}

bool PrivilegedRemoval::removeService(int timeoutMs)
{
    QtServiceSystem system;
    system.unitDirectory = InstallerPlatform::unitFolder();
    system.run = [timeoutMs](const QString &program, const QStringList &arguments) {
        const InstallerPlatform::CommandResult result = InstallerPlatform::runCommand(program, arguments, timeoutMs);
        // A command that did not start or was killed at its time limit gives -1, which cannot be
        // mistaken for the success code 0.
        return result.started && result.finished ? result.exitCode : -1;
    };
    QtServiceController airloom(QStringLiteral("Airloom"), system);
    if (!airloom.isInstalled())
        return true;
    if (airloom.uninstall())
        return true;
    // The regular uninstall failed, so the unit file and its start-up link are deleted directly,
    // and systemd then rereads its units. The result stays false even if this works, so the caller
    // still reports the failure.
    QFile::remove(airloom.unitFilePath());
    QFile::remove(QDir(system.unitDirectory).filePath(QStringLiteral("multi-user.target.wants/Airloom.service")));
    system.run(QStringLiteral("systemctl"), {QStringLiteral("daemon-reload")});
    return false;
}

int PrivilegedRemoval::run()
{
    m_result = Controller::ERR_NONE;
    const QString appName = Controller::appName();
    const QString uninstaller = executableFileName(Controller::uninstallerProgramName());
    SystemRegistry registry;

    if (!removeService(timeouts.command))
        fail(Controller::ERR_UNKNOWN, QStringLiteral("the service Airloom could not be removed from systemd"));
    // Killed only after the service's removal, since systemd could otherwise start the program
    // again.
    InstallerPlatform::terminateProcessesByName(executableFileName(QStringLiteral("Airloom")));

    // Read before the uninstall entry is removed further down. An empty location skips the whole
    // folder part.
    const QString location = registry.value(SystemRegistry::uninstallKey(appName), QStringLiteral("InstallLocation")).toString();
    bool keepEntry = false;
    if (!location.isEmpty()) {
        progress(0.2);
        // A location that is not there any more was removed before: nothing to refuse.
        const bool present = QFileInfo::exists(location) || QFileInfo(location).isSymLink();
        // An absolute location that is gone gives no refusal and, not being present, skips both
        // branches below, so its entry is still cleared. A relative one is put to the check even
        // when nothing is there. A dangling link counts as present, although exists() is false for
        // it.
        const QString refusal = present || QDir::isRelativePath(location)
            ? FolderRemoval::refusalForInstallFolder(location, uninstaller)
            : QString();
        if (!refusal.isEmpty()) {
            fail(Controller::ERR_PATH_NOT_FOUND, QStringLiteral("nothing removed from the install location: %1").arg(refusal));
        } else if (present) {
            // The dashboard's program lies in the folder about to be emptied, so this call has to
            // come first. In the privileged helper it blocks until the interface answers or the
            // time is up.
            quitDashboard(QDir(location).filePath(Controller::dashboardExecutable()));
            progress(0.4);
            QThread::msleep(static_cast<unsigned long>(timeouts.quitSettle));
            // The uninstaller goes last, with the folder, once the interface has ended:
            // until then a removal stopped half-way can be run again.
            const FolderRemoval::Outcome outcome = FolderRemoval::removeRecursively(location, uninstaller);
            if (!outcome.succeeded()) {
                // The entry holds the install location, which a second run needs to find the
                // folder again. No self-delete is scheduled in this case, so the uninstaller stays
                // for that run.
                keepEntry = true;
                fail(Controller::ERR_UNKNOWN, QStringLiteral("these could not be removed, so the product stays registered: %1")
                                                  .arg(outcome.failed.join(QStringLiteral(", "))));
            } else if (!scheduleSelfDelete(location, interfacePid, timeouts.selfDeleteWait)) {
                fail(Controller::ERR_UNKNOWN, QStringLiteral("the removal of %1 after the end could not be started").arg(location));
            }
            progress(0.6);
        }
    }

    // A reinstall leaves the start menu entry in place.
    if (mode != Controller::ModeReinstall && !InstallationProcess::removeStartMenuShortcut())
        fail(Controller::ERR_UNKNOWN, QStringLiteral("the start menu entry could not be removed"));
    // With keepEntry set, removeKey() is not called and no failure is added.
    if (!keepEntry && !registry.removeKey(SystemRegistry::uninstallKey(appName)))
        fail(Controller::ERR_REG_KEY_FAILED, QStringLiteral("the uninstall entry could not be removed"));
    if (!registry.removeValue(SystemRegistry::runKey(), appName))
        fail(Controller::ERR_REG_KEY_FAILED, QStringLiteral("the log-on entry could not be removed"));
    if (!InstallationProcess::removeIfPresent(InstallerPlatform::autostartEntryFile()))
        fail(Controller::ERR_UNKNOWN, QStringLiteral("the autostart entry could not be removed"));
    if (!InstallationProcess::removeIfPresent(InstallerPlatform::udevRuleFile()))
        fail(Controller::ERR_UNKNOWN, QStringLiteral("the controllers' udev rule could not be removed"));
    // Has to follow the deletion of the rule file, because udev goes on using the rules it has
    // loaded until it is told to reload them.
    InstallerPlatform::reloadDeviceRules(timeouts.command);
    // The last file to go: polkit finds the privileged helper's action here, so a run that was
    // stopped earlier can still use it when started again.
    if (!InstallationProcess::removeIfPresent(InstallerPlatform::polkitActionFile()))
        fail(Controller::ERR_UNKNOWN, QStringLiteral("the polkit action could not be removed"));
    return m_result;
}
