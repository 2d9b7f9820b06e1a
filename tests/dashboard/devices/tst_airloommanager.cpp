// The service link receiver: port choice, datagram decoding, freshness, and reads from
// a scan thread while datagrams arrive.

#include "devicefixture.h"
#include "devices/airloommanager.h"
#include "models/loggingmodel.h"

#include <QSet>
#include <QThread>

#include <atomic>
#include <limits>

namespace {

// The upper limit for a datagram to arrive; the waits end as soon as their condition holds.
constexpr int kDeadlineMs = 5000;

// A clock the test moves by hand.
struct ManualClock {
    std::atomic<qint64> now{1'000'000};
    // The returned function keeps a pointer to this clock, so the clock must outlive the manager.
    // The tests declare it first for that reason.
    AirloomManager::Clock function()
    {
        return [this] { return now.load(); };
    }
};

// Drops the freshness result, so it suits polling for a value. On a stale link this call counts as
// a read and uses up the one last look at the old values.
float cpuOf(AirloomManager &link)
{
    float cpu = 0;
    float gpu = 0;
    link.temperatures(cpu, gpu);
    return cpu;
}

// The service link ports no other program holds right now. Other test runs on the same
// machine may hold some; the tests work with whatever is left.
QList<int> freePorts()
{
    QList<int> ports;
    for (int port : AirloomManager::kPorts) {
        QUdpSocket probe;
        // The probe gives its port back at the end of each pass, so the port is free again for the
        // test. The list keeps the order of kPorts, which the tests expect the manager to follow.
        if (probe.bind(QHostAddress::LocalHost, static_cast<quint16>(port)))
            ports << port;
    }
    return ports;
}

std::atomic<int> receivedLines{0};

// A Qt message handler is a plain function and cannot capture, hence the counter at namespace
// level. While it is installed, other messages are swallowed.
void countReceivedLines(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("Received new data from service: ")))
        ++receivedLines;
}

} // namespace

// Each test makes its own receiver and feeds it real datagrams over the loopback address. Arrival
// is asynchronous, so a test polls for a value that only its own datagram carries before it checks
// the rest.
class tst_AirloomManager : public QObject
{
    Q_OBJECT

private slots:
    void bindsTheFirstFreePortAndEveryReceiverGetsTheData();
    void portsHeldElsewhereAreSkipped();
    void allPortsTakenLeavesTheReceiverSilent();
    void onlyTwentyByteDatagramsCount_data();
    void onlyTwentyByteDatagramsCount();
    void unusableValuesAreUnknown_data();
    void unusableValuesAreUnknown();
    void freshFor7000ms_data();
    void freshFor7000ms();
    void staleReadingsAreResetAfterOneLastRead();
    void unknownFansReportNothing();
    void debugLogWritesTheReadings();
    void scanThreadReadsWhileDatagramsArrive();

private:
    // Shared by the tests that need no special settings; those that read the debug log make their
    // own with UsbDebugger set.
    TestSettings m_settings;
};

void tst_AirloomManager::bindsTheFirstFreePortAndEveryReceiverGetsTheData()
{
    const QList<int> free = freePorts();
    if (free.size() < 2)
        QSKIP("other programs hold the service link ports");
    AirloomManager first(m_settings.get());
    AirloomManager second(m_settings.get());
    // The first receiver still holds its port here, so the second has to move on to the next free
    // one.
    QCOMPARE(first.boundPort(), free.at(0));
    QCOMPARE(second.boundPort(), free.at(1));

    // One copy goes to each port, which is how both receivers get the same readings.
    sendToServiceLink(sensorDatagram(61.5F, 70.25F, 1200, 1300, 1400));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(first), 61.5F, kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(second), 61.5F, kDeadlineMs);
    float cpu = 0;
    float gpu = 0;
    QVERIFY(second.temperatures(cpu, gpu));
    QCOMPARE(gpu, 70.25F);
    int fans[3] = {};
    QVERIFY(second.gpuFanSpeeds(fans[0], fans[1], fans[2]));
    QCOMPARE(QVector<int>({fans[0], fans[1], fans[2]}), QVector<int>({1200, 1300, 1400}));
}

void tst_AirloomManager::portsHeldElsewhereAreSkipped()
{
    const QList<int> free = freePorts();
    // Two ports are taken by the test and one must be left for the receiver.
    if (free.size() < 3)
        QSKIP("other programs hold the service link ports");
    // Another program holding the first two free ports, bound the way Qt binds by default.
    QUdpSocket others[2];
    for (int i = 0; i < 2; ++i)
        QVERIFY(others[i].bind(QHostAddress::LocalHost, static_cast<quint16>(free.at(i))));

    AirloomManager link(m_settings.get());
    QCOMPARE(link.boundPort(), free.at(2));
    sendToServiceLink(sensorDatagram(44, 55, 900, 900, 900));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 44.0F, kDeadlineMs);
}

void tst_AirloomManager::allPortsTakenLeavesTheReceiverSilent()
{
    const QList<int> free = freePorts();
    QUdpSocket others[4];
    // Ports missing from the list are already held by other programs, so after this loop none is
    // left.
    for (int i = 0; i < free.size(); ++i)
        QVERIFY(others[i].bind(QHostAddress::LocalHost, static_cast<quint16>(free.at(i))));

    ManualClock clock;
    AirloomManager link(m_settings.get(), clock.function());
    QCOMPARE(link.boundPort(), 0);
    sendToServiceLink(sensorDatagram(44, 55, 900, 900, 900));
    // There is no value to wait for, so a fixed pause gives a datagram the chance to show up if
    // one were received after all.
    QTest::qWait(100);

    // Starting from -1 shows that the call itself writes the 0 checked below.
    float cpu = -1;
    float gpu = -1;
    QVERIFY(link.temperatures(cpu, gpu));   // fresh from construction, nothing received
    QCOMPARE(cpu, 0.0F);
    // The readings count from construction here, and 7001 ms is the first age past the limit of
    // 7000.
    clock.now += 7001;
    QVERIFY(!link.temperatures(cpu, gpu));
    int fans[3] = {};
    QVERIFY(!link.gpuFanSpeeds(fans[0], fans[1], fans[2]));
    QCOMPARE(fans[0], -1);
}

void tst_AirloomManager::onlyTwentyByteDatagramsCount_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("19 bytes") << 19 << false;
    QTest::newRow("20 bytes") << 20 << true;
    QTest::newRow("21 bytes") << 21 << false;
    QTest::newRow("two datagrams in one") << 40 << false;
}

void tst_AirloomManager::onlyTwentyByteDatagramsCount()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    AirloomManager link(m_settings.get());
    // The counter outlives a data row, so each row starts it again.
    receivedLines = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countReceivedLines);

    // Two copies make 40 bytes, then cut to size: 19 loses the last byte of the first copy, 21
    // adds one byte of the second, 40 keeps both.
    sendToServiceLink(sensorDatagram(50, 60, 1000, 1100, 1200).repeated(2).left(size));
    // Sent after it on the same socket, so handled after it.
    sendToServiceLink(sensorDatagram(33, 34, 100, 100, 100));
    // Once the CPU reads 33, the datagram under test has been dealt with too, so a rejected one
    // needs no timeout to prove it.
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 33.0F, kDeadlineMs);
    qInstallMessageHandler(previous);
    // The second datagram accounts for one line; the one under test adds another only if it was
    // taken.
    QCOMPARE(receivedLines.load(), taken ? 2 : 1);
}

void tst_AirloomManager::unusableValuesAreUnknown_data()
{
    QTest::addColumn<float>("value");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    QTest::newRow("NaN") << nan;
    QTest::newRow("infinity") << infinity;
    QTest::newRow("minus infinity") << -infinity;
    // A 32-bit int ends at 2147483647, so 3.0e9 is a finite float that has no int value.
    QTest::newRow("above the integer range") << 3.0e9F;
    QTest::newRow("below the integer range") << -3.0e9F;
    QTest::newRow("largest float") << std::numeric_limits<float>::max();
}

void tst_AirloomManager::unusableValuesAreUnknown()
{
    QFETCH(float, value);
    AirloomManager link(m_settings.get());

    sendToServiceLink(sensorDatagram(value, value, 1000, value, value));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 0.0F, kDeadlineMs);
    sendToServiceLink(sensorDatagram(value, value, 1000, value, value));
    int fans[3] = {};
    // The fan speed is what proves arrival: 1000 can only come from the datagram, while a CPU
    // temperature of 0 is also the starting value.
    QTRY_VERIFY_WITH_TIMEOUT(link.gpuFanSpeeds(fans[0], fans[1], fans[2]), kDeadlineMs);
    // With a usable first fan the read succeeds, and each unusable speed after it is handed out as
    // -1.
    QCOMPARE(QVector<int>({fans[0], fans[1], fans[2]}), QVector<int>({1000, -1, -1}));
    float cpu = -1;
    float gpu = -1;
    QVERIFY(link.temperatures(cpu, gpu));
    QCOMPARE(cpu, 0.0F);
    QCOMPARE(gpu, 0.0F);

    // An unusable first fan means the service knows no fan speeds at all.
    sendToServiceLink(sensorDatagram(40, 41, value, 900, 900));
    // The new temperature of 40 shows the datagram was accepted; only its fan speeds are refused.
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 40.0F, kDeadlineMs);
    QVERIFY(!link.gpuFanSpeeds(fans[0], fans[1], fans[2]));
    QCOMPARE(fans[0], -1);
}

void tst_AirloomManager::freshFor7000ms_data()
{
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("fresh");
    QTest::newRow("just received") << qint64(0) << true;
    // The limit is inclusive: 7000 ms is still fresh, 7001 is not.
    QTest::newRow("7000 ms") << qint64(7000) << true;
    QTest::newRow("7001 ms") << qint64(7001) << false;
}

void tst_AirloomManager::freshFor7000ms()
{
    QFETCH(qint64, age);
    QFETCH(bool, fresh);
    ManualClock clock;
    AirloomManager link(m_settings.get(), clock.function());
    sendToServiceLink(sensorDatagram(50, 60, 1000, 1100, 1200));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 50.0F, kDeadlineMs);

    // The clock moves only after the datagram is in, so age is exactly the time since it was
    // received.
    clock.now += age;
    int fans[3] = {};
    QCOMPARE(link.gpuFanSpeeds(fans[0], fans[1], fans[2]), fresh);
    // This holds for the stale row as well: the first read past the limit returns false but still
    // hands out the old speeds.
    QCOMPARE(fans[0], 1000);
}

void tst_AirloomManager::staleReadingsAreResetAfterOneLastRead()
{
    ManualClock clock;
    AirloomManager link(m_settings.get(), clock.function());
    sendToServiceLink(sensorDatagram(50, 60, 1000, 1100, 1200));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 50.0F, kDeadlineMs);

    clock.now += 8000;
    float cpu = 0;
    float gpu = 0;
    // The first stale read says false yet fills in the last values; the second one below finds
    // them reset to 0.
    QVERIFY(!link.temperatures(cpu, gpu));
    QCOMPARE(cpu, 50.0F);
    QCOMPARE(gpu, 60.0F);
    QVERIFY(!link.temperatures(cpu, gpu));
    QCOMPARE(cpu, 0.0F);
    QCOMPARE(gpu, 0.0F);
    int fans[3] = {};
    // The fans were not read since the link went stale, yet they are already unknown: the reset by
    // the temperature read covers them too.
    QVERIFY(!link.gpuFanSpeeds(fans[0], fans[1], fans[2]));
    QCOMPARE(QVector<int>({fans[0], fans[1], fans[2]}), QVector<int>({-1, -1, -1}));

    // New data make the link fresh again.
    sendToServiceLink(sensorDatagram(52, 62, 1000, 1100, 1200));
    // The link stays stale until the datagram arrives, so the returned flag is enough to wait on.
    QTRY_VERIFY_WITH_TIMEOUT(link.temperatures(cpu, gpu), kDeadlineMs);
    QCOMPARE(cpu, 52.0F);
}

void tst_AirloomManager::unknownFansReportNothing()
{
    TestSettings settings({{QStringLiteral("UsbDebugger"), QStringLiteral("true")}});
    AirloomManager link(settings.get());
    QVERIFY(link.log()->isEnabled());
    sendToServiceLink(sensorDatagram(50, 60, -1, -1, -1));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 50.0F, kDeadlineMs);

    int fans[3] = {};
    // A first fan of -1 marks the speeds as unknown, so the read fails although the link is fresh.
    QVERIFY(!link.gpuFanSpeeds(fans[0], fans[1], fans[2]));
    QCOMPARE(fans[0], -1);
    // Opened after the fan read, so a line written by that read would be found.
    QFile log(link.log()->filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(!log.readAll().contains("GPU fan"));
}

void tst_AirloomManager::debugLogWritesTheReadings()
{
    TestSettings settings({{QStringLiteral("UsbDebugger"), QStringLiteral("true")}});
    AirloomManager link(settings.get());
    sendToServiceLink(sensorDatagram(50.5F, 60, 1000, 1100, 1200));
    QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), 50.5F, kDeadlineMs);
    int fans[3] = {};
    // Both kinds of reading have been fetched before the log is opened, and the link is still
    // alive, so the lines must be in the file by then.
    QVERIFY(link.gpuFanSpeeds(fans[0], fans[1], fans[2]));

    QVERIFY(link.log()->filePath().startsWith(settings.dataDirectory() + QStringLiteral("/log/")));
    QVERIFY(link.log()->filePath().endsWith(QStringLiteral("_cpuid.log")));
    QFile log(link.log()->filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY2(text.contains("CPU temp: 50.5\nGPU temp: 60\n"), text.constData());
    QVERIFY2(text.contains("GPU fan: 1000, 1100, 1200\n"), text.constData());
}

void tst_AirloomManager::scanThreadReadsWhileDatagramsArrive()
{
    // Datagram i carries the temperatures i and i + 1 and the fan speeds 1000 + i, 1000
    // and 1000. Before the first one (and after stale readings were reset) the link
    // hands out 0 for the temperatures and -1 for the fans.
    constexpr int kDatagrams = 50;
    // Filled before the scan thread starts and only read afterwards, so the sets need no lock. For
    // i = 50 they gain 50, 51 and 1050.
    QSet<float> cpuValues{0.0F};
    QSet<float> gpuValues{0.0F};
    QSet<int> firstFanValues{-1};
    const QSet<int> otherFanValues{-1, 1000};
    for (int i = 1; i <= kDatagrams; ++i) {
        cpuValues << float(i);
        gpuValues << float(i + 1);
        firstFanValues << 1000 + i;
    }

    AirloomManager link(m_settings.get());
    std::atomic<bool> running{true};
    std::atomic<int> tornReads{0};
    std::atomic<int> wholeReadsOfSentData{0};
    // The lambda uses the locals by reference, so the thread has to end before this function
    // returns.
    QThread *scan = QThread::create([&] {
        while (running) {
            float cpu = 0;
            float gpu = 0;
            int fans[3] = {};
            link.temperatures(cpu, gpu);
            link.gpuFanSpeeds(fans[0], fans[1], fans[2]);
            // Each value is stored on its own, so the values of one read may come from
            // different datagrams; but each must be whole, one that a datagram (or the
            // initial state) carried, never a mix of two.
            if (!cpuValues.contains(cpu) || !gpuValues.contains(gpu) || !firstFanValues.contains(fans[0])
                || !otherFanValues.contains(fans[1]) || !otherFanValues.contains(fans[2]))
                ++tornReads;
            else if (cpu > 0)
                ++wholeReadsOfSentData;
            QThread::usleep(100);
        }
    });
    scan->start();
    for (int i = 1; i <= kDatagrams; ++i) {
        sendToServiceLink(sensorDatagram(float(i), float(i + 1), float(1000 + i), 1000, 1000));
        // Waiting for datagram i before sending the next gives the scan thread a chance to meet
        // each set of values, and keeps datagrams from piling up.
        QTRY_COMPARE_WITH_TIMEOUT(cpuOf(link), float(i), kDeadlineMs);
    }
    // The order matters: the flag ends the loop, wait() lets the thread finish, and only then may
    // the QThread be deleted, as deleting a running one aborts the program.
    running = false;
    scan->wait();
    delete scan;
    QCOMPARE(tornReads.load(), 0);
    // Without this, a scan that saw nothing but the initial values would pass with no torn reads.
    QVERIFY(wholeReadsOfSentData > 0);
}

QTEST_GUILESS_MAIN(tst_AirloomManager)
#include "tst_airloommanager.moc"
