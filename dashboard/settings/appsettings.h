#pragma once

#include "update/swinfo.h"
#include "update/swpkgmgr.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVersionNumber>

#include <functional>
#include <memory>

class Downloader;
class InstallerFile;
class PostedCalls;
class QTemporaryFile;
class WorkerThread;

// The dashboard's settings, published to QML as "appSettings".
//
// Two stores: the settings file "<data folder>/config/PellixDashboard.xml" in the
// SettingsXmlFormat (update server, last check date, platform code, crash server and
// key, developer overrides) and the user's native settings store, organisation "Vorlant",
// application "PellixDashboard" ("AutoCheckUpdate", "Installing"). Values changed at
// run time stay in memory until save().
//
// Software update: checkForUpdate() reads the manifest "PellixDashboardVersion3.xml" of
// the update server and offers the highest version above the running one among the
// entries signed by the release key ("SoftwareUpdate/PublicKey"); downloadSwUpdates()
// fetches its installer into "<data folder>/installer/", where it is kept only when
// its SHA-256 is the signed one; installSwUpdates() checks the file again, starts what
// it checked with "--update" and quits. The next check after a restart tells whether
// the installation brought the new version. The state is published in updateState.
// The manifest is at most 256 KiB (see manifestreader.h), the installer at most 2 GiB;
// a manifest beyond its bounds is a failed check. The manifest is read and its
// signatures checked on a worker thread; the check ends when its verdict is back.
//
// A settings file that cannot be read leaves the defaults in force; it is moved aside
// to "PellixDashboard.xml.bad" by the next save() instead of being written over, so
// the user can still recover it. Writes go to a temporary file that replaces the old
// one only when complete.
//
// GUI thread only.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString homepageUrl READ homepageUrl CONSTANT)
    Q_PROPERTY(QString downloadsPageUrl READ downloadsPageUrl CONSTANT)
    Q_PROPERTY(QString swVersion READ currentVersion CONSTANT)
    Q_PROPERTY(QDate swVersionLastCheck READ lastCheckDate NOTIFY newVersionChecked)
    Q_PROPERTY(QString swLastCheckDay READ swLastCheckDay NOTIFY newVersionChecked)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY currentVersionChanged)
    Q_PROPERTY(QObject *swModel READ swModel NOTIFY swModelChanged)
    Q_PROPERTY(bool hasNewVersion READ hasNewVersion NOTIFY hasNewVersionChanged)
    // The last check got no manifest entry that could be trusted: the server did not
    // answer, or not with a signed entry.
    Q_PROPERTY(bool lastCheckFailed READ lastCheckFailed NOTIFY hasNewVersionChanged)
    Q_PROPERTY(bool isDownloaded READ isDownloaded NOTIFY isDownloadedChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString devicePID READ devicePID NOTIFY devicePIDChanged)
    Q_PROPERTY(bool isOtherGpus READ isOtherGpus WRITE setIsOtherGpus NOTIFY otherGpuChanged)
    Q_PROPERTY(bool autoCheckUpdate READ isAutoCheckUpdate WRITE setAutoCheckUpdate NOTIFY isAutoCheckUpdateChanged)
    Q_PROPERTY(QString updateState READ getUpdateState WRITE setUpdateState NOTIFY updateStateChanged)
public:
    using Today = std::function<QDate()>;

    // The process-wide settings of the user's data folder, loaded on first use.
    static AppSettings *instance();

    // Settings kept in dataDirectory; nativeStoreFile names an INI file to use in place
    // of the user's native store (empty: the native store). today gives the default
    // last check date. load() runs here.
    explicit AppSettings(const QString &dataDirectory, const QString &nativeStoreFile = QString(),
                         Today today = &QDate::currentDate, QObject *parent = nullptr);
    ~AppSettings() override;

    static QString settingsFilePath(const QString &dataDirectory);
    QString settingsFilePath() const;

    QString dataDirectory() const { return m_dataDirectory; }
    bool usbDebugger() const { return m_usbDebugger; }
    bool debuggerMode() const { return m_debuggerMode; }
    QString homepageUrl() const { return m_homepageUrl; }
    // The maker's downloads web page, opened from the installation alert.
    QString downloadsPageUrl() const;
    QString serverUrl() const { return m_serverUrl; }
    // The crash server's base address and the key it knows the dashboard by, for the
    // crash handler: "CrashReport/ServerUrl" and "CrashReport/ServiceKey", read only.
    QString crashReportServerUrl() const { return m_crashReportServerUrl; }
    QString crashServiceKey() const { return m_crashServiceKey; }
    // The transfers of the update check and download.
    Downloader *downloader() const { return m_downloader; }
    SwInfo *swModel() { return &m_swModel; }
    // The offered version is above the running one.
    bool hasNewVersion() const;
    bool lastCheckFailed() const { return m_lastCheckFailed; }
    // Where a downloaded installer is kept.
    QString installerFolder() const;
    QString currentVersion() const { return m_currentVersion; }
    QVersionNumber currentVersionNumber() const;
    QDate lastCheckDate() const { return m_lastCheckDate; }
    QString swLastCheckDay() const;
    bool isDownloaded() const { return m_isDownloaded; }
    bool installing() const { return m_installing; }
    void setInstalling(bool installing);
    QString deviceName() const { return m_deviceName; }
    QString devicePID() const { return m_devicePID; }
    bool isOtherGpus() const { return m_isOtherGpus; }
    void setIsOtherGpus(bool isOtherGpus);
    int systemValue() const { return m_systemValue; }
    void setSystemValue(int systemValue);

    // Temperature band overrides in degrees Celsius; 0 unless usbDebugger is on.
    int cpuOverheatThreshold() const;
    int cpuRedThreshold() const;
    int cpuYellowThreshold() const;
    int gpuOverheatThreshold() const;
    int gpuRedThreshold() const;
    int gpuYellowThreshold() const;

    // The four-byte confirmation key the Velmora controller requires with a fan curve
    // commit: "FanCurveCommitKey" in the settings file, eight hexadecimal digits.
    QByteArray fanCurveCommitKey() const { return m_fanCurveCommitKey; }

    // True when the settings file of the last load() could not be read.
    bool settingsFileUnreadable() const { return m_settingsFileUnreadable; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void save();
    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void downloadSwUpdates();
    Q_INVOKABLE void stopDownloadSw();
    Q_INVOKABLE void installSwUpdates();
    Q_INVOKABLE void quit();
    // The primary screen's logical DPI over 96; 1.0 when there is no screen to ask.
    Q_INVOKABLE float getWindowsScaleFactor() const;

public slots:
    void onXmlDownloadFinished(bool success);
    void setDeviceInfo(const QString &name, const QString &pid);
    bool isAutoCheckUpdate() const;
    void setAutoCheckUpdate(bool autoUpdate);
    QString getUpdateState() const;
    void setUpdateState(const QString &newUpdateState);

signals:
    void newVersionChecked();
    void currentVersionChanged();
    void swModelChanged();
    void checkSwUpdateFinished();
    void errorOccured();
    void isDownloadedChanged();
    void isAutoCheckUpdateChanged();
    void updateStateChanged();
    void hasNewVersionChanged();
    void deviceNameChanged();
    void devicePIDChanged();
    void otherGpuChanged();
    void systemValueChanged();

private:
    bool moveUnreadableFileAside();
    void onInstallerDownloadFinished(bool success);
    void onSwDownloadFinished(bool success);
    void setIsDownloaded(bool downloaded);
    void withdrawOffer();
    // The end of a check: the manifest's packages, or readable false when it was refused;
    // trusted points into packages.
    void applyManifest(bool readable, XmlElements packages, const QList<SwPkgInfo *> &trusted);

    const QString m_nativeStoreFile;
    const Today m_today;
    bool m_usbDebugger = false;
    bool m_debuggerMode = false;
    QString m_homepageUrl;
    QString m_serverUrl;
    QString m_crashReportServerUrl;
    QString m_crashServiceKey;
    const QString m_currentVersion = QStringLiteral("3.3.16");
    QDate m_lastCheckDate;
    // The release key that signs the update manifest, base64 of its 32 raw bytes.
    QByteArray m_updatePublicKey;
    // A PEM file of certificate authorities trusted besides the system's; empty for none.
    QString m_updateCaCertificatesFile;
    Downloader *const m_downloader;
    SwPkgMgr m_packages;
    std::unique_ptr<QTemporaryFile> m_manifestFile;
    // Where the manifest is read and checked, made with the first check.
    std::unique_ptr<WorkerThread> m_checkThread;
    // Hands the verdicts back to this thread.
    PostedCalls *const m_checkResults;
    // A downloaded manifest is being checked.
    bool m_checking = false;
    std::unique_ptr<InstallerFile> m_installerFile;
    SwInfo m_swModel;
    bool m_lastCheckFailed = false;
    const QString m_dataDirectory;
    bool m_isDownloaded = false;
    bool m_autoCheckUpdate = true;
    bool m_installing = false;
    QString m_updateState = QStringLiteral("CheckForUpdate");
    int m_cpuThresholdNormal = 0;
    int m_cpuThresholdYellow = 0;
    int m_cpuThresholdRed = 0;
    int m_cpuThresholdOverheat = 0;
    int m_gpuThresholdNormal = 0;
    int m_gpuThresholdYellow = 0;
    int m_gpuThresholdRed = 0;
    int m_gpuThresholdOverheat = 0;
    QString m_deviceName;
    QString m_devicePID;
    int m_systemValue = 0;
    bool m_isOtherGpus = false;
    bool m_settingsFileUnreadable = false;
    QByteArray m_fanCurveCommitKey;
};
