/*
 * Checks a program that answers the dashboard's PowerShell queries from the files of a Linux
 * system. Most tests run the built program as a child process, point it at a made-up file tree
 * through PELLIX_POWERSHELL_ROOT and read its output with the product's own parsers; for the empty
 * tree most call answerPowerShell directly. The expected values follow from the tree that
 * initTestCase builds once, so a change there changes several tests. Further tests use the real
 * machine, fill the settings model through SettingsInfoManager, and start a simulator whose
 * graphics card replaces the tree's.
 */
#include "linuxsystem.h"
#include "powershellanswers.h"
#include "queryof.h"
#include "simprocess.h"
#include "sysinfo/powershellqueries.h"
#include "sysinfo/sectionsettingsmodel.h"
#include "sysinfo/settingsinfomanager.h"
#include "sysinfo/settingsitem.h"
#include "sysinfo/settingsmodel.h"
#include "sysinfo/systeminfoparser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kSecureBootVariable =
    QStringLiteral("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c");

// Creates the folders on the way and writes the bytes as given, so callers add the line breaks
// themselves. The path must be relative, because QTemporaryDir::filePath gives an empty string for
// an absolute one. A failure ends the whole program, since no test means anything with part of the
// tree missing.
void put(const QTemporaryDir &root, const QString &relative, const QByteArray &bytes)
{
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// An SMBIOS memory device record: size in MiB and configured speed in MT/s. From
// 32 GiB on, the size word says 0x7FFF and the extended size holds it.
QByteArray memoryDevice(quint32 sizeMiB, quint16 speed)
{
    // Writes the lowest byte first, whatever the byte order of the machine: 6000 is 0x1770 and
    // becomes 0x70, 0x17.
    auto putLe = [](QByteArray &raw, int offset, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            raw[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    // Fields not set below stay zero.
    QByteArray raw(0x28, '\0');
    raw[0] = 17;
    raw[1] = 0x28;
    // For 32768 MiB the word holds the marker 0x7FFF and the size goes into the four bytes at
    // 0x1C. A size of 32767 takes that way too, because in the word it would look like the marker.
    putLe(raw, 0x0C, sizeMiB >= 0x7FFF ? 0x7FFF : sizeMiB, 2);
    putLe(raw, 0x1C, sizeMiB >= 0x7FFF ? sizeMiB : 0, 4);
    putLe(raw, 0x20, speed, 2);
    return raw;
}

// Writes the sysfs files of one PCI device. Subsystem and revision are the same for every device,
// which is why both adapters are expected with SUBSYS_41011458&REV_A1 and differ only in vendor
// and device.
void addPciDevice(const QTemporaryDir &root, const QString &slot, const QByteArray &classCode, const QByteArray &vendor,
                  const QByteArray &device, const QByteArray &resource)
{
    const QString base = QStringLiteral("sys/bus/pci/devices/") + slot + QLatin1Char('/');
    put(root, base + "class", classCode + "\n");
    put(root, base + "vendor", vendor + "\n");
    put(root, base + "device", device + "\n");
    put(root, base + "subsystem_vendor", "0x1458\n");
    put(root, base + "subsystem_device", "0x4101\n");
    put(root, base + "revision", "0xa1\n");
    // The caller brings the line breaks here, one line for each address range; an empty text is a
    // device without ranges.
    put(root, base + "resource", resource);
}

// A Pellix machine's files: two memory modules, an NVIDIA card and an integrated
// one without a name in pci.ids, an NVMe disk, a SATA SSD, a hard disk and a loop device.
void makePellixTree(const QTemporaryDir &root)
{
    put(root, "etc/os-release",
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    put(root, "proc/sys/kernel/hostname", "pellix-test\n");
    put(root, "proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    put(root, "proc/sys/kernel/arch", "x86_64\n");
    QByteArray cpuInfo;
    // Core ids come out as 0, 0, 1, 1 under a single physical id: four logical processors, two
    // cores and one processor in the expected answers.
    for (int processor = 0; processor < 4; ++processor) {
        cpuInfo += "processor\t: " + QByteArray::number(processor) + "\n"
                   "model name\t: AMD Ryzen 9 9950X 16-Core Processor\n"
                   "microcode\t: 0xb40401a\n"
                   "cpu MHz\t\t: 4299.998\n"
                   "physical id\t: 0\n"
                   "core id\t\t: " + QByteArray::number(processor / 2) + "\n\n";
    }
    put(root, "proc/cpuinfo", cpuInfo);
    // In kHz, so 5752 MHz. That is the speed expected in the answers, not the momentary 4299.998
    // MHz of cpuinfo.
    put(root, "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "5752000\n");
    // In units of 1024 bytes: 65512345 / 1024 is 63976.9 and is expected as 63,976 MB, cut and not
    // rounded. MemAvailable gives exactly 21318; MemFree would give 976, so a mix-up of the two
    // shows.
    put(root, "proc/meminfo", "MemTotal:       65512345 kB\nMemFree:        1000000 kB\nMemAvailable:   21829632 kB\n");
    put(root, "sys/class/dmi/id/sys_vendor", "Vorlant\n");
    put(root, "sys/class/dmi/id/product_name", "Pellix V1\n");
    put(root, "sys/class/dmi/id/product_sku", "PX-V1-5080-64\n");
    put(root, "sys/class/dmi/id/product_serial", "VL2509A00417\n");
    put(root, "sys/class/dmi/id/bios_vendor", "American Megatrends International, LLC.\n");
    put(root, "sys/class/dmi/id/bios_version", "1.07\n");
    put(root, "sys/class/dmi/id/bios_date", "10/02/2025\n");
    // The length is given because the data ends in a zero byte, where a plain C string would stop.
    // The two bytes 3 and 7 are the major and minor version behind the expected 3.7.
    put(root, "sys/firmware/dmi/tables/smbios_entry_point", QByteArray("_SM3_\x1f\x18\x03\x07\x00", 10));
    // The modules add up to 65536 MiB, the 64 GB expected as installed. MemTotal alone would come
    // to about 62 GB, since it leaves out what the system keeps for itself.
    put(root, "sys/firmware/dmi/entries/17-0/raw", memoryDevice(32768, 6000));
    // The speeds differ on purpose: 5600 MT/s is expected, the lower of the two, and the 0 of the
    // empty slot must not be taken for the lowest.
    put(root, "sys/firmware/dmi/entries/17-1/raw", memoryDevice(32768, 5600));
    put(root, "sys/firmware/dmi/entries/17-2/raw", memoryDevice(0, 0));  // empty slot
    // efivarfs puts four bytes of attributes before the data, so the state is the fifth byte, and
    // 1 is expected to read as On. The length is given because of the zero bytes.
    put(root, kSecureBootVariable, QByteArray("\x06\x00\x00\x00\x01", 5));
    // Stands in an earlier slot than the NVIDIA card, yet the answers list it second. Its id 13c0
    // has no entry in pci.ids below, only the neighbour 13c1, so it appears as Microsoft Basic
    // Display Adapter.
    addPciDevice(root, "0000:00:02.0", "0x030000", "0x1002", "0x13c0",
                 "0x00000000fc000000 0x00000000fcffffff 0x0000000000040200\n");
    addPciDevice(root, "0000:01:00.0", "0x030000", "0x10de", "0x2783",
                 "0x00000000f6000000 0x00000000f6ffffff 0x0000000000040200\n"
                 "0x000000e000000000 0x000000efffffffff 0x000000000014220c\n"
                 "0x0000000000000000 0x0000000000000000 0x0000000000000000\n");
    // 12 * 1024^3 bytes, the expected 12 GB. The large address range of the card spans 64 GiB, so
    // its size would give a wrong answer.
    put(root, "sys/bus/pci/devices/0000:01:00.0/mem_info_vram_total", "12884901888\n");
    // An audio device, whose class begins with 0x04 and not with the 0x03 of displays. It must not
    // turn up among the graphics adapters.
    addPciDevice(root, "0000:00:1f.3", "0x040300", "0x8086", "0x7a50", "");
    // Has near misses around the right line: the neighbouring device 2782, a subsystem line with a
    // longer name that matches the card's own subsystem, and a vendor whose number is close to
    // NVIDIA's. The expected name is the bracketed one of device 2783.
    put(root, "usr/share/misc/pci.ids",
        "# pci.ids\n"
        "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
        "\t13c1  Raphael\n"
        "10de  NVIDIA Corporation\n"
        "\t2782  AD104 [GeForce RTX 4070 Ti]\n"
        "\t2783  AD104 [GeForce RTX 4070 SUPER]\n"
        "\t\t1458 4101  GeForce RTX 4070 SUPER WINDFORCE OC\n"
        "10df  Emulex Corporation\n");
    // Padded with spaces at the end, as drives report their model; the expected storage line has
    // none.
    put(root, "sys/block/nvme0n1/device/model", "Samsung SSD 990 PRO 2TB                 \n");
    put(root, "sys/block/nvme0n1/queue/rotational", "0\n");
    // Counted in sectors of 512 bytes: 3907029168 * 512 is 2000398934016 bytes, expected as 2000.4
    // GB in powers of 1000.
    put(root, "sys/block/nvme0n1/size", "3907029168\n");
    put(root, "sys/block/sda/device/model", "ST4000DM004-2U9104\n");
    // A rotating disk, which the storage answer leaves out.
    put(root, "sys/block/sda/queue/rotational", "1\n");
    put(root, "sys/block/sda/size", "7814037168\n");
    put(root, "sys/block/sdb/device/model", "CT1000MX500SSD1\n");
    put(root, "sys/block/sdb/queue/rotational", "0\n");
    put(root, "sys/block/sdb/size", "1953525168\n");
    // Not rotating either, but it has no device/model file. It must not be listed as an SSD.
    put(root, "sys/block/loop0/queue/rotational", "0\n");
    put(root, "sys/block/loop0/size", "1000\n");
}

struct Run {
    // Stays -1 when the program did not finish normally, so such a run cannot pass for a success.
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

// Runs the built stand-in as the dashboard does.
Run runStandIn(const QStringList &arguments, const QString &root = QString())
{
    QProcess process;
    // The child inherits the environment of the test, so variables set or removed with qputenv and
    // qunsetenv reach it too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a root the variable is left as it is, and the program reads the files of the real
    // machine.
    if (!root.isEmpty())
        environment.insert(QStringLiteral("PELLIX_POWERSHELL_ROOT"), root);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(POWERSHELL_STANDIN), arguments);
    // A timeout after 20 seconds and a crash both give the default Run, with exit code -1 and
    // empty texts. A test that expects a failure therefore has to look at the error text as well
    // as at the code.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Removes the carriage returns of the Windows line ends before the product's parsers see the text.
// The line ends themselves are checked on the raw bytes in windowsFormats.
QString productText(const QByteArray &output)
{
    return QString::fromUtf8(output).remove(QLatin1Char('\r'));
}

} // namespace

class TestPowerShellStandIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void singleValuesReadByTheDashboard_data();
    void singleValuesReadByTheDashboard();
    void singleValuesOfAnEmptyTree_data();
    void singleValuesOfAnEmptyTree();
    void systemInfoReadByTheDashboard();
    void windowsFormats();
    void storage();
    void graphicsAdapters();
    void unknownQueriesFail_data();
    void unknownQueriesFail();

    void answersOnThisMachine();
    void dashboardPageFromTheStandIn();

    void graphicsAdaptersOfTheVirtualMachine_data();
    void graphicsAdaptersOfTheVirtualMachine();
    void virtualMachineGone();

private:
    // Filled once and then only read, so the tests do not depend on one another through it.
    QTemporaryDir m_pellix;
    // Stays empty: a machine on which no file can be found.
    QTemporaryDir m_empty;
};

// QtTest calls this before the first test. A failure here skips all the others, which would have
// no tree to read.
void TestPowerShellStandIn::initTestCase()
{
    QVERIFY(m_pellix.isValid() && m_empty.isValid());
    makePellixTree(m_pellix);
    // Children inherit the environment, so a simulator socket set by the caller would otherwise
    // reach every run that is meant to answer from the tree.
    qunsetenv("PELLIX_SIM_SOCKET");
}

void TestPowerShellStandIn::singleValuesReadByTheDashboard_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("OS Build") << "OS Build" << "6.1.0-18-amd64";
    QTest::newRow("Experience") << "Experience" << "Windows Feature Experience Pack (N/A)";
    QTest::newRow("System SKU") << "System SKU" << "PX-V1-5080-64";
    QTest::newRow("SMBIOS Version") << "SMBIOS Version" << "3.7";
    // The file says 0xb40401a; the digits are expected in upper case, the prefix in lower case.
    QTest::newRow("Microcode Revision") << "Microcode Revision" << "0xB40401A";
    QTest::newRow("Secure Boot State") << "Secure Boot State" << "On";
    QTest::newRow("Processor") << "Processor"
                               << "AMD Ryzen 9 9950X 16-Core Processor, 5752 MHz, 2 Core(s), 4 Logical Processor(s)";
    QTest::newRow("System Name") << "System Name" << "pellix-test";
    QTest::newRow("BIOS Mode") << "BIOS Mode" << "UEFI";
    QTest::newRow("System Serial Number") << "System Serial Number" << "VL2509A00417";
    QTest::newRow("Installed RAM") << "Installed RAM" << "64 GB";
    QTest::newRow("Speed") << "Speed" << "5600 MT/s";
    QTest::newRow("GPU Name") << "GPU Name" << "NVIDIA GeForce RTX 4070 SUPER";
    QTest::newRow("GPU Memory") << "GPU Memory" << "12 GB";
}

void TestPowerShellStandIn::singleValuesReadByTheDashboard()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The arguments and the way to read the result come from the product's own query, so the test
    // covers the exact command line that the dashboard sends.
    const PowerShellQueries::SingleValueQuery query = queryOf(key);
    const Run run = runStandIn(query.arguments, m_pellix.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(singleQueryValue(productText(run.output), query), value);
}

void TestPowerShellStandIn::singleValuesOfAnEmptyTree_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // One row for each query the product has, so a new query is tested here without a change.
    for (const auto &query : PowerShellQueries::singleValueQueries()) {
        // The microcode is the exception: its answer on an empty tree is a readable zero, so the
        // product does not fall back to the query's default.
        QTest::newRow(qPrintable(query.key))
            << query.key << (query.key == QLatin1String("Microcode Revision") ? QStringLiteral("0x0") : query.defaultValue);
    }
}

void TestPowerShellStandIn::singleValuesOfAnEmptyTree()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const LinuxSystem nothing(m_empty.path());
    // Answered within this process, without starting the program.
    const PowerShellAnswer answer = answerPowerShell(queryOf(key).arguments, nothing, {});
    // A query without data is still a known query. Missing files lead to default values in the
    // product, not to an error.
    QVERIFY(answer.known);
    QCOMPARE(singleQueryValue(productText(answer.output.toUtf8()), queryOf(key)), value);
}

void TestPowerShellStandIn::systemInfoReadByTheDashboard()
{
    const Run run = runStandIn(PowerShellQueries::systemInfo(), m_pellix.path());
    QCOMPARE(run.exitCode, 0);
    SystemInfoMap map;
    parseSystemInfoOutput(productText(run.output), &map);
    QCOMPARE(map.value("OS Name"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // Made of the VERSION_ID from os-release and the kernel release, with N/A between them.
    QCOMPARE(map.value("OS Version"), QStringLiteral("12 N/A Build 6.1.0-18-amd64"));
    QCOMPARE(map.value("System Manufacturer"), QStringLiteral("Vorlant"));
    QCOMPARE(map.value("System Model"), QStringLiteral("Pellix V1"));
    QCOMPARE(map.value("BIOS Version"), QStringLiteral("American Megatrends International, LLC. 1.07, 10/02/2025"));
    QCOMPARE(map.value("Available Physical Memory"), QStringLiteral("21,318 MB"));
    QCOMPARE(map.value("Total Physical Memory"), QStringLiteral("63,976 MB"));
    // The kernel's x86_64 in the words Windows uses.
    QCOMPARE(map.value("System Type"), QStringLiteral("x64-based PC"));

    SystemInfoMap empty;
    // On an empty tree the lines must be absent, not present with an empty value, or the keys
    // would still be in the map.
    parseSystemInfoOutput(answerPowerShell(PowerShellQueries::systemInfo(), LinuxSystem(m_empty.path()), {}).output,
                          &empty);
    QVERIFY(!empty.contains("OS Name"));
    QVERIFY(!empty.contains("BIOS Version"));
}

// Compares raw bytes, since productText and the parsers would hide a wrong line end or column.
void TestPowerShellStandIn::windowsFormats()
{
    const Run systemInfo = runStandIn(PowerShellQueries::systemInfo(), m_pellix.path());
    QVERIFY(systemInfo.output.startsWith("\r\nHost Name:                 pellix-test\r\n"));
    QVERIFY(systemInfo.output.contains("\r\nProcessor(s):              1 Processor(s) Installed.\r\n"
                                       "                           [01]: AMD Ryzen 9 9950X 16-Core Processor ~5752 Mhz\r\n"));

    // A table of numbers: both headings are 18 characters wide, and the values stand at the right
    // edge, after 17 spaces. An empty line comes before the table and two after it.
    QCOMPARE(runStandIn(queryOf("SMBIOS Version").arguments, m_pellix.path()).output,
             QByteArray("\r\nSMBIOSMajorVersion SMBIOSMinorVersion\r\n------------------ ------------------\r\n"
                        "                 3                  7\r\n\r\n\r\n"));
    // Text stands at the left edge of its column, unlike the numbers above.
    QCOMPARE(runStandIn(queryOf("System SKU").arguments, m_pellix.path()).output,
             QByteArray("\r\nSystemSKUNumber\r\n---------------\r\nPX-V1-5080-64\r\n\r\n\r\n"));
    // A formatted string and not a table, so there is no heading. The leading space belongs to the
    // answer; the product's parser removes it, as the single value test shows.
    QCOMPARE(runStandIn(queryOf("Processor").arguments, m_pellix.path()).output,
             QByteArray(" AMD Ryzen 9 9950X 16-Core Processor, 5752 MHz, 2 Core(s), 4 Logical Processor(s)\r\n"));
}

void TestPowerShellStandIn::storage()
{
    const Run run = runStandIn(PowerShellQueries::storage(), m_pellix.path());
    QCOMPARE(run.exitCode, 0);
    // Four block devices are in the tree and two are expected: the rotating sda and the loop
    // device are left out.
    QCOMPARE(run.output, QByteArray("Samsung SSD 990 PRO 2TB|2000.4 GB\r\nCT1000MX500SSD1|1000.2 GB\r\n"));
    SystemInfoMap map;
    parseStorageOutput(productText(run.output), &map);
    QCOMPARE(map.value("StorageCount"), QStringLiteral("2"));
    // The parser counts from 0, so the second disk is Model_1.
    QCOMPARE(map.value("Model_1"), QStringLiteral("CT1000MX500SSD1"));

    QCOMPARE(answerPowerShell(PowerShellQueries::storage(), LinuxSystem(m_empty.path()), {}).output, QString());
}

void TestPowerShellStandIn::graphicsAdapters()
{
    const Run names = runStandIn(PowerShellQueries::videoControllerNames(), m_pellix.path());
    QCOMPARE(names.exitCode, 0);
    // The named card comes first, although its slot is the later one.
    QCOMPARE(names.output, QByteArray("NVIDIA GeForce RTX 4070 SUPER\r\nMicrosoft Basic Display Adapter\r\n"));

    const Run ids = runStandIn(PowerShellQueries::videoControllerPnpIds(), m_pellix.path());
    QCOMPARE(ids.exitCode, 0);
    const QList<QByteArray> lines = ids.output.split('\n');
    // Two lines and the empty piece after the last line break.
    QCOMPARE(lines.size(), 3);
    // The subsystem device stands before its vendor: 0x4101 and 0x1458 become 41011458. Only the
    // beginning is compared, because the part after the last backslash is not fixed by the tree.
    QVERIFY2(lines.at(0).startsWith("PCI\\VEN_10DE&DEV_2783&SUBSYS_41011458&REV_A1\\"), lines.at(0));
    QVERIFY2(lines.at(1).startsWith("PCI\\VEN_1002&DEV_13C0&SUBSYS_41011458&REV_A1\\"), lines.at(1));

    QCOMPARE(answerPowerShell(PowerShellQueries::videoControllerNames(), LinuxSystem(m_empty.path()), {}).output,
             QString());
}

void TestPowerShellStandIn::unknownQueriesFail_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("other command") << QStringList{"Get-Process"};
    QTest::newRow("other script") << QStringList{"-NoProfile", "-Command", "Remove-Item C:\\ -Recurse"};
    // The whole argument list has to match, not the script alone.
    QTest::newRow("known script, other options") << QStringList{"-Command", "hostname"};
    QTest::newRow("known query, extra argument") << (PowerShellQueries::systemInfo() << "/fo" << "csv");
    // The stand-in knows the queries on its own: one the product got wrong is no query.
    QStringList mistyped = queryOf("OS Build").arguments;
    // The script is the last argument. The row works only while the product's query contains
    // BuildNumber: without it nothing would be replaced, and the query would be answered.
    mistyped.last().replace("BuildNumber", "BuildNumer");
    QTest::newRow("a product query mistyped") << mistyped;
    QTest::newRow("the setup program's query mistyped") << QStringList{"-C", "sysinfo"};
}

void TestPowerShellStandIn::unknownQueriesFail()
{
    QFETCH(QStringList, arguments);
    const Run run = runStandIn(arguments, m_pellix.path());
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.output.isEmpty());
    // Tells a refusal from a crash or a timeout, which also give a code other than 0 and no
    // output.
    QVERIFY(run.error.contains("not a command this stand-in answers"));
}

// Without a root the program reads the running system, so the expected values come from Qt and
// sysconf instead of the tree.
void TestPowerShellStandIn::answersOnThisMachine()
{
    QList<QStringList> queries{PowerShellQueries::systemInfo(), PowerShellQueries::storage(),
                               PowerShellQueries::videoControllerNames(), PowerShellQueries::videoControllerPnpIds()};
    for (const auto &query : PowerShellQueries::singleValueQueries())
        queries << query.arguments;
    // qAsConst keeps the loop from detaching, that is copying, the list.
    for (const QStringList &query : qAsConst(queries)) {
        const Run run = runStandIn(query);
        QVERIFY2(run.exitCode == 0, qPrintable(query.join(' ') + ": " + run.error));
        // Once every complete line end is removed, a line feed that remains had no carriage return
        // before it.
        QVERIFY2(!QString::fromUtf8(run.output).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')),
                 "every line ends as on Windows");
    }

    SystemInfoMap map;
    parseSystemInfoOutput(productText(runStandIn(PowerShellQueries::systemInfo()).output), &map);
    QCOMPARE(map.value("OS Name"), QSysInfo::prettyProductName());
    QCOMPARE(singleQueryValue(productText(runStandIn(queryOf("System Name").arguments).output), queryOf("System Name")),
             QSysInfo::machineHostName());
    const QString processor =
        singleQueryValue(productText(runStandIn(queryOf("Processor").arguments).output), queryOf("Processor"));
    // Only the count of processors online is compared, as the name and speed depend on the
    // machine.
    QVERIFY2(processor.endsWith(QStringLiteral(", %1 Logical Processor(s)").arg(sysconf(_SC_NPROCESSORS_ONLN))),
             qPrintable(processor));
}

void TestPowerShellStandIn::dashboardPageFromTheStandIn()
{
    // A new folder, so no values saved by an earlier run can fill the page.
    QTemporaryDir cacheDir;
    // The manager starts the program itself and not through runStandIn, so the root has to be in
    // the environment of this process.
    qputenv("PELLIX_POWERSHELL_ROOT", m_pellix.path().toUtf8());
    SectionSettingsModel model;
    {
        SettingsInfoManager manager(QStringLiteral(POWERSHELL_STANDIN),
                                    cacheDir.filePath(QStringLiteral("SystemInformation.json")));
        // Connected before the start, so that the model is there when the first section arrives.
        manager.setSectionModel(&model);
        manager.start();
        QVERIFY(manager.waitForCollection(60000));
        // The sections reach the model through the manager, so while it lives.
        QCoreApplication::sendPostedEvents();
    }
    // Later tests would inherit the root otherwise.
    qunsetenv("PELLIX_POWERSHELL_ROOT");

    // Flattens the sections into one list of title and value, so that order, missing items and
    // doubled ones all show in a single comparison.
    QStringList page;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int i = 0; i < model.items(row)->rowCount(); ++i)
            page << model.items(row)->item(i)->title() + QStringLiteral(": ") + model.items(row)->item(i)->data();
    }
    QCOMPARE(page, (QStringList{
                       "OS Name: Debian GNU/Linux 12 (bookworm)",
                       "Version: 12 N/A Build 6.1.0-18-amd64",
                       "OS Build: 6.1.0-18-amd64",
                       "System Name: pellix-test",
                       "System Manufacturer: Vorlant",
                       "System Model: Pellix V1",
                       "System SKU: PX-V1-5080-64",
                       "System Serial Number: VL2509A00417",
                       "BIOS Version/Date: American Megatrends International, LLC. 1.07, 10/02/2025",
                       "Microcode Revision: 0xB40401A",
                       "Secure Boot State: On",
                       "Processor: AMD Ryzen 9 9950X 16-Core Processor, 5752 MHz, 2 Core(s), 4 Logical Processor(s)",
                       "Installed RAM: 64 GB",
                       "Speed: 5600 MT/s",
                       "GPU Name: NVIDIA GeForce RTX 4070 SUPER",
                       "GPU Memory: 12 GB",
                       "Model: Samsung SSD 990 PRO 2TB",
                       "Size: 2000.4 GB",
                       "Model: CT1000MX500SSD1",
                       "Size: 1000.2 GB",
                   }));
}

void TestPowerShellStandIn::graphicsAdaptersOfTheVirtualMachine_data()
{
    // The machine to simulate and a command sent after its start. An empty command keeps the
    // machine's own card.
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("gpuCommand");
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<QByteArray>("pciIds");

    QTest::newRow("velmora") << "velmora" << "" << QByteArray("NVIDIA GeForce RTX 5080\r\n")
                             << QByteArray("PCI\\VEN_10DE&DEV_2C02&");
    QTest::newRow("velmora lite") << "velmora-lite" << "" << QByteArray("NVIDIA GeForce RTX 4070 SUPER\r\n")
                                  << QByteArray("PCI\\VEN_10DE&DEV_2783&");
    QTest::newRow("quenby lite") << "quenby-lite" << "" << QByteArray("NVIDIA GeForce RTX 4060 Ti\r\n")
                                 << QByteArray("PCI\\VEN_10DE&DEV_2803&");
    // A card set by name has no known device number, so 0000 is expected; the vendor still follows
    // from the name.
    QTest::newRow("other card") << "velmora" << "gpu AMD Radeon RX 7900 XTX"
                                << QByteArray("AMD Radeon RX 7900 XTX\r\n") << QByteArray("PCI\\VEN_1002&DEV_0000&");
    // Without a card both answers are empty. Neither the tree's card nor the basic display adapter
    // may fill in.
    QTest::newRow("no card") << "velmora" << "gpu none" << QByteArray() << QByteArray();
}

void TestPowerShellStandIn::graphicsAdaptersOfTheVirtualMachine()
{
    QFETCH(QString, machine);
    QFETCH(QString, gpuCommand);
    QFETCH(QByteArray, names);
    QFETCH(QByteArray, pciIds);

    SimProcess sim({QStringLiteral("--machine"), machine});
    // The program can ask the simulator only while it runs, so it must have started before the
    // first query, and sim stays alive to the end of the test.
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    if (!gpuCommand.isEmpty())
        QCOMPARE(sim.control(gpuCommand), QStringLiteral("ok"));

    // The fake tree has a 4070 SUPER: the virtual machine's card must win.
    const Run nameRun = runStandIn(PowerShellQueries::videoControllerNames(), m_pellix.path());
    QCOMPARE(nameRun.exitCode, 0);
    QCOMPARE(nameRun.output, names);
    const Run idRun = runStandIn(PowerShellQueries::videoControllerPnpIds(), m_pellix.path());
    QCOMPARE(idRun.exitCode, 0);
    QVERIFY2(idRun.output.startsWith(pciIds), idRun.output);
    // An empty pciIds matches any output in the check above, so in the row without a card it is
    // this count that proves there are no lines.
    QCOMPARE(idRun.output.count("\r\n"), names.count("\r\n"));

    // The dashboard asks for the GPU name with a query of its own, which must give the same card
    // as the list of adapters.
    const Run gpuName = runStandIn(queryOf("GPU Name").arguments, m_pellix.path());
    QCOMPARE(gpuName.output, names);
}

// A simulator that started and then died must give an error. Falling back to the 4070 SUPER in the
// tree would show a card that the virtual machine does not have.
void TestPowerShellStandIn::virtualMachineGone()
{
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Killed and not stopped in order, so it has no chance to tidy up after itself.
    sim.kill();

    const Run run = runStandIn(PowerShellQueries::videoControllerNames(), m_pellix.path());
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.output.isEmpty());
    // Tells this failure from the refusal of an unknown query.
    QVERIFY(run.error.contains("does not answer"));
}

QTEST_GUILESS_MAIN(TestPowerShellStandIn)
#include "tst_powershellstandin.moc"
