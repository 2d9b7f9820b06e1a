/*
 * Polls the cooling controller and spreads what it learns to the two cooler models and to
 * listeners of its signals. Exchanges go through transact, which returns an empty text when no
 * matching answer came. readServiceData polls first, then adds temperatures and, on a Velmora
 * Lite, GPU fan speeds from the service link. Scanning runs off the interface thread, so its
 * results are posted there, and the state it shares is atomic or guarded by m_lock. Both models
 * have to be bound before polling does anything.
 */
#include "devices/lumiskmanager.h"

#include "core/postedcalls.h"
#include "devices/airloommanager.h"
#include "models/coolermodel.h"
#include "models/loggingmodel.h"
#include "settings/appsettings.h"

#include "protocol/centralcontroller.h"
#include "protocol/replybytes.h"

#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

#include <QVersionNumber>
#include <QtDebug>

namespace {

const QByteArray kStatusCommand = QByteArray(CentralController::kStatusCommand);
const QByteArray kReadModeCommand = QByteArray(CentralController::kReadModeCommand);
constexpr qint32 kReportLength = 64;

} // namespace

LumiskManager::LumiskManager(AppSettings *settings, HidLink hidLink, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_hidLink(std::move(hidLink))
    , m_log(std::make_unique<LoggingModel>(QStringLiteral("_Lumisk_data")))
    , m_ownThreadCalls(new PostedCalls(this))
{
    m_log->configure(settings->usbDebugger(), settings->dataDirectory());
    if (MachineProfile::forCode(settings->systemValue()).serviceLink)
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
    // The log is attached before the links below are set, so a model already has it when the first
    // reply is posted.
    if (cpuModel)
        cpuModel->setLoggingModel(m_log.get());
    if (gpuModel)
        gpuModel->setLoggingModel(m_log.get());
    m_cpuModel.set(cpuModel);
    m_gpuModel.set(gpuModel);
}

QString LumiskManager::transact(const QByteArray &command) const
{
    const QByteArray device = (vid() + QLatin1Char('/') + pid()).toLatin1();
    const QString reply = m_hidLink(device, QByteArray(), command, kReportLength);
    // A command with no known answer header returns empty like an unanswered one, so callers such
    // as sendCommand cannot tell the two apart.
    const QVector<int> answerHeader = CentralController::answerHeader(command);
    if (answerHeader.isEmpty())
        return QString();
    return ReplyBytes::answer(reply, answerHeader).text();
}

bool LumiskManager::probe()
{
    const QString report = transact(kStatusCommand);
    readFirmwareVersion(report);
    return !report.isEmpty();
}

void LumiskManager::readFirmwareVersion(const QString &reply)
{
    const QString version = CentralController::decodeStatus(reply).firmwareVersion;
    {
        // Comparing and storing under one lock lets only a real change reach the signal. The block
        // ends before the post, so a listener that calls firmwareVersion does not meet a lock
        // still held here.
        std::lock_guard<std::mutex> guard(m_lock);
        if (version == m_firmwareVersion)
            return;
        m_firmwareVersion = version;
    }
    qDebug().noquote() << "Firmware version: " + version;
    m_ownThreadCalls->post([this] { emit firmwareVersionChanged(); });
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
    const std::optional<int> mode = CentralController::decodeMode(transact(kReadModeCommand));
    if (mode)
        m_ownThreadCalls->post([this, mode = *mode] { emit hardwareModeChanged(mode); });
}

void LumiskManager::handToModels(const QString &reply)
{
    m_cpuModel.post([reply](CoolerModel *model) { model->parseControllerReply(reply); });
    // On a Velmora Lite the GPU model gets its fan speeds from readServiceData, so the
    // controller's report must not overwrite them.
    if (!m_velmoraLite)
        m_gpuModel.post([reply](CoolerModel *model) { model->parseControllerReply(reply); });
}

void LumiskManager::poll()
{
    // Without both models there is no transaction, and the missed-poll count does not move.
    if (!modelsBound())
        return;
    const QString report = transact(kStatusCommand);
    if (!report.isEmpty()) {
        const MissedPolls::Answer answer = m_polls.answered();
        if (answer.afterMisses)
            m_ownThreadCalls->post([this] { emit connectedChange(true); });
        // Recorded for readers of modePendingFlag; poll does not clear it, so it stays set until
        // setModePendingFlag(false).
        if (answer.afterSilence)
            m_modePendingFlag = true;
    } else {
        const bool missing = m_polls.missed();
        if (missing) {
            m_ownThreadCalls->post([this] { emit connectedChange(false); });
            const auto undetected = [](CoolerModel *model) { emit model->unDetected(model->deviceType()); };
            m_cpuModel.post(undetected);
            if (!m_velmoraLite)
                m_gpuModel.post(undetected);
        }
        qDebug().noquote() << "Total undetected count: " + QString::number(m_polls.count());
    }

    // No answer reaches the models too: they then show no pump and fan speeds.
    handToModels(report);
    const bool abnormal = CentralController::decodeStatus(report).abnormal;
    // exchange stores the new flag and returns the old one, so abnormalChanged goes out on a
    // change only: readings of false, true, true emit it once.
    if (abnormal != m_abnormal.exchange(abnormal))
        m_ownThreadCalls->post([this, abnormal] { emit abnormalChanged(abnormal); });
}

void LumiskManager::readServiceData()
{
    poll();
    if (!modelsBound())
        return;
    if (m_serviceLink) {
        float cpuTemperature = 0;
        float gpuTemperature = 0;
        // When the read fails nothing is posted, so both models are left as they are.
        if (m_serviceLink->temperatures(cpuTemperature, gpuTemperature)) {
            m_cpuModel.post([cpuTemperature](CoolerModel *model) { model->setTemperature(cpuTemperature); });
            // The setting is read where the user changes it, on the interface thread.
            AppSettings *settings = m_settings;
            m_gpuModel.post([settings, gpuTemperature](CoolerModel *model) {
                model->setTemperature(settings->isOtherGpus() ? 0.0 : double(gpuTemperature));
            });
        }
    }
    if (m_velmoraLite) {
        int fans[3] = {-1, -1, -1};
        const bool read = m_serviceLink && m_serviceLink->gpuFanSpeeds(fans[0], fans[1], fans[2]);
        // A failed read is replaced by three -1 values, so a partly filled array is not passed on:
        // 1200, -1, -1 with read false still becomes -1, -1, -1.
        const QVector<int> speeds = read ? QVector<int>{fans[0], fans[1], fans[2]} : QVector<int>{-1, -1, -1};
        m_gpuModel.post([speeds](CoolerModel *model) { model->setFanSpeeds(speeds); });
        m_ownThreadCalls->post([this, read] { emit isReadCPUIDGPUFan(read); });
    }
}

void LumiskManager::applyThresholds()
{
    // The models are called directly here, not through post, so this belongs on their thread. If
    // either is missing, neither is set.
    CoolerModel *cpu = m_cpuModel.get();
    CoolerModel *gpu = m_gpuModel.get();
    if (!cpu || !gpu)
        return;
    // The stored CPU overheat value decides for both coolers: at 0 the stored GPU values are
    // ignored too, and the machine profile supplies all six thresholds.
    if (m_settings->cpuOverheatThreshold() > 0) {
        cpu->setThresholds(m_settings->cpuOverheatThreshold(), m_settings->cpuRedThreshold(),
                           m_settings->cpuYellowThreshold());
        gpu->setThresholds(m_settings->gpuOverheatThreshold(), m_settings->gpuRedThreshold(),
                           m_settings->gpuYellowThreshold());
        return;
    }
    const MachineProfile &profile =
        MachineProfile::forCode(m_velmoraLite ? MachineIdentity::VelmoraLite : MachineIdentity::Velmora);
    cpu->setThresholds(profile.cpu.thresholds.overheat, profile.cpu.thresholds.hot, profile.cpu.thresholds.warm);
    gpu->setThresholds(profile.gpu.thresholds.overheat, profile.gpu.thresholds.hot, profile.gpu.thresholds.warm);
}

void LumiskManager::setVelmoraLite(bool velmoraLite)
{
    // Set before the signal so that its listeners read the new value. applyThresholds picks its
    // default profile by this flag but is not called here, so the thresholds follow only when it
    // next runs.
    m_velmoraLite = velmoraLite;
    emit velmoraLiteChanged();
}

bool LumiskManager::sendCommand(const QString &command)
{
    return !transact(command.toLatin1()).isEmpty();
}
