/*
 * Takes ProgressModel through its runs: start, progress updates, finish and a new start, plus the
 * separate cooldown. The estimate is tested with a clock the test moves by hand, so its rows take
 * no real time, while the cooldown runs on real timers and needs the event loop. Signal spies
 * count the emissions, because the model also signals when a value it refuses leaves the progress
 * unchanged.
 */
#include "update/progressmodel.h"

#include <QSignalSpy>
#include <QtTest>

class TestProgressModel : public QObject
{
    Q_OBJECT

private slots:
    void estimateOfTheTotalTime_data();
    void estimateOfTheTotalTime();
    void fractionsOutOfRangeKeepTheProgress();
    void finishedReportsTheResult_data();
    void finishedReportsTheResult();
    void cooldownCountsDownToZero();
};

void TestProgressModel::estimateOfTheTotalTime_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("minutesETA");

    QTest::newRow("half after 60 s: two minutes at least") << qint64(60000) << 0.5 << 52 << 2;
    // 60 s / 0.25 is 240 s; 30 more make 270 s, or 4.5 minutes, of which the row expects the 4
    // whole ones.
    QTest::newRow("a quarter after 60 s: 240 s and 30 more") << qint64(60000) << 0.25 << 52 << 4;
    QTest::newRow("a tenth after 60 s: 600 s and 30 more") << qint64(60000) << 0.1 << 52 << 10;
    QTest::newRow("51 updates give no estimate yet") << qint64(60000) << 0.25 << 51 << 0;
    // 5,999 ms count as 5 seconds, so even 52 updates give no estimate.
    QTest::newRow("none in the first 5 whole seconds") << qint64(5999) << 0.01 << 52 << 0;
}

void TestProgressModel::estimateOfTheTotalTime()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(double, fraction);
    QFETCH(int, updates);
    QFETCH(int, minutesETA);

    // Starts above zero, so a model that took the clock's reading for the elapsed time would fail.
    qint64 now = 1000;
    // The clock reads now by reference; moving the variable moves the model's time.
    ProgressModel model(nullptr, [&] { return now; });
    model.start(true);
    now += elapsedMs;
    // The same fraction each time: the model counts calls, not changes.
    for (int update = 0; update < updates; ++update)
        model.onProgressChanged(fraction);
    QCOMPARE(model.minutesETA(), minutesETA);
    QCOMPARE(model.progress(), fraction);
    QCOMPARE(model.elapsedTime(), int(elapsedMs / 1000));
    QCOMPARE(model.startTimestamp(), qint64(0));
}

void TestProgressModel::fractionsOutOfRangeKeepTheProgress()
{
    ProgressModel model;
    QSignalSpy progressChanged(&model, &ProgressModel::progressChanged);
    // Before start() an update is dropped without a signal.
    model.onProgressChanged(0.5);
    QCOMPARE(progressChanged.count(), 0);

    model.start();
    QVERIFY(model.startTimestamp() > 0);
    model.onProgressChanged(0.4);
    model.onProgressChanged(1.5);
    model.onProgressChanged(0);
    model.onProgressChanged(-1);
    QCOMPARE(model.progress(), 0.4);
    // One signal from start() and four from the updates; the last three repeat the 0.4 that was
    // kept.
    QCOMPARE(progressChanged.count(), 5);
    for (int index = 2; index < 5; ++index)
        QCOMPARE(progressChanged.at(index).at(0).toDouble(), 0.4);
}

void TestProgressModel::finishedReportsTheResult_data()
{
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<bool>("success");
    QTest::addColumn<double>("progress");

    QTest::newRow("success completes the bar") << qlonglong(0) << true << 1.0;
    QTest::newRow("failure leaves it") << qlonglong(1) << false << 0.3;
}

void TestProgressModel::finishedReportsTheResult()
{
    QFETCH(qlonglong, code);
    QFETCH(bool, success);
    QFETCH(double, progress);

    ProgressModel model;
    model.start();
    model.onProgressChanged(0.3);
    model.setIsCanceling(true);
    // Both spies are set up after setIsCanceling(true), so the one canceling signal counted below
    // is the reset by onFinished().
    QSignalSpy finished(&model, &ProgressModel::finished);
    QSignalSpy canceling(&model, &ProgressModel::isCancelingChanged);
    model.onFinished(code);

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), success);
    QCOMPARE(model.isSuccess(), success);
    QVERIFY(model.isFinished());
    QVERIFY(!model.isRunning());
    QVERIFY(!model.isCanceling());
    QCOMPARE(canceling.count(), 1);
    QCOMPARE(model.progress(), progress);
    QCOMPARE(model.elapsedTime(), 0);

    // A new start forgets the result.
    model.start();
    QVERIFY(!model.isFinished());
    QVERIFY(!model.isSuccess());
    QCOMPARE(model.progress(), 0.0);
}

void TestProgressModel::cooldownCountsDownToZero()
{
    ProgressModel model;
    QSignalSpy cooldownChanged(&model, &ProgressModel::cooldownChanged);
    model.setCooldown(3);
    QCOMPARE(model.cooldown(), qulonglong(3));
    QTRY_COMPARE_WITH_TIMEOUT(model.cooldown(), qulonglong(0), 5000);
    // One signal each for 3, 2, 1 and 0.
    QCOMPARE(cooldownChanged.count(), 4);
    // It stops at zero.
    QTest::qWait(1200);
    QCOMPARE(cooldownChanged.count(), 4);
    QCOMPARE(model.cooldown(), qulonglong(0));
}

QTEST_GUILESS_MAIN(TestProgressModel)
#include "tst_progressmodel.moc"
