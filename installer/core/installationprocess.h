#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <QVersionNumber>

#include <functional>

// What one run of the worker works with, taken from the installation controller when
// the run starts.
struct InstallationParameters
{
    int mode = 0;
    QString targetDir;
    bool createDesktopShortcut = false;
    bool createStartMenuShortcut = false;
    QVersionNumber version;
};

// The worker of the setup program: one installation, repair or removal of the product
// on a thread of its own. It reports its progress (0 to 1) and its final result code
// (InstallationController::FinalResult) through the two signals, which reach the
// controller on the interface thread queued.
class InstallationProcess : public QThread
{
    Q_OBJECT

public:
    // The worker of this process, created on first use and connected to the
    // controller. Never destroyed.
    static InstallationProcess *instance();

    // A worker of its own, connected to nothing (tests).
    explicit InstallationProcess(QObject *parent = nullptr);

    // Bounds of the outside programs the worker waits for, in milliseconds.
    struct Timeouts
    {
        int command = 30000;       // systemctl and other short commands
        int dashboardQuit = 30000; // the dashboard's "--quit"
        int tarStart = 30000;
        int tarSilence = 30000;    // tar gives no output for this long: it is stuck
        int systemInfo = 30000;
        int quitSettle = 1000;     // pause after the dashboard quit, before files go
        int selfDeleteWait = 60;   // seconds the self-delete script waits for us to end
        int helper = 600000;       // the privileged helper, with the time to authorise it
    };
    Timeouts timeouts;

    // The package unpacked by an installation: the resource of the installer build.
    QString packagePath = QStringLiteral(":/data/data.zip");
    // The unpacked size the progress bar counts up to.
    quint64 expectedPackageBytes = 98500000;
    // What the last unpacking found in the target folder.
    quint64 folderCount = 0;
    quint64 fileCount = 0;
    quint64 byteCount = 0;

    // The bytes free on the system's root volume; empty: asked of the file system.
    std::function<qint64()> freeSpace;
    // The support address of the uninstall entry's "Contact".
    QString supportEmail = QStringLiteral(PELLIX_SUPPORT_EMAIL);

    // How the privileged helper is started when this process lacks the rights the
    // removal needs: pkexec with this program and the helper option.
    QStringList helperCommand;
    // Runs the root part through the helper even where this process could run it.
    bool alwaysUseHelper = false;

    void setParameters(const InstallationParameters &parameters) { m_parameters = parameters; }
    InstallationParameters parameters() const { return m_parameters; }

    int runInstall();
    int runUninstall();
    int removeLiteEdition();

    // Helpers the controller's states and the removal's root part use as well.
    static void removeCacheFolders();
    static bool removeFileForced(const QString &path);
    // A file of ours that should go: not being there is as good as removed.
    static bool removeIfPresent(const QString &path);
    static bool removeStartMenuShortcut();

signals:
    void progressReported(double progress);
    void resultReported(int result);

protected:
    void run() override;

private:
    bool extractPackage();
    bool writeUninstallEntry();
    bool writePrivacyConsent();
    bool writeRunEntry();
    bool createShortcut(const QString &file, const QString &executable, bool forUser);
    bool writeDeviceAccess();
    bool registerService();
    void quitDashboard(const QString &dashboard);

    InstallationParameters m_parameters;
    bool m_readsController = false;
};
