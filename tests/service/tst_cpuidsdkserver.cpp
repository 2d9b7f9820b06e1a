/*
 * Runs CpuidSdkServer on a fake SDK and checks that its cycles happen on another thread and end
 * with stop or destruction. The hook for HID commands serves as the probe: the worker calls it
 * during a cycle, and it counts and notes the thread. The hooks point into the Recorder, so each
 * test declares it before the server and it is destroyed after it.
 */
#include "cpuidsdkserver.h"
#include "fakesdk.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Hooks for a server on a fake SDK, recording the cycles and the thread they run on.
struct Recorder {
    explicit Recorder(bool initializes = true)
        : sdk(std::make_shared<FakeSdk>(fakeMachine(), initializes))
    {
        hooks.createSdk = [this] { return sdk; };
        hooks.sleep = [](int) {};
        hooks.terminateService = [] {};
        hooks.sendHidCommand = [this](const QByteArray &, const QByteArray &, const QByteArray &, qint32) {
            // This runs on the worker's thread while the test reads cycleThread through thread(),
            // so both take the mutex. The thread is stored before the count rises, so a test that
            // has seen a cycle also finds a thread.
            QMutexLocker locker(&mutex);
            cycleThread = QThread::currentThread();
            ++cycles;
            return QString();
        };
    }

    static FakeMachine fakeMachine()
    {
        FakeMachine machine;
        machine.devices = {processor(45), card("NVIDIA RTX", 50, {900, 950, 1000})};
        return machine;
    }

    QThread *thread()
    {
        QMutexLocker locker(&mutex);
        return cycleThread;
    }

    std::shared_ptr<FakeSdk> sdk;
    CpuidSdkWorker::Hooks hooks;
    std::atomic<int> cycles{0};
    QMutex mutex;
    QThread *cycleThread = nullptr;
};

} // namespace

class tst_CpuidSdkServer : public QObject
{
    Q_OBJECT

private slots:
    void cyclesRunOnTheWorkerThread();
    void failedStartStartsNothing();
    void destructionStopsTheLoop();
};

void tst_CpuidSdkServer::cyclesRunOnTheWorkerThread()
{
    Recorder recorder;
    CpuidSdkServer server(recorder.hooks);
    QVERIFY(server.start());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.cycles.load() >= 2, 5000);
    QVERIFY(recorder.thread() != nullptr);
    QVERIFY(recorder.thread() != QThread::currentThread());

    server.stop();
    const int cycles = recorder.cycles.load();
    QVERIFY(recorder.sdk->uninitialized);
    // Lets pending events run, so a cycle still queued after stop would raise the count.
    QTest::qWait(0);
    QCOMPARE(recorder.cycles.load(), cycles);
    server.stop();
    QCOMPARE(recorder.cycles.load(), cycles);
}

void tst_CpuidSdkServer::failedStartStartsNothing()
{
    Recorder recorder(false);
    CpuidSdkServer server(recorder.hooks);
    QTest::ignoreMessage(QtDebugMsg, "Can't initialize the CPUID SDK");
    QVERIFY(!server.start());
    // The server must not keep a thread among its children when the SDK refuses to start.
    QCOMPARE(server.findChildren<QThread *>().size(), 0);
    server.stop();
    server.stop();
    QCOMPARE(recorder.cycles.load(), 0);
    QCOMPARE(recorder.sdk->refreshes.load(), 0);
}

void tst_CpuidSdkServer::destructionStopsTheLoop()
{
    Recorder recorder;
    {
        CpuidSdkServer server(recorder.hooks);
        QVERIFY(server.start());
        QTRY_VERIFY_WITH_TIMEOUT(recorder.cycles.load() >= 1, 5000);
    }
    // Nobody called stop here, so the destructor alone has to end the loop and release the SDK.
    QVERIFY(recorder.sdk->uninitialized);
}

QTEST_GUILESS_MAIN(tst_CpuidSdkServer)
#include "tst_cpuidsdkserver.moc"
