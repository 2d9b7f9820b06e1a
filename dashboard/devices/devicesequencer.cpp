/*
 * Runs device steps and lighting work on background threads and ends those threads in order.
 * Machine-specific steps pass through run(), on the cooler scan, initialisation and watchdog
 * threads, while lighting work is queued to the device thread. The threads test m_stopped before
 * working and around their pauses; stop() sets it, cancels the clock and then joins them.
 * setDevices() has to come first, since the steps use the managers' pointers directly.
 */
#include "devices/devicesequencer.h"

#include "core/postedcalls.h"
#include "core/workerthread.h"
#include "devices/coolermanager.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/lumiskmanager.h"
#include "devices/zephclock.h"
#include "devices/zephlowendmanager.h"

#include <QThread>
#include <QTimer>

namespace {

// Initialises a cooler that answered again after a silence.
void reinitialiseIfPending(CoolerManager *cooler)
{
    if (!cooler->reinitPending())
        return;
    // Cleared before the command is sent, so a request that poll() raises meanwhile is kept for
    // the next watchdog pass.
    cooler->setReinitPending(false);
    cooler->initCoolerUsb();
}

} // namespace

DeviceSequencer::DeviceSequencer(std::shared_ptr<ZephClock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_ownThreadCalls(new PostedCalls(this))
    , m_deviceThread(std::make_unique<WorkerThread>(QStringLiteral("device")))
{
    // The first watchdog pass measures its gap from here; from the initial 0 it could take the
    // clock's whole value for a sleep.
    m_lastTick = m_clock->now();
}

DeviceSequencer::~DeviceSequencer()
{
    stop();
    // Comes after stop(), because the watchdog and the initialisation threads post to the device
    // thread and must be joined before it ends.
    stopDeviceThread();
}

void DeviceSequencer::setDevices(const Devices &devices)
{
    m_devices = devices;
}

void DeviceSequencer::run(const MachineProfile::Steps &steps)
{
    for (MachineProfile::Step step : steps)
        run(step);
}

void DeviceSequencer::run(MachineProfile::Step step)
{
    using Step = MachineProfile::Step;
    switch (step) {
    case Step::ApplyLumiskThresholds:
        m_devices.lumisk->applyThresholds();
        break;
    case Step::ApplyLowEndThresholds:
        m_devices.lowEnd->applyThresholds();
        break;
    case Step::ReadHardwareMode:
        m_devices.lumisk->readHardwareMode();
        break;
    case Step::InitCpuCooler:
        m_devices.cpuCooler->initCoolerUsb();
        break;
    case Step::InitGpuCooler:
        m_devices.gpuCooler->initCoolerUsb();
        break;
    case Step::ReadLumiskServiceData:
        m_devices.lumisk->readServiceData();
        break;
    case Step::ReadLowEndServiceData:
        m_devices.lowEnd->readServiceData();
        break;
    case Step::PollCpuCooler:
        m_devices.cpuCooler->poll();
        break;
    case Step::PollGpuCooler:
        m_devices.gpuCooler->poll();
        break;
    case Step::DecodeCpuCooler:
        m_devices.cpuCooler->decodeIntoModel();
        break;
    case Step::DecodeGpuCooler:
        m_devices.gpuCooler->decodeIntoModel();
        break;
    case Step::RereadPendingHardwareMode:
        if (m_devices.lumisk->modePendingFlag()) {
            // Cleared before the read, so a flag raised during it is kept for the next pass.
            m_devices.lumisk->setModePendingFlag(false);
            m_devices.lumisk->readHardwareMode();
        }
        break;
    case Step::ReinitPendingCpuCooler:
        reinitialiseIfPending(m_devices.cpuCooler);
        break;
    case Step::ReinitPendingGpuCooler:
        reinitialiseIfPending(m_devices.gpuCooler);
        break;
    }
}

void DeviceSequencer::queueLightingInit()
{
    m_deviceThread->post([this] { m_devices.lighting->initLighting(); });
}

void DeviceSequencer::startDeviceInitThread()
{
    // Threads that have done their work are joined and deleted here and in stop.
    joinDeviceInitThreads(true);
    // Taken only now because joinDeviceInitThreads() locks the same non-recursive mutex. With
    // m_stopped tested under the lock, a new thread is either in the list before the final join of
    // stop() or never created.
    std::lock_guard<std::mutex> guard(m_initThreadsLock);
    if (m_stopped)
        return;
    m_initThreads.emplace_back(QThread::create([this] {
        initialiseDevices();
        markThreadEnd();
    }));
    m_initThreads.back()->start();
}

void DeviceSequencer::initialiseDevices()
{
    const MachineProfile &machine = profile();
    if (m_stopped)
        return;
    // The lighting controller is initialised in its place in the device thread's queue;
    // the device thread outlives this thread.
    m_deviceThread->post([this] {
        if (!m_stopped)
            m_devices.lighting->initLighting();
    });
    // The pause precedes each step, the first included: the third step starts at least 300 ms
    // after the loop begins, plus the time the first two take.
    for (MachineProfile::Step step : machine.initSteps) {
        // Each step is skipped once stop has begun; a cancelled pause means the same.
        if (m_stopped || !m_clock->pause(kDeviceInitPauseMs) || m_stopped)
            return;
        run(step);
    }
}

void DeviceSequencer::markThreadEnd()
{
    m_threadEnds.fetch_add(1, std::memory_order_acq_rel);
}

void DeviceSequencer::waitForThread(QThread *thread)
{
    thread->wait();
    m_threadEnds.load(std::memory_order_acquire);
}

void DeviceSequencer::joinDeviceInitThreads(bool finishedOnly)
{
    std::lock_guard<std::mutex> guard(m_initThreadsLock);
    // With finishedOnly, a running thread stays in the list for a later call, so the wait is only
    // for threads that have finished. erase() returns the next element, hence the increment in the
    // other branch alone.
    for (auto thread = m_initThreads.begin(); thread != m_initThreads.end();) {
        if (!finishedOnly || (*thread)->isFinished()) {
            waitForThread(thread->get());
            thread = m_initThreads.erase(thread);
        } else {
            ++thread;
        }
    }
}

void DeviceSequencer::startWatchdog()
{
    if (m_watchdogThread || m_stopped)
        return;
    m_watchdogThread = QThread::create([this] {
        runWatchdog();
        markThreadEnd();
    });
    m_watchdogThread->start();
}

void DeviceSequencer::runWatchdog()
{
    while (!m_stopped) {
        watchdogPass();
        // Set after the pass, so the time a pass takes, such as the 10 s of a resume, is not
        // mistaken for sleep. The next gap covers little more than the pause: about 5000 ms
        // against the limit of 10000.
        m_lastTick = m_clock->now();
        if (!m_clock->pause(kWatchdogPeriodMs))
            return;
    }
}

void DeviceSequencer::watchdogPass()
{
    if (m_clock->now() - m_lastTick > kResumeGapMs) {
        // This is the watchdog thread, so the signal is posted; m_stopped is tested again because
        // stop() may begin before the call runs.
        m_ownThreadCalls->post([this] {
            if (!m_stopped)
                emit resumeFromSleep();
        });
        // The starts fall about 2, 4, 6, 8 and 10 s after the gap is noticed, so a device back
        // after 7 s is still reached by the last two. An earlier initialisation that is still
        // running is not waited for.
        for (int i = 0; i < kResumeInitialisations; ++i) {
            if (!m_clock->pause(kResumeInitialisationSpacingMs) || m_stopped)
                return;
            startDeviceInitThread();
        }
        return;
    }

    run(profile().watchdogSteps);
    if (m_devices.lighting->reinitPending()) {
        if (!m_clock->pause(kLightingReinitDelayMs) || m_stopped)
            return;
        // Cleared after the delay, so requests raised during those 5000 ms are covered by this one
        // initialisation.
        m_devices.lighting->setReinitPending(false);
        // The warning on show goes out again once the controller is set up, from the
        // interface thread where the emergency manager decides.
        m_deviceThread->post([this] {
            if (m_stopped)
                return;
            m_devices.lighting->initLighting();
            m_ownThreadCalls->post([this] {
                if (!m_stopped)
                    m_devices.emergency->reapply();
            });
        });
    }
}

void DeviceSequencer::startCoolerScan()
{
    if (m_coolerScanThread)
        return;
    m_coolerScanThread = std::make_unique<WorkerThread>(QStringLiteral("cooler scan"));
    // No timer pointer is kept, as this timer goes with its thread's context; the lighting timer
    // needs one because its thread runs on after the scan.
    startScanTimer(*m_coolerScanThread, nullptr, [this] { coolerScanTick(); });
}

void DeviceSequencer::startScanTimer(WorkerThread &worker, QTimer **timer, std::function<void()> tick)
{
    QObject *context = worker.context();
    // A QTimer has to be started on the thread it lives in and created on its parent's thread, so
    // both happen in a job. With context as the receiver, tick runs on that thread too.
    worker.post([context, timer, tick = std::move(tick)] {
        auto *scanTimer = new QTimer(context);
        scanTimer->setInterval(kScanIntervalMs);
        connect(scanTimer, &QTimer::timeout, context, tick);
        scanTimer->start();
        if (timer)
            *timer = scanTimer;
    });
}

void DeviceSequencer::stopCoolerScan()
{
    if (!m_coolerScanThread)
        return;
    m_coolerScanThread->stop();
    m_coolerScanThread.reset();
}

void DeviceSequencer::startLightingScan()
{
    if (m_lightingScanRunning)
        return;
    m_lightingScanRunning = true;
    // Queued ahead of the timer's creation, so this initialisation runs before the first scan
    // tick, which comes a full interval after the timer starts.
    queueLightingInit();
    startScanTimer(*m_deviceThread, &m_lightingScanTimer, [this] { lightingScanTick(); });
}

void DeviceSequencer::stopLightingScan()
{
    if (!m_lightingScanRunning)
        return;
    m_lightingScanRunning = false;
    // The deletion queues up behind the creation, so a stop right after a start still finds the
    // timer to delete.
    m_deviceThread->post([this] {
        delete m_lightingScanTimer;
        m_lightingScanTimer = nullptr;
    });
}

void DeviceSequencer::coolerScanTick()
{
    if (!m_stopped)
        run(profile().scanSteps);
}

void DeviceSequencer::lightingScanTick()
{
    if (!m_stopped)
        m_devices.lighting->onScan();
}

bool DeviceSequencer::stop()
{
    // The exchange lets a single caller do the joins. The flag is set before the clock is
    // cancelled, so a thread woken from its pause finds it set.
    if (m_stopped.exchange(true))
        return false;
    // The watchdog, the device initialisations and the cooler scan end before anything
    // they use goes.
    m_clock->cancel();
    // Joined before the initialisation threads, since the watchdog starts some of them itself.
    if (m_watchdogThread) {
        waitForThread(m_watchdogThread);
        delete m_watchdogThread;
        m_watchdogThread = nullptr;
    }
    joinDeviceInitThreads(false);
    stopCoolerScan();
    return true;
}

void DeviceSequencer::stopDeviceThread()
{
    // Jobs still queued are run first: after stop(), those that test m_stopped do nothing, while
    // an initialisation from queueLightingInit() is still carried out.
    m_deviceThread->stop();
}
