// The simulator process and the drop-in hidapi library together, as the product
// meets them: several processes on one machine, fault injection from the control
// command, and a machine that goes away.

#include "hid/hidtransport.h"
#include "simprocess.h"

#include <hidapi/hidapi.h>

#include <QtTest>

#include <set>

namespace {

// exitCode stays -1 unless the tool ended by itself, so a timeout or a crash can't pass for the 0
// or 1 that the tests compare with.
struct Run {
    int exitCode = -1;
    QStringList lines;
};

// Runs one tool to its end and blocks meanwhile. The tool gets its environment from
// sim.childEnvironment(), so a Run belongs to the given simulator. On a timeout the result is a
// default Run: -1 and no lines.
Run runTool(const SimProcess &sim, const QString &tool, const QStringList &arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.setProcessEnvironment(sim.childEnvironment());
    process.start(SimProcess::binDir() + QLatin1Char('/') + tool, arguments);
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The second wait lets the killed child end before process goes out of scope; a QProcess
        // destroyed while still running warns and kills it itself.
        process.waitForFinished();
        return run;
    }
    // QProcess::exitCode() means something only after a normal exit, so a crash is mapped to -1 as
    // well.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The error output follows the whole standard output and is not interleaved with it.
    // lines.value(0) is therefore an error line only if nothing went to standard output.
    run.lines = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
                    .split(QLatin1Char('\n'));
    // Only the one empty piece behind the final newline goes. Output "\n" splits into two empty
    // strings and leaves one, while no output at all leaves an empty list, so the two stay
    // distinguishable.
    if (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();
    return run;
}

// Each missing step of the lookup yields an empty object instead of failing. A counter read from
// an absent controller is then 0, which lets QTRY_COMPARE poll until the wanted value appears.
QJsonObject controllerState(const SimProcess &sim, const QString &name)
{
    return QJsonDocument::fromJson(sim.state()).object().value(QStringLiteral("controllers")).toObject().value(name).toObject();
}

// Asks the hidapi library inside the test process, with product 0 matching any product of the
// vendor. The set drops duplicates, so a controller listed once per interface counts once, and it
// sorts the IDs in ascending order.
std::set<int> enumeratedProducts()
{
    std::set<int> products;
    hid_device_info *devices = hid_enumerate(0x7C3A, 0);
    for (const hid_device_info *info = devices; info != nullptr; info = info->next)
        products.insert(info->product_id);
    hid_free_enumeration(devices);
    return products;
}

} // namespace

// Each test builds its own SimProcess, so faults and command counters start afresh. Calls to
// hidapi and sendHidCommand run in the test process itself, while the pellix tools run as
// children.
class tst_SimProcess : public QObject
{
    Q_OBJECT

private slots:
    void machinesOnTheBus_data();
    void machinesOnTheBus();
    void openBySerialNumber();
    void twoProcessesShareTheMachine();
    void eachProcessHasItsOwnLock();
    void faultsFromTheControlCommand();
    void machineKilledMidTransaction();
    void noMachine();
};

// The product lists must be in ascending order, because they are compared element by element with
// the sorted result of enumeratedProducts().
void tst_SimProcess::machinesOnTheBus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("products");
    QTest::newRow("quenby") << QStringList{"--machine", "quenby"} << QList<int>{0x0D16, 0x0D17, 0x0D18};
    QTest::newRow("quenby lite") << QStringList{"--machine", "quenby-lite"} << QList<int>{0x0D16, 0x0D18};
    QTest::newRow("velmora") << QStringList{"--machine", "velmora"} << QList<int>{0x0D18, 0x0D27};
    // The lighting argument comes back as the product on the bus: 0x0D28 is expected here where
    // the plain velmora row has 0x0D18.
    QTest::newRow("velmora lite, 0D28") << QStringList{"--machine", "velmora-lite", "--lighting", "0D28"}
                                        << QList<int>{0x0D27, 0x0D28};
    QTest::newRow("unsupported") << QStringList{"--machine", "unsupported"} << QList<int>{0x0D18};
}

void tst_SimProcess::machinesOnTheBus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, products);
    SimProcess sim(arguments);
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    const std::set<int> found = enumeratedProducts();
    QCOMPARE(QList<int>(found.begin(), found.end()), products);

    // Every controller present answers its own status command through the transport.
    const QMap<int, QPair<QByteArray, QByteArray>> status = {
        {0x0D16, {"FF00", "0x01,0x3F"}}, {0x0D17, {"FF00", "0x01,0x3F"}}, {0x0D18, {"FF1B", "0x01,0x81"}},
        {0x0D28, {"FF1B", "0x01,0x81"}}, {0x0D27, {"", "0x20,0x01"}}};
    // Every product named in the data rows needs an entry in status. The map is const, so a
    // missing key gives a pair of empty strings rather than an error, and the command sent would
    // be empty.
    for (const int product : products) {
        // Product 0x0D16 becomes "d16", then "D16", then "0D16" with the padding, which gives the
        // device "7C3A/0D16".
        const QByteArray device = "7C3A/" + QByteArray::number(product, 16).toUpper().rightJustified(4, '0');
        const QString reply = sendHidCommand(device, status[product].first, status[product].second, 64);
        // A reply is text with a space and two hex digits per byte, so 64 bytes make 64 * 3 = 192
        // characters.
        QVERIFY2(reply.size() == 192, device.constData());
    }
}

void tst_SimProcess::openBySerialNumber()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    hid_device_info *devices = hid_enumerate(0x7C3A, 0x0D27);
    QVERIFY(devices != nullptr);
    // The serial number is copied because the string belongs to the device list, which is freed on
    // the next line.
    const std::wstring serial = devices->serial_number;
    hid_free_enumeration(devices);

    hid_device *device = hid_open(0x7C3A, 0x0D27, serial.c_str());
    QVERIFY(device != nullptr);
    unsigned char report[64] = {0x20, 0x01};
    QCOMPARE(hid_write(device, report, sizeof report), int(sizeof report));
    // The answer overwrites the command in the same buffer. report[0] was 0x20 before, so finding
    // 0x21 also shows that the read filled it.
    QCOMPARE(hid_read_timeout(device, report, sizeof report, 1000), int(sizeof report));
    // The Velmora controller answers a command with its code plus one.
    QCOMPARE(report[0], 0x21);
    hid_close(device);

    // Serial number and product both have to match: first a known product with a wrong serial
    // number, then the right serial number with an unknown product.
    QVERIFY(hid_open(0x7C3A, 0x0D27, L"SIM0000") == nullptr);
    QVERIFY(hid_open(0x7C3A, 0x0D99, serial.c_str()) == nullptr);
}

void tst_SimProcess::twoProcessesShareTheMachine()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    QList<QProcess *> senders;
    const QList<QStringList> commands = {{"7C3A/0D27", "", "0x20,0x01", "64", "20"},
                                         {"7C3A/0D18", "FF1B", "0x01,0x81", "64", "20"}};
    // Both senders are started before either is waited for, so their 20 transactions each can
    // overlap.
    for (const QStringList &arguments : commands) {
        // The test object is the parent, so a sender still has an owner if a check returns early;
        // the normal path deletes it in the loop below.
        auto *process = new QProcess(this);
        process->setProcessEnvironment(sim.childEnvironment());
        process->start(SimProcess::binDir() + QStringLiteral("/pellix-hidsend"), arguments);
        senders << process;
    }
    for (QProcess *process : senders) {
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitCode(), 0);
        const QStringList replies = QString::fromLatin1(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(replies.size(), 20);
        for (const QString &reply : replies)
            QCOMPARE(reply.size(), 192);
        delete process;
    }
    // Each controller has counted the 20 commands of its own sender, not the 40 of both.
    QCOMPARE(controllerState(sim, "velmora").value("commands").toInt(), 20);
    QCOMPARE(controllerState(sim, "lighting").value("commands").toInt(), 20);
}

// A stall differs from the slow setting used in faultsFromTheControlCommand(): the stalled sender
// is expected to finish with 0 after the delay, whereas a slow answer makes the sender exit with
// 1.
void tst_SimProcess::eachProcessHasItsOwnLock()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(sim.control("stall velmora 3000"), QStringLiteral("ok"));

    QProcess stalled;
    stalled.setProcessEnvironment(sim.childEnvironment());
    stalled.start(SimProcess::binDir() + QStringLiteral("/pellix-hidsend"), {"7C3A/0D27", "", "0x20,0x01"});
    // Waits until the simulator has counted the command, so the first transaction is known to be
    // under way before the second process starts.
    QTRY_COMPARE(controllerState(sim, "velmora").value("commands").toInt(), 1);

    // The stalled transaction of one process does not hold up another process.
    const Run other = runTool(sim, "pellix-hidsend", {"7C3A/0D18", "FF1B", "0x01,0x81"});
    QCOMPARE(other.exitCode, 0);
    QCOMPARE(stalled.state(), QProcess::Running);
    QVERIFY(stalled.waitForFinished(10000));
    QCOMPARE(stalled.exitCode(), 0);
}

// The steps share one machine and build on each other, so their order matters: the cooler is
// replugged before the faults, and the fault is cleared before the delay is tried.
void tst_SimProcess::faultsFromTheControlCommand()
{
    SimProcess sim({"--machine", "quenby"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QStringList coolerStatus = {"7C3A/0D16", "FF00", "0x01,0x3F"};

    QCOMPARE(runTool(sim, "pellix-simctl", {"unplug", "cpu-cooler"}).exitCode, 0);
    Run run = runTool(sim, "pellix-hidsend", coolerStatus);
    QCOMPARE(run.exitCode, 1);
    // A failed send still prints its line end, which runTool() turns into one empty string.
    QCOMPARE(run.lines, QStringList{QString()});
    QVERIFY(!enumeratedProducts().count(0x0D16));

    QCOMPARE(runTool(sim, "pellix-simctl", {"replug", "cpu-cooler"}).exitCode, 0);
    run = runTool(sim, "pellix-hidsend", coolerStatus);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.lines.value(0).startsWith(" 01 3F 00"));

    QCOMPARE(runTool(sim, "pellix-simctl", {"fault", "cpu-cooler", "busy"}).exitCode, 0);
    // Same command, same first two bytes as the good reply; only the third byte tells busy (14)
    // from success (00).
    QVERIFY(runTool(sim, "pellix-hidsend", coolerStatus).lines.value(0).startsWith(" 01 3F 14"));

    QCOMPARE(runTool(sim, "pellix-simctl", {"fault", "cpu-cooler", "malformed"}).exitCode, 0);
    QVERIFY(!runTool(sim, "pellix-hidsend", coolerStatus).lines.value(0).startsWith(" 01 3F"));

    // An answer later than the transport's 50 ms read window is no answer.
    QCOMPARE(runTool(sim, "pellix-simctl", {"fault", "cpu-cooler", "none"}).exitCode, 0);
    QCOMPARE(runTool(sim, "pellix-simctl", {"slow", "cpu-cooler", "200"}).exitCode, 0);
    QCOMPARE(runTool(sim, "pellix-hidsend", coolerStatus).exitCode, 1);

    QCOMPARE(runTool(sim, "pellix-simctl", {"load", "100"}).exitCode, 0);
    QCOMPARE(runTool(sim, "pellix-simctl", {"advance", "120"}).exitCode, 0);
    const double cpu = QJsonDocument::fromJson(sim.state()).object().value("cpu").toObject().value("temperature").toDouble();
    QVERIFY2(cpu > 100, qPrintable(QString::number(cpu)));

    // A quenby machine has no velmora controller, so the command is refused. value(0) gives an
    // empty string if nothing was printed, and the check then fails instead of indexing out of
    // range.
    const Run refused = runTool(sim, "pellix-simctl", {"unplug", "velmora"});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.lines.value(0).startsWith("error:"));

    const Run shown = runTool(sim, "pellix-simctl", {"show"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.lines.value(0).startsWith("Pellix virtual machine: quenby"));
}

void tst_SimProcess::machineKilledMidTransaction()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(sim.control("stall velmora 20000"), QStringLiteral("ok"));

    QProcess caller;
    caller.setProcessEnvironment(sim.childEnvironment());
    caller.start(SimProcess::binDir() + QStringLiteral("/pellix-hidsend"), {"7C3A/0D27", "", "0x20,0x01"});
    // The kill has to hit a transaction in progress, so the test first waits for the command to be
    // counted.
    QTRY_COMPARE(controllerState(sim, "velmora").value("commands").toInt(), 1);

    sim.kill();
    // The 5 s limit is well below the stall of 20000, so the caller must end because the machine
    // is gone and not because the stall ran out.
    QVERIFY(caller.waitForFinished(5000));
    QCOMPARE(caller.exitCode(), 1);
    QCOMPARE(caller.readAllStandardOutput(), QByteArray("\n"));
}

void tst_SimProcess::noMachine()
{
    SimProcess sim;   // never started: its socket does not exist
    // Vendor 0 and product 0 match any device, so a null list means that nothing at all was found.
    QVERIFY(hid_enumerate(0, 0) == nullptr);
    QVERIFY(hid_open(0x7C3A, 0x0D27, nullptr) == nullptr);
    QVERIFY(hid_open_path("sim:0D27:0") == nullptr);
    QCOMPARE(sendHidCommand("7C3A/0D27", "", "0x20,0x01", 64), QString());

    const Run control = runTool(sim, "pellix-simctl", {"state"});
    QCOMPARE(control.exitCode, 1);
    QVERIFY(control.lines.value(0).contains("no virtual machine answers"));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_SimProcess)
#include "tst_simprocess.moc"
