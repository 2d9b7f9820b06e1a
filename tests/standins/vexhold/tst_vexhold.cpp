// The crash handler from end to end: a program loads the built libVexhold.so as the
// dashboard does, dies of a division by zero, and a committed report with a minidump is
// there when it has died; crashpad_handler started the uploader with the database and
// the report's id only, and the access key is in no command line, environment or log.

#include "crashdatabase.h"
#include "crashhandlerfolder.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QString kServerUrl = QStringLiteral("https://crash.example/");
const QString kServiceKey = QStringLiteral("0f5e8a3c-1d27-4b96-8e40-7ac2b19d6f53");

} // namespace

class TestVexhold : public QObject
{
    Q_OBJECT
private slots:
    void crashLeavesACommittedReportAndStartsTheUploader();
    void missingHandlerLeavesTheProgramUncaptured();

private:
    // Runs the crashing program against folder: whether it died of SIGFPE, and its output.
    static bool crasherDied(const CrashHandlerFolder &folder, QByteArray *output);
};

bool TestVexhold::crasherDied(const CrashHandlerFolder &folder, QByteArray *output)
{
    QProcess crasher;
    crasher.setProcessEnvironment(folder.environment());
    crasher.setProcessChannelMode(QProcess::MergedChannels);
    crasher.start(QStringLiteral(CRASHER_PATH), {folder.path(), kServerUrl, kServiceKey});
    if (!crasher.waitForFinished(20000))
        crasher.kill();
    *output = crasher.readAll();
    return crasher.exitStatus() == QProcess::CrashExit && crasher.exitCode() == SIGFPE;
}

void TestVexhold::crashLeavesACommittedReportAndStartsTheUploader()
{
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH));
    QVERIFY(folder.isValid());
    QByteArray output;
    QVERIFY2(crasherDied(folder, &output), output.constData());

    // The crashed process waits for its handler: the report is committed when it is gone.
    const CrashDatabase database(folder.databasePath());
    const QStringList reports = database.pendingReports();
    QCOMPARE(reports.size(), 1);
    const CrashReport report = database.lockReport(reports.constFirst());
    QVERIFY(report.isLocked());
    QFile dump(report.dumpPath());
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCOMPARE(dump.read(4), QByteArray("MDMP"));
    QVERIFY2(dump.size() > 4096, "a minidump with the crashed threads");
    QVERIFY(QDir(database.newFolder()).isEmpty());

    const CrashReport::Annotations annotations = report.annotations();
    QCOMPARE(annotations.value(QStringLiteral("serverUrl")), kServerUrl);
    QCOMPARE(annotations.value(QStringLiteral("ApplicationAccessKey")), kServiceKey);
    QCOMPARE(annotations.value(QStringLiteral("productName")), QStringLiteral("Pellix Dashboard"));
    QCOMPARE(annotations.value(QStringLiteral("applicationName")), QStringLiteral("Pellix Dashboard"));
    QCOMPARE(annotations.value(QStringLiteral("version")), QStringLiteral("3.3.16"));
    QCOMPARE(annotations.value(QStringLiteral("languageCode")), QStringLiteral("de"));
    QCOMPARE(annotations.value(QStringLiteral("applicationId")), QStringLiteral("432485"));
    QCOMPARE(annotations.value(QStringLiteral("supplementalPathCount")), QStringLiteral("0"));
    QVERIFY2(annotations.value(QStringLiteral("iconPath")).isEmpty(), "no icon.ico anywhere");
    QVERIFY2(!annotations.contains(QStringLiteral("errorMessage")), "the dashboard asks for no error messages");

    QTRY_VERIFY_WITH_TIMEOUT(!folder.uploaderArguments().isEmpty(), 10000);
    QCOMPARE(folder.uploaderArguments(), CrashHandlerFolder::uploaderArgumentsFor(database.path(), reports.constFirst()));
    QVERIFY(!folder.uploaderProcessRecord().isEmpty());
    QVERIFY2(!folder.uploaderProcessRecord().contains(kServiceKey.toLatin1()), "the key reached the uploader's process");
    QVERIFY2(!output.contains(kServiceKey.toLatin1()), output.constData());
}

void TestVexhold::missingHandlerLeavesTheProgramUncaptured()
{
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH));
    QVERIFY(folder.isValid());
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("crashpad_handler"))));
    QByteArray output;
    QVERIFY(!crasherDied(folder, &output));
    QVERIFY2(output.contains("Failed to start CrashHandler. Vexhold or Relaypost.exe or crashpad_handler.exe do "
                             "not exist."),
             output.constData());
    QVERIFY(!QFileInfo::exists(folder.databasePath()));
}

QTEST_GUILESS_MAIN(TestVexhold)
#include "tst_vexhold.moc"
