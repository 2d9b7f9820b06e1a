/*
 * Runs CpuidSdkWorker directly on the test's thread, on a machine made of fake devices.
 * initialize() searches for the graphics card and processor sensors, and runCycle() reads them,
 * sends a HID report and four UDP datagrams, and searches again while no card is known. The
 * harness replaces sleeping, ending the service and sending the report by records, so the tests
 * can check timing and output without waiting or hardware. The data rows describe a machine and
 * the indices, readings or report text expected from it.
 */
#include "cpuidsdkworker.h"
#include "fakesdk.h"
#include "protocol/sensordatagram.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A worker on a fake SDK that records what it would sleep, end and send.
struct Harness {
    // The hooks capture this harness, so it has to stay where it was built for as long as the
    // worker may call them.
    explicit Harness(const FakeMachine &machine)
        : sdk(std::make_shared<FakeSdk>(machine))
    {
        CpuidSdkWorker::Hooks hooks;
        // The worker gets the same fake the test holds, which lets a test change the machine
        // between cycles and read the counters afterwards.
        hooks.createSdk = [this] { return sdk; };
        hooks.sleep = [this](int milliseconds) { sleeps.append(milliseconds); };
        hooks.terminateService = [this] { ++terminations; };
        hooks.sendHidCommand = [this](const QByteArray &device, const QByteArray &selector,
                                      const QByteArray &command, qint32 length) {
            // Joins the arguments with bars so that one comparison covers all four. An empty
            // selector shows as two bars in a row.
            reports.append(device + '|' + selector + '|' + command + '|' + QByteArray::number(length));
            return QString();
        };
        worker = std::make_unique<CpuidSdkWorker>(hooks);
    }

    std::shared_ptr<FakeSdk> sdk;
    std::unique_ptr<CpuidSdkWorker> worker;
    QVector<int> sleeps;
    int terminations = 0;
    QByteArrayList reports;
};

FakeMachine machine(const QVector<FakeDevice> &devices)
{
    FakeMachine result;
    result.devices = devices;
    return result;
}

} // namespace

class tst_CpuidSdkWorker : public QObject
{
    Q_OBJECT

private slots:
    void searches_data();
    void searches();
    void cycle_data();
    void cycle();
    void initializeFailsWithoutSdk();
    void noCardEndsTheServiceInTheFifthCycle();
    void cardFoundLaterStopsTheCount();
    void hugeCountsStayBounded();
    void datagramsToTheFourPorts();
    void releaseUninitializes();
};

// Indices are positions in the machine's device list and in the device's sensors of one class; -1
// means not found. The fan count is a result of its own and can be known even when the search for
// the temperature sensor fails.
void tst_CpuidSdkWorker::searches_data()
{
    QTest::addColumn<FakeMachine>("fake");
    QTest::addColumn<QVector<int>>("gpu");   // device, sensor, fan count
    QTest::addColumn<QVector<int>>("cpu");   // device, sensor

    const FakeDevice cpu = processor(50);
    const FakeDevice rtx = card("NVIDIA GeForce RTX 5080", 45, {1200, 1300, 1400});

    QTest::newRow("velmora") << machine({cpu, rtx}) << QVector<int>{1, 0, 3} << QVector<int>{0, 0};
    QTest::newRow("no card") << machine({cpu}) << QVector<int>{-1, -1, -1} << QVector<int>{0, 0};
    // The vendor name is matched with its case, so this card is passed over and not even its fan
    // is counted.
    QTest::newRow("vendor in lower case")
        << machine({cpu, card("nvidia geforce rtx 5080", 45, {1200})}) << QVector<int>{-1, -1, -1}
        << QVector<int>{0, 0};
    // The expected 2 counts all devices, the processor and the other card included, and not just
    // the NVIDIA cards.
    QTest::newRow("other vendor first")
        << machine({cpu, card("AMD Radeon", 40, {900}), rtx}) << QVector<int>{2, 0, 3} << QVector<int>{0, 0};

    FakeDevice unnamed = card("", 40, {900});
    // A null name must be skipped, not read, and the search has to go on to the card behind it.
    unnamed.nullName = true;
    QTest::newRow("card without a name") << machine({unnamed, cpu, rtx}) << QVector<int>{2, 0, 3}
                                         << QVector<int>{1, 0};

    // Only the first NVIDIA card is looked at, even without a "GPU" sensor.
    FakeDevice noGpuSensor = card("NVIDIA Quadro", 40, {900, 950});
    noGpuSensor.sensors[0].name = "Hot Spot";
    QTest::newRow("first card lacks the sensor") << machine({cpu, noGpuSensor, rtx}) << QVector<int>{-1, -1, 2}
                                                 << QVector<int>{0, 0};

    // The temperature sensors looked at are bounded by the number of fans.
    FakeDevice lateGpu = card("NVIDIA RTX", 40, {900, 950});
    lateGpu.sensors.insert(0, temperature("Hot Spot", 50));
    // Both inserts go to the front, so the order becomes Memory, Hot Spot, GPU. With two fans only
    // indices 0 and 1 are looked at, and the GPU sensor at index 2 stays unfound.
    lateGpu.sensors.insert(0, temperature("Memory", 48));
    QTest::newRow("GPU sensor beyond the fan count") << machine({cpu, lateGpu}) << QVector<int>{-1, -1, 2}
                                                     << QVector<int>{0, 0};
    QTest::newRow("two fans") << machine({cpu, card("NVIDIA RTX", 40, {900, 950})}) << QVector<int>{1, 0, 2}
                              << QVector<int>{0, 0};
    // The fan count is capped at 3, the number of fan speeds a datagram holds.
    QTest::newRow("five fans") << machine({cpu, card("NVIDIA RTX", 40, {1, 2, 3, 4, 5})})
                               << QVector<int>{1, 0, 3} << QVector<int>{0, 0};
    // No fans means a bound of 0, so even a GPU sensor at index 0 is not looked at.
    QTest::newRow("no fans") << machine({cpu, card("NVIDIA RTX", 40, {})}) << QVector<int>{-1, -1, 0}
                             << QVector<int>{0, 0};

    // The sensor is chosen by its name and not by its place: the processor is device 1 here and
    // "Package" is its sensor 1.
    FakeDevice packageSecond{kProcessor, "CPU", false, {temperature("Core #0", 40), temperature("Package", 50)}};
    QTest::newRow("package second") << machine({rtx, packageSecond}) << QVector<int>{0, 0, 3}
                                    << QVector<int>{1, 1};
    // The search stops at the first processor. The second one, at index 1, has a "Package" sensor,
    // yet the result stays -1.
    FakeDevice noPackage{kProcessor, "CPU", false, {temperature("Core #0", 40)}};
    QTest::newRow("only the first processor") << machine({noPackage, cpu, rtx}) << QVector<int>{2, 0, 3}
                                              << QVector<int>{-1, -1};

    FakeDevice unnamedSensors = cpu;
    unnamedSensors.sensors[0].nullName = true;
    QTest::newRow("sensor without a name") << machine({unnamedSensors}) << QVector<int>{-1, -1, -1}
                                           << QVector<int>{-1, -1};

    FakeDevice failing = cpu;
    failing.sensors[0].fails = true;
    FakeDevice failingCard = rtx;
    // Sensor 0 of the card is its temperature. Its failing read hides the sensor, while the fan
    // count still comes out as 3 because counting does not read the sensors.
    failingCard.sensors[0].fails = true;
    QTest::newRow("failing sensor calls") << machine({failing, failingCard}) << QVector<int>{-1, -1, 3}
                                          << QVector<int>{-1, -1};

    FakeMachine negative = machine({cpu, rtx});
    negative.deviceCountOverride = -1;
    QTest::newRow("negative device count") << negative << QVector<int>{-1, -1, -1} << QVector<int>{-1, -1};
    negative.deviceCountOverride = INT_MIN;
    // The negative answer is expected to come through as the fan count, -5, and is not raised to
    // 0. No sensor index may result from it.
    negative.sensorCountOverride = -5;
    QTest::newRow("negative sensor count") << negative << QVector<int>{-1, -1, -5} << QVector<int>{-1, -1};
}

void tst_CpuidSdkWorker::searches()
{
    QFETCH(FakeMachine, fake);
    QFETCH(QVector<int>, gpu);
    QFETCH(QVector<int>, cpu);

    Harness harness(fake);
    // The searches are already part of initialize(), so the indices can be checked without a
    // cycle. It succeeds even when neither sensor is found.
    QVERIFY(harness.worker->initialize());
    QCOMPARE(harness.sdk->configMask, 0x7FFFFEBF);
    QCOMPARE(harness.worker->gpuDeviceIndex(), gpu[0]);
    QCOMPARE(harness.worker->gpuSensorIndex(), gpu[1]);
    QCOMPARE(harness.worker->gpuFanCount(), gpu[2]);
    QCOMPARE(harness.worker->cpuDeviceIndex(), cpu[0]);
    QCOMPARE(harness.worker->cpuSensorIndex(), cpu[1]);
}

void tst_CpuidSdkWorker::cycle_data()
{
    QTest::addColumn<FakeMachine>("fake");
    QTest::addColumn<QVector<float>>("readings");   // cpu, gpu, fan 1 to 3
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("velmora") << machine({processor(51.5f), card("NVIDIA RTX", 45.4f, {1200, 1300, 1400})})
                             << QVector<float>{51.5f, 45.4f, 1200, 1300, 1400}
                             << QByteArray("0x20,0x03,0x2D,0x2D,0x2D,0x34,0x34,0x34");
    // 45.5 goes up to 46 (0x2E) and 45.4 down to 45 (0x2D). The single fan leaves the other two
    // speeds at -1.
    QTest::newRow("halves round up") << machine({processor(45.4f), card("NVIDIA RTX", 45.5f, {1200})})
                                     << QVector<float>{45.4f, 45.5f, 1200, -1, -1}
                                     << QByteArray("0x20,0x03,0x2E,0x2E,0x2E,0x2D,0x2D,0x2D");
    QTest::newRow("two fans: the third read gives -1")
        << machine({processor(40), card("NVIDIA RTX", 50, {900, 950})}) << QVector<float>{40, 50, 900, 950, -1}
        << QByteArray("0x20,0x03,0x32,0x32,0x32,0x28,0x28,0x28");
    QTest::newRow("zero CPU reading") << machine({processor(0), card("NVIDIA RTX", 50, {900})})
                                      << QVector<float>{0, 50, 900, -1, -1}
                                      << QByteArray("0x20,0x03,0x32,0x32,0x32,0x00,0x00,0x00");
    // Negative temperatures become 0 in the readings as well as in the report, unlike a missing
    // fan, which is marked by -1.
    QTest::newRow("negative readings") << machine({processor(-3), card("NVIDIA RTX", -0.5f, {900})})
                                       << QVector<float>{0, 0, 900, -1, -1}
                                       << QByteArray("0x20,0x03,0x00,0x00,0x00,0x00,0x00,0x00");
    // Neither value can be turned into a byte, so both have to be replaced by 0 before the
    // rounding.
    QTest::newRow("NaN and infinite readings") << machine({processor(kInfinity), card("NVIDIA RTX", kNaN, {900})})
                                               << QVector<float>{0, 0, 900, -1, -1}
                                               << QByteArray("0x20,0x03,0x00,0x00,0x00,0x00,0x00,0x00");
    // A negative or NaN speed becomes -1, but 0 stays 0: a fan that stands still is a valid
    // reading.
    QTest::newRow("unusable fan readings")
        << machine({processor(40), card("NVIDIA RTX", 50, {-100, kNaN, 0})}) << QVector<float>{40, 50, -1, -1, 0}
        << QByteArray("0x20,0x03,0x32,0x32,0x32,0x28,0x28,0x28");
    // Only the report is limited to a byte: 300 is sent as 255 (0xFF) while the reading stays 300.
    // 255.4 rounds to 255 and just fits.
    QTest::newRow("above a byte") << machine({processor(300), card("NVIDIA RTX", 255.4f, {900})})
                                  << QVector<float>{300, 255.4f, 900, -1, -1}
                                  << QByteArray("0x20,0x03,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF");

    FakeDevice failingCpu = processor(40);
    failingCpu.sensors[0].fails = true;
    FakeDevice failingFans = card("NVIDIA RTX", 50, {900, 950, 1000});
    // The list starts with the temperature, so index 2 is the second fan. Its failure must not
    // disturb the fans on either side: 900, -1, 1000.
    failingFans.sensors[2].fails = true;
    QTest::newRow("failing reads") << machine({failingCpu, failingFans}) << QVector<float>{0, 50, 900, -1, 1000}
                                   << QByteArray("0x20,0x03,0x32,0x32,0x32,0x00,0x00,0x00");
    QTest::newRow("no card") << machine({processor(61.2f)}) << QVector<float>{61.2f, 0, -1, -1, -1}
                             << QByteArray("0x20,0x03,0x00,0x00,0x00,0x3D,0x3D,0x3D");
    QTest::newRow("no devices") << machine({}) << QVector<float>{0, 0, -1, -1, -1}
                                << QByteArray("0x20,0x03,0x00,0x00,0x00,0x00,0x00,0x00");
}

void tst_CpuidSdkWorker::cycle()
{
    QFETCH(FakeMachine, fake);
    QFETCH(QVector<float>, readings);
    QFETCH(QByteArray, report);

    Harness harness(fake);
    QVERIFY(harness.worker->initialize());
    harness.worker->runCycle();

    const SensorDatagram datagram = harness.worker->readings();
    QCOMPARE(datagram.cpuTemperature, readings[0]);
    QCOMPARE(datagram.gpuTemperature, readings[1]);
    for (int fanIndex = 0; fanIndex < 3; ++fanIndex)
        QCOMPARE(datagram.gpuFanSpeed[fanIndex], readings[2 + fanIndex]);
    // One refresh for initialize() and one for the cycle; without the latter the cycle would
    // report old values.
    QCOMPARE(harness.sdk->refreshes.load(), 2);
    // Comparing the whole list also proves that a cycle sends exactly one report. The selector is
    // empty and the length is 64.
    QCOMPARE(harness.reports, QByteArrayList{"7C3A/0D27||" + report + "|64"});
}

void tst_CpuidSdkWorker::initializeFailsWithoutSdk()
{
    CpuidSdkWorker::Hooks hooks;
    const auto sdk = std::make_shared<FakeSdk>(machine({processor(40)}), false);
    hooks.createSdk = [sdk] { return sdk; };
    CpuidSdkWorker worker(hooks);
    // Has to be set up before the call. QtTest also fails the test if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "Can't initialize the CPUID SDK");
    QVERIFY(!worker.initialize());
    QCOMPARE(sdk->refreshes.load(), 0);
    // After the refusal the SDK must not be asked for anything, not even the number of devices.
    QCOMPARE(sdk->calls.load(), 0);
}

void tst_CpuidSdkWorker::noCardEndsTheServiceInTheFifthCycle()
{
    Harness harness(machine({processor(40)}));
    QVERIFY(harness.worker->initialize());
    // Goes one cycle past the limit to show that the service is ended once and not again in cycle
    // 6, although the failures keep counting.
    for (int cycle = 1; cycle <= 6; ++cycle) {
        harness.worker->runCycle();
        // The failed search inside initialize() is not counted, so the first cycle gives 1.
        QCOMPARE(harness.worker->gpuSearchFailures(), cycle);
        QCOMPARE(harness.sleeps.size(), cycle);
        QCOMPARE(harness.sleeps.last(), 1000);
        QCOMPARE(harness.terminations, cycle >= 5 ? 1 : 0);
        // A missing card does not hold back the report; the CPU temperature is still sent in each
        // cycle.
        QCOMPARE(harness.reports.size(), cycle);
        const SensorDatagram datagram = harness.worker->readings();
        QCOMPARE(datagram.gpuTemperature, 0.0f);
        QCOMPARE(datagram.gpuFanSpeed[0], -1.0f);
        QCOMPARE(datagram.gpuFanSpeed[2], -1.0f);
        QCOMPARE(datagram.cpuTemperature, 40.0f);
    }
}

void tst_CpuidSdkWorker::cardFoundLaterStopsTheCount()
{
    Harness harness(machine({processor(40)}));
    QVERIFY(harness.worker->initialize());
    harness.worker->runCycle();
    harness.worker->runCycle();
    // The card appears after two failed cycles, without a new initialize(), so the worker has to
    // find it by the search in the next cycle.
    harness.sdk->machine.devices.append(card("NVIDIA RTX", 55, {800, 810, 820}));
    for (int cycle = 0; cycle < 5; ++cycle)
        harness.worker->runCycle();
    // The count stays at 2: it neither goes on, which would give 7 and end the service, nor
    // returns to 0.
    QCOMPARE(harness.worker->gpuSearchFailures(), 2);
    QCOMPARE(harness.sleeps.size(), 2);
    QCOMPARE(harness.terminations, 0);
    QCOMPARE(harness.worker->readings().gpuTemperature, 55.0f);
    QCOMPARE(harness.worker->readings().gpuFanSpeed[2], 820.0f);
}

void tst_CpuidSdkWorker::hugeCountsStayBounded()
{
    FakeMachine huge = machine({processor(40), card("AMD Radeon", 40, {900})});
    // Only two devices exist behind these counts, so a loop that trusted them would ask about two
    // billion indices.
    huge.deviceCountOverride = INT_MAX;
    huge.sensorCountOverride = INT_MAX;
    Harness harness(huge);
    QVERIFY(harness.worker->initialize());
    harness.worker->runCycle();
    QCOMPARE(harness.worker->gpuDeviceIndex(), -1);
    QCOMPARE(harness.worker->cpuDeviceIndex(), 0);
    QCOMPARE(harness.worker->gpuFanCount(), -1);
    // The limit covers initialize() and one cycle together. It leaves room for several searches of
    // kMaxSdkEntries steps each, but not for one search nested in another.
    QVERIFY2(harness.sdk->calls.load() < 20 * CpuidSdkWorker::kMaxSdkEntries,
             qPrintable(QString::number(harness.sdk->calls.load())));
    QCOMPARE(harness.worker->readings().cpuTemperature, 40.0f);
}

void tst_CpuidSdkWorker::datagramsToTheFourPorts()
{
    QVector<std::shared_ptr<QUdpSocket>> receivers;
    for (const quint16 port : {9724, 9725, 9726, 9727}) {
        auto socket = std::make_shared<QUdpSocket>();
        // The sockets have to be bound before the cycle runs, because a UDP datagram sent to a
        // port nobody listens on is lost. The test fails here if another program holds one of the
        // ports.
        QVERIFY2(socket->bind(QHostAddress::LocalHost, port), qPrintable(socket->errorString()));
        receivers.append(socket);
    }

    Harness harness(machine({processor(51.5f), card("NVIDIA RTX", 45.25f, {1200, 1300})}));
    QVERIFY(harness.worker->initialize());
    harness.worker->runCycle();
    const QByteArray expected = harness.worker->readings().toBytes();
    // Five floats of four bytes each: two temperatures and three fan speeds.
    QCOMPARE(expected.size(), 20);

    // Other programs may send to these ports too; exactly one of ours reaches each.
    for (const auto &socket : receivers) {
        QByteArrayList ours;
        const auto receive = [&] {
            while (socket->hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket->receiveDatagram();
                QCOMPARE(datagram.senderAddress().toIPv4Address(),
                         QHostAddress(QHostAddress::LocalHost).toIPv4Address());
                // Counts only what equals the worker's own datagram; anything else that arrives is
                // read and dropped.
                if (datagram.data() == expected)
                    ours.append(datagram.data());
            }
        };
        // The macro evaluates its condition again and again, so the comma expression drains the
        // socket before each look at the result. The outer parentheses keep the macro from taking
        // the comma as an argument separator.
        QTRY_VERIFY_WITH_TIMEOUT((receive(), !ours.isEmpty()), 2000);
        QCOMPARE(ours.size(), 1);
    }
}

void tst_CpuidSdkWorker::releaseUninitializes()
{
    Harness harness(machine({processor(40)}));
    QVERIFY(harness.worker->initialize());
    harness.worker->release();
    QVERIFY(harness.sdk->uninitialized);
    // A second release must do no harm, for instance when the owner releases again while closing
    // down.
    harness.worker->release();
}

QTEST_GUILESS_MAIN(tst_CpuidSdkWorker)
#include "tst_cpuidsdkworker.moc"
