// The Velmora central controller: answer headers, the status report of both sides,
// the mode reply and the fan curve commands.

#include "protocol/centralcontroller.h"
#include "protocol/replytext.h"

#include <QtTest>

namespace {

// The example of centralcontroller.md: CPU pump 2600, fans 2000, 2100, 2200; GPU pump
// 2400, fans 1000, 1100, 1200; firmware 0.6.0; abnormal flag 04.
std::vector<uint8_t> exampleStatus()
{
    // Speeds are two bytes, high byte first: 03 E8 is 3 * 256 + 232 = 1000. The GPU fans start at
    // bytes 8, 14 and 20, the CPU fans at 26, 32 and 38. The pumps follow as GPU at 40 and CPU at
    // 42, so the GPU side comes first throughout. Bytes 58 to 60 hold the firmware version and
    // byte 63 the abnormal flag.
    return report({{0, 0x21}, {1, 0x01},
                   {8, 0x03}, {9, 0xE8}, {14, 0x04}, {15, 0x4C}, {20, 0x04}, {21, 0xB0},
                   {26, 0x07}, {27, 0xD0}, {32, 0x08}, {33, 0x34}, {38, 0x08}, {39, 0x98},
                   {40, 0x09}, {41, 0x60}, {42, 0x0A}, {43, 0x28},
                   {58, 0x00}, {59, 0x06}, {60, 0x00}, {63, 0x04}});
}

// Works on its own copy, so calls can be nested to change several bytes. The position must lie
// inside the vector, as the index is not checked.
std::vector<uint8_t> withByte(std::vector<uint8_t> bytes, int position, uint8_t value)
{
    bytes[size_t(position)] = value;
    return bytes;
}

// Flattens a side to pump, fan 1, fan 2, fan 3, the order of the table columns. A side without
// speeds becomes an empty vector, which differs from a side whose speeds are all 0.
QVector<int> speeds(const std::optional<CentralController::SideSpeeds> &side)
{
    if (!side)
        return {};
    return {side->pumpRpm, side->fanRpm[0], side->fanRpm[1], side->fanRpm[2]};
}

// Gives every point the same setup time and change rate; only temperature and speed vary along the
// curve.
QVector<CentralController::CurvePoint> curve(const QVector<QPair<int, int>> &temperatureAndRpm, int setupTime,
                                             int changeRate)
{
    QVector<CentralController::CurvePoint> points;
    for (const auto &point : temperatureAndRpm)
        points.append({point.first, point.second, setupTime, changeRate});
    return points;
}

} // namespace

// Each slot ending in _data fills the table for the test of the same name. The decoders are given
// reply text, the form replyText() produces, and the command builders are checked through
// commandText().
class tst_CentralController : public QObject
{
    Q_OBJECT

private slots:
    void answerHeader_data();
    void answerHeader();
    void decodeStatus_data();
    void decodeStatus();
    void decodeMode_data();
    void decodeMode();
    void commandTexts_data();
    void commandTexts();
};

// The expected header is the command's first byte plus one, then its second byte unchanged:
// 0x20,0x05 is answered by 21 05.
void tst_CentralController::answerHeader_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QVector<int>>("header");

    QTest::newRow("status") << QByteArray(CentralController::kStatusCommand) << QVector<int>{0x21, 0x01};
    QTest::newRow("read mode") << QByteArray(CentralController::kReadModeCommand) << QVector<int>{0x21, 0x15};
    QTest::newRow("curve") << QByteArray("0x20,0x05,0x03") << QVector<int>{0x21, 0x05};
    // Numbers may be decimal and separated by blanks: 32 is 0x20, so the answer starts with 0x21,
    // and 9 stays 0x09.
    QTest::newRow("commit, decimal") << QByteArray("32 9 223") << QVector<int>{0x21, 0x09};
    // A header needs two command bytes; with fewer it is empty rather than half filled.
    QTest::newRow("one byte: none") << QByteArray("0x20") << QVector<int>{};
    QTest::newRow("empty: none") << QByteArray() << QVector<int>{};
}

void tst_CentralController::answerHeader()
{
    QFETCH(QByteArray, command);
    QFETCH(QVector<int>, header);
    QCOMPARE(CentralController::answerHeader(command), header);
}

void tst_CentralController::decodeStatus_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QVector<int>>("cpu");   // pump, fans 1 to 3; empty: none
    QTest::addColumn<QVector<int>>("gpu");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("abnormal");

    const QVector<int> cpu = {2600, 2000, 2100, 2200};
    const QVector<int> gpu = {2400, 1000, 1100, 1200};
    QTest::newRow("page example") << replyText(exampleStatus()) << cpu << gpu << QStringLiteral("0.6.0") << true;
    // Bytes 01 0A 00 read as 1.10.0: each part is a number printed in decimal, not its hexadecimal
    // digits.
    QTest::newRow("firmware in decimal") << replyText(withByte(withByte(exampleStatus(), 58, 0x01), 59, 0x0A))
                                         << cpu << gpu << QStringLiteral("1.10.0") << true;
    QTest::newRow("abnormal 80") << replyText(withByte(exampleStatus(), 63, 0x80)) << cpu << gpu
                                 << QStringLiteral("0.6.0") << true;
    QTest::newRow("abnormal 01") << replyText(withByte(exampleStatus(), 63, 0x01)) << cpu << gpu
                                 << QStringLiteral("0.6.0") << true;
    // 0x03 has two bits set and counts as normal, while 0x01, 0x04 and 0x80 with a single bit
    // count as abnormal. A plain test for non-zero would fail this row.
    QTest::newRow("two bits set: normal") << replyText(withByte(exampleStatus(), 63, 0x03)) << cpu << gpu
                                          << QStringLiteral("0.6.0") << false;
    QTest::newRow("00: normal") << replyText(withByte(exampleStatus(), 63, 0x00)) << cpu << gpu
                                << QStringLiteral("0.6.0") << false;
    // 0x14 in byte 2 withholds the speeds of both sides, although their bytes are still filled in.
    // Firmware and flag are decoded all the same.
    QTest::newRow("busy: no speeds, the rest stays") << replyText(withByte(exampleStatus(), 2, 0x14)) << QVector<int>{}
                                                    << QVector<int>{} << QStringLiteral("0.6.0") << true;

    // The same vector is shortened step by step, so the lengths must go down: growing it again
    // would append zeros instead of the example's bytes. At 63 bytes the speed bytes are all
    // present, yet no speeds are expected.
    std::vector<uint8_t> cut = exampleStatus();
    cut.resize(63);
    QTest::newRow("63 bytes: firmware, no speeds, no flag byte")
        << replyText(cut) << QVector<int>{} << QVector<int>{} << QStringLiteral("0.6.0") << false;
    // Byte 60, the last part of the version, is the last byte left here; one byte less and the
    // version is gone.
    cut.resize(61);
    QTest::newRow("61 bytes: the patch byte is there") << replyText(cut) << QVector<int>{} << QVector<int>{}
                                                       << QStringLiteral("0.6.0") << false;
    cut.resize(60);
    QTest::newRow("60 bytes: no firmware") << replyText(cut) << QVector<int>{} << QVector<int>{} << QString()
                                           << false;
    QTest::newRow("empty") << QString() << QVector<int>{} << QVector<int>{} << QString() << false;
}

void tst_CentralController::decodeStatus()
{
    // The fetched name and type must match the column added in decodeStatus_data(). Inside this
    // function the variable hides the helper report().
    QFETCH(QString, report);
    QFETCH(QVector<int>, cpu);
    QFETCH(QVector<int>, gpu);
    QFETCH(QString, firmware);
    QFETCH(bool, abnormal);

    const CentralController::Status status = CentralController::decodeStatus(report);
    QCOMPARE(speeds(status.cpu), cpu);
    QCOMPARE(speeds(status.gpu), gpu);
    QCOMPARE(status.firmwareVersion, firmware);
    QCOMPARE(status.abnormal, abnormal);
}

void tst_CentralController::decodeMode_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("mode");   // -1: none

    // The mode is byte 3, after the two header bytes and one more byte.
    QTest::newRow("page example: custom") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x02}})) << 2;
    QTest::newRow("quiet") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x00}})) << 0;
    QTest::newRow("balanced") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x01}})) << 1;
    QTest::newRow("3 is no mode") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x03}})) << -1;
    // Three bytes cover positions 0 to 2, so the mode at position 3 is absent.
    QTest::newRow("cut before the mode") << QStringLiteral(" 21 15 00") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void tst_CentralController::decodeMode()
{
    QFETCH(QString, report);
    QFETCH(int, mode);
    // -1 can stand for no mode because the valid modes are 0 to 2.
    QCOMPARE(CentralController::decodeMode(report).value_or(-1), mode);
}

void tst_CentralController::commandTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("page example: set mode custom") << CentralController::setModeBytes(CentralController::kCustomMode)
                                                   << QStringLiteral("0x20,0x13,0x02,0x00");
    QTest::newRow("commit, default key")
        << CentralController::commitBytes(0xDF, QByteArray::fromHex("564C4D52"))
        << QStringLiteral("0x20,0x09,0xDF,0x56,0x4C,0x4D,0x52,0x00");

    // One neutral point is repeated for the rising and the falling curve. The expected text counts
    // seven points by itself, so it must be changed along with kCurvePoints.
    const QVector<CentralController::CurvePoint> neutral(CentralController::kCurvePoints,
                                                         CentralController::kNeutralPoint);
    const QString zeros = QStringLiteral("0x00,").repeated(7);
    const QString ones = QStringLiteral("0x01,").repeated(7);
    // The blocks are seven temperatures, seven two-byte speeds, seven setup times and seven change
    // rates, then temperatures, setup times and change rates of the falling curve. With the four
    // leading bytes and the closing zero that makes 4 + 56 + 1 = 61 bytes.
    QTest::newRow("neutral curve, fan 1, balanced")
        << CentralController::curveBytes(1, CentralController::kBalancedMode, neutral, neutral)
        << QStringLiteral("0x20,0x05,0x01,0x01,") + zeros + zeros + zeros + ones + ones + zeros + ones + ones
               + QStringLiteral("0x00");

    // Speeds go out low byte first, the reverse of the status report: 1000 is 0x03E8 and is sent
    // as E8 03. The neighbours 255 and 256, sent as FF 00 and 00 01, show a swapped byte order at
    // once.
    const auto rising = curve({{30, 0}, {41, 255}, {52, 256}, {63, 1000}, {74, 1500}, {85, 2000}, {100, 2100}}, 200, 7);
    // Its temperatures lie one degree below the rising ones, and its times differ too, so mixing
    // up the two curves changes the text. The command has no block for the speeds of this curve.
    const auto falling = curve({{29, 0}, {40, 0}, {51, 0}, {62, 0}, {73, 0}, {84, 0}, {99, 0}}, 3, 255);
    QTest::newRow("page example: custom curve of CPU fan 2")
        << CentralController::curveBytes(4, CentralController::kCustomMode, rising, falling)
        << QStringLiteral("0x20,0x05,0x04,0x02,"
                          "0x1E,0x29,0x34,0x3F,0x4A,0x55,0x64,"
                          "0x00,0x00,0xFF,0x00,0x00,0x01,0xE8,0x03,0xDC,0x05,0xD0,0x07,0x34,0x08,"
                          "0xC8,0xC8,0xC8,0xC8,0xC8,0xC8,0xC8,"
                          "0x07,0x07,0x07,0x07,0x07,0x07,0x07,"
                          "0x1D,0x28,0x33,0x3E,0x49,0x54,0x63,"
                          "0x03,0x03,0x03,0x03,0x03,0x03,0x03,"
                          "0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,"
                          "0x00");
}

void tst_CentralController::commandTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Bytes appear as 0x and two upper-case digits, joined by commas with none at the end.
    QCOMPARE(CentralController::commandText(bytes), text);
}

QTEST_GUILESS_MAIN(tst_CentralController)
#include "tst_centralcontroller.moc"
