/*
 * Checks the functions that turn the text of the queries into a SystemInfoMap, the map into the
 * sections of the page, and two maps into the decision whether a cache is out of date. No program
 * is run: the input is recorded output or short text written to hit one rule. Most tests come in
 * pairs, where the function ending in _data fills a table and Qt Test calls its partner once for
 * each row. The steps are tested apart, so a default given by one of them does not appear in the
 * tests of another.
 */
#include "queryof.h"
#include "sysinfo/systeminfoparser.h"

#include <QFile>
#include <QtTest>

namespace {

// Decodes the recording and drops the carriage returns, which gives the parsers the same kind of
// text that runPowerShellQuery() returns.
QString recorded(const char *name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", name);
    return QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
}

using Items = QVector<QPair<QString, QString>>;

// Gives the items of the first section with this title, or none if there is no such section. The
// list keeps order and repeated labels, which matters for Storage, where "Model" and "Size" return
// for each disk.
Items sectionItems(const QVector<SettingsSection> &sections, const QString &title)
{
    for (const SettingsSection &section : sections) {
        if (section.title == title)
            return section.items;
    }
    return {};
}

} // namespace


class TestSystemInfoParser : public QObject
{
    Q_OBJECT
private slots:
    void systemInfoLabels_data();
    void systemInfoLabels();
    void systemInfoSkipsUnreadableLines();
    void singleValues_data();
    void singleValues();
    void storage_data();
    void storage();
    void sections();
    void experienceRowOnlyWithAPack_data();
    void experienceRowOnlyWithAPack();
    void storageSection_data();
    void storageSection();
    void cacheDiffers_data();
    void cacheDiffers();
};

void TestSystemInfoParser::systemInfoLabels_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString english = recorded("systeminfo.txt");
    QTest::newRow("OS Name") << english << "OS Name" << "Microsoft Windows 11 Home";
    QTest::newRow("OS Version") << english << "OS Version" << "10.0.26100 N/A Build 26100";
    QTest::newRow("System Manufacturer") << english << "System Manufacturer" << "Vorlant";
    QTest::newRow("System Model") << english << "System Model" << "Pellix V1";
    QTest::newRow("BIOS Version") << english << "BIOS Version"
                                  << "American Megatrends International, LLC. 1.07, 10/2/2025";
    QTest::newRow("free memory") << english << "Available Physical Memory" << "21,318 MB";
    // Only the text up to a second colon is kept.
    QTest::newRow("boot time") << english << "System Boot Time" << "12/15/2026, 8";
    // Several lines begin with this label and each replaces the value before it. The last one has
    // a second colon after "In Use", so the amount behind it is cut off.
    QTest::newRow("later line wins") << english << "Virtual Memory" << "In Use";

    // Labels are looked up by their English names, so output in another language leaves these keys
    // without a value instead of giving a wrong one.
    const QString german = recorded("systeminfo-de.txt");
    for (const char *key : {"OS Name", "OS Version", "System Manufacturer", "System Model", "BIOS Version"})
        QTest::newRow(qPrintable(QStringLiteral("other language, ") + QLatin1String(key))) << german << key << "";
}

void TestSystemInfoParser::systemInfoLabels()
{
    QFETCH(QString, output);
    QFETCH(QString, key);
    QFETCH(QString, value);
    SystemInfoMap map;
    parseSystemInfoOutput(output, &map);
    // value() gives an empty string for a key that is not there, which is what the rows for the
    // other language expect.
    QCOMPARE(map.value(key), value);
}

void TestSystemInfoParser::systemInfoSkipsUnreadableLines()
{
    SystemInfoMap map;
    // Nothing is left of the first value once the unreadable characters are removed, so its key is
    // not entered at all. The line without a colon and the empty line are passed over, and reading
    // goes on after each of them.
    parseSystemInfoOutput(QStringLiteral("OS Name: \x01\x02\u00ff\uFFFD\nSystem Model: Pellix V1\nno colon here\n\n"),
                          &map);
    // Comparing the whole map also catches a key entered with an empty value.
    QCOMPARE(map, (SystemInfoMap{{QStringLiteral("System Model"), QStringLiteral("Pellix V1")}}));
}

void TestSystemInfoParser::singleValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("value");

    QTest::newRow("first line") << "OS Build" << "26100.4349\n" << "26100.4349";
    // Lines that are empty or hold only blanks are passed over, the first remaining one is taken,
    // and "second" is ignored.
    QTest::newRow("first non-empty line") << "OS Build" << "\n   \n26100.4349\nsecond\n" << "26100.4349";
    // The blank at the front goes and the two blanks before "3700" become one.
    QTest::newRow("simplified") << "Processor"
                                << " Intel(R) Core(TM) Ultra 9 285K,  3700 MHz, 24 Core(s), 24 Logical Processor(s)\n"
                                << "Intel(R) Core(TM) Ultra 9 285K, 3700 MHz, 24 Core(s), 24 Logical Processor(s)";
    // What stands in for a missing value belongs to the query, as this row and the next three show
    // with four different texts.
    QTest::newRow("nothing: N/A") << "OS Build" << "" << "N/A";
    QTest::newRow("nothing: Off") << "Secure Boot State" << "" << "Off";
    QTest::newRow("nothing: Legacy") << "BIOS Mode" << "\n\n" << "Legacy";
    QTest::newRow("nothing: experience pack") << "Experience" << ""
                                              << "Windows Feature Experience Pack (N/A)";
    // The accented letter is dropped like the control characters, which leaves nothing, so the
    // default is used.
    QTest::newRow("garbage") << "Installed RAM" << "\x7f\x01\x02\u00e9\uFFFD\n" << "N/A";

    // This output is a table: a column name, a line of dashes and then the row with the value,
    // which is the part to be returned.
    QTest::newRow("table row") << "System SKU" << recorded("systemsku.txt") << "PX-V1-5080-64";
    QTest::newRow("serial number") << "System Serial Number" << recorded("serialnumber.txt") << "VL2509A00417";
    QTest::newRow("dotted table row") << "SMBIOS Version" << recorded("smbios.txt") << "3.7";
    // The row "  3   4" is first reduced to "3 4" and its two columns are then joined with a dot,
    // giving "3.4" for major and minor version.
    QTest::newRow("dotted 3 4") << "SMBIOS Version" << "\nA B\n--- ---\n  3   4\n\n" << "3.4";
    // The column name and the dashes are there but no row follows, and neither of the two may be
    // taken for the value.
    QTest::newRow("table too short") << "System SKU" << "\nSystemSKUNumber\n---------------\n" << "N/A";
    // Text that would do for a query such as OS Build is refused here, because a table query
    // expects its value below a heading.
    QTest::newRow("one line") << "System SKU" << "PX-V1" << "N/A";
    QTest::newRow("empty row") << "System Serial Number" << "\nSerialNumber\n------------\n   \n\n" << "N/A";
}

void TestSystemInfoParser::singleValues()
{
    QFETCH(QString, key);
    QFETCH(QString, output);
    QFETCH(QString, value);
    // queryOf() finds the query by its label, and the query decides how the output is read and
    // which default applies.
    QCOMPARE(singleQueryValue(output, queryOf(key)), value);
}

void TestSystemInfoParser::storage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<SystemInfoMap>("expected");

    // Each line has the form "model|size" and gives a numbered pair of keys, counted from 0.
    QTest::newRow("two NVMe disks") << recorded("storage-two-nvme.txt")
                                    << SystemInfoMap{{"Model_0", "Samsung SSD 990 PRO 2TB"},
                                                     {"Size_0", "2000.4 GB"},
                                                     {"Model_1", "WD_BLACK SN850X 1000GB"},
                                                     {"Size_1", "1000.2 GB"},
                                                     {"StorageCount", "2"}};
    // Without a disk the first pair is still filled with N/A, while the count of 0 tells this
    // apart from a real disk.
    const SystemInfoMap none{{"Model_0", "N/A"}, {"Size_0", "N/A"}, {"StorageCount", "0"}};
    QTest::newRow("hard disks only") << "" << none;
    // "no bar" has one part and "a|b|c" has three, so both are dropped. The lone "|" has exactly
    // two parts, both empty, and counts as one disk with an empty model; the section leaves such a
    // disk out later.
    QTest::newRow("malformed lines") << "no bar\n|\na|b|c\n\n" << SystemInfoMap{{"Model_0", ""}, {"Size_0", ""},
                                                                                {"StorageCount", "1"}};
    QTest::newRow("garbage") << "\x01|\x02\n" << none;
    // Blanks around both parts are removed, and the two inside the model name become one.
    QTest::newRow("spaces around") << "  Crucial  T705 |  4000.8 GB  \n"
                                   << SystemInfoMap{{"Model_0", "Crucial T705"}, {"Size_0", "4000.8 GB"},
                                                    {"StorageCount", "1"}};
}

void TestSystemInfoParser::storage()
{
    QFETCH(QString, output);
    QFETCH(SystemInfoMap, expected);
    SystemInfoMap map;
    parseStorageOutput(output, &map);
    QCOMPARE(map, expected);
}

void TestSystemInfoParser::sections()
{
    SystemInfoMap map;
    parseSystemInfoOutput(recorded("systeminfo.txt"), &map);
    // Only some of the values are added, so the other rows show what the sections do with a
    // missing key.
    map.insert(QStringLiteral("OS Build"), QStringLiteral("26100.4349"));
    map.insert(QStringLiteral("GPU Name"), QStringLiteral("NVIDIA GeForce RTX 5080"));
    map.insert(QStringLiteral("SMBIOS Version"), QStringLiteral("3.7"));
    map.insert(QStringLiteral("BIOS Mode"), QStringLiteral("UEFI"));

    const QVector<SettingsSection> sections = systemInfoSections(map);
    QStringList titles;
    for (const SettingsSection &section : sections)
        titles << section.title;
    QCOMPARE(titles, (QStringList{"Operating system", "System details", "BIOS details", "Processor", "Memory",
                                  "Graphics Card", "Storage"}));
    // The label on the page can differ from the key: "OS Version" is shown as "Version", and below
    // "BIOS Version" as "BIOS Version/Date".
    QCOMPARE(sectionItems(sections, "Operating system"),
             (Items{{"OS Name", "Microsoft Windows 11 Home"},
                    {"Version", "10.0.26100 N/A Build 26100"},
                    {"OS Build", "26100.4349"}}));
    QCOMPARE(sectionItems(sections, "System details"),
             (Items{{"System Name", "N/A"},
                    {"System Manufacturer", "Vorlant"},
                    {"System Model", "Pellix V1"},
                    {"System SKU", "N/A"},
                    {"System Serial Number", "N/A"}}));
    // Secure boot is N/A here and not "Off": that default is given when a query's output is read,
    // and the key was never entered in this map.
    QCOMPARE(sectionItems(sections, "BIOS details"),
             (Items{{"BIOS Version/Date", "American Megatrends International, LLC. 1.07, 10/2/2025"},
                    {"Microcode Revision", "N/A"},
                    {"Secure Boot State", "N/A"}}));
    QCOMPARE(sectionItems(sections, "Processor"), (Items{{"Processor", "N/A"}}));
    QCOMPARE(sectionItems(sections, "Memory"), (Items{{"Installed RAM", "N/A"}, {"Speed", "N/A"}}));
    QCOMPARE(sectionItems(sections, "Graphics Card"),
             (Items{{"GPU Name", "NVIDIA GeForce RTX 5080"}, {"GPU Memory", "N/A"}}));
    // Collected and cached, never shown.
    for (const SettingsSection &section : sections) {
        for (const auto &item : section.items) {
            QVERIFY(item.second != QLatin1String("3.7"));
            QVERIFY(item.second != QLatin1String("UEFI"));
        }
    }
}

void TestSystemInfoParser::experienceRowOnlyWithAPack_data()
{
    QTest::addColumn<SystemInfoMap>("map");
    QTest::addColumn<Items>("items");

    const SystemInfoMap os{{"OS Name", "Debian GNU/Linux 12 (bookworm)"}, {"OS Version", "12.8"}, {"OS Build", "6.1.0-27"}};
    const Items osItems{{"OS Name", "Debian GNU/Linux 12 (bookworm)"}, {"Version", "12.8"}, {"OS Build", "6.1.0-27"}};
    // Copies the base values and adds one Experience text, so the rows differ in nothing else.
    auto with = [&os](const QString &experience) {
        SystemInfoMap map = os;
        map.insert(QStringLiteral("Experience"), experience);
        return map;
    };

    // The text for "no pack", a plain N/A and an absent key are three ways of having no pack, and
    // each must leave the row out.
    QTest::newRow("no pack") << with(PowerShellQueries::noExperiencePack()) << osItems;
    QTest::newRow("not read") << with(QStringLiteral("N/A")) << osItems;
    QTest::newRow("missing") << os << osItems;
    QTest::newRow("a pack") << with(QStringLiteral("Windows Feature Experience Pack 1000.26100.107.0"))
                            << osItems + Items{{"Experience", "Windows Feature Experience Pack 1000.26100.107.0"}};
}

void TestSystemInfoParser::experienceRowOnlyWithAPack()
{
    QFETCH(SystemInfoMap, map);
    QFETCH(Items, items);
    QCOMPARE(sectionItems(systemInfoSections(map), "Operating system"), items);
}

void TestSystemInfoParser::storageSection_data()
{
    QTest::addColumn<SystemInfoMap>("map");
    QTest::addColumn<Items>("items");

    QTest::newRow("two disks") << SystemInfoMap{{"Model_0", "Samsung SSD 990 PRO 2TB"}, {"Size_0", "2000.4 GB"},
                                                {"Model_1", "WD_BLACK SN850X 1000GB"}, {"Size_1", "1000.2 GB"},
                                                {"StorageCount", "2"}}
                               << Items{{"Model", "Samsung SSD 990 PRO 2TB"}, {"Size", "2000.4 GB"},
                                        {"Model", "WD_BLACK SN850X 1000GB"}, {"Size", "1000.2 GB"}};
    QTest::newRow("no disk") << SystemInfoMap{{"Model_0", "N/A"}, {"Size_0", "N/A"}, {"StorageCount", "0"}}
                             << Items{{"Model", "N/A"}, {"Size", "N/A"}};
    // An empty map, as before anything was collected, gives the same rows as a count of 0.
    QTest::newRow("no count") << SystemInfoMap{} << Items{{"Model", "N/A"}, {"Size", "N/A"}};
    // The first disk has a size but an empty model, so the pair is left out as a whole and the
    // second disk moves up.
    QTest::newRow("disk without model skipped")
        << SystemInfoMap{{"Model_0", ""}, {"Size_0", "1.0 GB"}, {"Model_1", "Crucial T705"}, {"Size_1", "4000.8 GB"},
                         {"StorageCount", "2"}}
        << Items{{"Model", "Crucial T705"}, {"Size", "4000.8 GB"}};
    // The count comes from a file that may be damaged. This is the largest signed 32-bit number;
    // only the disk that has its keys may give rows, and the test must not run through billions of
    // absent ones.
    QTest::newRow("damaged count") << SystemInfoMap{{"Model_0", "Crucial T705"}, {"Size_0", "4000.8 GB"},
                                                    {"StorageCount", "2147483647"}}
                                   << Items{{"Model", "Crucial T705"}, {"Size", "4000.8 GB"}};
}

void TestSystemInfoParser::storageSection()
{
    QFETCH(SystemInfoMap, map);
    QFETCH(Items, items);
    const QVector<SettingsSection> sections = systemInfoSections(map);
    // Storage has to stay the last section, as this test reads it from the end of the list.
    QCOMPARE(sections.last().title, QStringLiteral("Storage"));
    QCOMPARE(sections.last().items, items);
}

void TestSystemInfoParser::cacheDiffers_data()
{
    QTest::addColumn<SystemInfoMap>("cached");
    QTest::addColumn<SystemInfoMap>("fresh");
    QTest::addColumn<bool>("differs");

    const SystemInfoMap base{{"BIOS Version", "1.07"}, {"Available Physical Memory", "21,318 MB"}};
    QTest::newRow("same") << base << base << false;
    // Free memory changes all the time, so it is left out of the comparison; otherwise nearly
    // every start would rebuild the page.
    QTest::newRow("free memory only") << base
                                      << SystemInfoMap{{"BIOS Version", "1.07"},
                                                       {"Available Physical Memory", "9,001 MB"}}
                                      << false;
    QTest::newRow("new BIOS") << base
                              << SystemInfoMap{{"BIOS Version", "1.08"}, {"Available Physical Memory", "21,318 MB"}}
                              << true;
    // A key that was cached but is missing from the fresh values counts as a difference.
    QTest::newRow("key gone") << base << SystemInfoMap{{"Available Physical Memory", "21,318 MB"}} << true;
    // Only the cached keys are compared, so the added GPU Name does not matter. Free memory is
    // missing from the fresh values here, and that is ignored just like a changed amount.
    QTest::newRow("new key not considered") << base
                                            << SystemInfoMap{{"BIOS Version", "1.07"}, {"GPU Name", "RTX"}}
                                            << false;
}

void TestSystemInfoParser::cacheDiffers()
{
    QFETCH(SystemInfoMap, cached);
    QFETCH(SystemInfoMap, fresh);
    QFETCH(bool, differs);
    // The leading colons are needed because the test function of the same name hides the free
    // function inside this class.
    QCOMPARE(::cacheDiffers(cached, fresh), differs);
}

QTEST_GUILESS_MAIN(TestSystemInfoParser)
#include "tst_systeminfoparser.moc"
