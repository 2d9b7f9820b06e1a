#include "app/traynotice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The notice for a desktop without a tray: due only there, and only until it was given,
// also for the programs started later on the same settings.
class TestTrayNotice : public QObject
{
    Q_OBJECT
private slots:
    void dueOnlyWithoutTrayUntilGiven_data();
    void dueOnlyWithoutTrayUntilGiven();
    void unwritableStoreStillEndsTheNotice();
};

void TestTrayNotice::dueOnlyWithoutTrayUntilGiven_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("due");

    QTest::newRow("no tray") << false << true;
    QTest::newRow("a tray") << true << false;
}

void TestTrayNotice::dueOnlyWithoutTrayUntilGiven()
{
    QFETCH(bool, tray);
    QFETCH(bool, due);

    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("notices.ini"));
    TrayNotice notice(store, [tray] { return tray; });
    QCOMPARE(notice.isDue(), due);

    QSignalSpy changed(&notice, &TrayNotice::dueChanged);
    notice.markGiven();
    notice.markGiven();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!notice.isDue());

    // A later start on the same settings, on a desktop without a tray.
    TrayNotice later(store, [] { return false; });
    QVERIFY(!later.isDue());
    // Other settings know nothing of it.
    TrayNotice elsewhere(dir.filePath(QStringLiteral("other/notices.ini")), [] { return false; });
    QVERIFY(elsewhere.isDue());
}

// The notice is not shown again in this run even when it cannot be kept.
void TestTrayNotice::unwritableStoreStillEndsTheNotice()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TrayNotice notice(blocker + QStringLiteral("/notices.ini"), [] { return false; });
    QVERIFY(notice.isDue());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot record the tray notice in ")));
    notice.markGiven();
    QVERIFY(!notice.isDue());
}

QTEST_GUILESS_MAIN(TestTrayNotice)
#include "tst_traynotice.moc"
