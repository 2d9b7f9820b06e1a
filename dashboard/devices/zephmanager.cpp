#include "zephmanager.h"

#include "appsettings.h"
#include "coolermanager.h"
#include "coolermodel.h"
#include "corestate.h"
#include "devicesmodel.h"
#include "emergencymanager.h"
#include "fancurvetoolmanager.h"
#include "hidtransport.h"
#include "lightingmanager.h"
#include "lightingmodel.h"
#include "lumiskmanager.h"
#include "postedcalls.h"
#include "settingsinfomanager.h"
#include "sharedmetatypes.h"
#include "workerthread.h"
#include "zephclock.h"
#include "zephlowendmanager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QtDebug>

ZephManager *ZephManager::instance()
{
    static ZephManager *const manager = new ZephManager(
        AppSettings::instance(), QCoreApplication::applicationDirPath(),
        [](const QStringList &arguments) { return SettingsInfoManager::instance()->runPowerShellQuery(arguments); },
        std::make_shared<ZephClock>());
    return manager;
}

ZephManager::ZephManager(AppSettings *settings, const QString &applicationDirectory, PowerShellRunner runPowerShell,
                         std::shared_ptr<ZephClock> clock, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_runPowerShell(std::move(runPowerShell))
    , m_clock(clock ? std::move(clock) : std::make_shared<ZephClock>())
    , m_ownThreadCalls(new PostedCalls(this))
{
    registerSharedMetaTypes();

    m_deviceThread = std::make_unique<WorkerThread>(QStringLiteral("device"));
    m_emergencyManager = new EmergencyManager;
    m_lightingManager = new LightingManager;
    m_cpuCoolerManager = new CoolerManager;
    m_gpuCoolerManager = new CoolerManager;
    m_lumiskManager = new LumiskManager(settings);
    m_lowEndManager = new ZephLowEndManager(settings);
    m_deviceModel = new DevicesModel;
    m_fanCurveTool = QSharedPointer<FanCurveToolManager>::create(settings, applicationDirectory);
    m_state = std::make_shared<CoreState::StartupState>();
    refreshPlatformCode();

    m_cpuCoolerManager->setVid(MachineIdentity::kVendor);
    m_cpuCoolerManager->setPid(MachineIdentity::kCpuCoolerPid);
    m_gpuCoolerManager->setVid(MachineIdentity::kVendor);
    m_gpuCoolerManager->setPid(MachineIdentity::kGpuCoolerPid);
    m_lumiskManager->setVid(MachineIdentity::kVendor);
    m_lumiskManager->setPid(MachineIdentity::kVelmoraPid);
    m_emergencyManager->setLightingManager(m_lightingManager, m_deviceThread.get());

    connect(m_lumiskManager, &LumiskManager::connectedChange, this, &ZephManager::setLumiskConncted);
    connect(m_lumiskManager, &LumiskManager::velmoraLiteChanged, this, &ZephManager::isVelmoraLiteConnectedChanged);
    connect(m_lumiskManager, &LumiskManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadVelmoraLiteFan);
    connect(m_lowEndManager, &ZephLowEndManager::quenbyLiteChanged, this, &ZephManager::isQuenbyLiteConnectedChanged);
    connect(m_lowEndManager, &ZephLowEndManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadZephLowEndFan);
    connect(m_lumiskManager, &LumiskManager::abnormalChanged, m_emergencyManager, &EmergencyManager::onAbnormal);
    connect(m_lumiskManager, &LumiskManager::hardwareModeChanged, this, &ZephManager::onHardwareModeChanged);
    connect(m_lumiskManager, &LumiskManager::firmwareVersionChanged, this, &ZephManager::onFirmwareVersionChanged);
    connect(settings, &AppSettings::systemValueChanged, this, &ZephManager::refreshPlatformCode);

    m_lastTick = m_clock->now();
    m_fanCurveTool->setDevice(m_lumiskManager);
}

ZephManager::~ZephManager()
{
    shutdown();
}

void ZephManager::refreshPlatformCode()
{
    m_platformCode = m_settings->systemValue();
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
    probes.velmoraAnswers = [this] { return !m_stopped && m_lumiskManager->probe(); };
    probes.cpuCoolerAnswers = [this] { return !m_stopped && m_cpuCoolerManager->isPresent(); };
    probes.gpuCoolerAnswers = [this] { return !m_stopped && m_gpuCoolerManager->isPresent(); };
    probes.powerShell = [this](const QStringList &arguments) {
        return m_stopped ? QString() : m_runPowerShell(arguments);
    };
    probes.debugger = m_settings->debuggerMode();
    return probes;
}

int ZephManager::detectPlatform()
{
    const MachineIdentity::Detection detection = MachineIdentity::detectPlatform(probes());
    applyDetection(detection);
    return detection.code;
}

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
    const QString reply = sendHidCommand(MachineIdentity::deviceText(productId), MachineIdentity::kLightingSelector,
                                         MachineIdentity::kLightingFirmwareCommand, MachineIdentity::kReportLength);
    // A report without a firmware version is no answer: read as a version it would tell
    // the user to update a firmware that may well be current.
    return MachineIdentity::lightingFirmwareVersion(reply).isNull() ? QString() : reply.simplified();
}

MachineIdentity::LightingAnswer ZephManager::askLightingController() const
{
    if (m_stopped)
        return {};
    return MachineIdentity::probeLightingVariant(
        [this](const QString &productId) { return queryLightingController(productId); });
}

bool ZephManager::takeLightingAnswer(const MachineIdentity::LightingAnswer &answer)
{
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
    m_lumiskManager->setModel(cpuCoolerModel, gpuCoolerModel);
    m_lowEndManager->setModel(gpuCoolerModel);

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

    m_lightingModel = lightingModel;
    m_cpuCoolerModel = cpuCoolerModel;
    m_gpuCoolerModel = gpuCoolerModel;
}

void ZephManager::start()
{
    if (m_starting || m_stopped || stateId() != CoreState::StartupId)
        return;
    m_starting = true;
    const int storedCode = m_platformCode;
    const QString lightingProductId = m_lightingProductId;
    const QVersionNumber lightingFirmware = m_lightingFirmwareVersion;
    m_deviceThread->post([this, storedCode, lightingProductId, lightingFirmware] {
        const Identification identification = identifyMachine(storedCode, lightingProductId, lightingFirmware);
        m_ownThreadCalls->post([this, identification] { finishStart(identification); });
    });
}

void ZephManager::finishStart(const Identification &identification)
{
    m_starting = false;
    if (m_stopped)
        return;
    applyIdentification(identification);
    const int code = m_platformCode;
    if (code == Velmora || code == VelmoraLite)
        m_lumiskManager->applyThresholds();
    else if (code == QuenbyLite)
        m_lowEndManager->applyThresholds();
    m_fanCurveTool->preparePlatform();
    switchState(CoreState::InitialId);
    emit startFinished();
}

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
    if (code != Unsupported && !MachineIdentity::isLightingFirmwareCurrent(productId, firmware)) {
        identification.askedLightingAgain = true;
        identification.lightingAgain = askLightingController();
    }
    return identification;
}

void ZephManager::checkSystem()
{
    applyIdentification(identifyMachine(m_platformCode, m_lightingProductId, m_lightingFirmwareVersion));
}

void ZephManager::applyIdentification(const Identification &identification)
{
    m_isSupported = false;
    applyDetection(identification.first);
    takeFirmwareAnswer(identification.lighting);

    int code = m_settings->systemValue();
    if (identification.detectedAgain) {
        applyDetection(identification.second);
        code = identification.second.code;
        m_settings->setSystemValue(code);
        m_settings->save();
    }
    refreshPlatformCode();

    m_lumiskManager->setVelmoraLite(code == VelmoraLite);
    m_lowEndManager->setQuenbyLite(code == QuenbyLite);
    setIsVelmora(code == Velmora || code == VelmoraLite);

    if (code != Unsupported) {
        if (!identification.askedLightingAgain || !takeLightingAnswer(identification.lightingAgain)) {
            m_isSupported = true;
            setIsHwConnected(true);
            return;
        }
        m_installMessages.append(MachineIdentity::outdatedFirmwareMessages(m_lightingProductId));
        emit installFullSystem(m_installMessages, NotificationType::Install);
        setIsHwConnected(false);
        m_isSupported = true;
        return;
    }

    m_installMessages.append(MachineIdentity::kUnsupportedSystemMessage);
    setIsHwConnected(true);
    emit installFullSystem(m_installMessages, NotificationType::Install);
}

void ZephManager::onFirmwareVersionChanged()
{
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
    startDeviceInitThread();
    // Entering InitialState again, which NormalState allows, finds the watchdog running.
    if (!m_watchdogThread) {
        m_watchdogThread = QThread::create([this] {
            runWatchdog();
            markThreadEnd();
        });
        m_watchdogThread->start();
    }
    switchState(CoreState::NormalId);
}

void ZephManager::startDeviceInitThread()
{
    // Threads that have done their work are joined and deleted here and in shutdown.
    joinDeviceInitThreads(true);
    std::lock_guard<std::mutex> guard(m_initThreadsLock);
    if (m_stopped)
        return;
    m_initThreads.emplace_back(QThread::create([this] {
        initialiseDevices();
        markThreadEnd();
    }));
    m_initThreads.back()->start();
}

void ZephManager::queueLightingInit()
{
    m_deviceThread->post([this] { m_lightingManager->initLighting(); });
}

void ZephManager::initialiseDevices()
{
    // Each step is skipped once shutdown has begun; a cancelled pause means the same.
    const auto pause = [this] { return !m_stopped && m_clock->pause(kDeviceInitPauseMs) && !m_stopped; };
    const int code = m_platformCode;
    if (m_stopped)
        return;
    // The lighting controller is initialised in its place in the device thread's queue;
    // the device thread outlives this thread.
    m_deviceThread->post([this] {
        if (!m_stopped)
            m_lightingManager->initLighting();
    });
    switch (code) {
    case Velmora:
        if (pause())
            m_lumiskManager->readHardwareMode();
        break;
    case Quenby:
        if (pause())
            m_cpuCoolerManager->initCoolerUsb();
        if (pause())
            m_gpuCoolerManager->initCoolerUsb();
        break;
    case QuenbyLite:
        if (pause())
            m_cpuCoolerManager->initCoolerUsb();
        break;
    default:
        if (pause())
            m_lumiskManager->readHardwareMode();
        if (pause())
            m_cpuCoolerManager->initCoolerUsb();
        if (pause())
            m_gpuCoolerManager->initCoolerUsb();
        break;
    }
}

void ZephManager::markThreadEnd()
{
    m_threadEnds.fetch_add(1, std::memory_order_acq_rel);
}

void ZephManager::waitForThread(QThread *thread)
{
    thread->wait();
    m_threadEnds.load(std::memory_order_acquire);
}

void ZephManager::joinDeviceInitThreads(bool finishedOnly)
{
    std::lock_guard<std::mutex> guard(m_initThreadsLock);
    for (auto thread = m_initThreads.begin(); thread != m_initThreads.end();) {
        if (!finishedOnly || (*thread)->isFinished()) {
            waitForThread(thread->get());
            thread = m_initThreads.erase(thread);
        } else {
            ++thread;
        }
    }
}

void ZephManager::runWatchdog()
{
    while (!m_stopped) {
        watchdogPass();
        m_lastTick = m_clock->now();
        if (!m_clock->pause(kWatchdogPeriodMs))
            return;
    }
}

void ZephManager::watchdogPass()
{
    if (m_clock->now() - m_lastTick > kResumeGapMs) {
        m_ownThreadCalls->post([this] {
            if (!m_stopped)
                emit resumeFromSleep();
        });
        for (int i = 0; i < kResumeInitialisations; ++i) {
            if (!m_clock->pause(kResumeInitialisationSpacingMs) || m_stopped)
                return;
            startDeviceInitThread();
        }
        return;
    }

    const int code = m_platformCode;
    if (code == Velmora || code == VelmoraLite) {
        if (m_lumiskManager->modePendingFlag()) {
            m_lumiskManager->setModePendingFlag(false);
            m_lumiskManager->readHardwareMode();
        }
        if (code == VelmoraLite && m_cpuCoolerManager->reinitPending()) {
            m_cpuCoolerManager->setReinitPending(false);
            m_cpuCoolerManager->initCoolerUsb();
        }
    } else {
        for (CoolerManager *cooler : {m_cpuCoolerManager, m_gpuCoolerManager}) {
            if (cooler->reinitPending()) {
                cooler->setReinitPending(false);
                cooler->initCoolerUsb();
            }
        }
    }
    if (m_lightingManager->reinitPending()) {
        if (!m_clock->pause(kLightingReinitDelayMs) || m_stopped)
            return;
        m_lightingManager->setReinitPending(false);
        // The warning on show goes out again once the controller is set up, from the
        // interface thread where the emergency manager decides.
        m_deviceThread->post([this] {
            if (m_stopped)
                return;
            m_lightingManager->initLighting();
            m_ownThreadCalls->post([this] {
                if (!m_stopped)
                    m_emergencyManager->reapply();
            });
        });
    }
}

void ZephManager::startCoolerScan()
{
    if (m_coolerScanThread)
        return;
    m_coolerScanThread = std::make_unique<WorkerThread>(QStringLiteral("cooler scan"));
    startScanTimer(*m_coolerScanThread, nullptr, [this] { onCoolerScanTimeout(); });
}

void ZephManager::startScanTimer(WorkerThread &worker, QTimer **timer, std::function<void()> tick)
{
    QObject *context = worker.context();
    worker.post([context, timer, tick = std::move(tick)] {
        auto *scanTimer = new QTimer(context);
        scanTimer->setInterval(kScanIntervalMs);
        connect(scanTimer, &QTimer::timeout, context, tick);
        scanTimer->start();
        if (timer)
            *timer = scanTimer;
    });
}

void ZephManager::stopCoolerScan()
{
    if (!m_coolerScanThread)
        return;
    m_coolerScanThread->stop();
    m_coolerScanThread.reset();
}

void ZephManager::startLightingScan()
{
    if (m_lightingScanRunning)
        return;
    m_lightingScanRunning = true;
    queueLightingInit();
    startScanTimer(*m_deviceThread, &m_lightingScanTimer, [this] { onLightingScanTimeout(); });
}

void ZephManager::stopLightingScan()
{
    if (!m_lightingScanRunning)
        return;
    m_lightingScanRunning = false;
    m_deviceThread->post([this] {
        delete m_lightingScanTimer;
        m_lightingScanTimer = nullptr;
    });
}

void ZephManager::onCoolerScanTimeout()
{
    if (m_stopped)
        return;
    switch (m_platformCode) {
    case Velmora:
    case VelmoraLite:
        m_lumiskManager->readServiceData();
        break;
    case QuenbyLite:
        m_lowEndManager->readServiceData();
        m_cpuCoolerManager->poll();
        m_cpuCoolerManager->decodeIntoModel();
        break;
    default:
        m_cpuCoolerManager->poll();
        m_gpuCoolerManager->poll();
        m_cpuCoolerManager->decodeIntoModel();
        m_gpuCoolerManager->decodeIntoModel();
        break;
    }
}

void ZephManager::onLightingScanTimeout()
{
    if (!m_stopped)
        m_lightingManager->onScan();
}

// The device events arrive queued from the scan and initialisation threads; one still
// queued when shutdown ran finds the managers gone and is dropped.
void ZephManager::onOverHeat(DeviceType::Type)
{
    if (m_stopped)
        return;
    m_emergencyManager->setOverheat(true);
    switchState(CoreState::EmergencyId);
}

void ZephManager::onNoOverHeat(DeviceType::Type)
{
    if (m_stopped)
        return;
    m_emergencyManager->setOverheat(false);
    if (m_emergencyManager->status() == EmergencyManager::kNoReason)
        switchState(CoreState::NormalId);
}

void ZephManager::onUnDetected(DeviceType::Type type)
{
    if (m_stopped)
        return;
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
    if (m_emergencyManager->status() == EmergencyManager::kNoReason)
        switchState(CoreState::NormalId);
}

void ZephManager::onLightingDetected()
{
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
    m_fanCurveTool->applyHardwareMode(mode);
    m_fanCurveTool->syncToolState();
}

int ZephManager::stateId() const
{
    return m_state ? m_state->id() : -1;
}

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
        if (model)
            model->disconnect(this);
    }
}

void ZephManager::shutdown()
{
    if (m_stopped.exchange(true))
        return;
    m_lightingManager->setCutoff(QDeadlineTimer(kShutdownLightingCutoffMs));
    disconnectModels();

    // The watchdog, the device initialisations and the cooler scan end before anything
    // they use goes, and before the warning is ended, so none of them shows it again.
    m_clock->cancel();
    if (m_watchdogThread) {
        waitForThread(m_watchdogThread);
        delete m_watchdogThread;
        m_watchdogThread = nullptr;
    }
    joinDeviceInitThreads(false);
    stopCoolerScan();

    // Queues the end of a warning and the lighting's initialisation, which the device
    // thread runs before it ends.
    switchState(CoreState::ShutdownId);
    m_state.reset();
    m_deviceThread->stop();

    m_fanCurveTool->setDevice(nullptr);
    delete m_lumiskManager;
    m_lumiskManager = nullptr;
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
    if (isRead == m_isReadVelmoraLiteFan)
        return;
    m_isReadVelmoraLiteFan = isRead;
    emit isReadVelmoraLiteFanChanged();
}

bool ZephManager::isQuenbyLiteConnected() const
{
    return m_lowEndManager && m_lowEndManager->isQuenbyLite();
}

void ZephManager::setIsReadZephLowEndFan(bool isRead)
{
    if (isRead == m_isReadZephLowEndFan)
        return;
    m_isReadZephLowEndFan = isRead;
    emit isReadZephLowEndFanChanged();
}

QObject *ZephManager::lumisk() const
{
    return m_lumiskManager;
}

QObject *ZephManager::fanCurveTool() const
{
    return m_fanCurveTool.data();
}

QObject *ZephManager::lightingModel() const
{
    return m_lightingModel;
}
