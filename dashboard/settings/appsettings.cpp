/*
 * Loads and saves the settings and drives the software update. Most values come from an XML file
 * in the data folder, two flags from a per-user native store, and the debugger switch from the
 * environment. An update runs from checkForUpdate() through the manifest download and a worker
 * thread to applyManifest(), which offers a package; downloadSwUpdates() and installSwUpdates()
 * then fetch and start its installer. Both transfers share one Downloader, so each connects its
 * own finished handler and cuts it afterwards. The installing flag is saved before the program
 * quits, so a later check can judge the outcome.
 */
#include "settings/appsettings.h"

#include "core/boundedread.h"
#include "core/postedcalls.h"
#include "core/workerthread.h"
#include "settings/datafolder.h"
#include "settings/settingsxmlformat.h"
#include "update/downloader.h"
#include "update/installerfile.h"
#include "update/manifestreader.h"
#include "update/releasekey.h"
#include "update/swpkginfofactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QSslCertificate>
#include <QTemporaryFile>
#include <QtDebug>

#include <memory>

namespace {

const QString kHomepageUrl = QStringLiteral("https://www.vorlant.com/pellix-dashboard");
const QString kDownloadsPageUrl = QStringLiteral("https://www.vorlant.com/downloads");
// The key the Velmora controller firmware expects with every fan curve commit.
const QByteArray kDefaultFanCurveCommitKey = QByteArray::fromHex("564C4D52");

// Used unless "SoftwareUpdate/ServerUrl" is set; the manifest's name and a package's path are
// appended after a slash.
const QString kDefaultServerUrl = QStringLiteral("https://download.vorlant.com/software/Pellix_Dashboard");
// The public half of the maker's release key, which signs the entries of the manifest.
const QByteArray kDefaultUpdatePublicKey = QByteArrayLiteral("h38hhXs43ckNBMJQ7iTn5AphocXdLHo55XK6h85csZw=");
// The crash server and the key it knows this application by, handed to the crash
// handler library; "CrashReport/ServerUrl" and "CrashReport/ServiceKey" replace them.
const QString kDefaultCrashReportServerUrl = QStringLiteral("https://crash.vorlant.com/");
const QString kDefaultCrashServiceKey = QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65");
const QString kManifestName = QStringLiteral("PellixDashboardVersion3.xml");
const QString kInstallerArgument = QStringLiteral("--update");

// The usual path is CheckForUpdate, Download, Downloading, Install. InstallFailed also stands for
// a failed download, and InstallSuccess is set only by a later check.
const QString kStateCheckForUpdate = QStringLiteral("CheckForUpdate");
const QString kStateDownload = QStringLiteral("Download");
const QString kStateDownloading = QStringLiteral("Downloading");
const QString kStateInstall = QStringLiteral("Install");
const QString kStateInstallFailed = QStringLiteral("InstallFailed");
const QString kStateInstallSuccess = QStringLiteral("InstallSuccess");

// The debugger switch is read as Windows reads it into a 16-byte buffer: a longer
// value does not fit and reads as empty.
constexpr int kDebuggerValueMaxLength = 15;
// The dots per inch that count as a scale of 1.0 in getWindowsScaleFactor().
constexpr double kDefaultDpi = 96.0;

// Text values are converted here, key by key, so a value of the wrong kind falls back
// to its default instead of becoming something else.
bool boolValue(const QVariant &value, bool defaultValue)
{
    // Case and surrounding blanks do not matter: " TRUE " reads as true, while "yes" or a missing
    // key gives the default.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

int intValue(const QVariant &value, int defaultValue)
{
    bool ok = false;
    // The whole text must be a number: " 70 " gives 70, but "70.5" fails and gives the default.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

QDate dateValue(const QVariant &value, const QDate &defaultValue)
{
    // Takes the form yyyy-MM-dd; an impossible day, such as the 30th of February, gives the
    // default.
    const QDate date = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    return date.isValid() ? date : defaultValue;
}

// An existing file that does not read as a settings document, or an empty one, is not a
// settings file of ours and must not be written over. It is read here directly:
// QSettings keeps what it read of a path for the whole process and would not notice.
bool isUnreadable(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QSettings::SettingsMap map;
    // The size is tested first, so an empty file counts as unreadable without being parsed.
    return file.size() == 0 || !SettingsXmlFormat::read(file, map);
}

std::unique_ptr<QSettings> openNativeStore(const QString &nativeStoreFile)
{
    // With a file name given, the flags live in that INI file and the user's real store is left
    // alone.
    if (!nativeStoreFile.isEmpty())
        return std::make_unique<QSettings>(nativeStoreFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Vorlant"), QStringLiteral("PellixDashboard"));
}

} // namespace

AppSettings *AppSettings::instance()
{
    // Created on the first call and held by pointer, so static destruction at exit does not
    // destroy it.
    static AppSettings *const settings = new AppSettings(dashboardDataFolder());
    return settings;
}

AppSettings::AppSettings(const QString &dataDirectory, const QString &nativeStoreFile, Today today,
                         QObject *parent)
    : QObject(parent)
    , m_nativeStoreFile(nativeStoreFile)
    , m_today(std::move(today))
    , m_downloader(new Downloader(this))
    , m_packages(this)
    , m_checkResults(new PostedCalls(this))
    , m_swModel(m_currentVersion, this)
    , m_dataDirectory(dataDirectory)
{
    SettingsXmlFormat::format();
    // save() writes into this folder, so it has to exist; mkpath() also succeeds when it already
    // does.
    QDir(m_dataDirectory).mkpath(QStringLiteral("config"));
    connect(&m_swModel, &SwInfo::finished, this, &AppSettings::onSwDownloadFinished);
    // Runs last because it needs m_today for the default date and m_downloader for the
    // certificates.
    load();
}

AppSettings::~AppSettings()
{
    // A transfer writes into files owned here: it ends before they go, and leaves no
    // partial installer behind.
    disconnect(m_downloader, nullptr, this, nullptr);
    // Deleted by hand: as a child object it would otherwise go only in the base class's
    // destructor, after the members that own its target files.
    delete m_downloader;
    // A check under way ends first; its verdict is dropped with m_checkResults.
    m_checkThread.reset();
    if (m_installerFile)
        m_installerFile->discard();
}

QString AppSettings::settingsFilePath(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("config/PellixDashboard.xml"));
}

QString AppSettings::settingsFilePath() const
{
    return settingsFilePath(m_dataDirectory);
}

QString AppSettings::downloadsPageUrl() const
{
    return kDownloadsPageUrl;
}

void AppSettings::load()
{
    const QString path = settingsFilePath();
    m_settingsFileUnreadable = isUnreadable(path);
    {
        const QSettings file(path, SettingsXmlFormat::format());
        const auto read = [&](const QString &key) {
            // For an unreadable file every key reads as missing, so all the values below take
            // their defaults.
            return m_settingsFileUnreadable ? QVariant() : file.value(key);
        };
        m_usbDebugger = boolValue(read(QStringLiteral("UsbDebugger")), false);
        m_homepageUrl = kHomepageUrl;

        const QString serverUrl = read(QStringLiteral("SoftwareUpdate/ServerUrl")).toString().trimmed();
        m_serverUrl = serverUrl.isEmpty() ? kDefaultServerUrl : serverUrl;
        // Without a stored date the check counts as made today.
        m_lastCheckDate = dateValue(read(QStringLiteral("SoftwareUpdate/LastCheckDate")), m_today());
        const QByteArray publicKey = read(QStringLiteral("SoftwareUpdate/PublicKey")).toString().trimmed().toLatin1();
        m_updatePublicKey = publicKey.isEmpty() ? kDefaultUpdatePublicKey : publicKey;
        const QString crashServerUrl = read(QStringLiteral("CrashReport/ServerUrl")).toString().trimmed();
        m_crashReportServerUrl = crashServerUrl.isEmpty() ? kDefaultCrashReportServerUrl : crashServerUrl;
        const QString crashServiceKey = read(QStringLiteral("CrashReport/ServiceKey")).toString().trimmed();
        m_crashServiceKey = crashServiceKey.isEmpty() ? kDefaultCrashServiceKey : crashServiceKey;
        m_updateCaCertificatesFile = read(QStringLiteral("SoftwareUpdate/CaCertificates")).toString().trimmed();
        // The default is the member's present value, so a missing or malformed entry leaves it
        // unchanged.
        m_systemValue = intValue(read(QStringLiteral("SoftwareUpdate/SystemValue")), m_systemValue);

        m_cpuThresholdNormal = intValue(read(QStringLiteral("CPU_NormalColor")), 0);
        m_cpuThresholdYellow = intValue(read(QStringLiteral("CPU_YellowColor")), 0);
        m_cpuThresholdRed = intValue(read(QStringLiteral("CPU_RedColor")), 0);
        m_cpuThresholdOverheat = intValue(read(QStringLiteral("CPU_OverHeating")), 0);
        m_gpuThresholdNormal = intValue(read(QStringLiteral("GPU_NormalColor")), 0);
        m_gpuThresholdYellow = intValue(read(QStringLiteral("GPU_YellowColor")), 0);
        m_gpuThresholdRed = intValue(read(QStringLiteral("GPU_RedColor")), 0);
        m_gpuThresholdOverheat = intValue(read(QStringLiteral("GPU_OverHeating")), 0);

        const QByteArray commitKey =
            QByteArray::fromHex(read(QStringLiteral("FanCurveCommitKey")).toString().trimmed().toLatin1());
        // Only a key of exactly 4 bytes, written as eight hex digits, replaces the default; a
        // shorter or longer one is ignored as a whole.
        m_fanCurveCommitKey = commitKey.size() == 4 ? commitKey : kDefaultFanCurveCommitKey;
    }

    const std::unique_ptr<QSettings> native = openNativeStore(m_nativeStoreFile);
    m_autoCheckUpdate = boolValue(native->value(QStringLiteral("AutoCheckUpdate")), true);
    m_installing = boolValue(native->value(QStringLiteral("Installing")), false);

    QList<QSslCertificate> authorities;
    if (!m_updateCaCertificatesFile.isEmpty()) {
        authorities = QSslCertificate::fromPath(m_updateCaCertificatesFile, QSsl::Pem);
        // A configured file that yields no certificate is only reported; loading goes on with an
        // empty list.
        if (authorities.isEmpty())
            qWarning().noquote() << "No certificate authority read from" << m_updateCaCertificatesFile;
    }
    // Also called with an empty list, so loading again without a configured file clears
    // authorities set earlier.
    m_downloader->setExtraCaCertificates(authorities);

    if (qEnvironmentVariableIsSet("VORLANT_DEBUGGER")) {
        QByteArray value = qgetenv("VORLANT_DEBUGGER");
        // The length is tested before trimming, so "1" followed by 15 blanks is too long and
        // switches the mode off.
        if (value.size() > kDebuggerValueMaxLength)
            value.clear();
        value = value.trimmed().toLower();
        m_debuggerMode = value == "1" || value == "true";
    }
}

void AppSettings::save()
{
    const QString path = settingsFilePath();
    // If the unreadable file cannot be moved aside, the XML part is skipped and that file stays as
    // it is; the native store is written all the same.
    if (!isUnreadable(path) || moveUnreadableFileAside()) {
        QSettings file(path, SettingsXmlFormat::format());
        // The new content replaces the file in one step or not at all, so an interrupted write
        // cannot leave half a file.
        file.setAtomicSyncRequired(true);
        // Only the switched-off state is written, by removing the key; when the switch is on, the
        // entry in the file is left as it stands.
        if (!m_usbDebugger)
            file.remove(QStringLiteral("UsbDebugger"));
        file.beginGroup(QStringLiteral("SoftwareUpdate"));
        file.setValue(QStringLiteral("Version"), m_currentVersion);
        file.setValue(QStringLiteral("LastCheckDate"), m_lastCheckDate);
        file.setValue(QStringLiteral("SystemValue"), m_systemValue);
        file.endGroup();
        file.sync();
    }
    // Tested again, because the file may have just been replaced or moved.
    m_settingsFileUnreadable = isUnreadable(path);

    const std::unique_ptr<QSettings> native = openNativeStore(m_nativeStoreFile);
    native->setValue(QStringLiteral("AutoCheckUpdate"), m_autoCheckUpdate);
    native->setValue(QStringLiteral("Installing"), m_installing);
    native->sync();
}

bool AppSettings::moveUnreadableFileAside()
{
    const QString path = settingsFilePath();
    QString target = path + QStringLiteral(".bad");
    // QFile::rename() does not overwrite, so a free name is looked for: ".bad", then ".bad.1",
    // ".bad.2" and so on.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".bad.") + QString::number(n);
    if (!QFile::rename(path, target))
        return false;
    qWarning().noquote() << "Unreadable settings file kept as" << target;
    return true;
}

QVersionNumber AppSettings::currentVersionNumber() const
{
    return QVersionNumber::fromString(m_currentVersion);
}

QString AppSettings::swLastCheckDay() const
{
    // The pattern fixes the order of the parts, while the names of day and month come from the
    // default locale.
    return QLocale().toString(m_lastCheckDate, QStringLiteral("dddd, MMMM d, yyyy"));
}

void AppSettings::setInstalling(bool installing)
{
    // Changes only the member; it reaches the native store with the next save().
    m_installing = installing;
}

void AppSettings::setIsOtherGpus(bool isOtherGpus)
{
    if (m_isOtherGpus == isOtherGpus)
        return;
    m_isOtherGpus = isOtherGpus;
    emit otherGpuChanged();
}

void AppSettings::setSystemValue(int systemValue)
{
    if (m_systemValue == systemValue)
        return;
    m_systemValue = systemValue;
    emit systemValueChanged();
}

int AppSettings::cpuOverheatThreshold() const
{
    // The thresholds in the file take effect only with the USB debugger switch on; otherwise this
    // and the five getters below return 0, whatever was loaded.
    return m_usbDebugger ? m_cpuThresholdOverheat : 0;
}

int AppSettings::cpuRedThreshold() const
{
    return m_usbDebugger ? m_cpuThresholdRed : 0;
}

int AppSettings::cpuYellowThreshold() const
{
    return m_usbDebugger ? m_cpuThresholdYellow : 0;
}

int AppSettings::gpuOverheatThreshold() const
{
    return m_usbDebugger ? m_gpuThresholdOverheat : 0;
}

int AppSettings::gpuRedThreshold() const
{
    return m_usbDebugger ? m_gpuThresholdRed : 0;
}

int AppSettings::gpuYellowThreshold() const
{
    return m_usbDebugger ? m_gpuThresholdYellow : 0;
}

bool AppSettings::hasNewVersion() const
{
    // Normalizing drops trailing zeros, so 3.1.0 does not count as newer than 3.1. With no version
    // offered, the empty number is lower than any real one.
    return QVersionNumber::fromString(m_swModel.newVersion()).normalized() > currentVersionNumber().normalized();
}

QString AppSettings::installerFolder() const
{
    return QDir(m_dataDirectory).filePath(QStringLiteral("installer"));
}

void AppSettings::checkForUpdate()
{
    // One transfer at a time: a check never cuts into an installer download, nor into
    // the reading of the manifest before it.
    if (m_downloader->isLoading() || m_checking)
        return;
    qDebug().noquote() << "profile name:" << kManifestName;
    const QUrl url(m_serverUrl + QLatin1Char('/') + kManifestName);
    // Held in a member because the transfer goes on writing into it after this method has
    // returned.
    m_manifestFile = std::make_unique<QTemporaryFile>();
    m_downloader->setTarget(m_manifestFile.get(), url);
    // Set for every transfer, since the shared downloader is also used with the much different
    // limit for installers.
    m_downloader->setMaximumSize(kManifestMaxBytes);
    connect(m_downloader, &Downloader::finished, this, &AppSettings::onXmlDownloadFinished, Qt::UniqueConnection);
    m_downloader->start();

    const QDate today = m_today();
    // The date is moved when the check starts, whatever its result, and is signalled at most once
    // for each day.
    if (m_lastCheckDate != today) {
        m_lastCheckDate = today;
        emit newVersionChecked();
    }
}

void AppSettings::onXmlDownloadFinished(bool success)
{
    // The same downloader later reports the installer's end, which must not arrive here as a
    // manifest.
    disconnect(m_downloader, &Downloader::finished, this, &AppSettings::onXmlDownloadFinished);
    QByteArray manifest;
    const bool read = success && m_manifestFile && readBounded(*m_manifestFile, kManifestMaxBytes, &manifest);
    // The content is in memory by now, so the temporary file can go before the worker starts.
    m_manifestFile.reset();
    if (!read) {
        // A failed check leaves the present offer, the update state and the installing flag alone;
        // the next check that succeeds deals with them.
        m_lastCheckFailed = true;
        emit hasNewVersionChanged();
        emit checkSwUpdateFinished();
        return;
    }

    // Parsing and one signature check per entry can take longer than the interface
    // thread may wait; the worker touches nothing of this object but the posted result.
    if (!m_checkThread)
        m_checkThread = std::make_unique<WorkerThread>(QStringLiteral("update check"));
    // From here until applyManifest() the downloader is idle, so this flag alone keeps a second
    // check or an installer download from starting.
    m_checking = true;
    PostedCalls *results = m_checkResults;
    m_checkThread->post([this, results, manifest, publicKey = m_updatePublicKey] {
        auto packages = std::make_shared<XmlElements>();
        QBuffer device;
        device.setData(manifest);
        const bool readable = readManifest(device, SwPkgInfoFactory(), *packages);
        const ReleaseKey key(publicKey);
        if (!key.isValid())
            qWarning("The update release key is not a valid Ed25519 public key: no update is offered.");
        const QList<SwPkgInfo *> trusted = SwPkgMgr::trustedPackages(*packages, key);
        // The chosen entries were picked out of packages, so both are handed over together.
        results->post([this, readable, packages, trusted] { applyManifest(readable, std::move(*packages), trusted); });
    });
}

void AppSettings::applyManifest(bool readable, XmlElements packages, const QList<SwPkgInfo *> &trusted)
{
    m_checking = false;
    // Assumes failure until the manifest proves readable and holds at least one entry that passed
    // the signature check.
    m_lastCheckFailed = true;
    if (readable) {
        m_packages.setPackages(std::move(packages));
        m_lastCheckFailed = trusted.isEmpty();
        if (!trusted.isEmpty()) {
            if (m_packages.hasNewerVersion(currentVersionNumber(), trusted)) {
                // Read only after hasNewerVersion() has returned true, since that call settles
                // which package is current.
                const SwPkgInfo &offered = *m_packages.currentPackage();
                const SwPkgInfo *before = m_swModel.package();
                // Compared before setPackage() replaces the old offer; address and hash must both
                // match for the installer already fetched to remain valid.
                const bool sameOffer = before && before->url() == offered.url() && before->sha256() == offered.sha256();
                m_swModel.setPackage(offered);
                emit swModelChanged();
                // An install was started, yet a newer version is still on offer: version 3.1
                // started the installer for 3.2 and is still 3.1, so it failed.
                if (m_installing) {
                    setUpdateState(kStateInstallFailed);
                    m_installing = false;
                } else if (m_updateState != kStateInstall || !sameOffer) {
                    setIsDownloaded(false);
                    setUpdateState(kStateDownload);
                }
            } else {
                withdrawOffer();
                // Nothing newer is left, so the install that was under way has brought the program
                // up to date.
                if (m_installing) {
                    setUpdateState(kStateInstallSuccess);
                    m_installing = false;
                }
            }
        }
    }
    emit hasNewVersionChanged();
    emit checkSwUpdateFinished();
}

void AppSettings::withdrawOffer()
{
    if (!m_swModel.package())
        return;
    m_swModel.clearPackage();
    emit swModelChanged();
    setIsDownloaded(false);
    // Only the states that depend on an offer are reset; a result such as InstallFailed stays
    // visible.
    if (m_updateState == kStateDownload || m_updateState == kStateInstall)
        setUpdateState(kStateCheckForUpdate);
}

void AppSettings::downloadSwUpdates()
{
    const SwPkgInfo *package = m_swModel.package();
    // Needs an offer from an earlier check, and waits for neither a running transfer nor a check:
    // the call is simply dropped.
    if (!package || m_downloader->isLoading() || m_checking)
        return;
    const QUrl url(m_serverUrl + QLatin1Char('/') + package->url());
    // The hash from the manifest entry goes in here, so that complete() can compare the finished
    // download with it.
    m_installerFile = std::make_unique<InstallerFile>(installerFolder(), package->url(), package->sha256().toLatin1());
    // Whatever was downloaded before no longer counts, even if opening the new file fails below.
    setIsDownloaded(false);
    QFile *part = m_installerFile->openPart();
    if (!part) {
        qWarning().noquote() << "Cannot write the installer into" << installerFolder();
        setUpdateState(kStateInstallFailed);
        return;
    }

    m_downloader->setTarget(part, url);
    // Replaces the small limit that the manifest check left on the shared downloader.
    m_downloader->setMaximumSize(Downloader::kMaxBodySize);
    connect(m_downloader, &Downloader::progressChanged, m_swModel.progressModel(), &ProgressModel::onProgressChanged,
            Qt::UniqueConnection);
    connect(m_downloader, &Downloader::finished, this, &AppSettings::onInstallerDownloadFinished,
            Qt::UniqueConnection);
    m_swModel.progressModel()->start(false);
    // Set before the start, so that it cannot overwrite the state set by a transfer that ends at
    // once.
    setUpdateState(kStateDownloading);
    m_downloader->start();
}

void AppSettings::onInstallerDownloadFinished(bool success)
{
    disconnect(m_downloader, &Downloader::progressChanged, m_swModel.progressModel(),
               &ProgressModel::onProgressChanged);
    disconnect(m_downloader, &Downloader::finished, this, &AppSettings::onInstallerDownloadFinished);
    bool installed = false;
    if (success) {
        // A complete transfer is not enough: the file must also match its expected hash, otherwise
        // the download counts as failed.
        installed = m_installerFile->complete();
        if (!installed)
            qWarning().noquote() << "The downloaded installer is not the signed one; it was removed.";
    } else {
        m_installerFile->discard();
    }
    // The result takes a detour through m_swModel, whose finished signal is connected to
    // onSwDownloadFinished() in the constructor.
    m_swModel.onDownloadFinished(installed);
}

void AppSettings::onSwDownloadFinished(bool success)
{
    if (success) {
        setIsDownloaded(true);
        setUpdateState(kStateInstall);
    } else {
        setUpdateState(kStateInstallFailed);
    }
}

void AppSettings::stopDownloadSw()
{
    // Both tests are needed: the downloader may be busy with a manifest, which this method must
    // not stop.
    if (m_updateState != kStateDownloading || !m_downloader->isLoading())
        return;
    // The offer itself remains, so the download can be started again.
    setUpdateState(kStateDownload);
    m_downloader->stop();
}

void AppSettings::installSwUpdates()
{
    // The order matters: prepareStart() is reached only when a file object exists and its download
    // was accepted.
    if (!m_installerFile || !m_isDownloaded || !m_installerFile->prepareStart()) {
        qWarning("The installer is missing or was changed since its download; it is not started.");
        setIsDownloaded(false);
        setUpdateState(kStateInstallFailed);
        emit errorOccured();
        return;
    }
    setUpdateState(kStateInstall);
    // Kept before the start: the installer ends this program before it changes files.
    m_installing = true;
    save();
    if (!m_installerFile->startPrepared({kInstallerArgument})) {
        qWarning().noquote() << "The installer" << m_installerFile->path() << "could not be started.";
        // Taken back and saved again; otherwise the next check would report on an install that
        // never began.
        m_installing = false;
        save();
        setUpdateState(kStateInstallFailed);
        emit errorOccured();
        return;
    }
    quit();
}

void AppSettings::setIsDownloaded(bool downloaded)
{
    if (m_isDownloaded == downloaded)
        return;
    m_isDownloaded = downloaded;
    emit isDownloadedChanged();
}

void AppSettings::quit()
{
    QCoreApplication::quit();
}

float AppSettings::getWindowsScaleFactor() const
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    // Without a graphical application or a screen the value stays 0 and leads to the fallback
    // below.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    if (dpi <= 0) {
        qWarning("Failed to get DPI for monitor. Using default scale factor of 1.0.");
        return 1.0f;
    }
    // 120 dots per inch give 1.25, and 144 give 1.5.
    return static_cast<float>(dpi / kDefaultDpi);
}

void AppSettings::setDeviceInfo(const QString &name, const QString &pid)
{
    // Both members are set before either signal, so a slot that reads name and ID together gets a
    // matching pair.
    m_deviceName = name;
    m_devicePID = pid;
    emit deviceNameChanged();
    emit devicePIDChanged();
}

bool AppSettings::isAutoCheckUpdate() const
{
    return m_autoCheckUpdate;
}

void AppSettings::setAutoCheckUpdate(bool autoUpdate)
{
    if (m_autoCheckUpdate == autoUpdate)
        return;
    // Kept in memory only; save() writes it to the native store.
    m_autoCheckUpdate = autoUpdate;
    emit isAutoCheckUpdateChanged();
}

QString AppSettings::getUpdateState() const
{
    return m_updateState;
}

void AppSettings::setUpdateState(const QString &newUpdateState)
{
    // Setting the same state again emits nothing, so listeners see only real changes.
    if (m_updateState == newUpdateState)
        return;
    m_updateState = newUpdateState;
    emit updateStateChanged();
}
