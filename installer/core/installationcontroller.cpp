/*
 * Keeps the setup choices, progress and result behind notified properties and hands page actions
 * to the current state object. The constructor reads the saved language, loads its catalogue and
 * then creates the first state; changeState() later swaps states while the old one may still be
 * running. Worker signals arrive queued, so the setters they reach run in this object's thread.
 * Setters store first and emit afterwards, so a listener reads the new value.
 */
#include "installationcontroller.h"

#include "dataminingmgr.h"
#include "installationprocess.h"
#include "installationstate.h"
#include "installerplatform.h"
#include "platform/executablename.h"
#include "platform/userfolders.h"
#include "selectingtargetdirstate.h"
#include "settings/settingsxmlformat.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QSettings>
#include <QtGlobal>

namespace {

// Set by instance() and cleared by the destructor of that same object. A controller built directly
// by a subclass is not registered here.
InstallationController *g_controller = nullptr;

// The licence the pages show; the interface's resources carry it.
QString readEula()
{
    QFile file(QStringLiteral(":/ui/asset/EULA.html"));
    // An unreadable resource gives an empty licence text rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

InstallationController *InstallationController::instance(int mode)
{
    if (!g_controller)
        g_controller = new InstallationController(mode);
    return g_controller;
}

InstallationController::Environment InstallationController::defaultEnvironment()
{
    Environment environment;
    // exit() only tells the event loop to end, so code after the call still runs.
    environment.exit = [] { QCoreApplication::exit(0); };
    environment.chooseDirectory = [](const QString &title, const QString &startDir) {
        // With DontResolveSymlinks a folder reached through a link keeps the path the user picked.
        return QFileDialog::getExistingDirectory(nullptr, title, startDir,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    environment.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    environment.startDetached = [](const QString &program) { return QProcess::startDetached(program, {}); };
    return environment;
}

InstallationController::InstallationController(int mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_version(QVersionNumber::fromString(QStringLiteral("3.2.0")))
    , m_eula(readEula())
    , m_currentLanguage(QStringLiteral("en_US"))
    , m_environment(defaultEnvironment())
{
    // The language the dashboard's settings name, if any.
    const QSettings::Format xml = SettingsXmlFormat::format();
    // setPath() only affects QSettings objects created afterwards, so it has to come before
    // settings.
    QSettings::setPath(xml, QSettings::UserScope,
                       appDataFolder() + QStringLiteral("/Vorlant/") + appName() + QStringLiteral("/config"));
    const QSettings settings(xml, QSettings::UserScope, QStringLiteral("Vorlant"), dashboardProgramName());
    // Without a stored language the en_US from the initialiser list stays.
    m_currentLanguage = settings.value(QStringLiteral("Language/Current"), m_currentLanguage).toString();
    loadTranslation();

    // Created last, so the state's constructor finds the language, translator and environment
    // ready.
    m_state = std::make_unique<SelectingTargetDirState>(this);
}

InstallationController::~InstallationController()
{
    // The state was given a pointer to this controller, so it goes while the members are still
    // intact.
    m_state.reset();
    QCoreApplication::removeTranslator(&m_translator);
    if (g_controller == this)
        g_controller = nullptr;
}

QString InstallationController::dashboardExecutable()
{
    return executableFileName(dashboardProgramName());
}

InstallationProcess *InstallationController::worker()
{
    // Fetched on demand, because InstallationProcess::instance() itself calls
    // InstallationController::instance(). During construction g_controller is still null, and that
    // call would create a second controller.
    if (!m_worker)
        m_worker = InstallationProcess::instance();
    return m_worker;
}

void InstallationController::attachWorker(InstallationProcess *worker)
{
    m_worker = worker;
    // The worker emits from its own thread; the queued connection moves the call into this
    // object's event loop.
    connect(worker, &InstallationProcess::progressReported, this, &InstallationController::setInstallingProgress,
            Qt::QueuedConnection);
    connect(
        worker, &InstallationProcess::resultReported, this,
        [this](int result) { setFinalResult(static_cast<FinalResult>(result)); }, Qt::QueuedConnection);
}

QString InstallationController::currentPage() const
{
    // Empty while no state exists, for instance while the first one is being constructed.
    return m_state ? m_state->page() : QString();
}

void InstallationController::changeState(std::unique_ptr<InstallationState> state)
{
    // The old state may be the caller: it is deleted once this call has returned to the event loop.
    if (m_state)
        m_state.release()->deleteLater();
    m_state = std::move(state);
    emit currentPageChanged();
}

QString InstallationController::targetDirForChoice(const QString &chosen, QChar separator)
{
    // With the separator '/', "/opt" and "/opt/" both become "/opt/Pellix Dashboard", and
    // "/opt/Pellix Dashboard" stays as it is.
    if (chosen.isEmpty() || chosen.endsWith(appName()))
        return chosen;
    return chosen.endsWith(separator) ? chosen + appName() : chosen + separator + appName();
}

void InstallationController::openFileDialog()
{
    const QString chosen = m_environment.chooseDirectory(tr("Select Target Directory"),
                                                         QDir::fromNativeSeparators(m_targetDir));
    // A cancelled dialog passes through as an empty text, which setTargetDir() ignores, so the
    // earlier folder is kept.
    setTargetDir(targetDirForChoice(QDir::toNativeSeparators(chosen), QDir::separator()));
}

void InstallationController::doAction()
{
    m_state->doAction();
}

void InstallationController::updateAction()
{
    m_state->updateAction();
}

void InstallationController::cancelAction()
{
    m_state->cancelAction();
}

void InstallationController::setDataCollectionConsent(bool isOK)
{
    // Kept by DataMiningMgr, from which the worker's writePrivacyConsent() reads it back during
    // the installation.
    DataMiningMgr::instance()->setDataSharingEnabled(isOK);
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
    // The bar never moves back. With 0.4 stored, 0.3, 0.4 and 1.2 are dropped and 0.5 is taken.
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
    loadTranslation();
    // The page title and the button text are notified by this signal too, so they are fetched
    // again through tr() from the catalogue just installed.
    emit currentLanguageChanged();
}

QString InstallationController::titleLanguagePage() const
{
    return tr("Select the language to use during the installation:");
}

QString InstallationController::nextBtnDisplay() const
{
    return tr("Next");
}

void InstallationController::loadTranslation()
{
    // A catalogue that does not load leaves the translator empty: the source texts show.
    if (!m_translator.load(QStringLiteral("i18n_") + m_currentLanguage, QStringLiteral(":/")))
        qDebug() << "no catalogue for the language" << m_currentLanguage;
    // Taken out first, because installTranslator() adds the object to the application's list each
    // time and would otherwise list it twice after a language change.
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::installTranslator(&m_translator);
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
