// The Lumisk manager against a faked Velmora controller: the status poll and its
// decoding into both cooler models, presence, abnormal cooling, the firmware version
// and fan mode, thresholds and the service's readings.

#include "devicefixture.h"
#include "devices/airloommanager.h"
#include "devices/lumiskmanager.h"
#include "fakecontrollers.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

using SettingsValues = QMap<QString, QString>;

namespace {

// Upper bound for the waits on the service link. QTRY_VERIFY_WITH_TIMEOUT returns as soon as its
// condition holds, so only a failing run spends the whole five seconds.
constexpr int kDeadlineMs = 5000;
const QString kStatusRead = QStringLiteral("0x20,0x01");
const QString kReadMode = QStringLiteral("0x20,0x15");
const QByteArray kVelmora = QByteArrayLiteral("7C3A/0D27");

// Data tables store these as plain int and the tests cast back with Machine(kind). In setUp a
// Velmora becomes SystemValue "3" and a Velmora Lite "4", unless the test gives its own value.
enum Machine { Velmora, VelmoraLite };

// The central controller answers a command with 21 and the command's second byte.
QString velmoraAnswer(const QByteArray &command)
{
    return fakeReport({0x21, fakeCommandByte(command, 1)});
}

} // namespace

class tst_LumiskManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pollFeedsBothModels();
    void abnormalIndicator_data();
    void abnormalIndicator();
    void presence_data();
    void presence();
    void answerAfterSilenceAsksForTheMode();
    void faultyReplies_data();
    void faultyReplies();
    void firmwareVersion_data();
    void firmwareVersion();
    void hardwareMode();
    void thresholds_data();
    void thresholds();
    void temperaturesFromTheService_data();
    void temperaturesFromTheService();
    void velmoraLiteGpuFansFromTheService();
    void noServiceLinkOnAQuenbyLite();
    void velmoraLiteFlagAlwaysSignals();

private:
    // Builds the whole fixture afresh. init() has already done so for a plain Velmora, so a test
    // that needs another machine or other settings calls this again, and the first set is thrown
    // away.
    void setUp(Machine kind, const QMap<QString, QString> &settings = {});
    // The controller's status report: GPU pump 2400, fans 1000, 1100, 1200 RPM; CPU pump
    // 2600, fans 2000, 2100, 2200 RPM; the firmware version and abnormal byte set here.
    QString statusReport() const;

    std::unique_ptr<FakeControllers> m_controllers;
    // The scripted replies read these values at the moment a command is answered, so a test
    // changes the next report by storing a number here, without scripting the controller again.
    std::atomic<int> m_abnormalByte{0};
    std::atomic<int> m_firmware[3] = {{0}, {6}, {2}};
    std::atomic<int> m_mode{1};
    std::unique_ptr<TestSettings> m_settings;
    std::unique_ptr<CoolerModel> m_cpu;
    std::unique_ptr<CoolerModel> m_gpu;
    std::unique_ptr<FanModel> m_cpuFans;
    std::unique_ptr<FanModel> m_gpuFans;
    // Declared last so that it is destroyed first: it is built on the settings and the
    // controllers' link and is handed raw pointers to both cooler models.
    std::unique_ptr<LumiskManager> m_manager;
};

void tst_LumiskManager::init()
{
    setUp(Velmora);
}

void tst_LumiskManager::cleanup()
{
    // The manager goes first because it works with raw pointers to everything below. The coolers
    // go before the fan models they were given through setFanModel, and the controllers last,
    // since the manager was built on their link.
    m_manager.reset();
    m_cpu.reset();
    m_gpu.reset();
    m_cpuFans.reset();
    m_gpuFans.reset();
    m_settings.reset();
    m_controllers.reset();
}

QString tst_LumiskManager::statusReport() const
{
    // Each speed takes two bytes, high byte first: bytes 8 and 9 hold 03 E8, which is 1000. The
    // GPU fans start at 8, 14 and 20, the CPU fans at 26, 32 and 38, the GPU pump at 40 (09 60 =
    // 2400) and the CPU pump at 42 (0A 28 = 2600).
    return fakeReport({0x21, 0x01}, {{8, 0x03},  {9, 0xE8},  {14, 0x04}, {15, 0x4C}, {20, 0x04}, {21, 0xB0},
                                     {26, 0x07}, {27, 0xD0}, {32, 0x08}, {33, 0x34}, {38, 0x08}, {39, 0x98},
                                     {40, 0x09}, {41, 0x60}, {42, 0x0A}, {43, 0x28}, {58, m_firmware[0]},
                                     {59, m_firmware[1]}, {60, m_firmware[2]}, {63, m_abnormalByte}});
}

void tst_LumiskManager::setUp(Machine kind, const QMap<QString, QString> &settings)
{
    // On a second call the old manager must go before the objects it points to are replaced below;
    // otherwise it would outlive its controllers, settings and models.
    m_manager.reset();
    m_controllers = std::make_unique<FakeControllers>();
    // Qt Test runs every test function and data row on one object, so values stored by an earlier
    // row would carry over without these resets.
    m_abnormalByte = 0;
    m_mode = 1;
    m_firmware[0] = 0;
    m_firmware[1] = 6;
    m_firmware[2] = 2;
    // The empty prefix is the general answer for commands without a script of their own; the more
    // specific scripts that follow take the status read, the mode read and the mode write.
    m_controllers->script(kVelmora, "", velmoraAnswer);
    m_controllers->script(kVelmora, kStatusRead.toLatin1(), [this](const QByteArray &) { return statusReport(); });
    m_controllers->script(kVelmora, kReadMode.toLatin1(),
                          [this](const QByteArray &) { return fakeReport({0x21, 0x15, 0x00, m_mode}); });
    // Writing a mode stores the command's third byte, so the next mode read reports it: after
    // 0x20,0x13,0x02 the read is answered with 21 15 00 02.
    m_controllers->script(kVelmora, "0x20,0x13,", [this](const QByteArray &command) {
        m_mode = fakeCommandByte(command, 2);
        return velmoraAnswer(command);
    });
    // A SystemValue passed in by the test wins over the one derived from the machine kind. That
    // lets noServiceLinkOnAQuenbyLite combine the Velmora Lite flag with the value "2".
    QMap<QString, QString> values = settings;
    if (!values.contains(QStringLiteral("SoftwareUpdate/SystemValue")))
        values.insert(QStringLiteral("SoftwareUpdate/SystemValue"), kind == VelmoraLite ? "4" : "3");
    m_settings = std::make_unique<TestSettings>(values);
    m_cpu = std::make_unique<CoolerModel>(DeviceType::CpuCooler);
    m_gpu = std::make_unique<CoolerModel>(DeviceType::GpuCooler);
    m_cpuFans = std::make_unique<FanModel>();
    m_gpuFans = std::make_unique<FanModel>();
    m_cpuFans->init();
    m_gpuFans->init();
    m_cpu->setFanModel(m_cpuFans.get());
    m_gpu->setFanModel(m_gpuFans.get());
    m_manager = std::make_unique<LumiskManager>(m_settings->get(), m_controllers->link());
    // Both ids together must name the controller scripted above as kVelmora; pollFeedsBothModels
    // checks that the read is sent to exactly that device.
    m_manager->setVid(QStringLiteral("7C3A"));
    m_manager->setPid(QStringLiteral("0D27"));
    m_manager->setModel(m_cpu.get(), m_gpu.get());
    // This call emits velmoraLiteChanged. Tests create their spies after setUp, so it does not
    // count in them.
    m_manager->setVelmoraLite(kind == VelmoraLite);
}

void tst_LumiskManager::pollFeedsBothModels()
{
    m_manager->poll();
    // One status read, opened by vendor and product alone.
    const QList<FakeControllers::Sent> sent = m_controllers->sent();
    // A poll costs exactly one command. An extra read slipped into poll() fails here, even if the
    // decoded values stay right.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).device, kVelmora);
    QCOMPARE(sent.at(0).selector, QByteArray());
    QCOMPARE(QString::fromLatin1(sent.at(0).command), kStatusRead);
    QCOMPARE(sent.at(0).reportLength, 64);
    QCOMPARE(m_cpu->aioPumpRPM(), 2600u);
    QCOMPARE(m_gpu->aioPumpRPM(), 2400u);
    for (int row = 0; row < 3; ++row) {
        // Every speed in the report is different, so a swapped side, fan or byte pair shows up.
        // Row 2 must give 2200 on the CPU side and 1200 on the GPU side.
        QCOMPARE(m_cpuFans->rpm(row), 2000 + 100 * row);
        QCOMPARE(m_gpuFans->rpm(row), 1000 + 100 * row);
    }
    QCOMPARE(m_manager->failCount(), 0);
}

void tst_LumiskManager::abnormalIndicator_data()
{
    // The byte is abnormal only when exactly one bit is set: 01, 10 and 80 count, while 00, 03 and
    // FF do not. The value is written as hexadecimal text and parsed in the test.
    QTest::addColumn<QString>("byte63");
    QTest::addColumn<bool>("abnormal");
    QTest::newRow("00") << QStringLiteral("00") << false;
    QTest::newRow("01") << QStringLiteral("01") << true;
    QTest::newRow("10") << QStringLiteral("10") << true;
    QTest::newRow("80") << QStringLiteral("80") << true;
    QTest::newRow("03, two bits") << QStringLiteral("03") << false;
    QTest::newRow("FF") << QStringLiteral("FF") << false;
}

void tst_LumiskManager::abnormalIndicator()
{
    QFETCH(QString, byte63);
    QFETCH(bool, abnormal);
    QSignalSpy spy(m_manager.get(), &LumiskManager::abnormalChanged);
    m_abnormalByte = byte63.toInt(nullptr, 16);
    // The second poll reads the same byte again and must add no signal, so the count stays at 1
    // for an abnormal byte and at 0 for the others.
    m_manager->poll();
    m_manager->poll();
    QCOMPARE(m_manager->isAbnormal(), abnormal);
    QCOMPARE(spy.count(), abnormal ? 1 : 0);

    // Back to normal: cleared once.
    m_abnormalByte = 0;
    m_manager->poll();
    m_manager->poll();
    QVERIFY(!m_manager->isAbnormal());
    // Two signals in total, one for setting and one for clearing. A byte such as 03 was not taken
    // as abnormal, so going back to 00 changes nothing and the count stays 0.
    QCOMPARE(spy.count(), abnormal ? 2 : 0);
    if (abnormal)
        QCOMPARE(spy.last().at(0).toBool(), false);
}

void tst_LumiskManager::presence_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("polls");   // "." answered, "x" missed
    QTest::addColumn<QList<bool>>("connectedChanges");
    QTest::addColumn<int>("cpuUnDetected");
    QTest::addColumn<int>("gpuUnDetected");
    // QTestData checks the type of each streamed value against its column, so the enumerators go
    // through int constants to fit the int column.
    const int velmora = Velmora;
    const int lite = VelmoraLite;
    // Four misses stay below the limit and send no false; the answer that follows still sends
    // true.
    QTest::newRow("four misses, then an answer") << velmora << QStringLiteral("xxxx.") << QList<bool>{true} << 0 << 0;
    // The fifth miss in a row is the one that reports the loss, to connectedChange and to the
    // cooler models.
    QTest::newRow("five misses") << velmora << QStringLiteral("xxxxx") << QList<bool>{false} << 1 << 1;
    QTest::newRow("nine misses report once") << velmora << QStringLiteral("xxxxxxxxx") << QList<bool>{false} << 1 << 1;
    // The second answer adds nothing: the return is reported once, as the loss is.
    QTest::newRow("silence and return") << velmora << QStringLiteral("xxxxx..") << QList<bool>{false, true} << 1 << 1;
    // On a Velmora Lite only the CPU cooler is told of the loss, so the GPU model's unDetected
    // must stay at 0.
    QTest::newRow("Velmora Lite: CPU side only") << lite << QStringLiteral("xxxxx") << QList<bool>{false} << 1 << 0;
}

// Plays the string one poll per character and checks two different reactions. isDetected() and the
// speeds react to the first miss, whereas connectedChange(false) waits for the fifth. In "xxxx."
// the manager is thus undetected four times without a single false signal.
void tst_LumiskManager::presence()
{
    QFETCH(int, kind);
    QFETCH(QString, polls);
    QFETCH(QList<bool>, connectedChanges);
    QFETCH(int, cpuUnDetected);
    QFETCH(int, gpuUnDetected);
    setUp(Machine(kind));
    QSignalSpy connectedSpy(m_manager.get(), &LumiskManager::connectedChange);
    QSignalSpy cpuSpy(m_cpu.get(), &CoolerModel::unDetected);
    QSignalSpy gpuSpy(m_gpu.get(), &CoolerModel::unDetected);

    for (const QChar poll : polls) {
        const bool answers = poll == QLatin1Char('.');
        if (answers)
            m_controllers->replug(kVelmora);
        else
            m_controllers->unplug(kVelmora);
        m_manager->poll();
        QCOMPARE(m_manager->isDetected(), answers);
        if (!answers) {
            QCOMPARE(m_cpu->aioPumpRPM(), 0u);
            QCOMPARE(m_cpuFans->rpm(0), 0);
        }
    }
    // The signals' arguments are gathered in order, so the comparison covers the sequence as well
    // as the count: {false, true} is a loss and then a return.
    QList<bool> changes;
    for (const QList<QVariant> &signal : connectedSpy)
        changes << signal.at(0).toBool();
    QCOMPARE(changes, connectedChanges);
    QCOMPARE(cpuSpy.count(), cpuUnDetected);
    QCOMPARE(gpuSpy.count(), gpuUnDetected);
}

// The flag marks an answer that follows a miss. A first answer with no miss before it leaves it
// down, and a single missed poll is enough to raise it at the next answer, well before the five
// misses that report a loss.
void tst_LumiskManager::answerAfterSilenceAsksForTheMode()
{
    m_manager->poll();
    QVERIFY(!m_manager->modePendingFlag());   // answering from the start
    m_controllers->unplug(kVelmora);
    m_manager->poll();
    m_controllers->replug(kVelmora);
    m_manager->poll();
    QVERIFY(m_manager->modePendingFlag());
}

void tst_LumiskManager::faultyReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    // Carries the same CPU pump bytes (0A 28 = 2600) and the same abnormal byte (80) as the first
    // poll of the test, so a row that counts as answered must leave both values as they were.
    const QString report = fakeReport({0x21, 0x01}, {{42, 0x0A}, {43, 0x28}, {63, 0x80}});
    // A report that is no status report is no answer: the controller counts as silent.
    QTest::newRow("malformed report") << fakeNoiseReport() << false;
    QTest::newRow("two reports") << report + report << true;
    QTest::newRow("empty report") << fakeReport({}) << false;
    // Byte 63 is 80 here too. A decoder that ignored the second header byte would keep the
    // abnormal state and fail this row.
    QTest::newRow("another command's report") << fakeReport({0x21, 0x15}, {{63, 0x80}}) << false;
    // The status report has to be picked out of the reply by its header; taking only the first
    // report would count this as silence.
    QTest::newRow("status report after another report") << fakeReport({0x21, 0x15}) + report << true;
    QTest::newRow("silent") << QString() << false;
}

void tst_LumiskManager::faultyReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    // A good poll first puts the manager into a state that differs from the cleared one: abnormal,
    // with a running pump. Without it the checks at the end could not tell kept values from
    // cleared ones.
    m_abnormalByte = 0x80;
    m_manager->poll();
    QVERIFY(m_manager->isAbnormal());
    const uint pump = m_cpu->aioPumpRPM();
    QVERIFY(pump > 0);

    // From here on the status read gets the row's reply in place of the report scripted in setUp.
    m_controllers->answer(kVelmora, kStatusRead.toLatin1(), reply);
    m_manager->poll();
    QCOMPARE(m_manager->isDetected(), answered);
    QCOMPARE(m_manager->failCount(), answered ? 0 : 1);
    // An answer keeps the controller's state; no answer clears what it reported.
    QCOMPARE(m_manager->isAbnormal(), answered);
    // Compares two booleans: the speed must be unchanged when the reply counts as an answer, and
    // changed when it does not.
    QCOMPARE(m_cpu->aioPumpRPM() == pump, answered);
}

void tst_LumiskManager::firmwareVersion_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("hwProfile");
    QTest::newRow("0.6.2") << QStringLiteral("0.6.2") << true;
    QTest::newRow("0.6.0") << QStringLiteral("0.6.0") << true;
    QTest::newRow("0.5.9") << QStringLiteral("0.5.9") << false;
    // Versions compare number by number: 10 is greater than 6, though as text "0.10.0" would sort
    // before "0.6.0". The limit for hardware profiles is 0.6.0 itself, which still counts.
    QTest::newRow("0.10.0 is newer than 0.6.0") << QStringLiteral("0.10.0") << true;
    QTest::newRow("1.0.0") << QStringLiteral("1.0.0") << true;
}

void tst_LumiskManager::firmwareVersion()
{
    QFETCH(QString, firmware);
    QFETCH(bool, hwProfile);
    QVERIFY(!m_manager->isSupportHwProfile());   // nothing read yet
    const QStringList parts = firmware.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i)
        m_firmware[i] = parts.at(i).toInt();
    // The version can only come from the status report, where bytes 58 to 60 hold its three parts,
    // so the values must be stored before the probe.
    QVERIFY(m_manager->probe());
    QCOMPARE(m_manager->firmwareVersion(), firmware);
    QCOMPARE(m_manager->isSupportHwProfile(), hwProfile);

    QSignalSpy modeSpy(m_manager.get(), &LumiskManager::hardwareModeChanged);
    m_manager->readHardwareMode();
    QCOMPARE(modeSpy.count(), hwProfile ? 1 : 0);
    // Below 0.6.0 readHardwareMode sends nothing at all, so the last command is still the one from
    // probe() and the comparison is false, as hwProfile is.
    QCOMPARE(m_controllers->commands(kVelmora).last() == kReadMode, hwProfile);

    m_controllers->unplug(kVelmora);
    QVERIFY(!m_manager->probe());
    // A failed probe clears the version read before, so no stale number stays behind after the
    // controller is gone.
    QCOMPARE(m_manager->firmwareVersion(), QString());
}

void tst_LumiskManager::hardwareMode()
{
    // The probe has to come first: until a firmware version is read the manager reports no
    // hardware profile support. The 0.6.2 from setUp is new enough for the mode reads below.
    QVERIFY(m_manager->probe());
    QSignalSpy modeSpy(m_manager.get(), &LumiskManager::hardwareModeChanged);
    m_manager->readHardwareMode();
    QVERIFY(m_manager->sendCommand(QStringLiteral("0x20,0x13,0x02")));
    m_manager->readHardwareMode();
    QVERIFY(m_manager->sendCommand(QStringLiteral("0x20,0x13,0x00")));
    m_manager->readHardwareMode();
    // Only the three reads signal a mode; the two commands in between change it on the controller
    // without a signal of their own. The values run 1 from setUp, then 2, then 0.
    QCOMPARE(modeSpy.count(), 3);
    QCOMPARE(modeSpy.at(0).at(0).toInt(), 1);
    QCOMPARE(modeSpy.at(1).at(0).toInt(), 2);
    QCOMPARE(modeSpy.at(2).at(0).toInt(), 0);

    // mid(1) drops the single command sent by probe(), leaving the exact order of reads and
    // writes.
    QCOMPARE(m_controllers->commands(kVelmora).mid(1),
             (QStringList{kReadMode, QStringLiteral("0x20,0x13,0x02"), kReadMode, QStringLiteral("0x20,0x13,0x00"),
                          kReadMode}));

    // A silent controller reports no mode and refuses commands.
    m_controllers->unplug(kVelmora);
    m_manager->readHardwareMode();
    QCOMPARE(modeSpy.count(), 3);
    QVERIFY(!m_manager->sendCommand(QStringLiteral("0x20,0x13,0x01")));
}

void tst_LumiskManager::thresholds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<SettingsValues>("settings");
    QTest::addColumn<QList<int>>("cpu");   // overheat, hot, warm
    QTest::addColumn<QList<int>>("gpu");
    const int velmora = Velmora;
    const int lite = VelmoraLite;
    // A complete set of overrides; the two maps below each lack one key. Every value differs from
    // the defaults, so it is clear which set was applied.
    const QMap<QString, QString> overrides = {
        {"UsbDebugger", "true"},    {"CPU_OverHeating", "95"}, {"CPU_RedColor", "85"}, {"CPU_YellowColor", "65"},
        {"GPU_OverHeating", "88"}, {"GPU_RedColor", "80"},    {"GPU_YellowColor", "60"}};
    QMap<QString, QString> gpuOnly = overrides;
    gpuOnly.remove("CPU_OverHeating");
    QMap<QString, QString> withoutDebugger = overrides;
    withoutDebugger.remove("UsbDebugger");
    QTest::newRow("Velmora") << velmora << SettingsValues() << QList<int>{100, 92, 76} << QList<int>{90, 87, 71};
    QTest::newRow("Velmora Lite") << lite << SettingsValues() << QList<int>{100, 92, 76}
                                  << QList<int>{101, 101, 90};
    QTest::newRow("overrides") << velmora << overrides << QList<int>{95, 85, 65} << QList<int>{88, 80, 60};
    // With CPU_OverHeating gone, the remaining five values are ignored as well, including all
    // three for the GPU, and both sides fall back to their defaults.
    QTest::newRow("overrides need the CPU overheating value")
        << velmora << gpuOnly << QList<int>{100, 92, 76} << QList<int>{90, 87, 71};
    QTest::newRow("overrides need the USB debugger")
        << lite << withoutDebugger << QList<int>{100, 92, 76} << QList<int>{101, 101, 90};
}

void tst_LumiskManager::thresholds()
{
    QFETCH(int, kind);
    QFETCH(SettingsValues, settings);
    QFETCH(QList<int>, cpu);
    QFETCH(QList<int>, gpu);
    // The settings are fixed when the fixture is built, so the row's values need a new one; init()
    // built it without them.
    setUp(Machine(kind), settings);
    m_manager->applyThresholds();
    QCOMPARE((QList<int>{m_cpu->overheatThreshold(), m_cpu->hotThreshold(), m_cpu->warmThreshold()}), cpu);
    QCOMPARE((QList<int>{m_gpu->overheatThreshold(), m_gpu->hotThreshold(), m_gpu->warmThreshold()}), gpu);
}

void tst_LumiskManager::temperaturesFromTheService_data()
{
    QTest::addColumn<bool>("otherGpus");
    QTest::addColumn<int>("gpuTemperature");
    QTest::newRow("recognised card") << false << 63;
    // The datagram still carries 63 degrees, but with a card marked as other the GPU model must
    // show 0.
    QTest::newRow("other card") << true << 0;
}

void tst_LumiskManager::temperaturesFromTheService()
{
    QFETCH(bool, otherGpus);
    QFETCH(int, gpuTemperature);
    QVERIFY(m_manager->serviceLink());
    m_settings->get()->setIsOtherGpus(otherGpus);
    sendToServiceLink(sensorDatagram(51, 63, 1000, 1000, 1000));
    float cpu = 0;
    float gpu = 0;
    // The datagram arrives through the event loop, so the condition is retried until it does.
    // Checking for 51 as well makes sure the link already holds this reading before the manager
    // copies it.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->serviceLink()->temperatures(cpu, gpu) && cpu == 51.0F, kDeadlineMs);

    m_manager->readServiceData();
    QCOMPARE(m_cpu->currentTempValue(), 51);
    QCOMPARE(m_gpu->currentTempValue(), gpuTemperature);
}

void tst_LumiskManager::velmoraLiteGpuFansFromTheService()
{
    setUp(VelmoraLite);
    QSignalSpy readSpy(m_manager.get(), &LumiskManager::isReadCPUIDGPUFan);
    sendToServiceLink(sensorDatagram(51, 63, 1500, 1600, -1));
    int fans[3] = {};
    // Two known speeds are enough for gpuFanSpeeds() to succeed; the third fan's -1 is passed on
    // to the model as it is.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->serviceLink()->gpuFanSpeeds(fans[0], fans[1], fans[2]), kDeadlineMs);

    m_manager->readServiceData();
    QCOMPARE(readSpy.last().at(0).toBool(), true);
    QCOMPARE(m_gpuFans->rpm(0), 1500);
    QCOMPARE(m_gpuFans->rpm(1), 1600);
    QCOMPARE(m_gpuFans->rpm(2), -1);

    // The service stops knowing its fans: -1 each, and the user interface is told.
    sendToServiceLink(sensorDatagram(51, 63, -1, -1, -1));
    // Waits for the opposite result. Without this the manager could read before the second
    // datagram arrived and still see 1500 and 1600.
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->serviceLink()->gpuFanSpeeds(fans[0], fans[1], fans[2]), kDeadlineMs);
    m_manager->readServiceData();
    QCOMPARE(readSpy.last().at(0).toBool(), false);
    QCOMPARE(m_gpuFans->rpm(0), -1);
}

void tst_LumiskManager::noServiceLinkOnAQuenbyLite()
{
    // The Velmora Lite flag is set, yet there is no service link, so it is the SystemValue "2"
    // that decides here.
    setUp(VelmoraLite, {{QStringLiteral("SoftwareUpdate/SystemValue"), QStringLiteral("2")}});
    QVERIFY(!m_manager->serviceLink());
    QSignalSpy readSpy(m_manager.get(), &LumiskManager::isReadCPUIDGPUFan);
    // Must cope with the missing link and still send one false, so that listeners learn that no
    // fan speeds come from the service.
    m_manager->readServiceData();
    QCOMPARE(readSpy.count(), 1);
    QCOMPARE(readSpy.at(0).at(0).toBool(), false);
}

void tst_LumiskManager::velmoraLiteFlagAlwaysSignals()
{
    QSignalSpy spy(m_manager.get(), &LumiskManager::velmoraLiteChanged);
    m_manager->setVelmoraLite(true);
    // The value is the same as before and is signalled again; a shortcut for unchanged values in
    // the setter would fail this test.
    m_manager->setVelmoraLite(true);
    QCOMPARE(spy.count(), 2);
    QVERIFY(m_manager->isVelmoraLite());
}

// Runs the tests under a QCoreApplication, which gives the event loop needed for the service link
// without a display. The .moc include after it is required because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(tst_LumiskManager)
#include "tst_lumiskmanager.moc"
