// The device managers across the real transport and the virtual machine, for what only
// the transport shows: a stalled controller holding the transport lock, and answers
// that come after the transport stopped reading.

#include "devicefixture.h"
#include "devices/coolermanager.h"
#include "devices/lumiskmanager.h"
#include "hid/hidtransport.h"
#include "inprocessmachine.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include <QtTest>

#include <thread>

class tst_TransportFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void coolerStallPastTheLockCountsAsAMiss();
    void coolerAnswerAfterTheReadTimeoutIsNoAnswer();
    void velmoraAnswerAfterTheReadTimeoutIsNoAnswer();

private:
    std::unique_ptr<InProcessMachine> m_machine;
    std::unique_ptr<CoolerModel> m_model;
    std::unique_ptr<FanModel> m_fans;
    std::unique_ptr<CoolerManager> m_manager;
};

void tst_TransportFaults::init()
{
    m_machine = std::make_unique<InProcessMachine>(SimMachine::Kind::Quenby);
    QVERIFY2(m_machine->started(), qPrintable(m_machine->error()));
    m_manager = std::make_unique<CoolerManager>();
    m_manager->setVid(QStringLiteral("7C3A"));
    m_manager->setPid(QStringLiteral("0D16"));
    m_model = std::make_unique<CoolerModel>(DeviceType::CpuCooler);
    m_fans = std::make_unique<FanModel>();
    m_fans->init();
    m_model->setFanModel(m_fans.get());
    m_manager->setModel(m_model.get());
}

void tst_TransportFaults::cleanup()
{
    m_manager.reset();
    m_model.reset();
    m_fans.reset();
    m_machine.reset();
}

void tst_TransportFaults::coolerStallPastTheLockCountsAsAMiss()
{
    // Another thread's transaction with the stalled GPU cooler holds the transport lock
    // for 700 ms; the CPU cooler's poll cannot get it within 500 ms.
    m_machine->control(QStringLiteral("stall gpu-cooler 700"));
    std::thread other([] {
        sendHidCommand("7C3A/0D17", "FF00", "0x01,0x3F", 64);
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_machine->commandCount("gpu-cooler") > 0, 5000);
    m_manager->poll();
    other.join();
    QCOMPARE(m_manager->failCount(), 1);
    QVERIFY(!m_manager->isDetected());

    m_manager->poll();
    QCOMPARE(m_manager->failCount(), 0);
}

void tst_TransportFaults::coolerAnswerAfterTheReadTimeoutIsNoAnswer()
{
    m_machine->control(QStringLiteral("temp cpu 48"));
    // Late enough that no later poll of the test is open when it comes: a handle that is
    // open then takes it, as every open handle of a controller does.
    m_machine->control(QStringLiteral("slow cpu-cooler 2000"));

    for (int tick = 0; tick < 5; ++tick) {
        m_manager->poll();
        m_manager->decodeIntoModel();
    }
    QVERIFY(!m_manager->isDetected());
    QCOMPARE(m_manager->failCount(), 5);
    QCOMPARE(m_model->currentTempValue(), 0);
}

void tst_TransportFaults::velmoraAnswerAfterTheReadTimeoutIsNoAnswer()
{
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    TestSettings settings({{QStringLiteral("SoftwareUpdate/SystemValue"), QStringLiteral("3")}});
    CoolerModel cpu(DeviceType::CpuCooler);
    CoolerModel gpu(DeviceType::GpuCooler);
    FanModel cpuFans;
    FanModel gpuFans;
    cpuFans.init();
    gpuFans.init();
    cpu.setFanModel(&cpuFans);
    gpu.setFanModel(&gpuFans);
    LumiskManager manager(settings.get());
    manager.setVid(QStringLiteral("7C3A"));
    manager.setPid(QStringLiteral("0D27"));
    manager.setModel(&cpu, &gpu);

    machine.control(QStringLiteral("abnormal 80"));
    manager.poll();
    QVERIFY(manager.isAbnormal());
    const uint pump = cpu.aioPumpRPM();
    QVERIFY(pump > 0);

    machine.control(QStringLiteral("slow velmora 150"));
    manager.poll();
    QVERIFY(!manager.isDetected());
    QCOMPARE(manager.failCount(), 1);
    // No answer clears what the controller reported.
    QVERIFY(!manager.isAbnormal());
    QVERIFY(cpu.aioPumpRPM() != pump);
}

QTEST_GUILESS_MAIN(tst_TransportFaults)
#include "tst_transportfaults.moc"
