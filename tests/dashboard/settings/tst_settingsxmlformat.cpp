/*
 * Checks that the XML settings format turns a settings map into exact text, reads such text back,
 * and refuses what it cannot handle in either direction. Helpers build input documents and capture
 * output in memory, so most tests call write and read directly on buffers. The last two tests go
 * through QSettings with files in a temporary folder. Tests of refused input start from a map
 * holding the key "untouched", which must still be its only key afterwards.
 */
#include "settings/settingsxmlformat.h"

#include <QBuffer>
#include <QDate>
#include <QRect>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns whatever bytes the writer produced, even after a failure. Success is reported only
// through ok, so a test that depends on it has to pass the pointer.
QByteArray written(const QSettings::SettingsMap &map, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool result = SettingsXmlFormat::write(buffer, map);
    if (ok)
        *ok = result;
    return buffer.data();
}

QByteArray document(const QByteArray &body)
{
    // The body brings its own tabs and line ends, because tests compare this frame byte for byte
    // with the writer's output.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n" + body + "</settings>\n";
}

// A value inside groups nested depth deep, each group named "g".
QByteArray nestedGroups(int depth)
{
    // Depth 2 gives two opening group tags, the value, then two closing tags. The value therefore
    // sits depth maps below the top one.
    return "<settings>" + QByteArray("<group name=\"g\">").repeated(depth) + "<value name=\"v\">x</value>"
           + QByteArray("</group>").repeated(depth) + "</settings>";
}

// A readable document grown to size bytes by white space after its end.
QByteArray paddedTo(const QByteArray &document, qint64 size)
{
    // XML allows white space after the root element, so only the size can make the result
    // unreadable. The 87 bytes built in fileSizeIsBounded, for instance, get size - 87 spaces.
    return document + QByteArray(int(size - document.size()), ' ');
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes, not an error, so comparing two reads means
    // little until one is known to have content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs a slot ending in _data before the slot it is named after, then calls that slot once
// per row. Both names have to change together.
class TestSettingsXmlFormat : public QObject
{
    Q_OBJECT

private slots:
    void writesTheGoldenLayout();
    void writesValuesAsText_data();
    void writesValuesAsText();
    void valueWithoutTextFailsTheWrite();
    void readsValuesAndGroups();
    void unreadableDocumentsFail_data();
    void unreadableDocumentsFail();
    void groupNestingIsCapped_data();
    void groupNestingIsCapped();
    void fileSizeIsBounded_data();
    void fileSizeIsBounded();
    void worksThroughQSettings();
    void failedWriteLeavesTheOldFileWhole();
};

void TestSettingsXmlFormat::writesTheGoldenLayout()
{
    // The map sorts by key, so the order of this list has no effect: iteration gives
    // LastCheckDate, SystemValue, Version.
    const QSettings::SettingsMap map = {
        {QStringLiteral("SoftwareUpdate/Version"), QStringLiteral("3.3.16")},
        {QStringLiteral("SoftwareUpdate/SystemValue"), 3},
        {QStringLiteral("SoftwareUpdate/LastCheckDate"), QDate(2026, 2, 9)},
    };
    bool ok = false;
    const QByteArray text = written(map, &ok);
    QVERIFY(ok);
    QCOMPARE(text, readFile(QFINDTESTDATA("data/PellixDashboard.xml")));
}

void TestSettingsXmlFormat::writesValuesAsText_data()
{
    // Rows wrap their values in QVariant explicitly because Qt Test requires the streamed type to
    // match the column's type.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("true") << QVariant(true) << QByteArray("\t<value name=\"k\">true</value>\n");
    QTest::newRow("false") << QVariant(false) << QByteArray("\t<value name=\"k\">false</value>\n");
    QTest::newRow("date") << QVariant(QDate(2025, 12, 31)) << QByteArray("\t<value name=\"k\">2025-12-31</value>\n");
    QTest::newRow("negative int") << QVariant(-40) << QByteArray("\t<value name=\"k\">-40</value>\n");
    QTest::newRow("url text") << QVariant(QStringLiteral("https://a.example/x?a=1&b=2"))
                              << QByteArray("\t<value name=\"k\">https://a.example/x?a=1&amp;b=2</value>\n");
    // A null string still counts as text: it becomes an element with nothing inside, and the write
    // succeeds.
    QTest::newRow("empty text") << QVariant(QString()) << QByteArray("\t<value name=\"k\"></value>\n");
    // The nested map is sorted too, so "a" comes out before "b" although it is listed second. Its
    // values are indented one tab deeper than the group.
    QTest::newRow("map becomes a group")
        << QVariant(QVariantMap{{QStringLiteral("b"), 2}, {QStringLiteral("a"), true}})
        << QByteArray("\t<group name=\"k\">\n\t\t<value name=\"a\">true</value>\n"
                      "\t\t<value name=\"b\">2</value>\n\t</group>\n");
}

void TestSettingsXmlFormat::writesValuesAsText()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, body);

    bool ok = false;
    // This comparison has to come before the check of ok, since the call inside it is what sets
    // the flag.
    QCOMPARE(written({{QStringLiteral("k"), value}}, &ok), document(body));
    QVERIFY(ok);
}

void TestSettingsXmlFormat::valueWithoutTextFailsTheWrite()
{
    bool ok = true;
    // QRect has no conversion to text. As "b" sorts after "a", the failure must be reported even
    // though an earlier value was writable.
    written({{QStringLiteral("a"), 1}, {QStringLiteral("b"), QRect(1, 2, 3, 4)}}, &ok);
    QVERIFY(!ok);
}

void TestSettingsXmlFormat::readsValuesAndGroups()
{
    // A value without a name and an unknown element are skipped without failing the read, so
    // neither shows up in the expected map.
    QByteArray text = "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<settings>\n"
                      "  <value name=\"UsbDebugger\">true</value>\n"
                      "  <value>nameless, skipped</value>\n"
                      "  <note name=\"x\">unknown element, skipped</note>\n"
                      "  <group name=\"Outer\"><value name=\"Inner\">7</value>"
                      "<group name=\"Deep\"><value name=\"Z\">z</value></group></group>\n"
                      "  <value name=\"SoftwareUpdate/ServerUrl\">https://u.example/s</value>\n"
                      "</settings>\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    QVERIFY(SettingsXmlFormat::read(buffer, map));

    // Values come back as text, so 7 is expected as "7". Group elements become nested maps, while
    // a slash inside a value's name stays part of one flat key.
    const QSettings::SettingsMap deep = {{QStringLiteral("Z"), QStringLiteral("z")}};
    const QSettings::SettingsMap outer = {{QStringLiteral("Inner"), QStringLiteral("7")},
                                          {QStringLiteral("Deep"), deep}};
    const QSettings::SettingsMap expected = {
        {QStringLiteral("UsbDebugger"), QStringLiteral("true")},
        {QStringLiteral("Outer"), outer},
        {QStringLiteral("SoftwareUpdate/ServerUrl"), QStringLiteral("https://u.example/s")},
    };
    QCOMPARE(map, expected);
}

void TestSettingsXmlFormat::unreadableDocumentsFail_data()
{
    QTest::addColumn<QByteArray>("text");

    const QByteArray golden = readFile(QFINDTESTDATA("data/PellixDashboard.xml"));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("UsbDebugger=true\n");
    QTest::newRow("truncated") << golden.left(golden.size() / 2);
    QTest::newRow("unclosed value") << QByteArray("<settings><value name=\"a\">1</settings>");
    // This row and the next are well-formed XML; they must fail because of their structure, not
    // their syntax.
    QTest::newRow("no settings element") << QByteArray("<config><value name=\"a\">1</value></config>");
    QTest::newRow("value holding elements")
        << QByteArray("<settings><value name=\"a\"><b/></value></settings>");
    // The explicit length keeps the leading zero byte, at which a plain C string would end and
    // merely repeat the empty row.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe garbage", 13);
}

void TestSettingsXmlFormat::unreadableDocumentsFail()
{
    QFETCH(QByteArray, text);

    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    // A failed read must leave the caller's map alone, with neither keys removed nor partial
    // results added.
    QSettings::SettingsMap map = {{QStringLiteral("untouched"), 1}};
    QVERIFY(!SettingsXmlFormat::read(buffer, map));
    QCOMPARE(map.keys(), QStringList{QStringLiteral("untouched")});
}

void TestSettingsXmlFormat::groupNestingIsCapped_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");

    QTest::newRow("one group") << 1 << true;
    // The cap is inclusive and counts group elements only, not the settings element around them.
    QTest::newRow("at the cap") << SettingsXmlFormat::kMaxGroupDepth << true;
    QTest::newRow("one deeper than the cap") << SettingsXmlFormat::kMaxGroupDepth + 1 << false;
    // Deep enough to run the stack out if read without the cap.
    QTest::newRow("100,000 levels") << 100000 << false;
}

void TestSettingsXmlFormat::groupNestingIsCapped()
{
    QFETCH(int, depth);
    QFETCH(bool, readable);

    QByteArray text = nestedGroups(depth);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map = {{QStringLiteral("untouched"), 1}};
    QCOMPARE(SettingsXmlFormat::read(buffer, map), readable);
    if (!readable) {
        QCOMPARE(map.keys(), QStringList{QStringLiteral("untouched")});
        return;
    }
    // Steps down one "g" per level; depth 1 takes a single step to reach {v: x}. A missing level
    // yields an empty map, so the final comparison fails cleanly.
    QVariant level = map;
    for (int i = 0; i < depth; ++i)
        level = level.toMap().value(QStringLiteral("g"));
    QCOMPARE(level.toMap(), (QVariantMap{{QStringLiteral("v"), QStringLiteral("x")}}));
}

void TestSettingsXmlFormat::fileSizeIsBounded_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("readable");

    QTest::newRow("at the bound") << SettingsXmlFormat::kMaxFileBytes << true;
    QTest::newRow("one byte past it") << SettingsXmlFormat::kMaxFileBytes + 1 << false;
    // The cast matches the column's qint64 type; the plain product would be an int.
    QTest::newRow("13 MB") << qint64(13 * 1000 * 1000) << false;
}

void TestSettingsXmlFormat::fileSizeIsBounded()
{
    QFETCH(qint64, size);
    QFETCH(bool, readable);

    QByteArray text = paddedTo(document("<value name=\"a\">1</value>"), size);
    QBuffer buffer(&text);
    QSettings::SettingsMap map = {{QStringLiteral("untouched"), 1}};
    QCOMPARE(SettingsXmlFormat::read(buffer, map), readable);
    // A successful read replaces the map's old content instead of merging into it, so "untouched"
    // has to be gone.
    QCOMPARE(map.keys(), readable ? QStringList{QStringLiteral("a")} : QStringList{QStringLiteral("untouched")});
}

void TestSettingsXmlFormat::worksThroughQSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The config folder does not exist yet; QSettings creates it when it writes.
    const QString path = dir.filePath(QStringLiteral("config/PellixDashboard.xml"));
    {
        QSettings settings(path, SettingsXmlFormat::format());
        settings.setValue(QStringLiteral("UsbDebugger"), true);
        // Differs from the key above only in case. Both must survive as separate entries, which
        // needs a case-sensitive format.
        settings.setValue(QStringLiteral("usbdebugger"), false);
        settings.beginGroup(QStringLiteral("SoftwareUpdate"));
        settings.setValue(QStringLiteral("LastCheckDate"), QDate(2026, 2, 9));
        settings.endGroup();
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    // The key set inside beginGroup arrives as one name with a slash, not as a group element.
    // Upper case sorts before lower case, hence S, U, u.
    QCOMPARE(readFile(path),
             document("\t<value name=\"SoftwareUpdate/LastCheckDate\">2026-02-09</value>\n"
                      "\t<value name=\"UsbDebugger\">true</value>\n"
                      "\t<value name=\"usbdebugger\">false</value>\n"));

    QSettings settings(path, SettingsXmlFormat::format());
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(QStringLiteral("UsbDebugger")).toString(), QStringLiteral("true"));
    QCOMPARE(settings.value(QStringLiteral("usbdebugger")).toString(), QStringLiteral("false"));
    QCOMPARE(settings.value(QStringLiteral("SoftwareUpdate/LastCheckDate")).toDate(), QDate(2026, 2, 9));
}

void TestSettingsXmlFormat::failedWriteLeavesTheOldFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("PellixDashboard.xml"));
    {
        QSettings settings(path, SettingsXmlFormat::format());
        settings.setValue(QStringLiteral("SoftwareUpdate/SystemValue"), 3);
    }
    const QByteArray before = readFile(path);
    // Guards the later comparison: without it, two failed reads would count as an unchanged file.
    QVERIFY(before.contains("SystemValue"));

    {
        // The writer gives up at the value it cannot turn into text, half way through.
        QSettings settings(path, SettingsXmlFormat::format());
        // With atomic sync, QSettings writes to a temporary file and swaps it in only after
        // success, which is what keeps the old file intact.
        settings.setAtomicSyncRequired(true);
        settings.setValue(QStringLiteral("A"), 1);
        // Sorted keys put B between A and the stored SoftwareUpdate/SystemValue, so the failure
        // falls in the middle of the document.
        settings.setValue(QStringLiteral("B"), QRect(1, 2, 3, 4));
        settings.sync();
        QVERIFY(settings.status() != QSettings::NoError);
    }
    // Compared after the object above is destroyed, so a write made by its destructor would be
    // noticed as well.
    QCOMPARE(readFile(path), before);
    // Hidden files are listed too, so a leftover temporary or lock file fails the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PellixDashboard.xml"});
}

QTEST_GUILESS_MAIN(TestSettingsXmlFormat)
#include "tst_settingsxmlformat.moc"
