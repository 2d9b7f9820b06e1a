/*
 * Checks SystemSensors from end to end. Each test builds a FakeSysfs tree, writes the cards the
 * fake NVML will list, creates a reader over both and compares describe(read()) with the expected
 * text. Tests then change the tree or the cards under a running reader to see what it keeps, drops
 * or finds again. The NVML call log shows whether a card was touched, which matters for cards that
 * are asleep.
 */
#include "devicetext.h"
#include "fakemachines.h"
#include "systemsensors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace CpuidStandin;
using namespace FakeMachines;

using Machine = std::function<void(const FakeSysfs &)>;
// Lets a std::function travel through QTest's data columns and QFETCH, so a row can carry the code
// that builds its machine.
Q_DECLARE_METATYPE(Machine)

namespace {

// Both paths come from the build as macros; the second library is used only by
// olderDriverLeavesFansUnknown().
const QString kFakeNvml = QStringLiteral(FAKE_NVML_PATH);
const QString kOlderFakeNvml = QStringLiteral(OLDER_FAKE_NVML_PATH);

} // namespace

// The machine's own sensors, read from fake sysfs trees and a fake NVML that records
// every call it gets.
class tst_SystemSensors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void machines_data();
    void machines();
    void chipComesBack_data();
    void chipComesBack();
    void sleepingCardIsNotTouched();
    void cardAsleepFromTheStart();
    void cardChipComesBack();
    void olderDriverLeavesFansUnknown();

private:
    // The reader gets only paths, so the FakeSysfs must outlive it: its temporary folder is
    // deleted with it.
    std::unique_ptr<SystemSensors> sensors(const FakeSysfs &sys, const QString &nvml = kFakeNvml) const;
    void setNvmlCards(const QByteArray &cards);
    // The NVML calls so far, "<function> <bus id>" each, and forgets them.
    QStringList takeNvmlCalls();

    // Shared by all tests in the class, which is why init() writes the cards and cpuinfo anew and
    // removes the call log.
    QTemporaryDir m_dir;
};

void tst_SystemSensors::init()
{
    QVERIFY(m_dir.isValid());
    // The fake looks these variables up at each call, so setting them before a reader exists is
    // early enough.
    qputenv("FAKE_NVML_CARDS", m_dir.filePath("cards").toLocal8Bit());
    qputenv("FAKE_NVML_CALLS", m_dir.filePath("calls").toLocal8Bit());
    setNvmlCards(nvidiaCards());
    QFile::remove(m_dir.filePath("calls"));
    QFile cpuinfo(m_dir.filePath("cpuinfo"));
    QVERIFY(cpuinfo.open(QIODevice::WriteOnly));
    // The model name is where the "Test CPU 9000" in the expected texts comes from.
    cpuinfo.write("processor\t: 0\nvendor_id\t: Test\nmodel name\t: Test CPU 9000\n");
}

std::unique_ptr<SystemSensors> tst_SystemSensors::sensors(const FakeSysfs &sys, const QString &nvml) const
{
    return std::make_unique<SystemSensors>(sys.root().toStdString(), m_dir.filePath("cpuinfo").toStdString(),
                                           nvml.toStdString());
}

void tst_SystemSensors::setNvmlCards(const QByteArray &cards)
{
    // The fake reads this file again at every call, so new content reaches a reader that is
    // already running. The file is closed, and so flushed, when the function returns.
    QFile file(m_dir.filePath("cards"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(cards);
}

QStringList tst_SystemSensors::takeNvmlCalls()
{
    QFile file(m_dir.filePath("calls"));
    QStringList calls;
    // The fake creates the log with its first call, so a missing file means that no call was made
    // and gives an empty list.
    if (file.open(QIODevice::ReadOnly))
        calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Removing the log makes the next result cover only later calls; the fake opens it in append
    // mode and creates it again.
    file.remove();
    return calls;
}

void tst_SystemSensors::machines_data()
{
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QByteArray>("nvmlCards");   // empty: no NVML library on the machine
    QTest::addColumn<QString>("devices");
    QTest::addColumn<bool>("nvmlCalled");

    // Every row begins with the processor, class 4, whether or not a temperature was found for it.
    const QString cpu = QStringLiteral("Test CPU 9000|4");
    // hwmon temperatures are in thousandths of a degree: Tdie's 58250 reads 58.25 and is preferred
    // to Tctl's 68250. For the card the edge sensor counts, 45, not the junction at 51. Fan speeds
    // are taken as they stand.
    QTest::newRow("Ryzen with an AMD card")
        << Machine([](const FakeSysfs &sys) { ryzen(sys); amdCard(sys); }) << QByteArray()
        << cpu + "|Package:2000:58.25\nAMD graphics adapter [1002:73bf]|20|GPU:2000:45|Fan #1:3000:1250" << false;
    // Without Tdie, Tctl is the package temperature, 65.125; the Tccd1 value is left out.
    QTest::newRow("k10temp with Tctl only")
        << Machine([](const FakeSysfs &sys) {
               sys.chip(0, sys.pciDevice("0000:00:18.3", "0x060000", "0x1022", "0x14e3"), "k10temp",
                        {"temp1_label=Tctl", "temp1_input=65125", "temp3_label=Tccd1", "temp3_input=60000"});
           })
        << QByteArray() << cpu + "|Package:2000:65.125" << false;
    // The labels are swapped compared with the k10temp machine above: Tdie is temp1 here. The
    // choice has to follow the label, not the number.
    QTest::newRow("zenpower")
        << Machine([](const FakeSysfs &sys) {
               sys.chip(3, sys.pciDevice("0000:00:18.3", "0x060000", "0x1022", "0x1463"), "zenpower",
                        {"temp1_label=Tdie", "temp1_input=55000", "temp2_label=Tctl", "temp2_input=65000"});
           })
        << QByteArray() << cpu + "|Package:2000:55" << false;
    // hwmon1 belongs to package 1 at 70 degrees and hwmon3 to package 0 at 52. The expected 52
    // shows that the package decides, not the lowest hwmon number.
    QTest::newRow("second package numbered first")
        << Machine([](const FakeSysfs &sys) {
               sys.chip(1, "devices/platform/coretemp.1", "coretemp", {"temp1_label=Package id 1", "temp1_input=70000"});
               intel(sys, 3);
           })
        << QByteArray() << cpu + "|Package:2000:52" << false;
    // There is no hwmon chip for this card, so name, temperature and fans all come from NVML,
    // which gives whole degrees.
    QTest::newRow("Intel with an NVIDIA card")
        << Machine([](const FakeSysfs &sys) { intel(sys); nvidiaCard(sys); }) << nvidiaCards()
        << cpu + "|Package:2000:52\nNVIDIA GeForce RTX 4070|20|GPU:2000:61|Fan #1:3000:1500|Fan #2:3000:1510" << true;
    // The vendor is put in front of a name that lacks it; the row above shows that it is not
    // doubled.
    QTest::newRow("NVML name without the vendor")
        << Machine([](const FakeSysfs &sys) { intel(sys); nvidiaCard(sys); }) << nvidiaCards("GeForce GTX 1080", "48")
        << cpu + "|Package:2000:52\nNVIDIA GeForce GTX 1080|20|GPU:2000:48|Fan #1:3000:1500|Fan #2:3000:1510" << true;
    // NVML lists bus 02 first, yet the devices follow the PCI addresses. Cards are therefore
    // paired by bus id, "0000:02:00.0" with "00000000:02:00.0", not by index. The second card has
    // class 0x030200 and still counts as a graphics card, and its "-" means no fan sensors.
    QTest::newRow("two NVIDIA cards, NVML listing them the other way round")
        << Machine([](const FakeSysfs &sys) {
               ryzen(sys);
               nvidiaCard(sys);
               sys.pciDevice("0000:02:00.0", "0x030200", "0x10de", "0x2684");
           })
        << QByteArray("00000000:02:00.0 70 - NVIDIA B\n00000000:01:00.0 50 900 NVIDIA A\n")
        << cpu + "|Package:2000:58.25\nNVIDIA A|20|GPU:2000:50|Fan #1:3000:900\nNVIDIA B|20|GPU:2000:70" << true;
    // The chip sits in the same device folder that nvidiaCard() fills in. With a chip present the
    // card is listed without NVML, under a name made from its PCI ids.
    QTest::newRow("NVIDIA card on nouveau, no NVML")
        << Machine([](const FakeSysfs &sys) {
               intel(sys);
               sys.chip(5, QStringLiteral("devices/pci0000:00/") + kNvidiaAddress, "nouveau",
                        {"temp1_input=47500", "fan1_input=1100"});
               nvidiaCard(sys);
           })
        << QByteArray() << cpu + "|Package:2000:52\nNVIDIA graphics adapter [10de:2786]|20|GPU:2000:47.5|Fan #1:3000:1100"
        << false;
    // Awake, but with neither a chip nor NVML to read it, the card is not listed at all.
    QTest::newRow("NVIDIA card without NVML")
        << Machine([](const FakeSysfs &sys) { intel(sys); nvidiaCard(sys); }) << QByteArray()
        << cpu + "|Package:2000:52" << false;
    // The text is not empty, so the library is present and gets loaded. The failed start is
    // logged, hence true, and the card is left out as if there were no NVML.
    QTest::newRow("NVML failing to start")
        << Machine([](const FakeSysfs &sys) { intel(sys); nvidiaCard(sys); }) << QByteArray("init-fails\n")
        << cpu + "|Package:2000:52" << true;
    // A sleeping card is listed with an unknown temperature even though NVML could answer, and no
    // call may reach the library.
    QTest::newRow("laptop with its NVIDIA card asleep")
        << Machine(laptop) << nvidiaCards() << cpu + "|Package:2000:52\nNVIDIA graphics adapter [10de:2786]|20|GPU:2000:-"
        << false;
    // The chip's files still hold 45000 and 1250 here. The dashes show that the power state
    // decides before any value is used, while the sensors themselves stay listed.
    QTest::newRow("AMD card asleep")
        << Machine([](const FakeSysfs &sys) { ryzen(sys); amdCard(sys, 1, "suspended"); }) << QByteArray()
        << cpu + "|Package:2000:58.25\nAMD graphics adapter [1002:73bf]|20|GPU:2000:-|Fan #1:3000:-" << false;
    // A drive's and a board's temperature must not be taken for the processor's or listed as
    // devices of their own.
    QTest::newRow("other chips left out")
        << Machine([](const FakeSysfs &sys) {
               sys.chip(0, sys.pciDevice("0000:04:00.0", "0x010802", "0x144d", "0xa80a"), "nvme", {"temp1_input=38000"});
               sys.chip(1, "devices/virtual/thermal/thermal_zone0", "acpitz", {"temp1_input=27800"});
           })
        << QByteArray() << cpu << false;
    // "busy" is not a number, so the sensor is not listed; a dash would only stand for one that
    // had been found before.
    QTest::newRow("unreadable package")
        << Machine([](const FakeSysfs &sys) {
               sys.chip(1, "devices/platform/coretemp.0", "coretemp", {"temp1_label=Package id 0", "temp1_input=busy"});
           })
        << QByteArray() << cpu << false;
    QTest::newRow("no hwmon at all") << Machine([](const FakeSysfs &) {}) << QByteArray() << cpu << false;
}

void tst_SystemSensors::machines()
{
    QFETCH(Machine, machine);
    QFETCH(QByteArray, nvmlCards);
    QFETCH(QString, devices);
    QFETCH(bool, nvmlCalled);

    FakeSysfs sys;
    QVERIFY(sys.isValid());
    // The tree has to be complete before the reader is created, since each row expects its devices
    // from the very first read.
    machine(sys);
    setNvmlCards(nvmlCards);
    // An empty cards text means a machine without the library, so the path leads into a folder
    // that is never created.
    const auto system = sensors(sys, nvmlCards.isEmpty() ? m_dir.filePath("missing/libnvidia-ml.so.1") : kFakeNvml);
    QCOMPARE(describe(system->read()), devices);
    // Kept files and handles read the same again.
    QCOMPARE(describe(system->read()), devices);
    // Covers both reads above; the rows that expect false include those where the library is there
    // but the card sleeps.
    QCOMPARE(!takeNvmlCalls().isEmpty(), nvmlCalled);
}

void tst_SystemSensors::chipComesBack_data()
{
    // "before" sets up the tree and "change" alters it under a running reader. The package columns
    // hold only the processor's sensor part, empty where no temperature is expected.
    QTest::addColumn<Machine>("before");
    QTest::addColumn<Machine>("change");
    QTest::addColumn<QString>("packageBefore");
    QTest::addColumn<QString>("packageAfter");

    QTest::newRow("module loaded late") << Machine([](const FakeSysfs &) {})
                                        << Machine([](const FakeSysfs &sys) { ryzen(sys, 6); }) << QString()
                                        << "|Package:2000:58.25";
    // The chip returns as hwmon7 instead of hwmon2 and with 61000 instead of 58250, so a value
    // kept from the old files cannot pass for the new one.
    QTest::newRow("module reloaded, renumbered")
        << Machine([](const FakeSysfs &sys) { ryzen(sys, 2); })
        << Machine([](const FakeSysfs &sys) {
               sys.removeChip(2);
               ryzen(sys, 7, "61000");
           })
        << "|Package:2000:58.25" << "|Package:2000:61";
    // Once the chip has gone for good, the sensor has to disappear instead of staying as a failed
    // reading.
    QTest::newRow("gone for good") << Machine([](const FakeSysfs &sys) { intel(sys, 2); })
                                   << Machine([](const FakeSysfs &sys) { sys.removeChip(2); }) << "|Package:2000:52"
                                   << QString();
}

// The processor is found again, whatever its hwmon number, within a few readings, and
// the card stays where the service found it.
void tst_SystemSensors::chipComesBack()
{
    QFETCH(Machine, before);
    QFETCH(Machine, change);
    QFETCH(QString, packageBefore);
    QFETCH(QString, packageAfter);

    FakeSysfs sys;
    nvidiaCard(sys);
    before(sys);
    const auto system = sensors(sys);
    const QString card = QStringLiteral("NVIDIA GeForce RTX 4070|20|GPU:2000:61|Fan #1:3000:1500|Fan #2:3000:1510");
    QCOMPARE(describe(system->read()), "Test CPU 9000|4" + packageBefore + '\n' + card);
    // Together with the read above this makes kSearchInterval - 1 readings; with an interval of
    // 10, for example, one and then eight more. The change thus comes late in an interval, not
    // right after the start.
    for (int reading = 1; reading < SystemSensors::kSearchInterval - 1; ++reading)
        system->read();

    change(sys);
    QString devices;
    // Allows kSearchInterval + 1 readings for the new state to show. The card's line must be right
    // in the expected state and in the failed one.
    for (int reading = 0; reading <= SystemSensors::kSearchInterval; ++reading) {
        devices = describe(system->read());
        if (devices == "Test CPU 9000|4" + packageAfter + '\n' + card)
            break;
        // A kept file that fails shows as a failed reading, then is looked for again.
        QVERIFY2(devices == "Test CPU 9000|4|Package:2000:-\n" + card || devices.startsWith("Test CPU 9000|4\n"),
                 qPrintable(devices));
    }
    // Fails with the last text seen if the loop ran out before the expected one appeared.
    QCOMPARE(devices, "Test CPU 9000|4" + packageAfter + '\n' + card);
}

void tst_SystemSensors::sleepingCardIsNotTouched()
{
    FakeSysfs sys;
    ryzen(sys);
    nvidiaCard(sys);
    const auto system = sensors(sys);
    const QString awake =
        QStringLiteral("Test CPU 9000|4|Package:2000:58.25\nNVIDIA GeForce RTX 4070|20|GPU:2000:61|Fan #1:3000:1500|Fan #2:3000:1510");
    QCOMPARE(describe(system->read()), awake);
    // Drops the calls made while the card was awake, so the check after the loop covers only the
    // time asleep.
    takeNvmlCalls();

    sys.setRuntimeStatus(kNvidiaAddress, "suspended");
    // Two whole intervals, so that a repeated search for devices also falls into the sleep and
    // must leave the card alone. Its NVML name and both fans stay listed, with dashes for values.
    for (int reading = 0; reading < 2 * SystemSensors::kSearchInterval; ++reading)
        QCOMPARE(describe(system->read()),
                 QStringLiteral("Test CPU 9000|4|Package:2000:58.25\nNVIDIA GeForce RTX 4070|20|GPU:2000:-|Fan #1:3000:-|Fan #2:3000:-"));
    QCOMPARE(takeNvmlCalls(), QStringList());

    sys.setRuntimeStatus(kNvidiaAddress, "active");
    // The temperature changes from 61 to 66, so a value remembered from before the sleep would be
    // noticed.
    setNvmlCards(nvidiaCards("NVIDIA GeForce RTX 4070", "66"));
    QCOMPARE(describe(system->read()), QString(awake).replace("GPU:2000:61", "GPU:2000:66"));
    // The 66 has to come from a call for this very card, not merely from some NVML activity.
    QVERIFY(takeNvmlCalls().contains(QStringLiteral("nvmlDeviceGetTemperature ") + kNvidiaBusId));
}

// Listed by its PCI identity while asleep, without a single NVML call, then under its
// NVML name at the same index once it wakes.
void tst_SystemSensors::cardAsleepFromTheStart()
{
    FakeSysfs sys;
    laptop(sys);
    const auto system = sensors(sys);
    // Only one sensor is listed here: the number of fans comes from NVML, which has not been asked
    // yet.
    for (int reading = 0; reading < 2 * SystemSensors::kSearchInterval; ++reading)
        QCOMPARE(describe(system->read()),
                 QStringLiteral("Test CPU 9000|4|Package:2000:52\nNVIDIA graphics adapter [10de:2786]|20|GPU:2000:-"));
    QCOMPARE(takeNvmlCalls(), QStringList());

    sys.setRuntimeStatus(kNvidiaAddress, "active");
    // The very first reading after waking must have the full entry, with no search interval to
    // wait for.
    QCOMPARE(describe(system->read()),
             QStringLiteral("Test CPU 9000|4|Package:2000:52\n"
                            "NVIDIA GeForce RTX 4070|20|GPU:2000:61|Fan #1:3000:1500|Fan #2:3000:1510"));
    const QStringList calls = takeNvmlCalls();
    // Compares the first logged call as a whole: NVML is started only now, not when the reader was
    // created.
    QVERIFY2(calls.startsWith(QStringLiteral("nvmlInit_v2 -")), qPrintable(calls.join(',')));
}

// amdgpu reloaded: its chip comes back under another number below the same card.
void tst_SystemSensors::cardChipComesBack()
{
    FakeSysfs sys;
    ryzen(sys);
    amdCard(sys, 1);
    // Without NVML the card depends entirely on its hwmon chip.
    const auto system = sensors(sys, m_dir.filePath("missing/libnvidia-ml.so.1"));
    const QString awake =
        QStringLiteral("Test CPU 9000|4|Package:2000:58.25\nAMD graphics adapter [1002:73bf]|20|GPU:2000:45|Fan #1:3000:1250");
    QCOMPARE(describe(system->read()), awake);

    sys.removeChip(1);
    // The first reading after the removal keeps the card and its sensors and marks the values
    // unknown, so the entry does not vanish between two chips.
    QCOMPARE(describe(system->read()),
             QStringLiteral("Test CPU 9000|4|Package:2000:58.25\nAMD graphics adapter [1002:73bf]|20|GPU:2000:-|Fan #1:3000:-"));
    // The address and values are the same as before and only the hwmon number differs, so the text
    // of the awake card must come back exactly.
    amdCard(sys, 9);
    QString devices;
    // Stops as soon as the card reads normally again and gives up after kSearchInterval + 1
    // readings.
    for (int reading = 0; reading <= SystemSensors::kSearchInterval && devices != awake; ++reading)
        devices = describe(system->read());
    QCOMPARE(devices, awake);
}

// Drivers before 2024 give fan speeds only in percent, which is not a speed: the fans
// are listed and read as unknown.
void tst_SystemSensors::olderDriverLeavesFansUnknown()
{
    FakeSysfs sys;
    intel(sys);
    nvidiaCard(sys);
    const auto system = sensors(sys, kOlderFakeNvml);
    // Temperature and fan count are still answered, so the two speeds in the cards file show up as
    // two fans without a value, not as 0.
    QCOMPARE(describe(system->read()),
             QStringLiteral("Test CPU 9000|4|Package:2000:52\n"
                            "NVIDIA GeForce RTX 4070|20|GPU:2000:61|Fan #1:3000:-|Fan #2:3000:-"));
}

QTEST_GUILESS_MAIN(tst_SystemSensors)
#include "tst_systemsensors.moc"
