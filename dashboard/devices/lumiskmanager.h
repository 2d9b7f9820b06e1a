#pragma once

#include "core/objectlink.h"
#include "devices/hidlink.h"
#include "devices/missedpolls.h"

#include "protocol/centralcontroller.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class AirloomManager;
class AppSettings;
class CoolerModel;
class DeviceFanCurveModel;
class LoggingModel;
class PostedCalls;

// Speaks to the Velmora controller (7C3A/0D27, opened by vendor and product alone):
// reads its status report once a second for both cooler models, tracks whether it
// answers, raises its abnormal-cooling flag, reads its firmware version and active fan
// mode, sets the cooler models' thresholds and adds the temperatures (and, on a
// Velmora Lite, the GPU fan speeds) that the service sends.
//
// Threads: poll and readServiceData run on the cooler scan thread, readHardwareMode on
// a device initialisation or the watchdog thread, probe on the thread that identifies
// the machine and sendCommand on the fan curve tool's thread. The manager, its signals
// and the cooler models it feeds belong to the interface thread: readings and signals
// are posted there, in the order they happen. The flags are atomics and the firmware
// version is kept under a lock of its own.
class LumiskManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMissedPollsUndetected = MissedPolls::kMissedPollsUndetected;
    // Firmware from this version on knows the hardware fan modes.
    static constexpr const char *kHwProfileFirmware = CentralController::kFanModeFirmware;

    // settings gives the stored platform code (its machine profile says whether the
    // service link's receiver runs), the thresholds, "isOtherGpus" and the log's
    // configuration.
    explicit LumiskManager(AppSettings *settings, HidLink hidLink = realHidLink(), QObject *parent = nullptr);
    ~LumiskManager() override;

    // An empty text keeps the previous id.
    void setVid(const QString &vid);
    void setPid(const QString &pid);
    QString vid() const;
    QString pid() const;

    // Neither is owned; both also get this manager's log. Nulls unbind them, after
    // which nothing more reaches the old models.
    void setModel(CoolerModel *cpuModel, CoolerModel *gpuModel);
    // Not owned; kept for the fan curve tool.
    void setFanCurveModel(DeviceFanCurveModel *fanCurveModel) { m_fanCurveModel = fanCurveModel; }
    DeviceFanCurveModel *fanCurveModel() const { return m_fanCurveModel; }

    // One status read; true when the controller answers. Records the firmware version.
    bool probe();
    void readFirmwareVersion(const QString &reply);
    QString firmwareVersion() const;
    bool isSupportHwProfile() const;
    // Asks for the active fan mode and reports it with hardwareModeChanged; a reply that
    // holds no mode (0 to 2) reports nothing.
    void readHardwareMode();
    // The status read with presence and abnormal bookkeeping.
    void poll();
    // The one-second step on Velmora machines: poll, then the service's readings.
    void readServiceData();
    void applyThresholds();

    void setVelmoraLite(bool velmoraLite);
    bool isVelmoraLite() const { return m_velmoraLite; }

    // One transaction with a fan curve tool command; true when the controller answered
    // that command.
    bool sendCommand(const QString &command);

    bool modePendingFlag() const { return m_modePendingFlag; }
    void setModePendingFlag(bool pending) { m_modePendingFlag = pending; }

    bool isAbnormal() const { return m_abnormal; }
    int failCount() const { return m_polls.count(); }
    bool isDetected() const { return m_polls.isDetected(); }
    // Null on a Quenby Lite.
    AirloomManager *serviceLink() const { return m_serviceLink.get(); }
    LoggingModel *log() const { return m_log.get(); }

signals:
    void connectedChange(bool newState);
    void velmoraLiteChanged();
    void isReadCPUIDGPUFan(bool newState);
    void abnormalChanged(bool isShow);
    void hardwareModeChanged(int mode);
    // The firmware version read by probe changed, and with it isSupportHwProfile.
    void firmwareVersionChanged();

private:
    // The report answering the command (21 and the command's second byte), or empty.
    QString transact(const QByteArray &command) const;
    bool modelsBound() const { return m_cpuModel && m_gpuModel; }
    void handToModels(const QString &reply);

    AppSettings *const m_settings;
    const HidLink m_hidLink;
    mutable std::mutex m_lock;   // guards the ids and the firmware version
    QString m_vid;
    QString m_pid;
    ObjectLink<CoolerModel> m_cpuModel;
    ObjectLink<CoolerModel> m_gpuModel;
    DeviceFanCurveModel *m_fanCurveModel = nullptr;
    MissedPolls m_polls{true};
    std::atomic<bool> m_modePendingFlag{false};
    std::unique_ptr<AirloomManager> m_serviceLink;
    std::unique_ptr<LoggingModel> m_log;
    // Signals go out on the interface thread, through these.
    PostedCalls *const m_ownThreadCalls;
    std::atomic<bool> m_velmoraLite{false};
    std::atomic<bool> m_abnormal{false};
    QString m_firmwareVersion;
};
