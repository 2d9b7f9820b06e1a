// Each controller unplugged and replugged a hundred times in a row, with the poll steps
// driven directly: the manager and the emergency manager end in the right state every
// time, and no thread, timer thread or descriptor is left behind.

#include "devicefixture.h"
#include "devices/coolermanager.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/lumiskmanager.h"
#include "inprocessmachine.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

constexpr int kCycles = 100;
constexpr int kDeadlineMs = 5000;

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

} // namespace

class tst_DeviceReplug : public QObject
{
    Q_OBJECT

private slots:
    void coolerComesBackEveryTime();
    void lightingComesBackEveryTime();
    void velmoraControllerComesBackEveryTime();

private:
    // Runs cycle(i) kCycles times; the process holds as many descriptors and threads
    // afterwards as after the first cycle.
    void repeatWithoutLeaks(const std::function<void(int)> &cycle);
};

void tst_DeviceReplug::repeatWithoutLeaks(const std::function<void(int)> &cycle)
{
    cycle(0);
    if (QTest::currentTestFailed())
        return;
    const int descriptors = openDescriptors();
    const int threads = threadCount();
    for (int i = 1; i < kCycles; ++i) {
        cycle(i);
        if (QTest::currentTestFailed())
            return;
    }
    // The emulated machine closes its end of a connection on its own thread, and a
    // joined thread may take a moment to leave the process: wait for both to settle.
    QTRY_VERIFY_WITH_TIMEOUT(openDescriptors() <= descriptors, kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, kDeadlineMs);
}

void tst_DeviceReplug::coolerComesBackEveryTime()
{
    // No lighting controller: the warnings are decided but cost no transactions.
    InProcessMachine machine(SimMachine::Kind::Quenby, 0);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    CoolerModel model(DeviceType::CpuCooler);
    CoolerManager manager;
    manager.setVid(QStringLiteral("7C3A"));
    manager.setPid(QStringLiteral("0D16"));
    manager.setModel(&model);
    EmergencyManager emergency;
    connect(&model, &CoolerModel::unDetected, &emergency, [&] { emergency.setCpuUndetected(true); });
    connect(&model, &CoolerModel::detected, &emergency, [&] { emergency.setCpuUndetected(false); });
    QSignalSpy unDetected(&model, &CoolerModel::unDetected);

    manager.poll();
    repeatWithoutLeaks([&](int i) {
        machine.control(QStringLiteral("unplug cpu-cooler"));
        for (int tick = 0; tick < CoolerManager::kMissedPollsUndetected; ++tick)
            manager.poll();
        QCOMPARE(unDetected.count(), i + 1);
        QCOMPARE(manager.failCount(), CoolerManager::kMissedPollsUndetected);
        QCOMPARE(emergency.status(), int(EmergencyManager::CpuUndetected));

        machine.control(QStringLiteral("replug cpu-cooler"));
        manager.poll();
        QVERIFY(manager.isDetected());
        QCOMPARE(manager.failCount(), 0);
        QVERIFY(manager.reinitPending());
        manager.setReinitPending(false);
        QCOMPARE(emergency.status(), EmergencyManager::kNoReason);
        QVERIFY(!emergency.isActive());
    });
}

void tst_DeviceReplug::lightingComesBackEveryTime()
{
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    LightingModel model(QStringLiteral("Static"), QColor(10, 20, 30), 100);
    LightingManager manager;
    manager.setModel(&model);
    manager.initLighting();
    manager.onScan();
    QSignalSpy unDetected(&model, &LightingModel::unDetected);

    repeatWithoutLeaks([&](int i) {
        machine.control(QStringLiteral("unplug lighting"));
        for (int tick = 0; tick < LightingManager::kMissedPollsUndetected; ++tick)
            manager.onScan();
        QCOMPARE(unDetected.count(), i + 1);
        QVERIFY(!model.isDetected());

        machine.control(QStringLiteral("replug lighting"));
        manager.onScan();
        QVERIFY(manager.isDetected());
        QVERIFY(model.isDetected());
        QVERIFY(manager.reinitPending());
        manager.setReinitPending(false);
        QCOMPARE(manager.productId(), QStringLiteral("0D18"));
        // The model asks for its setting again when the controller is back; the next
        // scan sends it.
        QVERIFY(!model.pendingCommand().isEmpty());
        manager.onScan();
        QCOMPARE(model.pendingCommand(), QString());
    });
}

void tst_DeviceReplug::velmoraControllerComesBackEveryTime()
{
    InProcessMachine machine(SimMachine::Kind::Velmora, 0);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    TestSettings settings({{QStringLiteral("SoftwareUpdate/SystemValue"), QStringLiteral("2")}});
    CoolerModel cpu(DeviceType::CpuCooler);
    CoolerModel gpu(DeviceType::GpuCooler);
    LumiskManager manager(settings.get());
    manager.setVid(QStringLiteral("7C3A"));
    manager.setPid(QStringLiteral("0D27"));
    manager.setModel(&cpu, &gpu);
    EmergencyManager emergency;
    connect(&cpu, &CoolerModel::unDetected, &emergency, [&] { emergency.setCpuUndetected(true); });
    connect(&gpu, &CoolerModel::unDetected, &emergency, [&] { emergency.setGpuUndetected(true); });
    connect(&cpu, &CoolerModel::detected, &emergency, [&] { emergency.setCpuUndetected(false); });
    connect(&gpu, &CoolerModel::detected, &emergency, [&] { emergency.setGpuUndetected(false); });
    QSignalSpy connected(&manager, &LumiskManager::connectedChange);

    manager.poll();
    repeatWithoutLeaks([&](int i) {
        machine.control(QStringLiteral("unplug velmora"));
        for (int tick = 0; tick < LumiskManager::kMissedPollsUndetected; ++tick)
            manager.poll();
        QCOMPARE(connected.count(), 2 * i + 1);
        QCOMPARE(connected.last().at(0).toBool(), false);
        // Both coolers gone: the both-failed mode.
        QCOMPARE(emergency.mode(), EmergencyManager::kBothFailedMode);

        machine.control(QStringLiteral("replug velmora"));
        manager.poll();
        QCOMPARE(connected.last().at(0).toBool(), true);
        QVERIFY(manager.modePendingFlag());
        manager.setModePendingFlag(false);
        // The controller's pumps report the coolers back.
        QCOMPARE(emergency.mode(), EmergencyManager::kNormalMode);
        QCOMPARE(emergency.status(), EmergencyManager::kNoReason);
    });
}

QTEST_GUILESS_MAIN(tst_DeviceReplug)
#include "tst_devicereplug.moc"
