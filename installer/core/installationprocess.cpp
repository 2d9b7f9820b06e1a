#include "installationprocess.h"

#include "installationcontroller.h"

InstallationProcess *InstallationProcess::instance()
{
    static InstallationProcess *worker = [] {
        auto *process = new InstallationProcess;
        InstallationController *controller = InstallationController::instance();
        connect(process, &InstallationProcess::progressReported, controller,
                &InstallationController::setInstallingProgress, Qt::QueuedConnection);
        connect(
            process, &InstallationProcess::resultReported, controller,
            [controller](int result) {
                controller->setFinalResult(static_cast<InstallationController::FinalResult>(result));
            },
            Qt::QueuedConnection);
        return process;
    }();
    return worker;
}

InstallationProcess::InstallationProcess(QObject *parent)
    : QThread(parent)
{
}

void InstallationProcess::run()
{
}

int InstallationProcess::runInstall()
{
    return InstallationController::ERR_UNKNOWN;
}

int InstallationProcess::runUninstall()
{
    return InstallationController::ERR_UNKNOWN;
}

int InstallationProcess::removeLiteEdition()
{
    return InstallationController::ERR_NONE;
}

void InstallationProcess::removeCacheFolders()
{
}

bool InstallationProcess::removeFileForced(const QString &)
{
    return false;
}

bool InstallationProcess::removeStartMenuShortcut(const QString &)
{
    return false;
}

bool InstallationProcess::scheduleSelfDelete(const QString &, qint64, int)
{
    return false;
}

void InstallationProcess::terminateProcessesByName(const QString &)
{
}
