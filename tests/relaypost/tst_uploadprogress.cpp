/*
 * Pins two results of the upload's progress code: the size text and the percentage. The size cases
 * are data rows that sizeLine() runs one by one. The percentage cases feed one UploadProgress a
 * sequence of byte counts, so the order of the updates is part of the test: a count that falls
 * back marks the start of the second request.
 */
#include "uploadprogress.h"

#include <QTest>

class TestUploadProgress : public QObject
{
    Q_OBJECT

private slots:
    void sizeLine_data();
    void sizeLine();
    void percentOverBothRequests();
    void nothingToSendNeverDividesByZero();
};

void TestUploadProgress::sizeLine_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "(0.0 KB).";
    // 12697 / 1024 is 12.399, which rounding would turn into 12.4.
    QTest::newRow("cut, not rounded") << quint64(12697) << "(12.3 KB).";
    QTest::newRow("1024 KB") << quint64(1048576) << "(1024.0 KB).";
    QTest::newRow("one byte more") << quint64(1048577) << "(1.0 MB).";
    QTest::newRow("just under 2 MB") << quint64(2 * 1048576 - 1) << "(1.9 MB).";
    QTest::newRow("1024 MB") << quint64(1073741824) << "(1024.0 MB).";
    QTest::newRow("GB") << quint64(1073741824) + 2048 << "(1.0 GB).";
    QTest::newRow("5.5 GB") << quint64(5905580032) << "(5.5 GB).";
}

void TestUploadProgress::sizeLine()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(reportSizeText(bytes), text);
}

void TestUploadProgress::percentOverBothRequests()
{
    UploadProgress progress;
    progress.setTotalBytes(900);
    progress.setCheckBytes(100);
    QCOMPARE(progress.update(50), 5);
    QCOMPARE(progress.update(100), 10);
    // The add request starts: its bytes come on top of the check request's.
    QCOMPARE(progress.update(0), 10);
    // 100 bytes of the check request plus 450 of the add request make 550 of 1000, so 55.
    QCOMPARE(progress.update(450), 55);
    QCOMPARE(progress.update(900), 100);
    // Repeated counts while the answer is awaited, and bodies larger than expected.
    QCOMPARE(progress.update(900), 100);
    QCOMPARE(progress.update(5000), 100);
}

void TestUploadProgress::nothingToSendNeverDividesByZero()
{
    UploadProgress progress;
    // With no totals set there is no whole to take a share of, so the result stays 0.
    QCOMPARE(progress.update(0), 0);
    QCOMPARE(progress.update(4096), 0);
}

QTEST_GUILESS_MAIN(TestUploadProgress)
#include "tst_uploadprogress.moc"
