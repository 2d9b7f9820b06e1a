#pragma once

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

// Speaks to the Velmora controller (7C3A/0D27, opened by vendor and product alone):
// reads its status report once a second for both cooler models, tracks whether it
// answers, raises its abnormal-cooling flag, reads its firmware version and active fan
// mode, sets the cooler models' thresholds and adds the temperatures (and, on a
// Velmora Lite, the GPU fan speeds) that the service sends.
//
// Threads: poll and readServiceData run on the cooler scan thread, readHardwareMode on
// a device initialisation or the watchdog thread, probe on the main thread and
// sendCommand on the fan curve tool's thread. The flags are atomics, the firmware
// version is kept under a lock of its own, and the signals are emitted on the calling
// thread (receivers on the main thread get them queued).
class LumiskManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMissedPollsUndetected = 5;
    // Firmware from this version on knows the hardware fan modes.
    static constexpr const char *kHwProfileFirmware = "0.6.0";

    // settings gives the stored platform code (no service link receiver on a Quenby
    // Lite, code 2), the thresholds, "isOtherGpus" and the log's configuration.
    // isOtherGpus is read by the scan thread: it is settled before the scans start.
    explicit LumiskManager(AppSettings *settings, QObject *parent = nullptr);
    ~LumiskManager() override;

    // An empty text keeps the previous id.
    void setVid(const QString &vid);
    void setPid(const QString &pid);
    QString vid() const;
    QString pid() const;

    // Neither is owned; both also get this manager's log.
    void setModel(CoolerModel *cpuModel, CoolerModel *gpuModel);
    // Not owned; kept for the fan curve tool.
    void setFanCurveModel(DeviceFanCurveModel *fanCurveModel) { m_fanCurveModel = fanCurveModel; }
    DeviceFanCurveModel *fanCurveModel() const { return m_fanCurveModel; }

    // One status read; true when the controller answers. Records the firmware version.
    bool probe();
    void readFirmwareVersion(const QString &reply);
    QString firmwareVersion() const;
    bool isSupportHwProfile() const;
    // Asks for the active fan mode and reports it with hardwareModeChanged.
    void readHardwareMode();
    // The status read with presence and abnormal bookkeeping.
    void poll();
    // The one-second step on Velmora machines: poll, then the service's readings.
    void readServiceData();
    void applyThresholds();

    void setVelmoraLite(bool velmoraLite);
    bool isVelmoraLite() const { return m_velmoraLite; }

    // One transaction with a fan curve tool command; true when the controller answered.
    bool sendCommand(const QString &command);

    bool modePendingFlag() const { return m_modePendingFlag; }
    void setModePendingFlag(bool pending) { m_modePendingFlag = pending; }

    bool isAbnormal() const { return m_abnormal; }
    int failCount() const { return m_failCount; }
    bool isDetected() const { return m_detected; }
    // Null on a Quenby Lite.
    AirloomManager *serviceLink() const { return m_serviceLink.get(); }
    LoggingModel *log() const { return m_log.get(); }

signals:
    void connectedChange(bool newState);
    void velmoraLiteChanged();
    void isReadCPUIDGPUFan(bool newState);
    void abnormalChanged(bool isShow);
    void hardwareModeChanged(int mode);

private:
    QString transact(const QByteArray &command) const;
    bool modelsBound() const { return m_cpuModel && m_gpuModel; }
    void handToModels(const QString &reply);

    AppSettings *const m_settings;
    mutable std::mutex m_lock;   // guards the ids and the firmware version
    QString m_vid;
    QString m_pid;
    std::atomic<CoolerModel *> m_cpuModel{nullptr};
    std::atomic<CoolerModel *> m_gpuModel{nullptr};
    DeviceFanCurveModel *m_fanCurveModel = nullptr;
    std::atomic<int> m_failCount{0};
    std::atomic<bool> m_detected{true};
    std::atomic<bool> m_modePendingFlag{false};
    std::unique_ptr<AirloomManager> m_serviceLink;
    std::unique_ptr<LoggingModel> m_log;
    std::atomic<bool> m_velmoraLite{false};
    std::atomic<bool> m_abnormal{false};
    QString m_firmwareVersion;
};
