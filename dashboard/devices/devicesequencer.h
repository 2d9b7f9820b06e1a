#pragma once

#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CoolerManager;
class EmergencyManager;
class LightingManager;
class LumiskManager;
class PostedCalls;
class QThread;
class QTimer;
class WorkerThread;
class ZephClock;
class ZephLowEndManager;

// The platform manager's background work: the device thread, the one-second cooler and
// lighting scans, the device initialisation threads and the watchdog that notices a
// return from sleep and re-initialises what came back. Each runs the steps that the
// machine profile of the platform code in force gives it; the lighting controller,
// which every machine has, is handled here alike for all.
//
// Threads. The device thread carries, in one ordered queue, everything that talks to
// the lighting controller (its scan, its initialisations, the warning commands the
// emergency manager decides) and whatever the platform manager posts to it; the cooler
// scan thread polls the coolers or the Velmora controller once a second; the watchdog
// and each device initialisation have a thread of their own. What they share with the
// interface thread is atomic (the stopped flag, the platform code, lastTick, the device
// managers' flags) or guarded (the list of device initialisation threads); what they
// report reaches the interface thread posted. The device thread exists from
// construction to stopDeviceThread; the scan timers are made on their threads.
class DeviceSequencer : public QObject
{
    Q_OBJECT
public:
    // The device managers the steps are run on; none is owned.
    struct Devices {
        LumiskManager *lumisk = nullptr;
        CoolerManager *cpuCooler = nullptr;
        CoolerManager *gpuCooler = nullptr;
        ZephLowEndManager *lowEnd = nullptr;
        LightingManager *lighting = nullptr;
        EmergencyManager *emergency = nullptr;
    };

    static constexpr int kScanIntervalMs = 1000;
    static constexpr int kWatchdogPeriodMs = 5000;
    // A watchdog pass later than this after the previous one means the computer slept.
    static constexpr qint64 kResumeGapMs = 10000;
    static constexpr int kResumeInitialisations = 5;
    static constexpr int kResumeInitialisationSpacingMs = 2000;
    static constexpr int kLightingReinitDelayMs = 5000;
    static constexpr int kDeviceInitPauseMs = 100;

    explicit DeviceSequencer(std::shared_ptr<ZephClock> clock, QObject *parent = nullptr);
    // Stops, unless stopped already.
    ~DeviceSequencer() override;

    // Before any work starts.
    void setDevices(const Devices &devices);
    WorkerThread *deviceThread() const { return m_deviceThread.get(); }
    void setPlatformCode(int code) { m_platformCode = code; }
    const MachineProfile &profile() const { return MachineProfile::forCode(m_platformCode); }

    // Runs the steps on the calling thread, in order.
    void run(const MachineProfile::Steps &steps);

    // Queues an initialisation of the lighting controller on the device thread.
    void queueLightingInit();
    void startDeviceInitThread();
    // Starts the watchdog unless it runs already.
    void startWatchdog();
    void startCoolerScan();
    void startLightingScan();
    void stopLightingScan();
    void coolerScanTick();
    void lightingScanTick();

    // Ends the watchdog, the device initialisations and the cooler scan, and lets no
    // new one start; the device thread keeps running what is posted to it. False when
    // it had stopped already.
    bool stop();
    // Runs what was posted to the device thread so far and ends it.
    void stopDeviceThread();

signals:
    // On the interface thread, after the watchdog found a gap.
    void resumeFromSleep();

private:
    void run(MachineProfile::Step step);
    void initialiseDevices();
    void runWatchdog();
    void watchdogPass();
    void joinDeviceInitThreads(bool finishedOnly);
    void markThreadEnd();
    void waitForThread(QThread *thread);
    void stopCoolerScan();
    // A repeating one-second timer made on the worker's thread, running tick there and
    // owned by the worker's context; stored in *timer, on that thread, when given.
    static void startScanTimer(WorkerThread &worker, QTimer **timer, std::function<void()> tick);

    const std::shared_ptr<ZephClock> m_clock;
    // The background threads' reports reach the interface thread through these.
    PostedCalls *const m_ownThreadCalls;
    Devices m_devices;
    std::unique_ptr<WorkerThread> m_deviceThread;
    std::unique_ptr<WorkerThread> m_coolerScanThread;
    // Used on the device thread only.
    QTimer *m_lightingScanTimer = nullptr;
    bool m_lightingScanRunning = false;
    std::atomic<bool> m_stopped{false};
    // The settings' platform code, mirrored for the background threads.
    std::atomic<int> m_platformCode{MachineIdentity::NotIdentified};
    // Time of the last watchdog pass, in the clock's milliseconds.
    std::atomic<qint64> m_lastTick{0};
    QThread *m_watchdogThread = nullptr;
    // Each thread counts itself out here as its last step, and a join reads it after
    // QThread::wait(): the join then orders the thread's work before what follows in a
    // way ThreadSanitizer can see, which QThread::wait() inside the uninstrumented Qt
    // library is not.
    std::atomic<int> m_threadEnds{0};
    std::mutex m_initThreadsLock;
    std::vector<std::unique_ptr<QThread>> m_initThreads;
};
