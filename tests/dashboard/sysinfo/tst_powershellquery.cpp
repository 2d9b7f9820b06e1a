/*
 * Runs queries through runPowerShellQuery() against small shell programs that answer, fail, hang
 * or are missing, and checks both the text handed back and the processes left behind.
 * FakePowerShell is told beforehand what to do for an exact argument list and afterwards reports
 * the calls it got. The last test leaves queries aside and checks where powerShellProgram() looks,
 * changing PATH and the executable's folder for the time of the test.
 */
#include "fakepowershell.h"
#include "sysinfo/powershellquery.h"
#include "warningrecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <csignal>

class TestPowerShellQuery : public QObject
{
    Q_OBJECT
private slots:
    void returnsOutputWithoutCarriageReturns_data();
    void returnsOutputWithoutCarriageReturns();
    void failedQueryGivesItsOutput();
    void missingProgramGivesNothing();
    void hangingQueryIsEndedAtTheBound();
    void boundOverBeforeTheStartLeavesNothingRunning();
    void programIsLookedUpBesideTheExecutableFirst();
};

void TestPowerShellQuery::returnsOutputWithoutCarriageReturns_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows lines") << QByteArray("NVIDIA GeForce RTX 5080\r\nIntel(R) UHD Graphics\r\n")
                                   << QStringLiteral("NVIDIA GeForce RTX 5080\nIntel(R) UHD Graphics\n");
    QTest::newRow("utf-8") << QByteArray("Verf\xc3\xbc" "gbarer Speicher\r\n")
                           << QStringLiteral("Verf\u00fcgbarer Speicher\n");
    // Carriage returns go wherever they stand, not only before a line feed: "a\rb" becomes "ab".
    QTest::newRow("stray carriage return") << QByteArray("a\rb") << QStringLiteral("ab");
    QTest::newRow("nothing") << QByteArray() << QString();
}

void TestPowerShellQuery::returnsOutputWithoutCarriageReturns()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, expected);
    FakePowerShell fake;
    // A shell in between would alter the dollar sign, the bar and the quotes; the recorded call
    // shows that the arguments arrive unchanged.
    const QStringList query{QStringLiteral("-NoProfile"), QStringLiteral("-Command"), QStringLiteral("$env:x | 'y'")};
    fake.answer(query, output);

    QCOMPARE(runPowerShellQuery(query, fake.program()), expected);
    QCOMPARE(fake.calls(), QList<QStringList>{query});
}

void TestPowerShellQuery::failedQueryGivesItsOutput()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("powershell"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Standard output is returned in spite of exit code 3, and the text on standard error stays
    // out of it.
    script.write("#!/bin/sh\nprintf 'Processor(s): 1\\r\\n'\necho 'access denied' >&2\nexit 3\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(runPowerShellQuery({QStringLiteral("systeminfo")}, program), QStringLiteral("Processor(s): 1\n"));

    FakePowerShell nothingRecorded;
    QCOMPARE(runPowerShellQuery({QStringLiteral("systeminfo")}, nothingRecorded.program()), QString());
}

void TestPowerShellQuery::missingProgramGivesNothing()
{
    QTemporaryDir dir;
    QCOMPARE(runPowerShellQuery({QStringLiteral("systeminfo")}, dir.filePath(QStringLiteral("powershell"))), QString());
}

void TestPowerShellQuery::hangingQueryIsEndedAtTheBound()
{
    FakePowerShell fake;
    const QStringList query{QStringLiteral("systeminfo")};
    fake.hang(query, "OS Name: Microsoft Windows 11 Home\r\n");

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runPowerShellQuery(query, fake.program(), 300), QStringLiteral("OS Name: Microsoft Windows 11 Home\n"));
    // The fake sleeps for 60 s; returning well before that shows the bound was kept.
    QVERIFY(timer.elapsed() < 30000);

    const qint64 pid = fake.hungProcessId();
    QVERIFY(pid > 0);
    // Signal 0 is not delivered, it only asks whether the process exists, so a result other than 0
    // means that it is gone.
    QVERIFY2(::kill(pid_t(pid), 0) != 0, "the hanging query is still running");
}

// A bound that is over before the program is known to have started, as on a machine
// busy enough: the query gives nothing and no program is left running.
void TestPowerShellQuery::boundOverBeforeTheStartLeavesNothingRunning()
{
    FakePowerShell fake;
    const QStringList query{QStringLiteral("systeminfo")};
    fake.hang(query, "OS Name: Microsoft Windows 11 Home\r\n");
    WarningRecorder warnings;

    runPowerShellQuery(query, fake.program(), 0);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    const qint64 pid = fake.hungProcessId();
    // With a bound of 0 ms the fake may never get far enough to record its id, so an id of 0 or
    // less passes as well.
    QVERIFY2(pid <= 0 || ::kill(pid_t(pid), 0) != 0, "the query is still running");
}

void TestPowerShellQuery::programIsLookedUpBesideTheExecutableFirst()
{
    FakePowerShell onPath;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFileInfo(onPath.program()).path().toUtf8() + ':' + oldPath);
    QCOMPARE(powerShellProgram(), onPath.program());

    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("powershell"));
    QVERIFY(QFile::copy(onPath.program(), beside));
    // The result is kept until the copy is removed and PATH restored, because a failing QCOMPARE
    // leaves the function at once.
    const QString found = powerShellProgram();
    QFile::remove(beside);
    qputenv("PATH", oldPath);
    QCOMPARE(found, beside);
}

QTEST_GUILESS_MAIN(TestPowerShellQuery)
#include "tst_powershellquery.moc"
