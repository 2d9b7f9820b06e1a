#include "manifestreader.h"
#include "swpkginfo.h"
#include "swpkginfofactory.h"

#include <QBuffer>
#include <QtTest>

namespace {

// "<Version> <URL> <SHA256> <Signature>" of each package read.
QStringList readPackages(const QByteArray &document, XmlElements &packages)
{
    QBuffer device;
    device.setData(document);
    readManifest(device, SwPkgInfoFactory(), packages);
    QStringList read;
    for (const std::unique_ptr<XmlElement> &element : packages) {
        const auto *package = dynamic_cast<const SwPkgInfo *>(element.get());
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
    QTest::newRow("other attributes are ignored, missing ones empty")
        << QByteArray("<CurrentVersion Build=\"7\" version=\"1.0\" URL=\"a.sh\"/>") << QStringList{" a.sh  "};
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
    XmlElements read;
    QCOMPARE(readPackages(document, read), packages);
}

void TestManifestReader::appendsToWhatWasRead()
{
    XmlElements packages;
    readPackages("<CurrentVersion Version=\"3.4.0\" URL=\"a.sh\"/>", packages);
    QCOMPARE(readPackages("<CurrentVersion Version=\"3.5.0\" URL=\"b.sh\"/>", packages),
             (QStringList{"3.4.0 a.sh  ", "3.5.0 b.sh  "}));
}

QTEST_GUILESS_MAIN(TestManifestReader)
#include "tst_manifestreader.moc"
