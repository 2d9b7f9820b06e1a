// Which server addresses the transport sends a crash report to, and the form in which it
// hands them to libcurl: https anywhere, plain http only to this machine.

#include "httptransport.h"

#include <QtTest>

class TestHttpTransport : public QObject
{
    Q_OBJECT

private slots:
    void onlyHttpsLeavesThisMachine_data();
    void onlyHttpsLeavesThisMachine();
};

// The sentTo column is the address handed on after the check, which may be spelled differently
// from the one given. An empty value means that the address is refused.
void TestHttpTransport::onlyHttpsLeavesThisMachine_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("sentTo");

    QTest::newRow("https by name") << QByteArray("https://crash.example/v1/api/crash/check")
                                   << QByteArray("https://crash.example/v1/api/crash/check");
    QTest::newRow("https by address and port") << QByteArray("https://203.0.113.7:8443/c")
                                               << QByteArray("https://203.0.113.7:8443/c");
    // The scheme is compared without regard to case and handed on in small letters.
    QTest::newRow("scheme in capitals") << QByteArray("HTTPS://crash.example/") << QByteArray("https://crash.example/");
    QTest::newRow("https to this machine") << QByteArray("https://127.0.0.1:4711/") << QByteArray("https://127.0.0.1:4711/");

    // Plain http to this machine, for tests.
    QTest::newRow("http to 127.0.0.1") << QByteArray("http://127.0.0.1:8080/crashes")
                                       << QByteArray("http://127.0.0.1:8080/crashes");
    QTest::newRow("http to 127.45.6.7") << QByteArray("http://127.45.6.7/") << QByteArray("http://127.45.6.7/");
    // In the short IPv4 form the last number fills all the remaining bytes, so the 1 stands for
    // 0.0.1. The full form is handed on, so a later reader cannot take it differently.
    QTest::newRow("http to 127.1, sent in full") << QByteArray("http://127.1/") << QByteArray("http://127.0.0.1/");
    QTest::newRow("http to loopback as one number") << QByteArray("http://2130706433/") << QByteArray("http://127.0.0.1/");
    QTest::newRow("http to localhost") << QByteArray("http://localhost:8080/") << QByteArray("http://localhost:8080/");
    QTest::newRow("http to LocalHost") << QByteArray("http://LocalHost/") << QByteArray("http://localhost/");
    QTest::newRow("http to ::1") << QByteArray("http://[::1]:8080/") << QByteArray("http://[::1]:8080/");
    QTest::newRow("http to ::1 written out") << QByteArray("http://[0:0:0:0:0:0:0:1]/") << QByteArray("http://[::1]/");

    // Plain http anywhere else, and what is no web address at all.
    QTest::newRow("http by name") << QByteArray("http://crash.example/") << QByteArray();
    QTest::newRow("http to a network address") << QByteArray("http://192.0.2.2:8080/") << QByteArray();
    // The first address block above loopback, so a range check that is off by one shows here.
    QTest::newRow("http to 128.0.0.1") << QByteArray("http://128.0.0.1/") << QByteArray();
    // A leading zero makes the number octal: 87.0.0.1.
    QTest::newRow("http to 0127.0.0.1") << QByteArray("http://0127.0.0.1/") << QByteArray();
    // Here and in the next row a mere comparison of the beginning would take another machine for
    // this one; the whole host has to match.
    QTest::newRow("loopback address as a name's start") << QByteArray("http://127.0.0.1.crash.example/") << QByteArray();
    QTest::newRow("localhost as a name's start") << QByteArray("http://localhost.crash.example/") << QByteArray();
    // What stands before the @ is a user name; the host is crash.example.
    QTest::newRow("loopback address as the user") << QByteArray("http://127.0.0.1@crash.example/") << QByteArray();
    // The # ends the host part, so the host is crash.example and the loopback address belongs to
    // the fragment. A parser that looked for the last @ first would get this wrong.
    QTest::newRow("loopback address after a fragment") << QByteArray("http://crash.example#@127.0.0.1/") << QByteArray();
    QTest::newRow("IPv4 loopback in IPv6") << QByteArray("http://[::ffff:127.0.0.1]/") << QByteArray();
    QTest::newRow("ftp") << QByteArray("ftp://127.0.0.1/") << QByteArray();
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << QByteArray();
    QTest::newRow("no host") << QByteArray("http:///crashes") << QByteArray();
    QTest::newRow("no scheme") << QByteArray("crash.example/") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestHttpTransport::onlyHttpsLeavesThisMachine()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, sentTo);
    QCOMPARE(allowedServerUrl(url), sentTo);
}

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
