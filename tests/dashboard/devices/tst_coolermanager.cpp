// The cooler manager against in-process emulated Quenby coolers: presence, the count
// to the fifth unanswered poll, the return of a silent cooler, decoding and faults.

#include "devices/coolermanager.h"
#include "hid/hidtransport.h"
#include "inprocessmachine.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

namespace {

const QString kCoolerStatus = QStringLiteral("0x01,0x3F");
const QString kCoolerInit = QStringLiteral("0x01,0x3F,0x10,0xFF");

} // namespace

class tst_CoolerManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presenceProbe_data();
    void presenceProbe();
    void nothingHappensWithoutAModel();
    void emptyIdsKeepThePreviousOnes();
    void countsToTheFifthMissedPoll_data();
    void countsToTheFifthMissedPoll();
    void returningCoolerAsksForReinitialisation();
    void initialisationSendsItsCommand_data();
    void initialisationSendsItsCommand();
    void decodesTheStatusIntoTheModel();
    void faultyReplies_data();
    void faultyReplies();
    void stallPastTheLockCountsAsAMiss();

private:
    void bind(int type);

    std::unique_ptr<InProcessMachine> m_machine;
    std::unique_ptr<CoolerModel> m_model;
    std::unique_ptr<FanModel> m_fans;
    std::unique_ptr<CoolerManager> m_manager;
};

void tst_CoolerManager::init()
{
    m_machine = std::make_unique<InProcessMachine>(SimMachine::Kind::Quenby);
    QVERIFY2(m_machine->started(), qPrintable(m_machine->error()));
    bind(DeviceType::CpuCooler);
}

void tst_CoolerManager::cleanup()
{
    m_manager.reset();
    m_model.reset();
    m_fans.reset();
    m_machine.reset();
}

void tst_CoolerManager::bind(int type)
{
    m_manager = std::make_unique<CoolerManager>();
    m_manager->setVid(QStringLiteral("7C3A"));
    m_manager->setPid(type == DeviceType::GpuCooler ? QStringLiteral("0D17") : QStringLiteral("0D16"));
    m_model = std::make_unique<CoolerModel>(type);
    m_fans = std::make_unique<FanModel>();
    m_fans->init();
    m_model->setFanModel(m_fans.get());
    m_manager->setModel(m_model.get());
}

void tst_CoolerManager::presenceProbe_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("present");
    QTest::newRow("connected") << true << true << true;
    QTest::newRow("unplugged") << true << false << false;
    QTest::newRow("connected, but no model bound") << false << true << false;
}

void tst_CoolerManager::presenceProbe()
{
    QFETCH(bool, withModel);
    QFETCH(bool, plugged);
    QFETCH(bool, present);
    if (!withModel)
        m_manager->setModel(nullptr);
    if (!plugged)
        m_machine->control(QStringLiteral("unplug cpu-cooler"));
    QCOMPARE(m_manager->isPresent(), present);
}

void tst_CoolerManager::nothingHappensWithoutAModel()
{
    m_manager->setModel(nullptr);
    const quint64 before = m_machine->commandCount("cpu-cooler");
    m_manager->poll();
    m_manager->decodeIntoModel();
    m_manager->initCoolerUsb();
    QCOMPARE(m_machine->commandCount("cpu-cooler"), before);
    QCOMPARE(m_manager->failCount(), 0);
}

void tst_CoolerManager::emptyIdsKeepThePreviousOnes()
{
    m_manager->setVid(QString());
    m_manager->setPid(QString());
    QCOMPARE(m_manager->vid(), QStringLiteral("7C3A"));
    QCOMPARE(m_manager->pid(), QStringLiteral("0D16"));
    m_manager->setPid(QStringLiteral("0D17"));
    QCOMPARE(m_manager->pid(), QStringLiteral("0D17"));
}

void tst_CoolerManager::countsToTheFifthMissedPoll_data()
{
    // One character per poll: "." answered, "x" missed.
    QTest::addColumn<QString>("polls");
    QTest::addColumn<int>("unDetected");
    QTest::addColumn<int>("failCount");
    QTest::newRow("four misses, then an answer") << QStringLiteral("xxxx.") << 0 << 0;
    QTest::newRow("five misses") << QStringLiteral("xxxxx") << 1 << 5;
    QTest::newRow("twelve misses report once") << QStringLiteral("xxxxxxxxxxxx") << 1 << 12;
    QTest::newRow("answered, then five misses") << QStringLiteral("..xxxxx") << 1 << 5;
    QTest::newRow("an answer restarts the count") << QStringLiteral("xxxx.xxxx") << 0 << 4;
    QTest::newRow("two silences") << QStringLiteral("xxxxx.xxxxx") << 2 << 5;
}

void tst_CoolerManager::countsToTheFifthMissedPoll()
{
    QFETCH(QString, polls);
    QFETCH(int, unDetected);
    QFETCH(int, failCount);
    QSignalSpy unDetectedSpy(m_model.get(), &CoolerModel::unDetected);
    QSignalSpy detectedSpy(m_model.get(), &CoolerModel::detected);

    for (int i = 0; i < polls.size(); ++i) {
        const bool answers = polls.at(i) == QLatin1Char('.');
        m_machine->control(answers ? QStringLiteral("replug cpu-cooler") : QStringLiteral("unplug cpu-cooler"));
        m_manager->poll();
        QCOMPARE(m_manager->isDetected(), answers);
        if (polls.left(i + 1).count(QLatin1Char('x')) == 0 || answers)
            QCOMPARE(m_manager->failCount(), 0);
    }
    QCOMPARE(unDetectedSpy.count(), unDetected);
    // Every answered poll reports the cooler, not only a change.
    QCOMPARE(detectedSpy.count(), polls.count(QLatin1Char('.')));
    QCOMPARE(m_manager->failCount(), failCount);
    for (const QList<QVariant> &signal : unDetectedSpy)
        QCOMPARE(signal.at(0).value<DeviceType::Type>(), DeviceType::CpuCooler);
}

void tst_CoolerManager::returningCoolerAsksForReinitialisation()
{
    m_manager->poll();
    QVERIFY(m_manager->reinitPending());   // the first answer ever counts as a return
    m_manager->setReinitPending(false);
    m_manager->poll();
    QVERIFY(!m_manager->reinitPending());

    m_machine->control(QStringLiteral("unplug cpu-cooler"));
    m_manager->poll();
    QVERIFY(!m_manager->reinitPending());
    m_machine->control(QStringLiteral("replug cpu-cooler"));
    m_manager->poll();
    QVERIFY(m_manager->reinitPending());
}

void tst_CoolerManager::initialisationSendsItsCommand_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("CPU") << int(DeviceType::CpuCooler) << QStringLiteral("cpu-cooler")
                         << QStringLiteral("CoolerManager::initCoolerUsb CPU");
    QTest::newRow("GPU") << int(DeviceType::GpuCooler) << QStringLiteral("gpu-cooler")
                         << QStringLiteral("CoolerManager::initCoolerUsb GPU");
}

void tst_CoolerManager::initialisationSendsItsCommand()
{
    QFETCH(int, type);
    QFETCH(QString, controller);
    QFETCH(QString, logLine);
    bind(type);
    QSignalSpy detectedSpy(m_model.get(), &CoolerModel::detected);

    QTest::ignoreMessage(QtInfoMsg, qPrintable(logLine));
    m_manager->initCoolerUsb();
    QCOMPARE(m_machine->recentCommands(qPrintable(controller)).last(), kCoolerInit);
    QCOMPARE(detectedSpy.count(), 1);
    QCOMPARE(detectedSpy.at(0).at(0).value<DeviceType::Type>(), DeviceType::Type(type));

    m_machine->control(QStringLiteral("unplug ") + controller);
    QTest::ignoreMessage(QtInfoMsg, qPrintable(logLine));
    m_manager->initCoolerUsb();
    QCOMPARE(detectedSpy.count(), 1);
}

void tst_CoolerManager::decodesTheStatusIntoTheModel()
{
    bind(DeviceType::GpuCooler);
    m_machine->control(QStringLiteral("temp gpu 57"));
    m_machine->control(QStringLiteral("advance 30"));
    m_manager->poll();
    QCOMPARE(m_machine->recentCommands("gpu-cooler").last(), kCoolerStatus);
    m_manager->decodeIntoModel();

    QCOMPARE(m_model->currentTempValue(), 57);
    const uint pump = m_machine->server().withMachine([](SimMachine &m) {
        return static_cast<uint>(m.pumpRpm(SimMachine::kGpu));
    });
    QVERIFY(pump > 0);
    QCOMPARE(m_model->aioPumpRPM(), pump);
    for (int row = 0; row < 3; ++row)
        QVERIFY2(m_fans->rpm(row) > 0, qPrintable(QString::number(row)));
    // The reply was used up by the decode.
    QCOMPARE(m_model->coolerReply(), QString());
}

void tst_CoolerManager::faultyReplies_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("valuesTaken");
    QTest::newRow("busy report") << QStringLiteral("fault cpu-cooler busy") << true << false;
    // A report that is no status report is no answer: the cooler counts as silent.
    QTest::newRow("malformed report") << QStringLiteral("fault cpu-cooler malformed") << false << false;
    QTest::newRow("short report") << QStringLiteral("fault cpu-cooler short 5") << true << false;
    QTest::newRow("empty report") << QStringLiteral("fault cpu-cooler short 0") << false << false;
    QTest::newRow("two reports") << QStringLiteral("fault cpu-cooler double") << true << true;
    QTest::newRow("silent") << QStringLiteral("fault cpu-cooler silent") << false << false;
    // Late enough that no later poll of the test is open when it comes: a handle that is
    // open then takes it, as every open handle of a controller does.
    QTest::newRow("answer after the read timeout") << QStringLiteral("slow cpu-cooler 2000") << false << false;
}

void tst_CoolerManager::faultyReplies()
{
    QFETCH(QString, fault);
    QFETCH(bool, answered);
    QFETCH(bool, valuesTaken);
    m_machine->control(QStringLiteral("temp cpu 48"));
    m_machine->control(fault);

    for (int tick = 0; tick < 5; ++tick) {
        m_manager->poll();
        m_manager->decodeIntoModel();
    }
    QCOMPARE(m_manager->isDetected(), answered);
    QCOMPARE(m_manager->failCount(), answered ? 0 : 5);
    QCOMPARE(m_model->currentTempValue(), valuesTaken ? 48 : 0);
}

void tst_CoolerManager::stallPastTheLockCountsAsAMiss()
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

QTEST_GUILESS_MAIN(tst_CoolerManager)
#include "tst_coolermanager.moc"
