#include "finishedstate.h"

#include "folderremoval.h"
#include "installationcontroller.h"
#include "installationprocess.h"
#include "installerplatform.h"
#include "platform/userfolders.h"
#include "uninstallentry.h"

#include <QDebug>

void FinishedState::doAction()
{
    const QString dashboard = uninstallEntryValue(QStringLiteral("DisplayIcon"));
    if (!dashboard.isEmpty())
        controller()->environment().startDetached(dashboard);
    InstallationProcess::removeCacheFolders();
    exitProgram();
}

void FinishedState::updateAction()
{
}

void FinishedState::cancelAction()
{
    InstallationController *c = controller();
    // Only a product that is gone takes its settings along: after an installation, or a
    // removal that failed, the dashboard still needs them.
    if (c->isDeleteAllSettings() && c->isUninstall() && c->finalResult() == InstallationController::ERR_NONE) {
        c->setInstallingProgress(1.0);
        // The dashboard's settings and profiles of every kind; a link among them (or in
        // their place) goes itself, never what it points to.
        const FolderRemoval::Outcome outcome = FolderRemoval::removeRecursively(
            appDataFolder() + QStringLiteral("/Vorlant/") + InstallationController::appName());
        if (!outcome.succeeded())
            qWarning() << "Settings left:" << outcome.failed;
    }
    InstallationProcess::removeCacheFolders();
    exitProgram();
}

QString FinishedState::page() const
{
    return QStringLiteral("qrc:/ui/Pages/FinishedPage.qml");
}
