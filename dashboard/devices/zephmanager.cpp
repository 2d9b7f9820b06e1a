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
#include "powershellqueries.h"
#include "replybytes.h"
#include "settingsinfomanager.h"
#include "sharedmetatypes.h"
#include "zephclock.h"
#include "zephlowendmanager.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace {

const QString kVendor = QStringLiteral("7C3A");
const QString kCpuCoolerPid = QStringLiteral("0D16");
const QString kGpuCoolerPid = QStringLiteral("0D17");
const QString kVelmoraPid = QStringLiteral("0D27");
const QString kLightingPidA = QStringLiteral("0D18");
const QString kLightingPidB = QStringLiteral("0D28");

const QByteArray kLightingSelector = QByteArrayLiteral("FF1B");
const QByteArray kLightingFirmwareCommand = QByteArrayLiteral("0x01,0x86");
constexpr qint32 kReportLength = 64;

// Reply bytes 38 to 44 of the firmware report hold "V" and the version in ASCII.
constexpr int kFirmwareFirstByte = 38;
constexpr int kFirmwareLength = 7;

// Adapter names that mark the full Velmora machine, in the order they are tested.
const QStringList kFullVelmoraGpus = {QStringLiteral("5080"), QStringLiteral("5080 SUPER"), QStringLiteral("5090")};
const QString kNvidia = QStringLiteral("NVIDIA");
const QString k4070Super = QStringLiteral("4070 SUPER");
const QString k5070 = QStringLiteral("5070");
const QString k4060Ti = QStringLiteral("4060 Ti");
// PCI vendor and device id of the Velmora Lite's card.
const QString kNvidiaPciVendor = QStringLiteral("10DE");
const QString kVelmoraLitePciDevice = QStringLiteral("2783");

const QString kOutdatedFirmwareText = QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please");
const QString kUpdateFirmwareText = QStringLiteral("to update the Firmware with the latest version.");
constexpr int kRichTextGap = 41;

bool containsNvidiaCard(const QString &names, const QString &card)
{
    return names.contains(kNvidia) && names.contains(card);
}

} // namespace

const QString ZephManager::kUnsupportedSystemMessage =
    QStringLiteral("Pellix Dashboard has been installed to unsupported system.");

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
{
    registerSharedMetaTypes();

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

    m_cpuCoolerManager->setVid(kVendor);
    m_cpuCoolerManager->setPid(kCpuCoolerPid);
    m_gpuCoolerManager->setVid(kVendor);
    m_gpuCoolerManager->setPid(kGpuCoolerPid);
    m_lumiskManager->setVid(kVendor);
    m_lumiskManager->setPid(kVelmoraPid);
    m_emergencyManager->setLightingManager(m_lightingManager);

    connect(m_lumiskManager, &LumiskManager::connectedChange, this, &ZephManager::setLumiskConncted);
    connect(m_lumiskManager, &LumiskManager::velmoraLiteChanged, this, &ZephManager::isVelmoraLiteConnectedChanged);
    connect(m_lumiskManager, &LumiskManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadVelmoraLiteFan);
    connect(m_lowEndManager, &ZephLowEndManager::quenbyLiteChanged, this, &ZephManager::isQuenbyLiteConnectedChanged);
    connect(m_lowEndManager, &ZephLowEndManager::isReadCPUIDGPUFan, this, &ZephManager::setIsReadZephLowEndFan);
    connect(m_lumiskManager, &LumiskManager::abnormalChanged, m_emergencyManager, &EmergencyManager::onAbnormal);
    connect(m_lumiskManager, &LumiskManager::hardwareModeChanged, this, &ZephManager::onHardwareModeChanged);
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

int ZephManager::detectPlatform()
{
    if (m_lumiskManager->probe()) {
        addDevice(QStringLiteral("VELMORA"), kVendor + QLatin1Char('/') + kVelmoraPid);
        setIsVelmora(true);
        if (m_settings->debuggerMode()) {
            setIsFanCurve(true);
            return Velmora;
        }
        const QString names = m_runPowerShell(PowerShellQueries::videoControllerNames());
        for (const QString &model : kFullVelmoraGpus) {
            if (names.contains(model)) {
                setIsFanCurve(true);
                return Velmora;
            }
        }
        if (containsNvidiaCard(names, k4070Super) || containsNvidiaCard(names, k5070)) {
            setIsFanCurve(true);
            return VelmoraLite;
        }
        const QString pnpIds = m_runPowerShell(PowerShellQueries::videoControllerPnpIds());
        if (pnpIds.contains(kNvidiaPciVendor) && pnpIds.contains(kVelmoraLitePciDevice))
            return VelmoraLite;
        m_settings->setIsOtherGpus(true);
        return Velmora;
    }

    if (!m_cpuCoolerManager->isPresent()) {
        addDevice(QStringLiteral("NONE"), QStringLiteral("NONE"));
        return Unsupported;
    }
    const QString names = m_runPowerShell(PowerShellQueries::videoControllerNames());
    addDevice(QStringLiteral("QUENBY"), kVendor);
    if (m_gpuCoolerManager->isPresent())
        return Quenby;
    if (!containsNvidiaCard(names, k4070Super) && !containsNvidiaCard(names, k5070)
        && !containsNvidiaCard(names, k4060Ti))
        m_settings->setIsOtherGpus(true);
    return QuenbyLite;
}

QString ZephManager::queryLightingController(const QString &productId) const
{
    return sendHidCommand((kVendor + QLatin1Char('/') + productId).toLatin1(), kLightingSelector,
                          kLightingFirmwareCommand, kReportLength);
}

bool ZephManager::probeLightingController()
{
    for (const QString &productId : {kLightingPidA, kLightingPidB}) {
        m_lightingReply = queryLightingController(productId);
        if (!m_lightingReply.isEmpty()) {
            m_lightingProductId = productId;
            return true;
        }
    }
    return false;
}

QVersionNumber ZephManager::lightingFirmwareVersion(const QString &reply)
{
    const ReplyBytes bytes(reply);
    QString text;
    for (int position = kFirmwareFirstByte;
         position < kFirmwareFirstByte + kFirmwareLength && position < bytes.count(); ++position) {
        const int byte = bytes.byte(position);
        if (byte != 'V')
            text.append(QChar(char(byte)));
    }
    return QVersionNumber::fromString(text);
}

void ZephManager::readLightingFirmwareVersion()
{
    if (!probeLightingController())
        return;
    m_lightingFirmwareVersion = lightingFirmwareVersion(m_lightingReply);
}

bool ZephManager::isLightingFirmwareCurrent(const QString &productId, const QVersionNumber &version)
{
    const QVersionNumber required =
        productId == kLightingPidA ? QVersionNumber(15, 0) : QVersionNumber(0, 6);
    return required <= version;
}

QString ZephManager::lightingFirmwareDownloadUrl(const QString &productId)
{
    return QStringLiteral("https://www.vorlant.com/pellix-dashboard/lighting-firmware/%1")
        .arg(productId == kLightingPidA ? kLightingPidA : kLightingPidB);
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
    checkSystem();
    const int code = m_platformCode;
    if (code == Velmora || code == VelmoraLite)
        m_lumiskManager->applyThresholds();
    else if (code == QuenbyLite)
        m_lowEndManager->applyThresholds();
    m_fanCurveTool->preparePlatform();
    switchState(CoreState::InitialId);
}

void ZephManager::checkSystem()
{
    m_isSupported = false;
    detectPlatform();
    readLightingFirmwareVersion();

    int code = m_settings->systemValue();
    if (code == NotIdentified || code == Unsupported) {
        code = detectPlatform();
        m_settings->setSystemValue(code);
        m_settings->save();
    }
    refreshPlatformCode();

    m_lumiskManager->setVelmoraLite(code == VelmoraLite);
    m_lowEndManager->setQuenbyLite(code == QuenbyLite);
    setIsVelmora(code == Velmora || code == VelmoraLite);

    if (code != Unsupported) {
        if (isLightingFirmwareCurrent(m_lightingProductId, m_lightingFirmwareVersion) || !probeLightingController()) {
            m_isSupported = true;
            setIsHwConnected(true);
            return;
        }
        const QString url = lightingFirmwareDownloadUrl(m_lightingProductId);
        m_installMessages.append(kOutdatedFirmwareText + QStringLiteral("<br>proceed to ")
                                 + QStringLiteral("<font color=\"#ffff00\"><a href=\"%1\">Link</a></font>").arg(url)
                                 + QString(kRichTextGap, QLatin1Char(' ')) + kUpdateFirmwareText);
        m_installMessages.append(kOutdatedFirmwareText + QStringLiteral(" proceed to  Link ") + kUpdateFirmwareText);
        emit installFullSystem(m_installMessages, NotificationType::Install);
        setIsHwConnected(false);
        m_isSupported = true;
        return;
    }

    m_installMessages.append(kUnsupportedSystemMessage);
    setIsHwConnected(true);
    emit installFullSystem(m_installMessages, NotificationType::Install);
}

void ZephManager::initialize()
{
    qDebug() << "m_isSupported: " << m_isSupported << ", m_isHwConnected: " << m_isHwConnected;
    if (!m_isSupported)
        return;
    startDeviceInitThread();
    m_watchdogThread = QThread::create([this] {
        runWatchdog();
        markThreadEnd();
    });
    m_watchdogThread->start();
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

void ZephManager::initialiseDevices()
{
    // Each step is skipped once shutdown has begun; a cancelled pause means the same.
    const auto pause = [this] { return !m_stopped && m_clock->pause(kDeviceInitPauseMs) && !m_stopped; };
    const int code = m_platformCode;
    if (m_stopped)
        return;
    m_lightingManager->initLighting();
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
        emit resumeFromSleep();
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
        m_lightingManager->initLighting();
        m_emergencyManager->reapply();
    }
}

void ZephManager::startCoolerScan()
{
    if (!m_coolerScanTimer)
        m_coolerScanTimer = new QTimer;
    if (!m_coolerScanThread)
        m_coolerScanThread = new QThread(this);
    // The timer runs exactly while its thread does.
    if (m_coolerScanThread->isRunning())
        return;
    m_coolerScanTimer->setInterval(kScanIntervalMs);
    m_coolerScanTimer->moveToThread(m_coolerScanThread);
    connect(m_coolerScanTimer, &QTimer::timeout, this, &ZephManager::onCoolerScanTimeout, Qt::DirectConnection);
    connect(m_coolerScanThread, &QThread::started, m_coolerScanTimer, qOverload<>(&QTimer::start));
    // The timer is stopped on its own thread as that thread ends.
    connect(m_coolerScanThread, &QThread::finished, m_coolerScanTimer, &QTimer::stop, Qt::DirectConnection);
    connect(m_coolerScanThread, &QThread::finished, this, &ZephManager::markThreadEnd, Qt::DirectConnection);
    m_coolerScanThread->start();
}

void ZephManager::startLightingScan()
{
    if (m_lightingScanTimer && m_lightingScanThread)
        return;
    m_lightingManager->initLighting();
    deleteScan(m_lightingScanTimer, m_lightingScanThread);
    m_lightingScanTimer = new QTimer;
    m_lightingScanThread = new QThread(this);
    m_lightingScanTimer->setInterval(kScanIntervalMs);
    m_lightingScanTimer->moveToThread(m_lightingScanThread);
    connect(m_lightingScanTimer, &QTimer::timeout, this, &ZephManager::onLightingScanTimeout, Qt::DirectConnection);
    connect(m_lightingScanThread, &QThread::started, m_lightingScanTimer, qOverload<>(&QTimer::start));
    connect(m_lightingScanThread, &QThread::finished, m_lightingScanTimer, &QTimer::stop, Qt::DirectConnection);
    connect(m_lightingScanThread, &QThread::finished, this, &ZephManager::markThreadEnd, Qt::DirectConnection);
    m_lightingScanThread->start();
}

void ZephManager::stopLightingScan()
{
    deleteScan(m_lightingScanTimer, m_lightingScanThread);
}

void ZephManager::stopCoolerScan()
{
    deleteScan(m_coolerScanTimer, m_coolerScanThread);
}

void ZephManager::deleteScan(QTimer *&timer, QThread *&thread)
{
    if (timer)
        timer->disconnect(this);
    // The thread ends after its current tick; only then are its timer and it deleted.
    if (thread) {
        thread->quit();
        waitForThread(thread);
    }
    delete timer;
    delete thread;
    timer = nullptr;
    thread = nullptr;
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
    disconnectModels();

    // The watchdog and the device initialisations end before anything they use goes,
    // and before the warning is ended, so none of them shows it again afterwards.
    m_clock->cancel();
    if (m_watchdogThread) {
        waitForThread(m_watchdogThread);
        delete m_watchdogThread;
        m_watchdogThread = nullptr;
    }
    joinDeviceInitThreads(false);

    switchState(CoreState::ShutdownId);
    m_state.reset();

    stopCoolerScan();
    stopLightingScan();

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
    return m_lumiskManager && m_lumiskManager->isSupportHwProfile();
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
