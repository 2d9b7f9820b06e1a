/*
 * Feeds byte arrays to readManifest() and compares the packages it appends, first for documents it
 * accepts, then for ones at and just past its bounds on depth, entry count and size.
 * readPackages() stands between the tests and the reader: it wraps the document in a buffer and
 * flattens the whole list, earlier entries included, to one string per package. The list belongs
 * to the caller, so two reads in a row show whether the second one appends, replaces or leaves it
 * alone.
 */
#include "update/manifestreader.h"
#include "update/swpkginfo.h"
#include "update/swpkginfofactory.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Self-closing and 44 bytes long: it adds one level and one entry, and 1,001 copies stay far below
// the size bound.
const QByteArray kEntry = "<CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"/>";

// "<Version> <URL> <SHA256> <Signature>" of each package read.
QStringList readPackages(const QByteArray &document, XmlElements &packages, bool *wasRead = nullptr)
{
    // The buffer is passed on unopened; opening it is left to readManifest().
    QBuffer device;
    device.setData(document);
    const bool isRead = readManifest(device, SwPkgInfoFactory(), packages);
    if (wasRead)
        *wasRead = isRead;
    QStringList read;
    for (const std::unique_ptr<XmlElement> &element : packages) {
        const auto *package = dynamic_cast<const SwPkgInfo *>(element.get());
        // An absent attribute still takes its place in the join, so an entry without SHA256 and
        // Signature ends in two blanks: "3.3.0 c.sh  ".
        read << (package ? QStringList{package->version(), package->url(), package->sha256(), package->signature()}
                               .join(QLatin1Char(' '))
                         : QStringLiteral("not a package"));
    }
    return read;
}

} // namespace

class TestManifestReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryEntry_data();
    void readsEveryEntry();
    void appendsToWhatWasRead();
    void refusesAManifestBeyondItsBounds_data();
    void refusesAManifestBeyondItsBounds();
};

void TestManifestReader::readsEveryEntry_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("packages");

    QTest::newRow("entries at any depth")
        << QByteArray("<Software><CurrentVersion Version=\"3.4.0\" URL=\"a/b.sh\" SHA256=\"ab\" Signature=\"cd\"/>"
                      "<Old><Older><CurrentVersion Version=\"3.3.0\" URL=\"c.sh\"/></Older></Old></Software>")
        << QStringList{"3.4.0 a/b.sh ab cd", "3.3.0 c.sh  "};
    QTest::newRow("entries after an unknown element with children")
        << QByteArray("<Software><Notes><Note>text</Note></Notes><CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"/>"
                      "<Notes/><CurrentVersion Version=\"3.5.0\" URL=\"b.sh\"/></Software>")
        << QStringList{"3.4.0 a.sh  ", "3.5.0 b.sh  "};
    QTest::newRow("element names are case-sensitive")
        << QByteArray("<Software><currentversion Version=\"3.4.0\" URL=\"a.sh\"/></Software>") << QStringList();
    QTest::newRow("children of an entry are not entries")
        << QByteArray("<Software><CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"><CurrentVersion Version=\"9.0\" "
                      "URL=\"x.sh\"/><Note>text</Note></CurrentVersion></Software>")
        << QStringList{"3.4.0 a.sh  "};
    // Attribute names are case-sensitive too: "version" does not fill Version, hence the leading
    // blank.
    QTest::newRow("other attributes are ignored, missing ones empty")
        << QByteArray("<CurrentVersion Build=\"7\" version=\"1.0\" URL=\"a.sh\"/>") << QStringList{" a.sh  "};
    // The stray end tag stops the parser, so 3.5.0 behind it is not reached.
    QTest::newRow("not well-formed: entries before the error are kept")
        << QByteArray("<Software><CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"/><Broken></Software>"
                      "<CurrentVersion Version=\"3.5.0\" URL=\"b.sh\"/>")
        << QStringList{"3.4.0 a.sh  "};
    QTest::newRow("not XML") << QByteArray("Service unavailable") << QStringList();
}

void TestManifestReader::readsEveryEntry()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, packages);
    XmlElements elements;
    bool read = false;
    QCOMPARE(readPackages(document, elements, &read), packages);
    // True even for text that is not XML; a false result stands for a broken bound.
    QVERIFY(read);
}

void TestManifestReader::appendsToWhatWasRead()
{
    XmlElements packages;
    readPackages("<CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"/>", packages);
    QCOMPARE(readPackages("<CurrentVersion Version=\"3.5.0\" URL=\"b.sh\"/>", packages),
             (QStringList{"3.4.0 a.sh  ", "3.5.0 b.sh  "}));
}

// Bombs of nesting and size: a manifest beyond a bound is refused whole, without a
// crash and without appending any of its entries.
void TestManifestReader::refusesAManifestBeyondItsBounds_data()
{
    QTest::addColumn<QByteArray>("document");
    // Entries the document adds, or -1 when it must be refused.
    QTest::addColumn<int>("entries");

    const QByteArray open = "<CurrentVersion Version=\"1.0\" URL=\"a.sh\">";
    QTest::newRow("100,000 nested entries")
        << (open.repeated(100000) + QByteArray("</CurrentVersion>").repeated(100000)) << -1;
    QTest::newRow("60,000 entries left open") << QByteArray("<CurrentVersion>").repeated(60000) << -1;
    // 7,000 times 33 bytes is 231,000, below the 262,144 of 256 KiB, so size cannot be the reason
    // for the refusal.
    QTest::newRow("7,000 nested entries within the size bound")
        << (QByteArray("<CurrentVersion>").repeated(7000) + QByteArray("</CurrentVersion>").repeated(7000)) << -1;
    // 63 levels of <a> and the entry itself make 64.
    QTest::newRow("64 levels") << (QByteArray("<a>").repeated(63) + kEntry + QByteArray("</a>").repeated(63)) << 1;
    QTest::newRow("65 levels") << (QByteArray("<a>").repeated(64) + kEntry + QByteArray("</a>").repeated(64)) << -1;
    QTest::newRow("65 levels left open after an entry")
        << ("<Software>" + kEntry + QByteArray("<a>").repeated(64)) << -1;
    QTest::newRow("1,000 entries") << ("<Software>" + kEntry.repeated(1000) + "</Software>") << 1000;
    QTest::newRow("1,001 entries") << ("<Software>" + kEntry.repeated(1001) + "</Software>") << -1;
    // 999 entries, the open one and its child make 1,001: a child counts although it is not read
    // as a package.
    QTest::newRow("1,001 entries, one as a child of another")
        << ("<Software>" + kEntry.repeated(999) + open + kEntry + "</CurrentVersion></Software>") << -1;

    const QByteArray start = "<Software>" + kEntry + "<!--";
    const QByteArray end = "--></Software>";
    // Start and end take 58 and 14 bytes; the blanks between them bring the document to the bound
    // exactly.
    const int fill = int(kManifestMaxBytes) - start.size() - end.size();
    QTest::newRow("256 KiB") << (start + QByteArray(fill, ' ') + end) << 1;
    QTest::newRow("256 KiB and one byte") << (start + QByteArray(fill + 1, ' ') + end) << -1;
}

void TestManifestReader::refusesAManifestBeyondItsBounds()
{
    QFETCH(QByteArray, document);
    QFETCH(int, entries);
    XmlElements packages;
    readPackages(kEntry, packages);

    bool read = false;
    const QStringList all = readPackages(document, packages, &read);
    QCOMPARE(read, entries >= 0);
    // The entry read beforehand must survive: a refused document leaves 1, one with 1,000 entries
    // 1,001.
    QCOMPARE(all.size(), 1 + qMax(entries, 0));
}

QTEST_GUILESS_MAIN(TestManifestReader)
#include "tst_manifestreader.moc"
