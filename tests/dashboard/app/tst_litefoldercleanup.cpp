// The clean-up of the former Lite edition's folder: removed after the start delay,
// nothing done when it is absent, and stop() ends a waiting clean-up at once.

#include "app/litefoldercleanup.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// Runs LiteFolderCleanup on temporary folders and judges it by what is left on disk and by
// attempts(). The tests that run it call start() and read attempts() only after stop(). Most pass
// delays of a few milliseconds; the stop test keeps the defaults, so the clean-up is still waiting
// when it is stopped.
class TestLiteFolderCleanup : public QObject
{
    Q_OBJECT
private slots:
    void removesTheFolderWithEverythingInIt();
    void leavesEverythingAloneWithoutTheFolder();
    void defaultFolderFollowsAppData();
    void stopEndsAWaitingCleanupAtOnce();
};

void TestLiteFolderCleanup::removesTheFolderWithEverythingInIt()
{
    QTemporaryDir root;
    const QString lite = root.filePath(QStringLiteral("Vorlant/Pellix Dashboard Lite"));
    QVERIFY(QDir().mkpath(lite + QStringLiteral("/config/log")));
    QFile file(lite + QStringLiteral("/config/PellixDashboard.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    LiteFolderCleanup cleanup(lite, 50, 50);
    cleanup.start();
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(lite).exists(), 5000);
    cleanup.stop();
    QCOMPARE(cleanup.attempts(), 1);
    // The parent must survive: only the Lite folder itself is to go, not the folder it shares with
    // others.
    QVERIFY(QDir(root.filePath(QStringLiteral("Vorlant"))).exists());
}

void TestLiteFolderCleanup::leavesEverythingAloneWithoutTheFolder()
{
    QTemporaryDir root;
    LiteFolderCleanup cleanup(root.filePath(QStringLiteral("absent")), 10, 10);
    cleanup.start();
    // 200 ms is far beyond both 10 ms delays, so a count of zero means the absent folder caused no
    // attempt, not that its time had yet to come.
    QTest::qWait(200);
    cleanup.stop();
    QCOMPARE(cleanup.attempts(), 0);
}

void TestLiteFolderCleanup::defaultFolderFollowsAppData()
{
    qputenv("AppData", "/home/someone/appdata");
    QCOMPARE(LiteFolderCleanup::defaultFolder(), QStringLiteral("/home/someone/appdata/Vorlant/Pellix Dashboard Lite"));
}

void TestLiteFolderCleanup::stopEndsAWaitingCleanupAtOnce()
{
    QTemporaryDir root;
    const QString lite = root.filePath(QStringLiteral("lite"));
    QVERIFY(QDir().mkpath(lite));
    LiteFolderCleanup cleanup(lite);
    cleanup.start();
    QElapsedTimer clock;
    clock.start();
    cleanup.stop();
    QVERIFY2(clock.elapsed() < 1000, "stop() waited for the start delay");
    // Stopped while waiting, the clean-up must not make a last attempt on its way out.
    QCOMPARE(cleanup.attempts(), 0);
    QVERIFY(QDir(lite).exists());
}

QTEST_GUILESS_MAIN(TestLiteFolderCleanup)
#include "tst_litefoldercleanup.moc"
