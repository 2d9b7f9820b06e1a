/*
 * Joins identification, the device managers, the state machine and shutdown. start() sends the
 * slow probing to the device thread, which hands back a plain Identification; finishStart applies
 * it on this object's thread, selects the machine profile and enters InitialState. After that the
 * models' events set or clear reasons in the emergency manager, and whether any reason is left
 * decides the way back to NormalState. shutdown() raises m_stopped first, which silences probes,
 * ticks and event handlers, and ends the threads before it deletes the managers they use.
 */
#include "devices/zephmanager.h"

#include "core/postedcalls.h"
#include "core/sharedmetatypes.h"
#include "devices/coolermanager.h"
#include "devices/corestate.h"
#include "devices/devicesequencer.h"
#include "devices/devicesmodel.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/lumiskmanager.h"
#include "devices/zephclock.h"
#include "devices/zephlowendmanager.h"
#include "fancurve/fancurvetoolmanager.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "settings/appsettings.h"
#include "sysinfo/settingsinfomanager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtDebug>

ZephManager *ZephManager::instance()
{
    // Initialised once, even with several first callers. Being a static pointer it runs no
    // destructor at program exit, so the orderly end depends on someone calling shutdown().
    static ZephManager *const manager = new ZephManager(
        AppSettings::instance(), QCoreApplication::applicationDirPath(),
        [](const QStringList &arguments) { return SettingsInfoManager::instance()->runPowerShellQuery(arguments); },
        std::make_shared<ZephClock>());
    return manager;
}

// A null clock is replaced by a real one, and the profile pointer starts at the not identified
// row, so neither needs a null check later.
ZephManager::ZephManager(AppSettings *settings, const QString &applicationDirectory, PowerShellRunner runPowerShell,
                         std::shared_ptr<ZephClock> clock, HidLink hidLink, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_hidLink(std::move(hidLink))
    , m_runPowerShell(std::move(runPowerShell))
    , m_ownThreadCalls(new PostedCalls(this))
    , m_sequencer(std::make_unique<DeviceSequencer>(clock ? std::move(clock) : std::make_shared<ZephClock>()))
    , m_machineProfile(&MachineProfile::forCode(NotIdentified))
{
    registerSharedMetaTypes();

    m_emergencyManager = new EmergencyManager;
    m_lightingManager = new LightingManager(m_hidLink);
    m_cpuCoolerManager = new CoolerManager(m_hidLink);
    m_gpuCoolerManager = new CoolerManager(m_hidLink);
    m_lumiskManager = new LumiskManager(settings, m_hidLink);
    m_lowEndManager = new ZephLowEndManager(settings);
    m_deviceModel = new DevicesModel;
    m_fanCurveTool = QSharedPointer<FanCurveToolManager>::create(settings, applicationDirectory);
    m_state = std::make_shared<CoreState::StartupState>();
    // Gives the sequencer the code stored by an earlier run, until an identification replaces it;
    // the systemValueChanged connection below keeps the two in step.
    refreshPlatformCode();

    // Both coolers are driven by the same class under one vendor id; the product id alone tells
    // which controller each of them talks to.
    m_cpuCoolerManager->setVid(MachineIdentity::kVendor);
    m_cpuCoolerManager->setPid(MachineIdentity::kCpuCoolerPid);
    m_gpuCoolerManager->setVid(MachineIdentity::kVendor);
    m_gpuCoolerManager->setPid(MachineIdentity::kGpuCoolerPid);
    m_lumiskManager->setVid(MachineIdentity::kVendor);
    m_lumiskManager->setPid(MachineIdentity::kVelmoraPid);
    m_emergencyManager->setLightingManager(m_lightingManager, m_sequencer->deviceThread());
    // The sequencer gets plain pointers to managers that this object deletes, so shutdown() has to
    // stop it before deleting them.
    m_sequencer->setDevices({m_lumiskManager, m_cpuCoolerManager, m_gpuCoolerManager, m_lowEndManager,
                             m_lightingManager, m_emergencyManager});

    connect(m_lumiskManager, &LumiskManager::connectedChange, this, &ZephManager::setLumiskConncted);
    connect(m_lumiskManager, &LumiskManager::velmoraLiteChanged, this, &ZephManager::isVelmoraLiteConnectedChanged);
    connect(m_lumiskManager, &LumiskManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadVelmoraLiteFan);
    connect(m_lowEndManager, &ZephLowEndManager::quenbyLiteChanged, this, &ZephManager::isQuenbyLiteConnectedChanged);
    connect(m_lowEndManager, &ZephLowEndManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadZephLowEndFan);
    connect(m_lumiskManager, &LumiskManager::abnormalChanged, m_emergencyManager, &EmergencyManager::onAbnormal);
    connect(m_lumiskManager, &LumiskManager::hardwareModeChanged, this, &ZephManager::onHardwareModeChanged);
    connect(m_lumiskManager, &LumiskManager::firmwareVersionChanged, this, &ZephManager::onFirmwareVersionChanged);
    connect(settings, &AppSettings::systemValueChanged, this, &ZephManager::refreshPlatformCode);
    connect(m_sequencer.get(), &DeviceSequencer::resumeFromSleep, this, &ZephManager::resumeFromSleep);

    // Undone in shutdown() with a null device before the Lumisk manager is deleted.
    m_fanCurveTool->setDevice(m_lumiskManager);
}

ZephManager::~ZephManager()
{
    // Does nothing if shutdown() has already run.
    shutdown();
}

void ZephManager::refreshPlatformCode()
{
    m_sequencer->setPlatformCode(m_settings->systemValue());
}

void ZephManager::addDevice(const QString &name, const QString &id)
{
    m_deviceModel->addDevice(name, id);
    emit deviceConnectedChange(name, id);
}

MachineIdentity::Probes ZephManager::probes() const
{
    // Once shutdown has begun every controller counts as silent, so that an
    // identification still under way ends at once.
    MachineIdentity::Probes probes;
    // Each lambda tests m_stopped when it is called, not when the bundle is made, so a shutdown in
    // the middle of an identification takes effect at the next probe. The lambdas capture this and
    // must not outlive the manager.
    probes.velmoraAnswers = [this] { return !m_stopped && m_lumiskManager->probe(); };
    probes.cpuCoolerAnswers = [this] { return !m_stopped && m_cpuCoolerManager->isPresent(); };
    probes.gpuCoolerAnswers = [this] { return !m_stopped && m_gpuCoolerManager->isPresent(); };
    probes.powerShell = [this](const QStringList &arguments) {
        return m_stopped ? QString() : m_runPowerShell(arguments);
    };
    // Read once, here; a change during an identification does not affect it.
    probes.debugger = m_settings->debuggerMode();
    return probes;
}

// Probes on the caller's thread and blocks it meanwhile. It applies the flags but, unlike
// applyIdentification, neither stores the code nor switches the machine profile.
int ZephManager::detectPlatform()
{
    const MachineIdentity::Detection detection = MachineIdentity::detectPlatform(probes());
    applyDetection(detection);
    return detection.code;
}

// Flags are only raised here, so a later detection without them leaves the earlier values
// standing. For the Velmora flag, setMachineKind has the last word.
void ZephManager::applyDetection(const MachineIdentity::Detection &detection)
{
    addDevice(detection.deviceName, detection.deviceId);
    if (detection.velmora)
        setIsVelmora(true);
    if (detection.fanCurve)
        setIsFanCurve(true);
    if (detection.otherGpus)
        m_settings->setIsOtherGpus(true);
}

QString ZephManager::queryLightingController(const QString &productId) const
{
    const QString reply = m_hidLink(MachineIdentity::deviceText(productId), MachineIdentity::kLightingSelector,
                                    MachineIdentity::kLightingFirmwareCommand, MachineIdentity::kReportLength);
    // A report without a firmware version is no answer: read as a version it would tell
    // the user to update a firmware that may well be current.
    return MachineIdentity::lightingFirmwareVersion(reply).isNull() ? QString() : reply.simplified();
}

// Asks without changing a member, so the device thread may run it; the answer is stored separately
// by takeLightingAnswer.
MachineIdentity::LightingAnswer ZephManager::askLightingController() const
{
    if (m_stopped)
        return {};
    return MachineIdentity::probeLightingVariant(
        [this](const QString &productId) { return queryLightingController(productId); });
}

bool ZephManager::takeLightingAnswer(const MachineIdentity::LightingAnswer &answer)
{
    // The reply is replaced even by an empty one, but the product id survives a silent controller,
    // so the last variant known stays available for the next check.
    m_lightingReply = answer.reply;
    if (answer.productId.isEmpty())
        return false;
    m_lightingProductId = answer.productId;
    return true;
}

bool ZephManager::probeLightingController()
{
    return takeLightingAnswer(askLightingController());
}

void ZephManager::readLightingFirmwareVersion()
{
    takeFirmwareAnswer(askLightingController());
}

// A silent controller leaves the version read earlier in place.
void ZephManager::takeFirmwareAnswer(const MachineIdentity::LightingAnswer &answer)
{
    if (takeLightingAnswer(answer))
        m_lightingFirmwareVersion = MachineIdentity::lightingFirmwareVersion(answer.reply);
}

void ZephManager::setModels(LightingModel *lightingModel, CoolerModel *cpuCoolerModel, CoolerModel *gpuCoolerModel)
{
    m_lightingManager->setModel(lightingModel);
    m_cpuCoolerManager->setModel(cpuCoolerModel);
    m_gpuCoolerManager->setModel(gpuCoolerModel);
    // The Lumisk and low-end managers get the same models as the cooler managers; the steps of the
    // machine's profile decide which of them feed a model.
    m_lumiskManager->setModel(cpuCoolerModel, gpuCoolerModel);
    m_lowEndManager->setModel(gpuCoolerModel);

    // A null model is accepted and simply gets no connections.
    for (CoolerModel *model : {cpuCoolerModel, gpuCoolerModel}) {
        if (!model)
            continue;
        connect(model, &CoolerModel::overHeat, this, &ZephManager::onOverHeat);
        connect(model, &CoolerModel::noOverHeat, this, &ZephManager::onNoOverHeat);
        connect(model, &CoolerModel::unDetected, this, &ZephManager::onUnDetected);
        connect(model, &CoolerModel::detected, this, &ZephManager::onDetected);
    }
    if (lightingModel)
        connect(lightingModel, &LightingModel::detected, this, &ZephManager::onLightingDetected);

    // Kept so that shutdown() can disconnect the models again.
    m_lightingModel = lightingModel;
    m_cpuCoolerModel = cpuCoolerModel;
    m_gpuCoolerModel = gpuCoolerModel;
}

void ZephManager::start()
{
    // The state is still StartupState while the device thread works, so m_starting is what turns
    // away a second call in that time.
    if (m_starting || m_stopped || stateId() != CoreState::StartupId)
        return;
    m_starting = true;
    // Copied here because these values belong to this thread; the device thread works on the
    // copies and does not read the members while they may change.
    const int storedCode = m_settings->systemValue();
    const QString lightingProductId = m_lightingProductId;
    const QVersionNumber lightingFirmware = m_lightingFirmwareVersion;
    m_sequencer->deviceThread()->post([this, storedCode, lightingProductId, lightingFirmware] {
        const Identification identification = identifyMachine(storedCode, lightingProductId, lightingFirmware);
        // The result travels back as a copy and is applied on this object's thread, where the
        // signals are then emitted.
        m_ownThreadCalls->post([this, identification] { finishStart(identification); });
    });
}

void ZephManager::finishStart(const Identification &identification)
{
    m_starting = false;
    // shutdown() may have run while the call was queued, and the managers used below would be
    // gone.
    if (m_stopped)
        return;
    // The order matters: applying sets the platform code, and prepareMachine then runs the start
    // steps of the profile that belongs to it.
    applyIdentification(identification);
    prepareMachine();
    switchState(CoreState::InitialId);
    emit startFinished();
}

// Does all the slow asking and changes no member; applyIdentification makes use of the outcome.
// The first detection supplies the device entry and the flags, not the platform code: a stored 3
// stands whatever was found. Only a stored 0 or 5 leads to a second detection, whose code then
// counts.
ZephManager::Identification ZephManager::identifyMachine(int storedCode, const QString &lightingProductId,
                                                         const QVersionNumber &lightingFirmware) const
{
    Identification identification;
    const MachineIdentity::Probes machine = probes();
    identification.first = MachineIdentity::detectPlatform(machine);
    identification.lighting = askLightingController();

    int code = storedCode;
    if (code == NotIdentified || code == Unsupported) {
        identification.detectedAgain = true;
        identification.second = MachineIdentity::detectPlatform(machine);
        code = identification.second.code;
    }

    // The variant and version the check below judges: those just read, or the earlier
    // ones when the controller did not answer.
    const bool answered = !identification.lighting.productId.isEmpty();
    const QString productId = answered ? identification.lighting.productId : lightingProductId;
    const QVersionNumber firmware =
        answered ? MachineIdentity::lightingFirmwareVersion(identification.lighting.reply) : lightingFirmware;
    // An outdated version is not reported on one reading: the controller is asked again, and only
    // an answer to that leads to the notification. With no answer now or earlier, the id is empty
    // and the version null, which also counts as outdated and leads here.
    if (code != Unsupported && !MachineIdentity::isLightingFirmwareCurrent(productId, firmware)) {
        identification.askedLightingAgain = true;
        identification.lightingAgain = askLightingController();
    }
    return identification;
}

void ZephManager::prepareMachine()
{
    // The start steps, which set cooler thresholds, run before the fan curve tool prepares itself.
    m_sequencer->run(m_sequencer->profile().startSteps);
    m_fanCurveTool->preparePlatform();
}

// Identifies and applies in one go on the caller's thread, blocking it, without the start steps or
// the change of state that start() brings.
void ZephManager::checkSystem()
{
    applyIdentification(identifyMachine(m_settings->systemValue(), m_lightingProductId, m_lightingFirmwareVersion));
}

void ZephManager::setMachineKind(int code)
{
    const MachineProfile &profile = MachineProfile::forCode(code);
    m_lumiskManager->setVelmoraLite(code == VelmoraLite);
    m_lowEndManager->setQuenbyLite(code == QuenbyLite);
    // Overrides what applyDetection raised: the flag follows the code in force, so it is withdrawn
    // if that code has no central controller.
    setIsVelmora(profile.centralController);
    // Comparing addresses works because forCode returns rows of one static table. An unknown code
    // yields the not identified row and so counts as no change from it.
    if (&profile == m_machineProfile)
        return;
    m_machineProfile = &profile;
    emit machineProfileChanged();
}

void ZephManager::applyIdentification(const Identification &identification)
{
    // Stays false until the outcome is known, and for good on an unsupported machine; initialize()
    // returns early while it is false.
    m_isSupported = false;
    applyDetection(identification.first);
    takeFirmwareAnswer(identification.lighting);

    int code = m_settings->systemValue();
    if (identification.detectedAgain) {
        applyDetection(identification.second);
        code = identification.second.code;
        // Saved at once, so the next start can rely on a recognised code; a saved Unsupported is
        // detected anew then.
        m_settings->setSystemValue(code);
        m_settings->save();
    }
    // Must precede prepareMachine, which takes its start steps from the sequencer's profile.
    refreshPlatformCode();

    setMachineKind(code);

    if (code != Unsupported) {
        // Silence at the second question counts as no reason to warn. When there is an answer,
        // takeLightingAnswer has already stored its product id, which selects the download link in
        // the messages below.
        if (!identification.askedLightingAgain || !takeLightingAnswer(identification.lightingAgain)) {
            m_isSupported = true;
            setIsHwConnected(true);
            return;
        }
        m_installMessages.append(MachineIdentity::outdatedFirmwareMessages(m_lightingProductId));
        emit installFullSystem(m_installMessages, NotificationType::Install);
        setIsHwConnected(false);
        // Outdated firmware does not keep the machine from running: initialize() will go ahead.
        m_isSupported = true;
        return;
    }

    // m_isSupported remains false on this path, so no device initialisation or watchdog is started
    // by initialize().
    m_installMessages.append(MachineIdentity::kUnsupportedSystemMessage);
    setIsHwConnected(true);
    emit installFullSystem(m_installMessages, NotificationType::Install);
}

void ZephManager::onFirmwareVersionChanged()
{
    // The manager is null once shutdown() has run, which reads as not supported.
    const bool supported = m_lumiskManager && m_lumiskManager->isSupportHwProfile();
    if (supported == m_isSupportHwProfile)
        return;
    m_isSupportHwProfile = supported;
    emit isSupportHwProfileChanged();
}

void ZephManager::initialize()
{
    qDebug() << "m_isSupported: " << m_isSupported << ", m_isHwConnected: " << m_isHwConnected;
    if (!m_isSupported)
        return;
    // The initialisation thread and the watchdog are started before NormalState is entered.
    startDeviceInitThread();
    // Entering InitialState again, which NormalState allows, finds the watchdog running.
    m_sequencer->startWatchdog();
    switchState(CoreState::NormalId);
}

void ZephManager::startDeviceInitThread()
{
    m_sequencer->startDeviceInitThread();
}

void ZephManager::queueLightingInit()
{
    m_sequencer->queueLightingInit();
}

void ZephManager::startCoolerScan()
{
    m_sequencer->startCoolerScan();
}

void ZephManager::startLightingScan()
{
    m_sequencer->startLightingScan();
}

void ZephManager::stopLightingScan()
{
    m_sequencer->stopLightingScan();
}

void ZephManager::onCoolerScanTimeout()
{
    // A tick may still arrive after shutdown(), when the managers the sequencer was given are
    // deleted.
    if (!m_stopped)
        m_sequencer->coolerScanTick();
}

void ZephManager::onLightingScanTimeout()
{
    if (!m_stopped)
        m_sequencer->lightingScanTick();
}

// The device events arrive queued from the scan and initialisation threads; one still
// queued when shutdown ran finds the managers gone and is dropped.
void ZephManager::onOverHeat(DeviceType::Type)
{
    if (m_stopped)
        return;
    // The reason is recorded before the switch, so it is in place when the emergency state is
    // entered.
    m_emergencyManager->setOverheat(true);
    switchState(CoreState::EmergencyId);
}

void ZephManager::onNoOverHeat(DeviceType::Type)
{
    if (m_stopped)
        return;
    m_emergencyManager->setOverheat(false);
    // The end of overheating alone is not enough: while a cooler is still undetected, the status
    // is not kNoReason and the state stays as it is.
    if (m_emergencyManager->status() == EmergencyManager::kNoReason)
        switchState(CoreState::NormalId);
}

void ZephManager::onUnDetected(DeviceType::Type type)
{
    if (m_stopped)
        return;
    // Every type other than CpuCooler is booked on the GPU side, and onDetected has to sort them
    // the same way, or a reason would never be cleared.
    if (type == DeviceType::CpuCooler)
        m_emergencyManager->setCpuUndetected(true);
    else
        m_emergencyManager->setGpuUndetected(true);
    switchState(CoreState::EmergencyId);
}

void ZephManager::onDetected(DeviceType::Type type)
{
    if (m_stopped)
        return;
    if (type == DeviceType::CpuCooler)
        m_emergencyManager->setCpuUndetected(false);
    else
        m_emergencyManager->setGpuUndetected(false);
    // With both coolers missing, the first to return clears its own reason only; the state changes
    // when the second one is back too.
    if (m_emergencyManager->status() == EmergencyManager::kNoReason)
        switchState(CoreState::NormalId);
}

void ZephManager::onLightingDetected()
{
    // Changes no reason and no state; the emergency manager merely looks again at the ones it has,
    // now that lighting is there.
    if (!m_stopped)
        m_emergencyManager->evaluate();
}

void ZephManager::setLumiskConncted(bool newValue)
{
    if (newValue == m_lumiskConncted)
        return;
    m_lumiskConncted = newValue;
    emit lumiskConnctedChanged();
}

void ZephManager::onHardwareModeChanged(int mode)
{
    if (m_stopped)
        return;
    // The mode is applied first, so that the sync that follows works from the new one.
    m_fanCurveTool->applyHardwareMode(mode);
    m_fanCurveTool->syncToolState();
}

int ZephManager::stateId() const
{
    // The state is gone after shutdown(); -1 then keeps start() from running again.
    return m_state ? m_state->id() : -1;
}

// Asks the current state for leave, builds the new state and enters it. A refused transition or an
// unknown id leaves the current state untouched without notice, so callers may ask for a state
// freely.
void ZephManager::switchState(int stateId)
{
    if (!m_state || !m_state->canTransitionTo(stateId))
        return;
    std::shared_ptr<CoreState::ZephStateBase> next;
    switch (stateId) {
    case CoreState::StartupId:
        next = std::make_shared<CoreState::StartupState>();
        break;
    case CoreState::InitialId:
        next = std::make_shared<CoreState::InitialState>();
        break;
    case CoreState::NormalId:
        next = std::make_shared<CoreState::NormalState>();
        break;
    case CoreState::EmergencyId:
        next = std::make_shared<CoreState::EmergencyState>();
        break;
    case CoreState::ShutdownId:
        next = std::make_shared<CoreState::ShutdownState>();
        break;
    default:
        return;
    }
    // next keeps the entered state alive while its enter switches further on.
    m_state = next;
    next->enter(*this);
}

void ZephManager::disconnectModels()
{
    for (QObject *model : std::initializer_list<QObject *>{m_cpuCoolerModel, m_gpuCoolerModel, m_lightingModel}) {
        // Cuts only the connections from the model to this object; other receivers of the model
        // keep theirs.
        if (model)
            model->disconnect(this);
    }
}

void ZephManager::shutdown()
{
    // The exchange both raises the flag and makes a second call return, so calling shutdown()
    // before the destructor is fine.
    if (m_stopped.exchange(true))
        return;
    // The deadline starts running here, so the time spent stopping the threads below counts
    // towards it.
    m_lightingManager->setCutoff(QDeadlineTimer(kShutdownLightingCutoffMs));
    disconnectModels();

    // The background work ends before the warning is ended, so none of it shows it again.
    m_sequencer->stop();

    // Queues the end of a warning and the lighting's initialisation, which the device
    // thread runs before it ends.
    switchState(CoreState::ShutdownId);
    // Without a state, switchState and start() do nothing from here on.
    m_state.reset();
    // Work posted to the device thread may still use the managers, so the thread has to end before
    // the first of them is deleted.
    m_sequencer->stopDeviceThread();

    // The tool lets go of the Lumisk manager before that is deleted.
    m_fanCurveTool->setDevice(nullptr);
    delete m_lumiskManager;
    m_lumiskManager = nullptr;
    // Goes before the lighting manager, which it was given a pointer to. Each pointer is cleared
    // after its delete because getters such as isVelmoraLiteConnected() test it.
    delete m_emergencyManager;
    m_emergencyManager = nullptr;
    delete m_lightingManager;
    m_lightingManager = nullptr;
    delete m_cpuCoolerManager;
    m_cpuCoolerManager = nullptr;
    delete m_gpuCoolerManager;
    m_gpuCoolerManager = nullptr;
    delete m_lowEndManager;
    m_lowEndManager = nullptr;
    delete m_deviceModel;
    m_deviceModel = nullptr;
}

QObject *ZephManager::deviceModel() const
{
    return m_deviceModel;
}

void ZephManager::setIsVelmora(bool isVelmora)
{
    m_isVelmora = isVelmora;
    // Emitted even when the value is unchanged, unlike setIsFanCurve, so one identification may
    // send it more than once.
    emit velmoraChanged(isVelmora);
}

void ZephManager::setIsHwConnected(bool isHwConnected)
{
    m_isHwConnected = isHwConnected;
    emit isHwConnectedChanged(isHwConnected);
}

void ZephManager::setIsFanCurve(bool isFanCurve)
{
    if (isFanCurve == m_isFanCurve)
        return;
    m_isFanCurve = isFanCurve;
    emit isFanCurveChanged();
}

bool ZephManager::isSupportHwProfile() const
{
    return m_isSupportHwProfile;
}

bool ZephManager::isVelmoraLiteConnected() const
{
    return m_lumiskManager && m_lumiskManager->isVelmoraLite();
}

void ZephManager::setIsReadVelmoraLiteFan(bool isRead)
{
    // The Lumisk manager's reading signal may repeat a value; the user interface hears of changes
    // only.
    if (isRead == m_isReadVelmoraLiteFan)
        return;
    m_isReadVelmoraLiteFan = isRead;
    emit isReadVelmoraLiteFanChanged();
}

bool ZephManager::isQuenbyLiteConnected() const
{
    // False once shutdown() has cleared the manager.
    return m_lowEndManager && m_lowEndManager->isQuenbyLite();
}

void ZephManager::setIsReadZephLowEndFan(bool isRead)
{
    // The low-end manager reports at each scan step, so without this test the change signal would
    // go out every second.
    if (isRead == m_isReadZephLowEndFan)
        return;
    m_isReadZephLowEndFan = isRead;
    emit isReadZephLowEndFanChanged();
}

QObject *ZephManager::lumisk() const
{
    // Null after shutdown(); the object is deleted there, so callers must not hold on to the
    // pointer beyond it.
    return m_lumiskManager;
}

QObject *ZephManager::fanCurveTool() const
{
    // The tool is held by a shared pointer that shutdown() does not release, so it remains
    // available afterwards, without a device.
    return m_fanCurveTool.data();
}

QObject *ZephManager::lightingModel() const
{
    return m_lightingModel;
}
