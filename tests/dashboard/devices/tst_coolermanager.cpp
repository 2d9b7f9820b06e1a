// The cooler manager against faked Quenby coolers: presence, the count to the fifth
// unanswered poll, the return of a silent cooler, decoding and faulty replies.

#include "devices/coolermanager.h"
#include "fakecontrollers.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives a CoolerManager step by step against FakeControllers, which holds the prepared replies
// and records the commands it receives. Before each test and data row, init() builds the fake and
// bind() ties the manager, the cooler model and the fan model together. A test then changes the
// reply or unplugs the cooler, calls poll() and decodeIntoModel() itself, and checks the manager's
// counters, the models and the signals. A poll has to come before a decode, because the decode
// uses up the reply waiting in the model.
const QString kCoolerStatus = QStringLiteral("0x01,0x3F");
const QString kCoolerInit = QStringLiteral("0x01,0x3F,0x10,0xFF");
const QByteArray kCpuCooler = QByteArrayLiteral("7C3A/0D16");
const QByteArray kGpuCooler = QByteArrayLiteral("7C3A/0D17");

// A status report: 48 °C, fans 1200, 1300 and 1400 RPM, pump 2832 RPM.
QString statusReport(int temperature = 48, int state = 0)
{
    // The second list pairs byte positions with values, and a speed takes two bytes, low byte
    // first: 0xB0 and 0x04 at 15 and 16 make 0x04B0, which is 1200. The pairs at 22, 29 and 43
    // give 1300, 2832 and 1400, so the pump sits between the second and third fan. The state
    // becomes the third header byte.
    return fakeReport({0x01, 0x3F, state},
                      {{8, temperature}, {15, 0xB0}, {16, 0x04}, {22, 0x14}, {23, 0x05}, {29, 0x10}, {30, 0x0B},
                       {43, 0x78}, {44, 0x05}});
}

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

private:
    void bind(int type);

    // The fixture owns all four objects. The manager gets a plain pointer to the cooler model, and
    // that model a plain pointer to the fan model, so a user has to be destroyed before what it
    // uses.
    std::unique_ptr<FakeControllers> m_controllers;
    std::unique_ptr<CoolerModel> m_model;
    std::unique_ptr<FanModel> m_fans;
    std::unique_ptr<CoolerManager> m_manager;
};

void tst_CoolerManager::init()
{
    m_controllers = std::make_unique<FakeControllers>();
    // Both coolers answer from the start, so a test can bind the GPU cooler without preparing a
    // reply first.
    m_controllers->answer(kCpuCooler, "", statusReport());
    m_controllers->answer(kGpuCooler, "", statusReport());
    bind(DeviceType::CpuCooler);
}

void tst_CoolerManager::cleanup()
{
    // The order runs from user to used: the manager refers to the model and to the link of the
    // fake controllers, the model to the fans.
    m_manager.reset();
    m_model.reset();
    m_fans.reset();
    m_controllers.reset();
}

void tst_CoolerManager::bind(int type)
{
    // When a test binds a second time, this assignment drops the old manager while its model still
    // exists. Replacing the model first would leave the old manager with a dangling pointer.
    m_manager = std::make_unique<CoolerManager>(m_controllers->link());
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
        m_controllers->unplug(kCpuCooler);
    QCOMPARE(m_manager->isPresent(), present);
    // An unplugged cooler is still sent the status command once, while without a model nothing
    // goes out. The cooler is plugged in for that row, so the missing model alone makes the result
    // false.
    QCOMPARE(m_controllers->commands(kCpuCooler), withModel ? QStringList{kCoolerStatus} : QStringList());
}

void tst_CoolerManager::nothingHappensWithoutAModel()
{
    m_manager->setModel(nullptr);
    m_manager->poll();
    m_manager->decodeIntoModel();
    m_manager->initCoolerUsb();
    QCOMPARE(m_controllers->sent().size(), 0);
    // A poll without a model is not a miss, so the count cannot creep towards five while nothing
    // is bound.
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
    // The signal belongs to the fifth miss in a row, and an answer sets the count back to 0:
    // "xxxx.xxxx" has eight misses but ends at 4 without a signal, while "xxxxx.xxxxx" reaches
    // five twice and signals twice. The count itself runs on past five, to 12 in the row with
    // twelve misses.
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
        if (answers)
            m_controllers->replug(kCpuCooler);
        else
            m_controllers->unplug(kCpuCooler);
        m_manager->poll();
        // isDetected() follows each single poll, so it turns false at the first miss, long before
        // the model sends unDetected.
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
    // The cooler was already there at the previous poll, so this answer is no return and the
    // cleared flag stays clear.
    m_manager->poll();
    QVERIFY(!m_manager->reinitPending());

    m_controllers->unplug(kCpuCooler);
    // One miss is enough of an absence: it leaves the flag alone, and the next answer sets it,
    // although the count never came near five.
    m_manager->poll();
    QVERIFY(!m_manager->reinitPending());
    m_controllers->replug(kCpuCooler);
    m_manager->poll();
    QVERIFY(m_manager->reinitPending());
}

void tst_CoolerManager::initialisationSendsItsCommand_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("controller");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("CPU") << int(DeviceType::CpuCooler) << kCpuCooler << QStringLiteral("CoolerManager::initCoolerUsb CPU");
    QTest::newRow("GPU") << int(DeviceType::GpuCooler) << kGpuCooler << QStringLiteral("CoolerManager::initCoolerUsb GPU");
}

void tst_CoolerManager::initialisationSendsItsCommand()
{
    QFETCH(int, type);
    QFETCH(QByteArray, controller);
    QFETCH(QString, logLine);
    bind(type);
    QSignalSpy detectedSpy(m_model.get(), &CoolerModel::detected);

    // The message must be announced before the call that logs it. Qt Test fails the test if the
    // announced line does not appear, so this checks the log text too.
    QTest::ignoreMessage(QtInfoMsg, qPrintable(logLine));
    m_manager->initCoolerUsb();
    // Exactly one report, to the cooler's interface.
    const QList<FakeControllers::Sent> sent = m_controllers->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).device, controller);
    QCOMPARE(sent.at(0).selector, QByteArray("FF00"));
    QCOMPARE(QString::fromLatin1(sent.at(0).command), kCoolerInit);
    QCOMPARE(sent.at(0).reportLength, 64);
    QCOMPARE(detectedSpy.count(), 1);
    QCOMPARE(detectedSpy.at(0).at(0).value<DeviceType::Type>(), DeviceType::Type(type));

    m_controllers->unplug(controller);
    QTest::ignoreMessage(QtInfoMsg, qPrintable(logLine));
    m_manager->initCoolerUsb();
    // The log line appears again but the signal count stays at 1: detected depends on the cooler
    // answering, not on the attempt.
    QCOMPARE(detectedSpy.count(), 1);
}

void tst_CoolerManager::decodesTheStatusIntoTheModel()
{
    bind(DeviceType::GpuCooler);
    // 57 differs from the 48 that init() prepared, so the value checked below can only come from
    // this reply.
    m_controllers->answer(kGpuCooler, "", statusReport(57));
    m_manager->poll();
    QCOMPARE(m_controllers->commands(kGpuCooler), QStringList{kCoolerStatus});
    m_manager->decodeIntoModel();

    QCOMPARE(m_model->currentTempValue(), 57);
    QCOMPARE(m_model->aioPumpRPM(), 2832u);
    const int fans[] = {1200, 1300, 1400};
    for (int row = 0; row < 3; ++row)
        QCOMPARE(int(m_fans->rpm(row)), fans[row]);
    // The reply was used up by the decode.
    QCOMPARE(m_model->coolerReply(), QString());
}

void tst_CoolerManager::faultyReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("valuesTaken");
    // Fan 1 as the model ends: a cooler without values shows no speed, not its last one.
    QTest::addColumn<int>("fan");
    // Keeps a missing reading apart from a real 0: the short report ends at 0 RPM because its
    // zeros are decoded, a silent cooler at kNoReading.
    const int none = FanModel::kNoReading;
    // Only the third header byte differs from a good report. The cooler counts as present, yet its
    // temperature and speeds are not taken.
    QTest::newRow("busy report") << statusReport(48, 0x14) << true << false << none;
    // A report that is no status report is no answer: the cooler counts as silent.
    QTest::newRow("malformed report") << fakeNoiseReport() << false << false << none;
    // Five bytes sent, the rest of the report zero: a status of zeros.
    QTest::newRow("short report") << fakeReport({0x01, 0x3F}) << true << false << 0;
    QTest::newRow("empty report") << fakeReport({}) << false << false << none;
    QTest::newRow("two reports") << statusReport() + statusReport() << true << true << 1200;
    QTest::newRow("another command's report") << fakeReport({0x01, 0x81}, {{8, 48}}) << false << false << none;
    // The status report is found even when another command's report comes first in the same reply.
    QTest::newRow("status report after another report")
        << fakeReport({0x01, 0x81}) + statusReport() << true << true << 1200;
    // The first 120 characters begin like a good report, but an incomplete one counts as a miss.
    QTest::newRow("status report cut short") << statusReport().left(3 * 40) << false << false << none;
    QTest::newRow("silent") << QString() << false << false << none;
}

void tst_CoolerManager::faultyReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    QFETCH(bool, valuesTaken);
    QFETCH(int, fan);
    m_controllers->answer(kCpuCooler, "", statusReport());
    m_manager->poll();
    m_manager->decodeIntoModel();
    // Makes sure real values were in place, so that the checks at the end show them being cleared
    // and not just never set.
    QCOMPARE(m_fans->rpm(0), 1200);
    m_controllers->answer(kCpuCooler, "", reply);

    // Five rounds bring a cooler without a valid answer to the count at which unDetected is sent.
    for (int tick = 0; tick < 5; ++tick) {
        m_manager->poll();
        m_manager->decodeIntoModel();
    }
    QCOMPARE(m_manager->isDetected(), answered);
    QCOMPARE(m_manager->failCount(), answered ? 0 : 5);
    QCOMPARE(m_model->currentTempValue(), valuesTaken ? 48 : 0);
    QCOMPARE(m_fans->rpm(0), fan);
}

// The tests run with a QCoreApplication and need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_CoolerManager)
#include "tst_coolermanager.moc"
