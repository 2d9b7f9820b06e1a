/*
 * Hands the controller's choices to the worker, starts it and turns its end into the next page.
 * The action and update buttons do nothing meanwhile, and a cancel only sets a flag that
 * onFinished() looks at, so the worker is not interrupted.
 */
#include "installingstate.h"

#include "finishedstate.h"
#include "installationcontroller.h"
#include "installationprocess.h"

#include <memory>

InstallingState::InstallingState(InstallationController *controller)
    : InstallationState(controller)
{
    InstallationProcess *worker = controller->worker();
    InstallationParameters parameters;
    parameters.mode = controller->mode();
    parameters.targetDir = controller->targetDir();
    parameters.createDesktopShortcut = controller->isCreateDesktopShortcut();
    parameters.createStartMenuShortcut = controller->isCreateShortcutInStartMenu();
    parameters.version = controller->version();
    // The parameters are stored without a lock, so they must be set before start() lets the
    // worker's thread run.
    worker->setParameters(parameters);
    // finished() comes from the worker's thread: queued, it follows the worker's last
    // progress and result on the interface thread.
    connect(worker, &QThread::finished, this, &InstallingState::onFinished, Qt::QueuedConnection);
    worker->start(QThread::InheritPriority);
}

void InstallingState::doAction()
{
}

void InstallingState::updateAction()
{
}

void InstallingState::cancelAction()
{
    m_exitRequested = true;
}

QString InstallingState::page() const
{
    return QStringLiteral("qrc:/ui/Pages/InstallingPage.qml");
}

void InstallingState::onFinished()
{
    // A cancel during the work skips the result page.
    if (m_exitRequested) {
        exitProgram();
        return;
    }
    controller()->changeState(std::make_unique<FinishedState>(controller()));
}
