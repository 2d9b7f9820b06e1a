// The usage-data consent, the system facts read from systeminfo (as our PowerShell
// stand-in prints it), and the analytics client's reply handling.

#include "dataminingmgr.h"
#include "mparticleclient.h"
#include "sysinfo/powershellquery.h"
#include "testfiles.h"

#include <QDateTime>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A reply whose outcome the test sets: it ends with errorOccurred (and sslErrors for
// certificate trouble) and finished, as a network reply does.
class FakeReply : public QNetworkReply
{
public:
    // Sets the error code and opens the device before anyone listens, so a handler can read both
    // error() and the body as soon as complete() emits.
    FakeReply(QNetworkReply::NetworkError error, const QByteArray &body) : m_body(body)
    {
        // Only stores the code and emits nothing, so complete() has to send errorOccurred itself.
        setError(error, QString());
        // QIODevice refuses to read from a device that isn't open, so without this the body would
        // never reach readData().
        open(QIODevice::ReadOnly);
    }

    // Plays the end of a request in order: certificate errors, then the error, then finished. It
    // emits synchronously, so connected slots may run before it returns.
    void complete(bool certificateTrouble)
    {
        if (certificateTrouble)
            emit sslErrors({QSslError(QSslError::SelfSignedCertificate)});
        if (error() != NoError)
            emit errorOccurred(error());
        // Set before the signal, so a slot on finished() already sees isFinished() as true.
        setFinished(true);
        emit finished();
    }

    // Pure virtual in QNetworkReply, so it must exist. It emits nothing, which leaves complete()
    // as the one place that ends the reply.
    void abort() override {}
    // QIODevice may have moved bytes from m_body into its own buffer, so those are added back.
    // With a 15-byte body fully buffered but not yet consumed, this gives 15 - 15 + 15 = 15.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Limited to what is left of the body. Once it is used up the count is 0, meaning no more
        // data, not an error.
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_read);
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// The mpid a new DataMiningMgr starts with. Rows that expect it back show that the identity was
// left alone.
const QString kPlaceholder(254, QLatin1Char('?'));

} // namespace

class TestDataMiningMgr : public QObject
{
    Q_OBJECT

private slots:
    void consent();
    void otherPropertiesSignalOnlyOnChange();
    void storedIdentity_data();
    void storedIdentity();
    void systemInfoByPosition_data();
    void systemInfoByPosition();
    void systemInfoFromTheStandIn();
    void replies_data();
    void replies();
};

// Giving consent stamps the current time. Giving it again neither signals nor restamps, and
// withdrawing it signals but keeps the stamp.
void TestDataMiningMgr::consent()
{
    DataMiningMgr consent;
    QSignalSpy changed(&consent, &DataMiningMgr::dataSharingEnabledChanged);
    QCOMPARE(consent.dataSharingTimestamp(), 0);

    // The exact stamp can't be predicted, so it is bracketed by clock readings on both sides of
    // the call.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    consent.setDataSharingEnabled(true);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const qint64 stamp = consent.dataSharingTimestamp();
    QVERIFY(stamp >= before && stamp <= after);
    consent.setDataSharingEnabled(true);
    QCOMPARE(changed.count(), 1);

    // Lets the millisecond clock move on. Otherwise a stamp wrongly renewed on withdrawal could
    // equal the old one and the last comparison would still pass.
    QTest::qWait(5);
    consent.setDataSharingEnabled(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!consent.dataSharingEnabled());
    QCOMPARE(consent.dataSharingTimestamp(), stamp);
}

void TestDataMiningMgr::otherPropertiesSignalOnlyOnChange()
{
    DataMiningMgr consent;
    QVERIFY(consent.legalAreaDetected());
    QVERIFY(!consent.showDataCollection());
    QSignalSpy legal(&consent, &DataMiningMgr::legalAreaDetectedChanged);
    QSignalSpy show(&consent, &DataMiningMgr::showDataCollectionChanged);
    consent.setLegalAreaDetected(true);
    consent.setShowDataCollection(false);
    // Counts can't be negative, so a sum of 0 proves that neither signal was sent when the
    // starting values were set again.
    QCOMPARE(legal.count() + show.count(), 0);
    consent.setLegalAreaDetected(false);
    consent.setShowDataCollection(true);
    consent.setShowDataCollection(true);
    QCOMPARE(legal.count(), 1);
    QCOMPARE(show.count(), 1);
}

void TestDataMiningMgr::storedIdentity_data()
{
    QTest::addColumn<QString>("mpid");
    QTest::addColumn<QString>("stored");
    QTest::newRow("placeholder") << kPlaceholder << "";
    QTest::newRow("identity") << "8529" << "8529";
    // 4 digits and 250 question marks make 254 characters, the placeholder's full length. Only the
    // digits may be stored.
    QTest::newRow("identity in the placeholder") << "8529" + kPlaceholder.left(250) << "8529";
    QTest::newRow("empty") << "" << "";
}

void TestDataMiningMgr::storedIdentity()
{
    QFETCH(QString, mpid);
    QFETCH(QString, stored);
    DataMiningMgr consent;
    QCOMPARE(consent.mpid(), kPlaceholder);
    consent.setMpid(mpid);
    QCOMPARE(consent.storedMpid(), stored);
}

void TestDataMiningMgr::systemInfoByPosition_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("facts"); // name, version, build

    QTest::newRow("Windows 11") << "\r\nHost Name:                 PELLIX-PC\r\n"
                                   "OS Name:                   Microsoft Windows 11 Pro\r\n"
                                   "OS Version:                10.0.22631 N/A Build 22631\r\n"
                                   "OS Manufacturer:           Microsoft Corporation\r\n"
                                << QStringList({"Microsoft Windows 11 Pro", "10.0.22631", "22631"});
    // Neither the labels nor the word count match the English output: "Nicht zutreffend" is two
    // words where "N/A" is one, so the build is the fifth word here, not the fourth.
    QTest::newRow("labels in German") << "\r\nHostname:                  PELLIX-PC\r\n"
                                         "Betriebssystemname:        Microsoft Windows 10 Pro\r\n"
                                         "Betriebssystemversion:     10.0.19045 Nicht zutreffend Build 19045\r\n"
                                      << QStringList({"Microsoft Windows 10 Pro", "10.0.19045", "19045"});
    // The leading line end makes an empty first line, so this is three lines and the version line
    // is absent. Even the name that is there must not be taken.
    QTest::newRow("fewer than four lines") << "\r\nHost Name: PELLIX-PC\r\nOS Name: Windows"
                                           << QStringList({"", "", ""});
    // Without carriage returns the text doesn't divide into the expected lines, so all three facts
    // stay empty.
    QTest::newRow("line feeds only") << "\nHost Name: PELLIX-PC\nOS Name: Windows\nOS Version: 10.0 Build 1\n"
                                     << QStringList({"", "", ""});
    QTest::newRow("nothing") << "" << QStringList({"", "", ""});
}

void TestDataMiningMgr::systemInfoByPosition()
{
    QFETCH(QString, output);
    QFETCH(QStringList, facts);
    DataMiningMgr consent;
    consent.parseSystemInfo(output);
    QCOMPARE(QStringList({consent.osName(), consent.osVersion(), consent.osBuild()}), facts);
}

void TestDataMiningMgr::systemInfoFromTheStandIn()
{
    QTemporaryDir tree;
    writeFile(tree.filePath("etc/os-release"), "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
    writeFile(tree.filePath("proc/sys/kernel/hostname"), "pellix-test\n");
    writeFile(tree.filePath("proc/sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    qputenv("PELLIX_POWERSHELL_ROOT", QFile::encodeName(tree.path()));
    qputenv("PATH", QByteArray(POWERSHELL_STANDIN_DIR) + ':' + qgetenv("PATH"));
    QCOMPARE(powerShellProgram(), QStringLiteral(POWERSHELL_STANDIN_DIR "/powershell"));

    // The stand-in keeps the Windows line ends the positions are read by.
    QProcess powershell;
    powershell.start(powerShellProgram(), DataMiningMgr::systemInfoArguments());
    QVERIFY(powershell.waitForFinished(10000));
    QCOMPARE(powershell.exitCode(), 0);
    QVERIFY(powershell.readAllStandardOutput().startsWith("\r\nHost Name:                 pellix-test\r\nOS Name:"));

    DataMiningMgr consent;
    consent.querySystemInfo(10000);
    QCOMPARE(consent.osName(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(consent.osVersion(), QStringLiteral("12"));
    QCOMPARE(consent.osBuild(), QStringLiteral("6.1.0-18-amd64"));

    // No PowerShell at all: the facts stay as they were.
    qputenv("PATH", "/nonexistent");
    consent.querySystemInfo(2000);
    QCOMPARE(consent.osVersion(), QStringLiteral("12"));
}

// A failed request leaves the mpid as it was, and so does an event upload. An identity request
// that succeeds without a usable mpid string sets it to empty.
void TestDataMiningMgr::replies_data()
{
    QTest::addColumn<bool>("identityRequest");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("certificateTrouble");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("mpid");

    const int none = QNetworkReply::NoError;
    const int refused = QNetworkReply::ConnectionRefusedError;
    const int tls = QNetworkReply::SslHandshakeFailedError;
    QTest::newRow("event upload") << false << none << false << QByteArray("{}") << true << kPlaceholder;
    QTest::newRow("event upload refused") << false << refused << false << QByteArray() << false << kPlaceholder;
    QTest::newRow("identity") << true << none << false << QByteArray(R"({"mpid":"8529"})") << true << "8529";
    QTest::newRow("identity not JSON") << true << none << false << QByteArray("<html>") << true << "";
    QTest::newRow("identity as a number") << true << none << false << QByteArray(R"({"mpid":8529})") << true << "";
    QTest::newRow("identity refused") << true << refused << false << QByteArray() << false << kPlaceholder;
    // The body holds a well-formed identity on purpose: it must be ignored because the connection
    // failed.
    QTest::newRow("identity with a bad certificate") << true << tls << true << QByteArray(R"({"mpid":"1"})") << false
                                                     << kPlaceholder;
}

void TestDataMiningMgr::replies()
{
    QFETCH(bool, identityRequest);
    QFETCH(int, error);
    QFETCH(bool, certificateTrouble);
    QFETCH(QByteArray, body);
    QFETCH(bool, sent);
    QFETCH(QString, mpid);

    DataMiningMgr identity;
    MParticleClient client(&identity);
    QSignalSpy dataSent(&client, &MParticleClient::dataSent);
    // Becomes null when the reply is deleted, which is how the last check sees that the client
    // disposed of it. The test never deletes it itself.
    QPointer<FakeReply> reply = new FakeReply(QNetworkReply::NetworkError(error), body);
    client.awaitReply(reply, identityRequest);
    // Queued, so the reply completes once exec() is processing events, not before the client
    // waits.
    QTimer::singleShot(0, reply, [reply, certificateTrouble] { reply->complete(certificateTrouble); });
    // A fallback: if the reply doesn't end the loop, exit code 1 fails the comparison after five
    // seconds instead of hanging the test.
    QTimer::singleShot(5000, &client, [&client] { client.exit(1); });
    QCOMPARE(client.exec(), 0); // each outcome ends the client's loop

    QCOMPARE(client.isSent(), sent);
    QCOMPARE(dataSent.count(), sent ? 1 : 0);
    QCOMPARE(identity.mpid(), mpid);
    // Keeps processing events while it waits, so a deferred deletion gets its chance to run.
    QTRY_VERIFY(reply.isNull()); // the client let go of the reply
}

// Provides a QCoreApplication, which the timers and event loops need, without requiring a display.
QTEST_GUILESS_MAIN(TestDataMiningMgr)
#include "tst_dataminingmgr.moc"
