#pragma once

#include "core/devicetype.h"
#include "core/notificationtype.h"
#include "devices/hidlink.h"
#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVersionNumber>

#include <atomic>
#include <functional>
#include <memory>

class AppSettings;
class CoolerManager;
class CoolerModel;
class DeviceSequencer;
class DevicesModel;
class EmergencyManager;
class FanCurveToolManager;
class LightingManager;
class LightingModel;
class LumiskManager;
class PostedCalls;
class ZephClock;
class ZephLowEndManager;

namespace CoreState {
class ZephStateBase;
}

// The platform manager, published to QML as "Zeph": it identifies the machine, owns
// the device managers, keeps the state machine (CoreState) and is the face the user
// interface sees. What each kind of machine is lives in its MachineProfile; the
// background work (the scans, the device initialisations, the watchdog, the device
// thread) is the DeviceSequencer's.
//
// Threads. The rule for everything QML can see (this manager, the models, the device
// list): it lives on the interface thread and changes only there; background threads
// post their finished readings to it, queued. The interface thread never waits on a
// controller or a process: the identification of the machine at start (probes and
// PowerShell queries) runs on the sequencer's device thread and its result comes back
// queued. start() returns at once and reports its end with startFinished(); the state
// machine, the device events and shutdown run on the interface thread. shutdown() ends
// every thread before it deletes what they use, and limits the lighting commands of its
// last steps so that a stalled controller cannot hold it.
class ZephManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *deviceModel READ deviceModel NOTIFY deviceModelChanged)
    Q_PROPERTY(bool isVelmora READ isVelmora WRITE setIsVelmora NOTIFY velmoraChanged)
    Q_PROPERTY(bool showDeviceTab READ showDeviceTab CONSTANT)
    Q_PROPERTY(bool lumiskConncted READ lumiskConncted NOTIFY lumiskConnctedChanged)
    Q_PROPERTY(bool isHwConnected READ isHwConnected WRITE setIsHwConnected NOTIFY isHwConnectedChanged)
    Q_PROPERTY(bool isFanCurve READ isFanCurve WRITE setIsFanCurve NOTIFY isFanCurveChanged)
    Q_PROPERTY(bool isSupportHwProfile READ isSupportHwProfile NOTIFY isSupportHwProfileChanged)
    Q_PROPERTY(bool isVelmoraLiteConnected READ isVelmoraLiteConnected NOTIFY isVelmoraLiteConnectedChanged)
    Q_PROPERTY(bool isReadVelmoraLiteFan READ isReadVelmoraLiteFan WRITE setIsReadVelmoraLiteFan
                   NOTIFY isReadVelmoraLiteFanChanged)
    Q_PROPERTY(bool isQuenbyLiteConnected READ isQuenbyLiteConnected NOTIFY isQuenbyLiteConnectedChanged)
    Q_PROPERTY(bool isReadZephLowEndFan READ isReadZephLowEndFan WRITE setIsReadZephLowEndFan
                   NOTIFY isReadZephLowEndFanChanged)
    Q_PROPERTY(QObject *lumisk READ lumisk NOTIFY lumiskChanged)
    Q_PROPERTY(QObject *fanCurveTool READ fanCurveTool CONSTANT)
    Q_PROPERTY(QObject *lightingModel READ lightingModel CONSTANT)
    // The facts of the machine identified that the screens lay out by (MachineProfile).
    Q_PROPERTY(QVariantMap machineProfile READ machineProfile NOTIFY machineProfileChanged)
public:
    // Platform codes, kept in the settings under "SystemValue".
    enum PlatformCode {
        NotIdentified = MachineIdentity::NotIdentified,
        Quenby = MachineIdentity::Quenby,
        QuenbyLite = MachineIdentity::QuenbyLite,
        Velmora = MachineIdentity::Velmora,
        VelmoraLite = MachineIdentity::VelmoraLite,
        Unsupported = MachineIdentity::Unsupported,
    };

    // Runs one PowerShell query (its argument list) and returns its output.
    using PowerShellRunner = std::function<QString(const QStringList &arguments)>;

    // The lighting commands of shutdown's last steps (ending a warning, the user's
    // lighting) start within this time of the call, so that one stalled controller
    // delays the end by at most one transaction.
    static constexpr int kShutdownLightingCutoffMs = 700;

    // The process's platform manager: the process's settings (loaded by then), the
    // running program's folder, the system information manager's PowerShell and the
    // system clock.
    static ZephManager *instance();

    // hidLink reaches every controller of the machine: each manager built here gets it.
    ZephManager(AppSettings *settings, const QString &applicationDirectory, PowerShellRunner runPowerShell,
                std::shared_ptr<ZephClock> clock, HidLink hidLink = realHidLink(), QObject *parent = nullptr);
    // Runs shutdown if main has not.
    ~ZephManager() override;

    // Machine identification, each on the calling thread and applied at once (start
    // runs them on the device thread instead).
    int detectPlatform();
    bool probeLightingController();
    void readLightingFirmwareVersion();
    // The firmware report of a lighting variant, or empty when it does not answer.
    QString queryLightingController(const QString &productId) const;

    // Not owned; called once, before start.
    void setModels(LightingModel *lightingModel, CoolerModel *cpuCoolerModel, CoolerModel *gpuCoolerModel);
    // Identifies the machine on the device thread, then applies the result, prepares the
    // machine and enters InitialState here; startFinished() tells it is done.
    void start();
    void shutdown();

    // The flags of a machine of that platform code, as the identification sets them.
    void setMachineKind(int code);
    // Runs the start steps of the platform code in force (the cooler models'
    // thresholds) and prepares the fan curve tool for it.
    void prepareMachine();
    QVariantMap machineProfile() const { return m_machineProfile->toVariantMap(); }

    // For the state machine.
    void checkSystem();
    void initialize();
    void startDeviceInitThread();
    void startCoolerScan();
    void startLightingScan();
    void stopLightingScan();
    // Queues an initialisation of the lighting controller on the device thread.
    void queueLightingInit();
    EmergencyManager *emergencyManager() const { return m_emergencyManager; }
    LightingManager *lightingManager() const { return m_lightingManager; }

    // The current state's id, -1 after shutdown.
    int stateId() const;
    // Switches to the target state when the current one allows it.
    void switchState(int stateId);

    QObject *deviceModel() const;
    DevicesModel *devicesModel() const { return m_deviceModel; }
    bool isVelmora() const { return m_isVelmora; }
    void setIsVelmora(bool isVelmora);
    bool showDeviceTab() const { return true; }
    bool lumiskConncted() const { return m_lumiskConncted; }
    bool isHwConnected() const { return m_isHwConnected; }
    void setIsHwConnected(bool isHwConnected);
    bool isSupported() const { return m_isSupported; }
    bool isFanCurve() const { return m_isFanCurve; }
    void setIsFanCurve(bool isFanCurve);
    bool isSupportHwProfile() const;
    bool isVelmoraLiteConnected() const;
    bool isReadVelmoraLiteFan() const { return m_isReadVelmoraLiteFan; }
    void setIsReadVelmoraLiteFan(bool isRead);
    bool isQuenbyLiteConnected() const;
    bool isReadZephLowEndFan() const { return m_isReadZephLowEndFan; }
    void setIsReadZephLowEndFan(bool isRead);
    QObject *lumisk() const;
    QObject *fanCurveTool() const;
    QObject *lightingModel() const;
    QVariantList installMessages() const { return m_installMessages; }
    QString lightingProductId() const { return m_lightingProductId; }
    QVersionNumber lightingFirmware() const { return m_lightingFirmwareVersion; }

    CoolerManager *cpuCoolerManager() const { return m_cpuCoolerManager; }
    CoolerManager *gpuCoolerManager() const { return m_gpuCoolerManager; }
    LumiskManager *lumiskManager() const { return m_lumiskManager; }
    ZephLowEndManager *lowEndManager() const { return m_lowEndManager; }

signals:
    void deviceModelChanged();
    void velmoraChanged(bool value);
    void lumiskConnctedChanged();
    void deviceConnectedChange(const QString &name, const QString &pid);
    void resumeFromSleep();
    void installFullSystem(const QVariantList &m_installMessage, NotificationType::Type type);
    void isHwConnectedChanged(bool state);
    void isVelmoraLiteConnectedChanged();
    void isReadVelmoraLiteFanChanged();
    void isReadZephLowEndFanChanged();
    void isQuenbyLiteConnectedChanged();
    void otherGpuChanged();
    void lumiskChanged();
    void isFanCurveChanged();
    void isSupportHwProfileChanged();
    // start() has identified the machine and entered the state it leads to.
    void startFinished();
    void machineProfileChanged();

public slots:
    void onCoolerScanTimeout();
    void onLightingScanTimeout();
    void onOverHeat(DeviceType::Type type);
    void onNoOverHeat(DeviceType::Type type);
    void onUnDetected(DeviceType::Type type);
    void onDetected(DeviceType::Type type);
    void onLightingDetected();
    void setLumiskConncted(bool newValue);
    void onHardwareModeChanged(int mode);

private:
    // What the identification at start found, gathered on the device thread.
    struct Identification {
        MachineIdentity::Detection first;
        // A second detection, when the stored platform code was 0 or 5.
        bool detectedAgain = false;
        MachineIdentity::Detection second;
        MachineIdentity::LightingAnswer lighting;
        // The lighting controller asked again, when its firmware was not current.
        bool askedLightingAgain = false;
        MachineIdentity::LightingAnswer lightingAgain;
    };
    MachineIdentity::Probes probes() const;
    MachineIdentity::LightingAnswer askLightingController() const;
    Identification identifyMachine(int storedCode, const QString &lightingProductId,
                                   const QVersionNumber &lightingFirmware) const;
    void applyIdentification(const Identification &identification);
    void applyDetection(const MachineIdentity::Detection &detection);
    // Keeps the reply and, when a variant answered, its product id; true when one did.
    bool takeLightingAnswer(const MachineIdentity::LightingAnswer &answer);
    // The same, and the firmware version of the answer.
    void takeFirmwareAnswer(const MachineIdentity::LightingAnswer &answer);
    void finishStart(const Identification &identification);
    void onFirmwareVersionChanged();
    void addDevice(const QString &name, const QString &id);
    void disconnectModels();
    void refreshPlatformCode();

    AppSettings *const m_settings;
    const HidLink m_hidLink;
    const PowerShellRunner m_runPowerShell;
    // The identification's result reaches this thread through these.
    PostedCalls *const m_ownThreadCalls;
    const std::unique_ptr<DeviceSequencer> m_sequencer;

    std::shared_ptr<CoreState::ZephStateBase> m_state;
    const MachineProfile *m_machineProfile;
    bool m_starting = false;
    bool m_isSupportHwProfile = false;
    EmergencyManager *m_emergencyManager = nullptr;
    LightingManager *m_lightingManager = nullptr;
    CoolerManager *m_cpuCoolerManager = nullptr;
    CoolerManager *m_gpuCoolerManager = nullptr;
    LightingModel *m_lightingModel = nullptr;
    CoolerModel *m_cpuCoolerModel = nullptr;
    CoolerModel *m_gpuCoolerModel = nullptr;
    LumiskManager *m_lumiskManager = nullptr;
    bool m_lumiskConncted = true;
    ZephLowEndManager *m_lowEndManager = nullptr;
    DevicesModel *m_deviceModel = nullptr;
    bool m_isVelmora = false;
    QVariantList m_installMessages;
    QString m_lightingProductId;
    QString m_lightingReply;
    bool m_isHwConnected = false;
    bool m_isSupported = false;
    bool m_isReadVelmoraLiteFan = false;
    std::atomic<bool> m_stopped{false};
    bool m_isReadZephLowEndFan = false;
    QVersionNumber m_lightingFirmwareVersion;
    QSharedPointer<FanCurveToolManager> m_fanCurveTool;
    bool m_isFanCurve = false;
};
