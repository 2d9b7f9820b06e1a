#include "appsettings.h"

#include "datafolder.h"
#include "settingsxmlformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QtDebug>

#include <memory>

namespace {

const QString kHomepageUrl = QStringLiteral("https://www.vorlant.com/pellix-dashboard");
const QString kDownloadsPageUrl = QStringLiteral("https://www.vorlant.com/downloads");
// The key the Velmora controller firmware expects with every fan curve commit.
const QByteArray kDefaultFanCurveCommitKey = QByteArray::fromHex("564C4D52");

const QString kDefaultServerUrl = QStringLiteral("https://download.vorlant.com/software/Pellix_Dashboard");

// The debugger switch is read as Windows reads it into a 16-byte buffer: a longer
// value does not fit and reads as empty.
constexpr int kDebuggerValueMaxLength = 15;
constexpr double kDefaultDpi = 96.0;

// Text values are converted here, key by key, so a value of the wrong kind falls back
// to its default instead of becoming something else.
bool boolValue(const QVariant &value, bool defaultValue)
{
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
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

QDate dateValue(const QVariant &value, const QDate &defaultValue)
{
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
    return file.size() == 0 || !SettingsXmlFormat::read(file, map);
}

std::unique_ptr<QSettings> openNativeStore(const QString &nativeStoreFile)
{
    if (!nativeStoreFile.isEmpty())
        return std::make_unique<QSettings>(nativeStoreFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Vorlant"), QStringLiteral("PellixDashboard"));
}

} // namespace

AppSettings *AppSettings::instance()
{
    static AppSettings *const settings = new AppSettings(dashboardDataFolder());
    return settings;
}

AppSettings::AppSettings(const QString &dataDirectory, const QString &nativeStoreFile, Today today,
                         QObject *parent)
    : QObject(parent)
    , m_nativeStoreFile(nativeStoreFile)
    , m_today(std::move(today))
    , m_dataDirectory(dataDirectory)
{
    SettingsXmlFormat::format();
    QDir(m_dataDirectory).mkpath(QStringLiteral("config"));
    load();
}

AppSettings::~AppSettings() = default;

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
            return m_settingsFileUnreadable ? QVariant() : file.value(key);
        };
        m_usbDebugger = boolValue(read(QStringLiteral("UsbDebugger")), false);
        m_homepageUrl = kHomepageUrl;

        const QString serverUrl = read(QStringLiteral("SoftwareUpdate/ServerUrl")).toString().trimmed();
        m_serverUrl = serverUrl.isEmpty() ? kDefaultServerUrl : serverUrl;
        m_lastCheckDate = dateValue(read(QStringLiteral("SoftwareUpdate/LastCheckDate")), m_today());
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
        m_fanCurveCommitKey = commitKey.size() == 4 ? commitKey : kDefaultFanCurveCommitKey;
    }

    const std::unique_ptr<QSettings> native = openNativeStore(m_nativeStoreFile);
    m_autoCheckUpdate = boolValue(native->value(QStringLiteral("AutoCheckUpdate")), true);
    m_installing = boolValue(native->value(QStringLiteral("Installing")), false);

    if (qEnvironmentVariableIsSet("VORLANT_DEBUGGER")) {
        QByteArray value = qgetenv("VORLANT_DEBUGGER");
        if (value.size() > kDebuggerValueMaxLength)
            value.clear();
        value = value.trimmed().toLower();
        m_debuggerMode = value == "1" || value == "true";
    }
}

void AppSettings::save()
{
    const QString path = settingsFilePath();
    if (!isUnreadable(path) || moveUnreadableFileAside()) {
        QSettings file(path, SettingsXmlFormat::format());
        file.setAtomicSyncRequired(true);
        if (!m_usbDebugger)
            file.remove(QStringLiteral("UsbDebugger"));
        file.beginGroup(QStringLiteral("SoftwareUpdate"));
        file.setValue(QStringLiteral("Version"), m_currentVersion);
        file.setValue(QStringLiteral("LastCheckDate"), m_lastCheckDate);
        file.setValue(QStringLiteral("SystemValue"), m_systemValue);
        file.endGroup();
        file.sync();
    }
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
    return QLocale().toString(m_lastCheckDate, QStringLiteral("dddd, MMMM d, yyyy"));
}

void AppSettings::setInstalling(bool installing)
{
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

void AppSettings::quit()
{
    QCoreApplication::quit();
}

float AppSettings::getWindowsScaleFactor() const
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    if (dpi <= 0) {
        qWarning("Failed to get DPI for monitor. Using default scale factor of 1.0.");
        return 1.0f;
    }
    return static_cast<float>(dpi / kDefaultDpi);
}

void AppSettings::setDeviceInfo(const QString &name, const QString &pid)
{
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
    m_autoCheckUpdate = autoUpdate;
    emit isAutoCheckUpdateChanged();
}

QString AppSettings::getUpdateState() const
{
    return m_updateState;
}

void AppSettings::setUpdateState(const QString &newUpdateState)
{
    if (m_updateState == newUpdateState)
        return;
    m_updateState = newUpdateState;
    emit updateStateChanged();
}
