// The virtual machine's server in-process, reached through the drop-in hidapi library
// as programs reach it: which open handles get the input reports of a write.

#include "simcooler.h"
#include "simmachine.h"
#include "simserver.h"
#include "simwire.h"

#include <hidapi/hidapi.h>

#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// An int, as hid_write() returns one and QCOMPARE wants both sides to have the same type.
constexpr int kReportSize = 64;
// The bytes not listed are zero, so a full 64-byte report is sent.
const unsigned char kCoolerStatus[kReportSize] = {0x01, 0x3F};
// The length is given because the third byte is zero; taken as a C string, the head would end
// after two bytes.
const QByteArray kStatusReportHead("\x01\x3F\x00", 3);

// Closes a handle when the test ends, also when a check fails halfway.
struct Handle {
    explicit Handle(hid_device *opened) : device(opened) {}
    ~Handle() { close(); }
    // Two copies would close the same hid_device twice.
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    // Clearing the pointer makes a second call harmless, so a test may close early and the
    // destructor then does nothing.
    void close()
    {
        if (device != nullptr)
            hid_close(device);
        device = nullptr;
    }
    hid_device *device;
};

// Returns an empty array both for a timeout (0) and for a failed read (-1). A test that has to
// tell a closed handle from a silent one calls hid_read_timeout() itself.
QByteArray readReport(const Handle &handle, int timeoutMs)
{
    unsigned char report[kReportSize] = {};
    const int got = hid_read_timeout(handle.device, report, sizeof report, timeoutMs);
    return got > 0 ? QByteArray(reinterpret_cast<const char *>(report), got) : QByteArray();
}

// True once the handle has drained what it was sent and then hears nothing for 200 ms.
bool fallsSilent(const Handle &handle, int timeoutMs)
{
    // The deadline is looked at only between reads, so the call may overrun it by one read of up
    // to 200 ms. A handle that keeps getting reports uses up the time and gives false.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (readReport(handle, 200).isEmpty())
            return true;
    }
    return false;
}

} // namespace

class tst_SimServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reportsReachEveryHandleOfTheInterface_data();
    void reportsReachEveryHandleOfTheInterface();
    void onlyTheWriterGetsTheAcknowledgement();
    void handlesOpenWhenTheReportsAreDue();
    void unplugDropsPendingReports();
    void floodLastsWhileTheWriterIsOpen_data();
    void floodLastsWhileTheWriterIsOpen();

private:
    // Declared before m_server and so destroyed after it: the directory outlives the server whose
    // socket path lies in it.
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server;
};

// Runs before each test and each data row, so changes to the machine, such as faults or delays,
// don't carry over.
void tst_SimServer::init()
{
    m_server = std::make_unique<SimServer>(std::make_unique<SimMachine>(SimMachine::Kind::Quenby),
                                           m_dir.filePath(QStringLiteral("sim.sock")).toStdString());
    std::string error;
    QVERIFY2(m_server->start(&error), error.c_str());
    // The library runs in this same process, so the variable has to be set before a test opens its
    // first handle.
    qputenv("PELLIX_SIM_SOCKET", QByteArray::fromStdString(m_server->socketPath()));
    // A second interface beside the CPU cooler's command interface, as composite devices have.
    m_server->withMachine([](SimMachine &machine) {
        // The path sim:0D16:1 in the data rows relies on this entry.
        machine.cpuCooler()->interfaces().push_back(SimInterface{0xFF01, 0x0001, 1, false});
    });
}

// The socket path is the same for every test. The old server goes here, before init() constructs
// the next one on that path.
void tst_SimServer::cleanup()
{
    m_server.reset();
}

void tst_SimServer::reportsReachEveryHandleOfTheInterface_data()
{
    QTest::addColumn<QByteArray>("otherPath");
    QTest::addColumn<bool>("hears");
    QTest::newRow("same interface") << QByteArray("sim:0D16:0") << true;
    QTest::newRow("another interface of the controller") << QByteArray("sim:0D16:1") << false;
    QTest::newRow("another controller") << QByteArray("sim:0D17:0") << false;
}

void tst_SimServer::reportsReachEveryHandleOfTheInterface()
{
    QFETCH(QByteArray, otherPath);
    QFETCH(bool, hears);

    // Both handles are open before the write, since a handle opened after the reports went out
    // gets none.
    Handle writer(hid_open_path("sim:0D16:0"));
    Handle other(hid_open_path(otherPath.constData()));
    QVERIFY(writer.device != nullptr);
    QVERIFY(other.device != nullptr);

    QCOMPARE(hid_write(writer.device, kCoolerStatus, sizeof kCoolerStatus), kReportSize);
    const QByteArray answer = readReport(writer, 5000);
    QVERIFY(answer.startsWith(kStatusReportHead));
    // The reports go out to every handle at once: by now the other one has its copy.
    QCOMPARE(readReport(other, 1000), hears ? answer : QByteArray());
    // One copy each.
    QCOMPARE(readReport(writer, 200), QByteArray());
    QCOMPARE(readReport(other, 200), QByteArray());
}

void tst_SimServer::onlyTheWriterGetsTheAcknowledgement()
{
    // The other handle on the wire itself, where every message it gets is visible.
    const int other = SimWire::connectTo(m_server->socketPath());
    QVERIFY(other >= 0);
    char type = 0;
    std::vector<uint8_t> payload;
    // A raw connection must send kOpen with the path and receive kOpened before it counts as a
    // handle on that interface.
    QVERIFY(SimWire::send(other, SimWire::kOpen, std::string("sim:0D16:0")));
    QCOMPARE(SimWire::receive(other, 5000, &type, &payload), SimWire::Receive::Message);
    QCOMPARE(type, SimWire::kOpened);

    Handle writer(hid_open_path("sim:0D16:0"));
    QVERIFY(writer.device != nullptr);
    QCOMPARE(hid_write(writer.device, kCoolerStatus, sizeof kCoolerStatus), kReportSize);
    const QByteArray answer = readReport(writer, 5000);
    QVERIFY(!answer.isEmpty());

    // The next message after kOpened has to be the report. An acknowledgement of the other
    // handle's write would show up here as a different type, or as an extra message in the last
    // receive.
    QCOMPARE(SimWire::receive(other, 1000, &type, &payload), SimWire::Receive::Message);
    QCOMPARE(type, SimWire::kReport);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(payload.data()), int(payload.size())), answer);
    QCOMPARE(SimWire::receive(other, 200, &type, &payload), SimWire::Receive::Timeout);
    ::close(other);
}

void tst_SimServer::handlesOpenWhenTheReportsAreDue()
{
    // The answer comes 1.5 s after the write: a handle opened meanwhile gets it, one
    // opened after it went out does not.
    QCOMPARE(m_server->control("slow cpu-cooler 1500"), std::string("ok"));
    Handle writer(hid_open_path("sim:0D16:0"));
    QVERIFY(writer.device != nullptr);
    QCOMPARE(hid_write(writer.device, kCoolerStatus, sizeof kCoolerStatus), kReportSize);

    Handle meanwhile(hid_open_path("sim:0D16:0"));
    QVERIFY(meanwhile.device != nullptr);
    // Polls without waiting, to prove the premise of the test: had opening the second handle taken
    // longer than the delay, the checks below would say nothing.
    QVERIFY2(readReport(writer, 0).isEmpty(), "the answer came before the second handle was open");

    const QByteArray answer = readReport(writer, 5000);
    QVERIFY(answer.startsWith(kStatusReportHead));
    QCOMPARE(readReport(meanwhile, 1000), answer);

    Handle later(hid_open_path("sim:0D16:0"));
    QVERIFY(later.device != nullptr);
    QCOMPARE(readReport(later, 300), QByteArray());
}

void tst_SimServer::unplugDropsPendingReports()
{
    QCOMPARE(m_server->control("slow cpu-cooler 1500"), std::string("ok"));
    Handle writer(hid_open_path("sim:0D16:0"));
    QVERIFY(writer.device != nullptr);
    QCOMPARE(hid_write(writer.device, kCoolerStatus, sizeof kCoolerStatus), kReportSize);

    // Has to come within the 1.5 s delay, while the answer is still pending.
    QCOMPARE(m_server->control("unplug cpu-cooler"), std::string("ok"));
    unsigned char report[kReportSize];
    // The unplug closes the handle.
    QTRY_COMPARE(hid_read_timeout(writer.device, report, sizeof report, 0), -1);
    QCOMPARE(m_server->control("replug cpu-cooler"), std::string("ok"));

    Handle again(hid_open_path("sim:0D16:0"));
    QVERIFY(again.device != nullptr);
    // Waiting 2.5 s outlasts the 1.5 s delay, so a report that survived the unplug would arrive in
    // this time.
    QCOMPARE(readReport(again, 2500), QByteArray());
}

void tst_SimServer::floodLastsWhileTheWriterIsOpen_data()
{
    QTest::addColumn<QString>("end");
    // "close" is handled by the test itself; any other value of this column is sent to the server
    // as a control command.
    QTest::newRow("the writer closes its handle") << "close";
    QTest::newRow("the fault ends") << "fault cpu-cooler none";
}

void tst_SimServer::floodLastsWhileTheWriterIsOpen()
{
    QFETCH(QString, end);
    QCOMPARE(m_server->control("fault cpu-cooler flood"), std::string("ok"));
    Handle writer(hid_open_path("sim:0D16:0"));
    Handle listener(hid_open_path("sim:0D16:0"));
    QVERIFY(writer.device != nullptr);
    QVERIFY(listener.device != nullptr);
    QCOMPARE(hid_write(writer.device, kCoolerStatus, sizeof kCoolerStatus), kReportSize);

    const QByteArray answer = readReport(listener, 5000);
    QVERIFY(answer.startsWith(kStatusReportHead));
    // With the read above, one write has brought the listener 21 identical reports, so the flood
    // does repeat the answer.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(readReport(listener, 1000), answer);

    if (end == QLatin1String("close"))
        writer.close();
    else
        QCOMPARE(m_server->control(end.toStdString()), std::string("ok"));
    // Reports sent before the end may still be queued for the listener, so it is drained first and
    // silence is checked afterwards.
    QVERIFY(fallsSilent(listener, 10000));
}

QTEST_GUILESS_MAIN(tst_SimServer)
#include "tst_simserver.moc"
