/*
 * Carries out the choices of the setup program's first page, depending on the controller's mode.
 * Continuing either hands over to the installed uninstaller and exits, or replaces this state with
 * an InstallingState; the update choice reaches the same state after switching the mode to
 * reinstall. Cancelling leaves the program, in maintenance mode after starting the installed
 * dashboard again. The mode is read from the controller in each call, so page follows a change of
 * mode at its next call.
 */
#include "selectingtargetdirstate.h"

#include "installationcontroller.h"
#include "installationprocess.h"
#include "installingstate.h"
#include "uninstallentry.h"

#include <QDebug>
#include <QSettings>
#include <QUrl>

#include <memory>

void SelectingTargetDirState::doAction()
{
    InstallationController *c = controller();
    if (c->mode() == InstallationController::ModeMaintain) {
        // Uninstall on the maintenance page hands over to the installed uninstaller.
        QString uninstallerPath = uninstallEntryValue(QStringLiteral("UninstallString"));
        // The entry may hold the path in quotes, while fromLocalFile takes it literally, so one
        // pair is cut off. The size check keeps a lone quote from counting as both ends.
        if (uninstallerPath.size() >= 2 && uninstallerPath.startsWith(QLatin1Char('"')) &&
            uninstallerPath.endsWith(QLatin1Char('"')))
            uninstallerPath = uninstallerPath.mid(1, uninstallerPath.size() - 2);
        qDebug() << "uninstallerPath" << uninstallerPath;
        c->environment().openUrl(QUrl::fromLocalFile(uninstallerPath));
        exitProgram();
        return;
    }
    // The dashboard's update flags would send it into an update that no longer applies.
    QSettings dashboardFlags(QStringLiteral("Vorlant"), InstallationController::dashboardProgramName());
    dashboardFlags.remove(QStringLiteral("AutoCheckUpdate"));
    dashboardFlags.remove(QStringLiteral("Installing"));
    c->changeState(std::make_unique<InstallingState>(c));
}

void SelectingTargetDirState::updateAction()
{
    InstallationController *c = controller();
    if (c->mode() != InstallationController::ModeMaintain)
        return;
    // The mode is set before the state is built, so InstallingState finds ModeReinstall from its
    // constructor on.
    c->setMode(InstallationController::ModeReinstall);
    c->changeState(std::make_unique<InstallingState>(c));
}

void SelectingTargetDirState::cancelAction()
{
    InstallationController *c = controller();
    if (c->mode() == InstallationController::ModeMaintain) {
        const QString dashboard = uninstallEntryValue(QStringLiteral("DisplayIcon"));
        // Without an uninstall entry there is no path to start, and cancelling just cleans up and
        // exits.
        if (!dashboard.isEmpty())
            c->environment().startDetached(dashboard);
    }
    InstallationProcess::removeCacheFolders();
    exitProgram();
}

QString SelectingTargetDirState::page() const
{
    switch (controller()->mode()) {
    case InstallationController::ModeMaintain:
    case InstallationController::ModeReinstall:
        return QStringLiteral("qrc:/ui/Pages/MaintainPage.qml");
    case InstallationController::ModeUninstall:
        return QStringLiteral("qrc:/ui/Pages/UninstallPage.qml");
    case InstallationController::ModeUninstallFirst:
        return QStringLiteral("qrc:/ui/Pages/UninstallNotification.qml");
    default:
        return QStringLiteral("qrc:/ui/Pages/SelectingTargetDirPage.qml");
    }
}
