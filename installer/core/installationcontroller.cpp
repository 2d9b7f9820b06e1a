#include "installationcontroller.h"

#include "executablename.h"

#include <QtGlobal>

namespace {

InstallationController *g_controller = nullptr;

} // namespace

InstallationController *InstallationController::instance(int mode)
{
    if (!g_controller)
        g_controller = new InstallationController(mode);
    return g_controller;
}

InstallationController::InstallationController(int mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_version(QVersionNumber::fromString(QStringLiteral("3.2.0")))
    , m_currentLanguage(QStringLiteral("en_US"))
{
}

InstallationController::~InstallationController()
{
    if (g_controller == this)
        g_controller = nullptr;
}

QString InstallationController::dashboardExecutable()
{
    return executableFileName(dashboardProgramName());
}

void InstallationController::setTargetDir(const QString &targetDir)
{
    if (targetDir.isEmpty() || targetDir == m_targetDir)
        return;
    m_targetDir = targetDir;
    emit targetDirChanged();
}

void InstallationController::setInstallingProgress(double x)
{
    const double current = m_installingProgress.load();
    if (x > 1.0 || x < current || qFuzzyCompare(x, current))
        return;
    m_installingProgress.store(x);
    emit installingProgressChanged();
}

void InstallationController::setIsCreateDesktopShortcut(bool on)
{
    if (on == m_isCreateDesktopShortcut)
        return;
    m_isCreateDesktopShortcut = on;
    emit isCreateDesktopShortcutChanged();
}

void InstallationController::setIsCreateShortcutInStartMenu(bool on)
{
    if (on == m_isCreateShortcutInStartMenu)
        return;
    m_isCreateShortcutInStartMenu = on;
    emit isCreateShortcutInStartMenuChanged();
}

void InstallationController::setIsDeleteAllSettings(bool on)
{
    if (on == m_isDeleteAllSettings)
        return;
    m_isDeleteAllSettings = on;
    emit isDeleteAllSettingsChanged();
}

void InstallationController::setCurrentLanguage(const QString &language)
{
    if (language == m_currentLanguage)
        return;
    m_currentLanguage = language;
    emit currentLanguageChanged();
}

void InstallationController::setFinalResult(FinalResult result)
{
    m_finalResult.store(result);
    emit finalResultChanged();
}

void InstallationController::setInstallState(InstallState state)
{
    m_installState = state;
    emit installStateChanged();
}
