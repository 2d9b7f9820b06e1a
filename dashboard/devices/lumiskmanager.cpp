#include "lumiskmanager.h"

#include "airloommanager.h"
#include "appsettings.h"
#include "coolermodel.h"
#include "hidtransport.h"
#include "loggingmodel.h"
#include "replybytes.h"

#include <QVersionNumber>
#include <QtDebug>

namespace {

const QByteArray kStatusCommand = QByteArrayLiteral("0x20,0x01");
const QByteArray kReadModeCommand = QByteArrayLiteral("0x20,0x15");
constexpr qint32 kReportLength = 64;

// Status report ("0x20,0x01") and the positions of its reply bytes.
const QString kStatusReplyStart = QStringLiteral("21 01");
constexpr int kStatusFirmwareMajorByte = 58;   // minor and patch follow
constexpr int kStatusAbnormalByte = 63;        // the controller's abnormal-cooling flag
constexpr int kStatusMinBytes = 64;
// Mode reply ("0x20,0x15"): the fan mode in force.
constexpr int kModeByte = 3;
constexpr int kDefaultMode = 1;                // balanced, when the reply is too short

constexpr int kQuenbyLiteCode = 2;

// Temperature thresholds (overheat, hot, warm) in degrees Celsius.
struct Thresholds {
    int overheat;
    int hot;
    int warm;
};
constexpr Thresholds kCpuThresholds = {100, 92, 76};
constexpr Thresholds kVelmoraLiteGpuThresholds = {101, 101, 90};
constexpr Thresholds kVelmoraGpuThresholds = {90, 87, 71};

// Exactly one bit set means abnormal cooling; 00 and any other value mean normal.
bool isAbnormalIndicator(int value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

LumiskManager::LumiskManager(AppSettings *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_log(std::make_unique<LoggingModel>(QStringLiteral("_Lumisk_data")))
{
    m_log->configure(settings->usbDebugger(), settings->dataDirectory());
    if (settings->systemValue() != kQuenbyLiteCode)
        m_serviceLink = std::make_unique<AirloomManager>(settings);
}

LumiskManager::~LumiskManager() = default;

void LumiskManager::setVid(const QString &vid)
{
    if (vid.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_vid = vid;
}

void LumiskManager::setPid(const QString &pid)
{
    if (pid.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_pid = pid;
}

QString LumiskManager::vid() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_vid;
}

QString LumiskManager::pid() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pid;
}

void LumiskManager::setModel(CoolerModel *cpuModel, CoolerModel *gpuModel)
{
    if (cpuModel)
        cpuModel->setLoggingModel(m_log.get());
    if (gpuModel)
        gpuModel->setLoggingModel(m_log.get());
    m_cpuModel = cpuModel;
    m_gpuModel = gpuModel;
}

QString LumiskManager::transact(const QByteArray &command) const
{
    const QByteArray device = (vid() + QLatin1Char('/') + pid()).toLatin1();
    return sendHidCommand(device, QByteArray(), command, kReportLength);
}

bool LumiskManager::probe()
{
    const QString reply = transact(kStatusCommand).simplified();
    readFirmwareVersion(reply);
    return !reply.isEmpty();
}

void LumiskManager::readFirmwareVersion(const QString &reply)
{
    const ReplyBytes bytes(reply);
    QString version;
    if (bytes.count() > kStatusFirmwareMajorByte + 2) {
        version = QStringLiteral("%1.%2.%3")
                      .arg(bytes.byte(kStatusFirmwareMajorByte))
                      .arg(bytes.byte(kStatusFirmwareMajorByte + 1))
                      .arg(bytes.byte(kStatusFirmwareMajorByte + 2));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (version != m_firmwareVersion) {
        qDebug().noquote() << "Firmware version: " + version;
        m_firmwareVersion = version;
    }
}

QString LumiskManager::firmwareVersion() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_firmwareVersion;
}

bool LumiskManager::isSupportHwProfile() const
{
    // Compared as version numbers, so 0.10.0 is newer than 0.6.0; no version read yet
    // means no support.
    const QVersionNumber version = QVersionNumber::fromString(firmwareVersion());
    return !version.isNull() && version >= QVersionNumber::fromString(QLatin1String(kHwProfileFirmware));
}

void LumiskManager::readHardwareMode()
{
    if (!isSupportHwProfile())
        return;
    const QString reply = transact(kReadModeCommand).simplified();
    if (reply.isEmpty())
        return;
    const ReplyBytes bytes(reply);
    const int mode = bytes.count() > kModeByte ? bytes.byte(kModeByte) : kDefaultMode;
    emit hardwareModeChanged(mode);
}

void LumiskManager::handToModels(const QString &reply)
{
    m_cpuModel.load()->parseControllerReply(reply);
    if (!m_velmoraLite)
        m_gpuModel.load()->parseControllerReply(reply);
}

void LumiskManager::poll()
{
    if (!modelsBound())
        return;
    const QString reply = transact(kStatusCommand);
    const int old = m_failCount;
    if (!reply.isEmpty()) {
        if (old > 0)
            emit connectedChange(true);
        m_failCount = 0;
        if (!m_detected.exchange(true))
            m_modePendingFlag = true;
    } else {
        const int count = ++m_failCount;
        if (count == kMissedPollsUndetected)
            emit connectedChange(false);
        m_detected = false;
        if (count == kMissedPollsUndetected) {
            CoolerModel *cpu = m_cpuModel;
            emit cpu->unDetected(cpu->deviceType());
            if (!m_velmoraLite) {
                CoolerModel *gpu = m_gpuModel;
                emit gpu->unDetected(gpu->deviceType());
            }
        }
        handToModels(reply);
        qDebug().noquote() << "Total undetected count: " + QString::number(count);
    }

    const QString simplified = reply.simplified();
    if (!simplified.isEmpty() && !simplified.startsWith(kStatusReplyStart))
        return;
    handToModels(simplified);
    const ReplyBytes bytes(simplified);
    const bool abnormal = bytes.count() >= kStatusMinBytes && isAbnormalIndicator(bytes.byte(kStatusAbnormalByte));
    if (abnormal != m_abnormal.exchange(abnormal))
        emit abnormalChanged(abnormal);
}

void LumiskManager::readServiceData()
{
    poll();
    CoolerModel *cpu = m_cpuModel;
    CoolerModel *gpu = m_gpuModel;
    if (cpu && gpu && m_serviceLink) {
        float cpuTemperature = 0;
        float gpuTemperature = 0;
        if (m_serviceLink->temperatures(cpuTemperature, gpuTemperature)) {
            cpu->setTemperature(cpuTemperature);
            gpu->setTemperature(m_settings->isOtherGpus() ? 0.0 : double(gpuTemperature));
        }
    }
    if (m_velmoraLite && gpu) {
        int fans[3] = {-1, -1, -1};
        const bool read = m_serviceLink && m_serviceLink->gpuFanSpeeds(fans[0], fans[1], fans[2]);
        gpu->setFanSpeeds(read ? QVector<int>{fans[0], fans[1], fans[2]} : QVector<int>{-1, -1, -1});
        emit isReadCPUIDGPUFan(read);
    }
}

void LumiskManager::applyThresholds()
{
    CoolerModel *cpu = m_cpuModel;
    CoolerModel *gpu = m_gpuModel;
    if (!cpu || !gpu)
        return;
    if (m_settings->cpuOverheatThreshold() > 0) {
        cpu->setThresholds(m_settings->cpuOverheatThreshold(), m_settings->cpuRedThreshold(),
                           m_settings->cpuYellowThreshold());
        gpu->setThresholds(m_settings->gpuOverheatThreshold(), m_settings->gpuRedThreshold(),
                           m_settings->gpuYellowThreshold());
        return;
    }
    cpu->setThresholds(kCpuThresholds.overheat, kCpuThresholds.hot, kCpuThresholds.warm);
    const Thresholds &gpuThresholds = m_velmoraLite ? kVelmoraLiteGpuThresholds : kVelmoraGpuThresholds;
    gpu->setThresholds(gpuThresholds.overheat, gpuThresholds.hot, gpuThresholds.warm);
}

void LumiskManager::setVelmoraLite(bool velmoraLite)
{
    m_velmoraLite = velmoraLite;
    emit velmoraLiteChanged();
}

bool LumiskManager::sendCommand(const QString &command)
{
    return !transact(command.toLatin1()).isEmpty();
}
