/*
 * Feeds the real service made-up sensor sources and follows the readings to the datagrams and to
 * the simulated controller. Each test builds a FakeSysfs, binds a Receiver filtered on values that
 * machine should yield, and starts the service with an environment() that points it to the fakes.
 * The fake NVML is tied to two files in m_dir: the tests write the cards to one and read the
 * recorded calls from the other. init() resets both, so a test cannot build on what an earlier one
 * left there.
 */
#include "airloomrun.h"
#include "fakemachines.h"
#include "simprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace AirloomRun;
using namespace FakeMachines;

using Machine = std::function<void(const FakeSysfs &)>;
// Lets a function that builds a machine travel as a test data column, through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(Machine)

namespace {

// Cycles after which a service that could not find its card has ended itself.
constexpr int kCyclesPastSelfEnd = 7;

} // namespace

// The real Airloom reading fake machines' sysfs and the fake NVML, while the virtual
// machine's controller takes its temperature reports.
class tst_AirloomSensors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void publishesAndReports_data();
    void publishesAndReports();
    void sleepingCardIsNotTouched();
    void cardAsleepFromTheStartIsNotTouched();
    void missingPieces_data();
    void missingPieces();

private:
    QProcessEnvironment environment(const SimProcess &sim, const FakeSysfs &sys, bool withNvml) const;
    void setNvmlCards(const QByteArray &cards);
    QStringList nvmlCalls() const;

    QTemporaryDir m_dir;
};

// Qt Test runs init() before each test function and again before each data row, while m_dir lives
// as long as the test object. Removing the call log makes the call counts start from nothing.
void tst_AirloomSensors::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(m_dir.filePath("calls"));
    setNvmlCards(nvidiaCards());
}

QProcessEnvironment tst_AirloomSensors::environment(const SimProcess &sim, const FakeSysfs &sys, bool withNvml) const
{
    QProcessEnvironment environment = sim.childEnvironment();
    environment.insert(QStringLiteral("PELLIX_SYSFS_ROOT"), sys.root());
    // The fake's folder goes in front of the inherited path, so the loader finds it before an
    // installed NVML. With withNvml false the path stays as inherited.
    if (withNvml) {
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(FAKE_NVML_DIR ":")
                                                                  + environment.value(QStringLiteral("LD_LIBRARY_PATH")));
    }
    environment.insert(QStringLiteral("FAKE_NVML_CARDS"), m_dir.filePath("cards"));
    environment.insert(QStringLiteral("FAKE_NVML_CALLS"), m_dir.filePath("calls"));
    return environment;
}

void tst_AirloomSensors::setNvmlCards(const QByteArray &cards)
{
    // The file is closed, and so written out, when the function returns, which lets a test change
    // the cards while the service runs. Truncating keeps the tail of a longer earlier text from
    // staying behind.
    QFile file(m_dir.filePath("cards"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(cards);
}

QStringList tst_AirloomSensors::nvmlCalls() const
{
    QFile file(m_dir.filePath("calls"));
    // A log file that does not exist counts as no calls and gives the same empty list as an empty
    // log.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

void tst_AirloomSensors::publishesAndReports_data()
{
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<float>("cpu");
    QTest::addColumn<int>("reportedCpu");

    // The package sensor counts, not the core listed before it: 52625 thousandths are 52.625
    // degrees, reported to the controller as 53. Core 0 would give 49.
    QTest::newRow("Intel with an NVIDIA card") << Machine([](const FakeSysfs &sys) {
        sys.chip(4, "devices/platform/coretemp.0", "coretemp",
                 {"temp1_label=Core 0", "temp1_input=49000", "temp2_label=Package id 0", "temp2_input=52625"});
        nvidiaCard(sys);
    }) << 52.625f << 53;
    // The AMD card is added first, yet the test expects the NVIDIA card's 61 degrees. 58.375, like
    // the other processor values here, is a multiple of 1/8, which a float holds exactly, so the
    // receiver's equality filter can match it.
    QTest::newRow("Ryzen with an NVIDIA card and an AMD one") << Machine([](const FakeSysfs &sys) {
        ryzen(sys, 2, "58375");
        amdCard(sys);
        nvidiaCard(sys);
    }) << 58.375f << 58;
}

// The temperatures reach the datagram and the controller, and the service keeps
// running past the cycle in which it would end itself without its card.
void tst_AirloomSensors::publishesAndReports()
{
    QFETCH(Machine, machine);
    QFETCH(float, cpu);
    QFETCH(int, reportedCpu);

    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    FakeSysfs sys;
    machine(sys);
    Receiver receiver(cpu);
    QVERIFY(receiver.bind());

    AirloomProcess airloom(environment(sim, sys, true));
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= kCyclesPastSelfEnd, airloom.output().constData(), 15000);
    QCOMPARE(airloom.process().state(), QProcess::Running);
    for (const QByteArray &datagram : receiver.datagrams()) {
        const Readings readings = decode(datagram);
        QCOMPARE(readings.gpu, 61.0f);
        QCOMPARE(readings.fans[0], 1500.0f);
        QCOMPARE(readings.fans[1], 1510.0f);
        // The fake card yields two fan speeds; the third slot stays at -1.
        QCOMPARE(readings.fans[2], -1.0f);
    }
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("gpu")).toInt(), 61);
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("cpu")).toInt(), reportedCpu);
    QVERIFY(temperatureReport(sim).value(QStringLiteral("count")).toInt() >= kCyclesPastSelfEnd);
}

// Asleep, the card is not asked anything; the service publishes 0 for it, as for a failed
// read, keeps running, and reads it again once it wakes.
void tst_AirloomSensors::sleepingCardIsNotTouched()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    FakeSysfs sys;
    ryzen(sys, 2, "57125");
    nvidiaCard(sys);
    Receiver receiver(57.125f);
    QVERIFY(receiver.bind());
    AirloomProcess airloom(environment(sim, sys, true));
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= 2, airloom.output().constData(), 8000);
    QCOMPARE(decode(receiver.datagrams().last()).gpu, 61.0f);

    sys.setRuntimeStatus(kNvidiaAddress, "suspended");
    // The service notices the new status in its own time. The first 0 shows that it has, so the
    // call count is taken after this wait and not before.
    QTRY_VERIFY_WITH_TIMEOUT(decode(receiver.datagrams().last()).gpu == 0.0f, 5000);
    const int callsAsleep = nvmlCalls().size();
    const int asleepFrom = receiver.datagrams().size();
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= asleepFrom + kCyclesPastSelfEnd,
                              airloom.output().constData(), 15000);
    QCOMPARE(airloom.process().state(), QProcess::Running);
    // NVML calls are compared over at least seven more cycles: one call per cycle would already
    // raise the count by seven.
    QCOMPARE(nvmlCalls().size(), callsAsleep);
    for (const QByteArray &datagram : receiver.datagrams().mid(asleepFrom)) {
        const Readings readings = decode(datagram);
        QCOMPARE(readings.gpu, 0.0f);
        for (const float rpm : readings.fans)
            QCOMPARE(rpm, -1.0f);
    }
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("gpu")).toInt(), 0);
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("cpu")).toInt(), 57);
    // The message belongs to the change of state, not to the cycle: one line for all the sleeping
    // cycles.
    QCOMPARE(airloom.output().count("sleeps: not read until it wakes"), 1);

    // The new temperature is in place before the card wakes, so 64 proves a fresh read; a value
    // kept from before the sleep would be 61.
    setNvmlCards(nvidiaCards("NVIDIA GeForce RTX 4070", "64"));
    sys.setRuntimeStatus(kNvidiaAddress, "active");
    QTRY_COMPARE_WITH_TIMEOUT(decode(receiver.datagrams().last()).gpu, 64.0f, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(temperatureReport(sim).value(QStringLiteral("gpu")).toInt(), 64, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(airloom.output().count("is awake"), 1, 5000);
}

// A laptop's card asleep when the service starts is never touched: not even NVML is
// started while it sleeps.
void tst_AirloomSensors::cardAsleepFromTheStartIsNotTouched()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    FakeSysfs sys;
    laptop(sys);
    // laptop() has to yield a processor temperature of exactly 52, or no datagram passes the
    // filter.
    Receiver receiver(52.0f);
    QVERIFY(receiver.bind());
    AirloomProcess airloom(environment(sim, sys, true));
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= 3, airloom.output().constData(), 15000);
    // The fake NVML can be loaded here and init() has removed the log, so an empty list means that
    // the service left the library alone.
    QCOMPARE(nvmlCalls(), QStringList());
    // The name is made up of PCI vendor and device numbers, which can be had without asking NVML.
    QVERIFY2(airloom.output().contains("Device name: NVIDIA graphics adapter [10de:2786]"), airloom.output().constData());
    for (const QByteArray &datagram : receiver.datagrams())
        QCOMPARE(decode(datagram).gpu, 0.0f);
}

void tst_AirloomSensors::missingPieces_data()
{
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<bool>("withNvml");
    QTest::addColumn<QByteArray>("logLine");
    QTest::addColumn<float>("cpu");
    QTest::addColumn<float>("gpu");
    QTest::addColumn<int>("cycles");   // to wait for: fewer than five where the card is not found

    QTest::newRow("no NVML library") << Machine([](const FakeSysfs &sys) {
        ryzen(sys, 2, "59875");
        nvidiaCard(sys);
    }) << false << QByteArray("libnvidia-ml.so.1 cannot be loaded") << 59.875f << 0.0f << 3;
    // Here the card is found, so the service has to outlast the self-ending cycle even though the
    // processor reads 0.
    QTest::newRow("no processor chip") << Machine([](const FakeSysfs &sys) { nvidiaCard(sys); }) << true
                                       << QByteArray("no processor temperature chip")
                                       << 0.0f << 61.0f << kCyclesPastSelfEnd;
}

// What is missing shows as one log line and unknown readings, never as a crash.
void tst_AirloomSensors::missingPieces()
{
    QFETCH(Machine, machine);
    QFETCH(bool, withNvml);
    QFETCH(QByteArray, logLine);
    QFETCH(float, cpu);
    QFETCH(float, gpu);
    QFETCH(int, cycles);

    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    FakeSysfs sys;
    machine(sys);
    // Both values are compared, since a processor reading of 0 alone would be a weak mark for
    // telling the service's datagrams from others.
    Receiver receiver([cpu, gpu](const Readings &readings) { return readings.cpu == cpu && readings.gpu == gpu; });
    QVERIFY(receiver.bind());
    AirloomProcess airloom(environment(sim, sys, withNvml));
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= cycles, airloom.output().constData(), 15000);
    // Ending is allowed here, crashing is not. QProcess holds NormalExit as the status until a
    // crash, so a service that still runs passes too.
    QVERIFY(airloom.process().exitStatus() == QProcess::NormalExit || airloom.process().state() == QProcess::Running);
    QCOMPARE(airloom.output().count(logLine), 1);
    // The controller gets whole degrees: 59.875 becomes 60, and an unknown reading arrives as 0.
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("cpu")).toInt(), qRound(cpu));
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("gpu")).toInt(), qRound(gpu));
}

QTEST_GUILESS_MAIN(tst_AirloomSensors)
#include "tst_airloomsensors.moc"
