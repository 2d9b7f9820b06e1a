// The cooler controllers' status report, decoded by byte position.

#include "protocol/cooler.h"
#include "protocol/replybytes.h"
#include "protocol/replytext.h"

#include <QtTest>

namespace {

// The example of cooler.md: 43.251 °C, pump 2832 RPM, fans 1200, 1300 and 1400 RPM.
std::vector<uint8_t> exampleReport()
{
    // Byte 8 is the whole degrees and byte 7 the fraction in 255ths: 43 + 64 / 255 = 43.251.
    // Speeds are low byte first, so B0 04 is 0x04B0 = 1200. The pump at byte 29 sits between fan 2
    // at 22 and fan 3 at 43.
    return report({{0, 0x01}, {1, 0x3F}, {7, 0x40}, {8, 0x2B}, {15, 0xB0}, {16, 0x04}, {22, 0x14}, {23, 0x05},
                   {29, 0x10}, {30, 0x0B}, {43, 0x78}, {44, 0x05}});
}

} // namespace

class tst_Cooler : public QObject
{
    Q_OBJECT

private slots:
    void commands();
    void decodeStatus_data();
    void decodeStatus();
};

void tst_Cooler::commands()
{
    QCOMPARE(QByteArray(Cooler::kStatusCommand), QByteArray("0x01,0x3F"));
    QCOMPARE(QByteArray(Cooler::kInitCommand), QByteArray("0x01,0x3F,0x10,0xFF"));
    // Both commands are answered by the status report.
    QCOMPARE(Cooler::statusReplyHeader(), (QVector<int>{0x01, 0x3F}));
    // The reply repeats the first two command bytes unchanged, so the longer init command leads to
    // the same header.
    QCOMPARE(leadingCommandBytes(Cooler::kInitCommand, 2), Cooler::statusReplyHeader());
}

void tst_Cooler::decodeStatus_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("carriesValues");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<int>("pump");
    QTest::addColumn<QVector<int>>("fans");

    const QVector<int> exampleFans = {1200, 1300, 1400};
    // The divisor is written 255.0 because 64 / 255 in integers would be 0.
    QTest::newRow("page example") << replyText(exampleReport()) << true << 43 + 64 / 255.0 << 2832 << exampleFans;

    // A fraction of FF is a whole degree: 99 + 255 / 255 = 100. FF FF must read as 65535, not as a
    // negative number. The header bytes are left at zero, so decoding goes by position alone.
    std::vector<uint8_t> hot = report({{7, 0xFF}, {8, 0x63}, {15, 0xFF}, {16, 0xFF}, {29, 0x01}});
    QTest::newRow("largest fraction and speed") << replyText(hot) << true << 100.0 << 1
                                                << QVector<int>{0xFFFF, 0, 0};

    std::vector<uint8_t> busy = exampleReport();
    // 0x14 in byte 2 marks a report without values; the next row shows that 0x15 does not.
    busy[2] = 0x14;
    QTest::newRow("busy: no values") << replyText(busy) << false << 0.0 << 0 << QVector<int>{0, 0, 0};
    std::vector<uint8_t> notBusy = exampleReport();
    notBusy[2] = 0x15;
    QTest::newRow("another state byte carries values") << replyText(notBusy) << true << 43 + 64 / 255.0 << 2832
                                                       << exampleFans;

    std::vector<uint8_t> cut = exampleReport();
    cut.resize(63);
    QTest::newRow("63 bytes: no values") << replyText(cut) << false << 0.0 << 0 << QVector<int>{0, 0, 0};
    QTest::newRow("empty") << QString() << false << 0.0 << 0 << QVector<int>{0, 0, 0};

    // The second report would read as 16 degrees with all speeds 0, so taking the last one fails
    // this row. ReplyBytes::answer() does the opposite and keeps the last match.
    std::vector<uint8_t> two = exampleReport();
    const std::vector<uint8_t> second = report({{8, 0x10}});
    two.insert(two.end(), second.begin(), second.end());
    QTest::newRow("two reports: the first counts") << replyText(two) << true << 43 + 64 / 255.0 << 2832
                                                   << exampleFans;
}

void tst_Cooler::decodeStatus()
{
    QFETCH(QString, reply);
    QFETCH(bool, carriesValues);
    QFETCH(double, temperature);
    QFETCH(int, pump);
    QFETCH(QVector<int>, fans);

    const std::optional<Cooler::Status> status = Cooler::decodeStatus(reply);
    QCOMPARE(status.has_value(), carriesValues);
    // Rows without values end here; their zeros only fill the columns and are not compared.
    if (!status)
        return;
    // A fixed tolerance allows for rounding if the decoder computes the fraction in another way.
    QVERIFY(qAbs(status->temperature - temperature) < 1e-9);
    QCOMPARE(status->pumpRpm, pump);
    QCOMPARE((QVector<int>{status->fanRpm[0], status->fanRpm[1], status->fanRpm[2]}), fans);
}

QTEST_GUILESS_MAIN(tst_Cooler)
#include "tst_cooler.moc"
