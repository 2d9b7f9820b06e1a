// The transport against in-process emulated controllers: a virtual machine served
// on a private socket from this process, reached through the drop-in hidapi library.

#include "hid/hidtransport.h"
#include "simcooler.h"
#include "simlighting.h"
#include "simmachine.h"
#include "simserver.h"
#include "simvelmora.h"

#include <QtTest>

#include <future>
#include <memory>

namespace {

// A count means something only beside another one, since the test program holds descriptors of its
// own throughout.
int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

} // namespace

// Each test sends commands as a caller would, through sendHidCommand(), and looks at or disturbs
// the emulated machine from behind, through withMachine() and control(). On the Quenby machine
// product 0D16 is the CPU cooler and 0D17 the GPU cooler, so one can be disturbed while the other
// serves as the healthy device.
class tst_HidTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectsTheInterface_data();
    void selectsTheInterface();
    void lastMatchingInterfaceWins();
    void writesTheCommand_data();
    void writesTheCommand();
    void rendersReports_data();
    void rendersReports();
    void floodedReplyIsBounded_data();
    void floodedReplyIsBounded();
    void nothingStaysOpen();
    void waitsAtMost500msForTheLock();
    void unpluggedControllerIsSilent();
    void noMachineMeansNoReply();
    void machineGoneMidTransaction();

private:
    // Declared before the server so that it is destroyed after it: the folder holding the socket
    // outlives its user.
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server;

    void serve(SimMachine::Kind kind, uint16_t lighting = 0x0D18);
};

void tst_HidTransport::serve(SimMachine::Kind kind, uint16_t lighting)
{
    // When a server already exists, the assignment destroys it before start() is called on the new
    // one, which takes over the same socket path.
    m_server = std::make_unique<SimServer>(std::make_unique<SimMachine>(kind, lighting),
                                           m_dir.filePath(QStringLiteral("sim.sock")).toStdString());
    std::string error;
    QVERIFY2(m_server->start(&error), error.c_str());
    qputenv("PELLIX_SIM_SOCKET", QByteArray::fromStdString(m_server->socketPath()));
}

// Qt Test calls this before each test function and again before each data row, so faults, stalls
// and command counts left by one row do not reach the next.
void tst_HidTransport::init()
{
    serve(SimMachine::Kind::Quenby);
}

void tst_HidTransport::cleanup()
{
    m_server.reset();
}

// The device text is vendor/product in hexadecimal and the selector is a usage page. An empty
// selector leaves the page open, and an empty product after the slash accepts any product of that
// vendor.
void tst_HidTransport::selectsTheInterface_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("replyStart");   // empty: no reply

    const int quenby = int(SimMachine::Kind::Quenby);
    const int velmora = int(SimMachine::Kind::Velmora);
    QTest::newRow("Velmora controller by vendor and product") << velmora << QByteArray("7C3A/0D27") << QByteArray()
                                                              << QByteArray("0x20,0x01") << QByteArray(" 21 01");
    QTest::newRow("cooler by usage page") << quenby << QByteArray("7C3A/0D16") << QByteArray("FF00")
                                          << QByteArray("0x01,0x3F") << QByteArray(" 01 3F 00");
    QTest::newRow("lower-case texts") << quenby << QByteArray("7c3a/0d17") << QByteArray("ff00")
                                      << QByteArray("0x01,0x3F") << QByteArray(" 01 3F 00");
    QTest::newRow("any product of the vendor, by usage page") << quenby << QByteArray("7C3A/") << QByteArray("FF1B")
                                                              << QByteArray("0x01,0x81") << QByteArray(" 01 81 00 00 00 13");
    // This differs from the cooler row above only in the page, which shows that a matching vendor
    // and product are not enough.
    QTest::newRow("wrong usage page") << quenby << QByteArray("7C3A/0D16") << QByteArray("FF1B")
                                      << QByteArray("0x01,0x3F") << QByteArray();
    QTest::newRow("absent product") << quenby << QByteArray("7C3A/0D27") << QByteArray()
                                    << QByteArray("0x20,0x01") << QByteArray();
    QTest::newRow("other vendor") << quenby << QByteArray("1234/0D16") << QByteArray("FF00")
                                  << QByteArray("0x01,0x3F") << QByteArray();
    QTest::newRow("empty device text") << quenby << QByteArray() << QByteArray() << QByteArray("0x01,0x3F")
                                       << QByteArray();
    QTest::newRow("garbage device text") << quenby << QByteArray("zz/yy") << QByteArray("qq")
                                         << QByteArray("0x01,0x3F") << QByteArray();
}

void tst_HidTransport::selectsTheInterface()
{
    // The machine kind travels as an int, which Qt's meta-type system knows without a declaration
    // for the enum.
    QFETCH(int, kind);
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, replyStart);
    serve(SimMachine::Kind(kind));

    const QString reply = sendHidCommand(device, selector, command, 64);
    if (replyStart.isEmpty()) {
        QCOMPARE(reply, QString());
    } else {
        QVERIFY2(reply.startsWith(QString::fromLatin1(replyStart)), qPrintable(reply));
        // Each byte is rendered as a blank and two digits, so 64 bytes give 3 * 64 = 192
        // characters.
        QCOMPARE(reply.size(), 192);
    }
}

// In the first round only the last interface answers and a reply is expected. In the second only
// the first one answers and the reply must be empty: the transport neither takes the first match
// nor falls back to it when the last one is silent.
void tst_HidTransport::lastMatchingInterfaceWins()
{
    // A second interface with the same usage page; only one of the two answers.
    for (const bool lastAnswers : {true, false}) {
        m_server->withMachine([lastAnswers](SimMachine &machine) {
            auto &interfaces = machine.cpuCooler()->interfaces();
            // Both rounds use the same machine, so this also removes the interface added by the
            // previous round.
            interfaces.resize(1);
            interfaces[0].answers = !lastAnswers;
            interfaces.push_back(SimInterface{0xFF00, 0x0002, 1, lastAnswers});
        });
        const QString reply = sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", 64);
        QCOMPARE(reply.isEmpty(), !lastAnswers);
    }
}

// The last column holds what the cooler must have received, byte for byte, whatever the reply
// says.
void tst_HidTransport::writesTheCommand_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("reportLength");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("padded to the report length")
        << QByteArray("0x01,0x3F") << 64 << (QByteArray("\x01\x3F", 2) + QByteArray(62, '\0'));
    QTest::newRow("report length 0: as long as the command")
        << QByteArray("0x01,0x3F,0x10,0xFF") << 0 << QByteArray("\x01\x3F\x10\xFF", 4);
    // 077 is octal for 63, or 0x3F, and 0x1FF keeps its low byte 0xFF.
    QTest::newRow("separators and bases")
        << QByteArray("0x01, 077 ,0x1FF") << 0 << QByteArray("\x01\x3F\xFF", 3);
    // 1 and 63 are the usual 0x01,0x3F in decimal, so the cooler still answers. With the 1100
    // sevens the command has 1102 values, of which 1024 are written: these two and 1022 sevens.
    QByteArray many("1,63");
    for (int i = 0; i < 1100; ++i)
        many += ",7";
    QTest::newRow("more than 1024 values") << many << 0 << (QByteArray("\x01\x3F", 2) + QByteArray(1022, '\x07'));
    // The requested 5000 bytes are cut to 1024: the two command bytes and 1022 zeros of padding.
    QTest::newRow("report length above the buffer") << QByteArray("0x01,0x3F") << 5000
                                                    << (QByteArray("\x01\x3F", 2) + QByteArray(1022, '\0'));
}

void tst_HidTransport::writesTheCommand()
{
    QFETCH(QByteArray, command);
    QFETCH(int, reportLength);
    QFETCH(QByteArray, written);

    const QString reply = sendHidCommand("7C3A/0D16", "FF00", command, reportLength);
    // A reply shows that the cooler has handled the command, so the report read next belongs to
    // this row.
    QVERIFY(!reply.isEmpty());
    const QByteArray received = m_server->withMachine([](SimMachine &machine) {
        // This refers to the machine's own state, hence the copy made before the callback returns.
        const SimBytes &last = machine.cpuCooler()->lastReport();
        return QByteArray(reinterpret_cast<const char *>(last.data()), int(last.size()));
    });
    QCOMPARE(received.toHex(' '), written.toHex(' '));
}

// For the "double" and "short 63" rows only the length of the reply is checked, so their last
// column stays empty and is not compared.
void tst_HidTransport::rendersReports_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("reportLength");
    QTest::addColumn<QString>("reply");   // a prefix when it ends with "…"

    QTest::newRow("two reports") << "double" << QByteArray("0x01,0x3F") << 64 << QString();
    QTest::newRow("a 63-byte answer still renders 64 bytes")
        << "short 63" << QByteArray("0x01,0x3F") << 64 << QString();
    // The one byte received replaces only the first one. The rest of the 64 rendered bytes still
    // shows what was sent: 3F 10 FF and then the zero padding.
    QTest::newRow("a short answer leaves the command's tail visible")
        << "short 1" << QByteArray("0x01,0x3F,0x10,0xFF") << 64 << QStringLiteral(" 01 3F 10 FF 00…");
    QTest::newRow("report length 0 reads two-byte reports") << "none" << QByteArray("0x01,0x3F") << 0
                                                             << QStringLiteral(" 01 3F");
    QTest::newRow("silent device") << "silent" << QByteArray("0x01,0x3F") << 64 << QStringLiteral("");
    // The cooler is healthy in this row and the next; the reply is empty because the command holds
    // no values.
    QTest::newRow("separators only") << "none" << QByteArray(" , ,") << 64 << QStringLiteral("");
    QTest::newRow("empty command") << "none" << QByteArray() << 64 << QStringLiteral("");
}

void tst_HidTransport::rendersReports()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, command);
    QFETCH(int, reportLength);
    QFETCH(QString, reply);

    QCOMPARE(m_server->control("fault cpu-cooler " + fault.toStdString()), std::string("ok"));
    const QString actual = sendHidCommand("7C3A/0D16", "FF00", command, reportLength);
    if (fault == QLatin1String("double"))
        QCOMPARE(actual.size(), 384);
    else if (fault == QLatin1String("short 63"))
        QCOMPARE(actual.size(), 192);
    else if (reply.endsWith(QChar(0x2026)))
        QVERIFY2(actual.startsWith(reply.chopped(1)), qPrintable(actual));
    else
        QCOMPARE(actual, reply);
    // Holds for every row, the empty replies included, since the group may occur zero times.
    QVERIFY(QRegularExpression(QStringLiteral("^( [0-9A-F]{2})*$")).match(actual).hasMatch());
}

void tst_HidTransport::floodedReplyIsBounded_data()
{
    QTest::addColumn<int>("reportLength");
    QTest::newRow("64-byte reports") << 64;
    QTest::newRow("the largest reports") << 1024;
}

void tst_HidTransport::floodedReplyIsBounded()
{
    QFETCH(int, reportLength);
    // The cooler repeats its answer every few milliseconds while the transaction's handle is open.
    QCOMPARE(m_server->control("fault cpu-cooler flood"), std::string("ok"));

    QElapsedTimer timer;
    timer.start();
    const QString reply = sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", reportLength);
    const qint64 elapsed = timer.elapsed();

    // 1000 ms of reading at most, and a generous margin for the rest on a busy machine.
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    // No remainder means that the reply ends on a whole report. At 1024 bytes a report takes 3072
    // characters.
    const int reportText = 3 * reportLength;
    QCOMPARE(reply.size() % reportText, 0);
    const int reports = reply.size() / reportText;
    // Answers arriving every few milliseconds would far exceed 16 within the reading time, so the
    // number of reports must be limited as well as the time.
    QVERIFY2(reports >= 1 && reports <= 16, qPrintable(QString::number(reports)));
    // Nine characters are the first three bytes, checked at the start of each report to show that
    // the reports are joined without a shift.
    for (int i = 0; i < reports; ++i)
        QCOMPARE(reply.mid(i * reportText, 9), QStringLiteral(" 01 3F 00"));

    // The lock is free again: a healthy device answers.
    QCOMPARE(sendHidCommand("7C3A/0D17", "FF00", "0x01,0x3F", 64).size(), 192);
}

// Covers the ways out of a transaction: an answered command, an empty one, one of separators only
// and a product absent from this machine. The first count is taken with the server already
// running.
void tst_HidTransport::nothingStaysOpen()
{
    const int before = openDescriptors();
    for (const QByteArray &command : {QByteArray("0x01,0x3F"), QByteArray(""), QByteArray(",")})
        sendHidCommand("7C3A/0D16", "FF00", command, 64);
    sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64);
    // The machine serves from this process too and closes its ends a moment later.
    QTRY_COMPARE(openDescriptors(), before);
}

void tst_HidTransport::waitsAtMost500msForTheLock()
{
    // A cooler whose write blocks for 1.5 s holds the lock that long.
    QCOMPARE(m_server->control("stall cpu-cooler 1500"), std::string("ok"));
    auto holder = std::async(std::launch::async, [] { return sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", 64); });
    // Once the cooler has counted the command, the first caller is inside its blocked write and
    // holds the lock. Without this wait the second call could get there first.
    QTRY_COMPARE(m_server->withMachine([](SimMachine &m) { return m.cpuCooler()->commandCount(); }), uint64_t(1));

    QElapsedTimer waited;
    waited.start();
    // Addressed to the other, healthy cooler, so that only the lock can be the reason for an empty
    // reply.
    const QString reply = sendHidCommand("7C3A/0D17", "FF00", "0x01,0x3F", 64);
    const qint64 elapsed = waited.elapsed();

    QCOMPARE(reply, QString());
    // Ten milliseconds below the nominal 500 allow for timer rounding. The upper bound comes from
    // the next check: the first call, stalled for 1500 ms, must still be running.
    QVERIFY2(elapsed >= 490, qPrintable(QString::number(elapsed)));
    // The second caller gave up while the first still held the lock, without touching its device.
    QCOMPARE(holder.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    QCOMPARE(m_server->withMachine([](SimMachine &m) { return m.gpuCooler()->commandCount(); }), uint64_t(0));
    // Waits for the stalled call to end and shows that it still got its answer despite the caller
    // that gave up.
    QVERIFY(!holder.get().isEmpty());
}

// The other cooler must keep answering while one is unplugged, and the unplugged one must answer
// again once it is back, so a failed lookup may not be remembered.
void tst_HidTransport::unpluggedControllerIsSilent()
{
    QCOMPARE(m_server->control("unplug cpu-cooler"), std::string("ok"));
    QCOMPARE(sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", 64), QString());
    QVERIFY(!sendHidCommand("7C3A/0D17", "FF00", "0x01,0x3F", 64).isEmpty());
    QCOMPARE(m_server->control("replug cpu-cooler"), std::string("ok"));
    QVERIFY(!sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", 64).isEmpty());
}

void tst_HidTransport::noMachineMeansNoReply()
{
    // The environment variable still names the socket, but nothing serves it any more.
    m_server.reset();
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(sendHidCommand("7C3A/0D16", "FF00", "0x01,0x3F", 64), QString());
    QCOMPARE(sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64), QString());
    // The limit covers both calls together. Two calls that each spent the full 1000 ms reading
    // would already exceed it.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void tst_HidTransport::machineGoneMidTransaction()
{
    serve(SimMachine::Kind::Velmora);
    QCOMPARE(m_server->control("stall velmora 5000"), std::string("ok"));
    auto caller = std::async(std::launch::async, [] { return sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64); });
    // Makes sure that the command has reached the controller, so that the server vanishes during
    // the write and not before the device is found.
    QTRY_COMPARE(m_server->withMachine([](SimMachine &m) { return m.velmora()->commandCount(); }), uint64_t(1));

    m_server.reset();   // the machine goes away while the write is still pending
    // Three seconds are less than the 5000 ms stall: a caller that merely sat out the stall would
    // fail here, so the lost connection itself has to end the call.
    QCOMPARE(caller.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    QCOMPARE(caller.get(), QString());
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_HidTransport)
#include "tst_hidtransport.moc"
