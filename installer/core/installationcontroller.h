#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>
#include <QUrl>
#include <QVersionNumber>

#include <atomic>
#include <functional>
#include <memory>

class InstallationProcess;
class InstallationState;

// The object behind every page of the setup program: the installation parameters
// (target folder, shortcut choices, language), the progress and the final result.
// One per process, created by instance() with the launch mode. The pages' buttons go to
// the current state (the first page, the progress, the result), which changes the page.
class InstallationController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString targetDir READ targetDir WRITE setTargetDir NOTIFY targetDirChanged)
    Q_PROPERTY(double installingProgress READ installingProgress NOTIFY installingProgressChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(bool isUninstall READ isUninstall CONSTANT)
    Q_PROPERTY(QString titleLanguagePage READ titleLanguagePage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QString nextBtnDisplay READ nextBtnDisplay NOTIFY currentLanguageChanged)
    Q_PROPERTY(bool isCreateDesktopShortcut READ isCreateDesktopShortcut WRITE setIsCreateDesktopShortcut
                   NOTIFY isCreateDesktopShortcutChanged)
    Q_PROPERTY(bool isCreateShortcutInStartMenu READ isCreateShortcutInStartMenu
                   WRITE setIsCreateShortcutInStartMenu NOTIFY isCreateShortcutInStartMenuChanged)
    Q_PROPERTY(bool isDeleteAllSettings READ isDeleteAllSettings WRITE setIsDeleteAllSettings
                   NOTIFY isDeleteAllSettingsChanged)
    Q_PROPERTY(QString currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QString eula READ eula CONSTANT)
    Q_PROPERTY(FinalResult finalResult READ finalResult WRITE setFinalResult NOTIFY finalResultChanged)
    Q_PROPERTY(InstallState installState READ installState WRITE setInstallState NOTIFY installStateChanged)

public:
    enum FinalResult {
        ERR_NONE = 0,
        ERR_COMPRESS_FAILED = 1,
        ERR_CONNECTION_FAILED = 2,
        ERR_FILE_NOT_FOUND = 3,
        ERR_PATH_NOT_FOUND = 4,
        ERR_NOT_ENOUGH_SPACE = 5,
        ERR_REG_KEY_FAILED = 6,
        ERR_UNSUPPORTED_OS_VERS = 7,
        ERR_UNKNOWN = 65535,
    };
    Q_ENUM(FinalResult)

    enum InstallState { NORMAL = 0, UPDATE = 1, REPAIR = 2 };
    Q_ENUM(InstallState)

    // Launch modes. Any value not listed installs afresh; ModeInstall is one of them.
    enum Mode {
        ModeInstall = 0,
        ModeMaintain = 2,       // installed: open, update or repair, uninstall
        ModeReinstall = 3,      // update or repair: install again over the installation
        ModeUninstall = 4,      // remove the product
        ModeHeadless = 5,       // no window
        ModeUninstallFirst = 6, // ask to uninstall the current version first
    };

    // The controller of this process, created with mode on first use; later calls
    // ignore mode. Deleting it lets the next call create a new one.
    static InstallationController *instance(int mode = ModeUninstall);
    ~InstallationController() override;

    // What the states do to the world outside the controller; tests put their own in.
    struct Environment
    {
        // Ends the program with exit code 0.
        std::function<void()> exit;
        // The existing-directory dialog: the folder chosen, or empty when cancelled.
        std::function<QString(const QString &title, const QString &startDir)> chooseDirectory;
        std::function<bool(const QUrl &url)> openUrl;
        std::function<bool(const QString &program)> startDetached;
    };
    static Environment defaultEnvironment();
    Environment &environment() { return m_environment; }

    // The worker the installing state starts: InstallationProcess::instance() unless
    // attachWorker gave another, which then reports to this controller.
    InstallationProcess *worker();
    void attachWorker(InstallationProcess *worker);

    QString currentPage() const;
    // Makes state the current one, deletes the previous one and signals the new page.
    void changeState(std::unique_ptr<InstallationState> state);
    InstallationState *state() const { return m_state.get(); }

    // The target folder for a folder chosen in the dialog (native separators): the
    // product's own folder inside it, unless its name already is the product's. Empty
    // for an empty choice (the dialog was cancelled).
    static QString targetDirForChoice(const QString &chosen, QChar separator);

    Q_INVOKABLE void openFileDialog();
    Q_INVOKABLE void doAction();
    Q_INVOKABLE void updateAction();
    Q_INVOKABLE void cancelAction();
    Q_INVOKABLE void setDataCollectionConsent(bool isOK);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    bool isUninstall() const { return m_mode == ModeUninstall; }

    QString targetDir() const { return m_targetDir; }
    void setTargetDir(const QString &targetDir);

    static QString appName() { return QStringLiteral("Pellix Dashboard"); }
    static QString liteDisplayName() { return QStringLiteral("Pellix Dashboard Lite"); }
    static QString dashboardProgramName() { return QStringLiteral("PellixDashboard"); }
    static QString installerProgramName() { return QStringLiteral("PellixInstaller"); }
    static QString liteDashboardProgramName() { return QStringLiteral("PellixDashboardLite"); }
    static QString liteInstallerProgramName() { return QStringLiteral("PellixInstallerLite"); }
    static QString uninstallerProgramName() { return QStringLiteral("Uninstaller"); }
    // The dashboard's executable file name on this platform.
    static QString dashboardExecutable();
    QVersionNumber version() const { return m_version; }
    QString eula() const { return m_eula; }

    double installingProgress() const { return m_installingProgress.load(); }
    // Takes x only when it lies between the current value (exclusive, fuzzily) and 1.
    void setInstallingProgress(double x);

    bool isCreateDesktopShortcut() const { return m_isCreateDesktopShortcut; }
    void setIsCreateDesktopShortcut(bool on);
    bool isCreateShortcutInStartMenu() const { return m_isCreateShortcutInStartMenu; }
    void setIsCreateShortcutInStartMenu(bool on);
    bool isDeleteAllSettings() const { return m_isDeleteAllSettings; }
    void setIsDeleteAllSettings(bool on);

    QString currentLanguage() const { return m_currentLanguage; }
    // A new language loads its catalogue before currentLanguageChanged is emitted.
    void setCurrentLanguage(const QString &language);
    QString titleLanguagePage() const;
    QString nextBtnDisplay() const;

    FinalResult finalResult() const { return m_finalResult.load(); }
    // Stores and signals every time, even an unchanged value.
    void setFinalResult(FinalResult result);

    InstallState installState() const { return m_installState; }
    void setInstallState(InstallState state);

signals:
    void currentPageChanged();
    void targetDirChanged();
    void installingProgressChanged();
    void currentLanguageChanged();
    void isCreateDesktopShortcutChanged();
    void isCreateShortcutInStartMenuChanged();
    void isDeleteAllSettingsChanged();
    void finalResultChanged();
    void installStateChanged();

protected:
    explicit InstallationController(int mode, QObject *parent = nullptr);

private:
    // Installs the catalogue of the current language, or no translation when it has none.
    void loadTranslation();

    std::unique_ptr<InstallationState> m_state;
    int m_mode;
    QString m_targetDir;
    QVersionNumber m_version;
    QString m_eula;
    // Written by whichever thread reports progress or the result; read by the pages.
    std::atomic<double> m_installingProgress{0.0};
    bool m_isCreateDesktopShortcut = false;
    bool m_isCreateShortcutInStartMenu = false;
    bool m_isDeleteAllSettings = true;
    std::atomic<FinalResult> m_finalResult{ERR_NONE};
    QString m_currentLanguage;
    QTranslator m_translator;
    InstallState m_installState = NORMAL;
    Environment m_environment;
    InstallationProcess *m_worker = nullptr;
};
