// The check of a controller's reply against the command it answers: which report of a
// reply is the answer, and the range check of the value read from it.

#include "protocol/replybytes.h"
#include "protocol/replytext.h"

#include <QtTest>

namespace {

// A Velmora status report (21 01) with the given abnormal byte, and the service's
// answer to its temperature report (21 03 00), which every open handle receives too.
const QString kStatus = replyText(report({{0, 0x21}, {1, 0x01}, {42, 0x0A}, {43, 0x28}, {63, 0x80}}));
// Differs from the status header in the second byte only, so a match on the first byte alone would
// confuse the two.
const QString kServiceAnswer = replyText(report({{0, 0x21}, {1, 0x03}}));
const QString kModeReply = replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x02}}));

} // namespace

// ReplyBytes::answer() first picks the one report that matches the header; highFirst() and
// byteInRange() then read values from that report. leadingCommandBytes() supplies the bytes of a
// command that such a header is based on.
class tst_ReplyBytes : public QObject
{
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void modeInRange_data();
    void modeInRange();
    void leadingCommandBytes_data();
    void leadingCommandBytes();
};

void tst_ReplyBytes::answer_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVector<int>>("header");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("pump");   // CPU pump bytes 42 and 43 of the answer, high first

    const QVector<int> status = {0x21, 0x01};
    // Bytes 0A 28, high byte first, are 10 * 256 + 40 = 2600.
    QTest::newRow("right header") << kStatus << status << true << 0x0A28;
    QTest::newRow("wrong header") << kServiceAnswer << status << false << 0;
    QTest::newRow("service's report before ours") << kServiceAnswer + kStatus << status << true << 0x0A28;
    QTest::newRow("service's report after ours") << kStatus + kServiceAnswer << status << true << 0x0A28;
    // The earlier answer has 01 00 in bytes 42 and 43, so picking it would give 256 instead of
    // 2600.
    QTest::newRow("two answers: the last counts")
        << replyText(report({{0, 0x21}, {1, 0x01}, {42, 0x01}})) + kStatus << status << true << 0x0A28;
    // The header matches, but four bytes are no complete report.
    QTest::newRow("short reply") << QStringLiteral(" 21 01 00 05") << status << false << 0;
    // The cut piece at the end also starts with the right header; it must not replace the complete
    // report before it.
    QTest::newRow("a report and a cut one") << kStatus + QStringLiteral(" 21 01 00") << status << true << 0x0A28;
    // A header counts only at the start of a report, since the same two values can occur among its
    // data.
    QTest::newRow("header only in the middle of a report")
        << replyText(report({{10, 0x21}, {11, 0x01}})) << status << false << 0;
    QTest::newRow("no reply") << QString() << status << false << 0;
    // 1 + 1 + 62 makes 64 fields, so the length is right and only the bad digit 2G causes the
    // refusal.
    QTest::newRow("not hexadecimal") << QStringLiteral(" 2G 01") + QStringLiteral(" 00").repeated(62) << status
                                     << false << 0;
    QTest::newRow("simplified text") << kStatus.simplified() << status << true << 0x0A28;
}

void tst_ReplyBytes::answer()
{
    QFETCH(QString, reply);
    QFETCH(QVector<int>, header);
    QFETCH(bool, answered);
    QFETCH(int, pump);

    const ReplyBytes answer = ReplyBytes::answer(reply, header);
    QCOMPARE(!answer.isEmpty(), answered);
    QCOMPARE(answer.count(), answered ? ReplyBytes::kReportBytes : 0);
    // Also runs for an empty answer, where highFirst() has to return 0, the pump value of those
    // rows.
    QCOMPARE(answer.highFirst(42), pump);
    // The text of an answer must itself be a valid reply: picking from it again gives the same
    // report.
    if (answered)
        QCOMPARE(ReplyBytes::answer(answer.text(), header).text(), answer.text());
}

void tst_ReplyBytes::modeInRange_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("mode");   // -1: no mode

    QTest::newRow("custom") << kModeReply << 2;
    QTest::newRow("quiet") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0x00}})) << 0;
    // 0xCA is 202, far above the highest mode 2, and is dropped rather than limited to 2.
    QTest::newRow("out of range") << replyText(report({{0, 0x21}, {1, 0x15}, {3, 0xCA}})) << -1;
    QTest::newRow("another command's answer") << kStatus << -1;
    QTest::newRow("cut before the mode") << QStringLiteral(" 21 15 00") << -1;
}

void tst_ReplyBytes::modeInRange()
{
    QFETCH(QString, reply);
    QFETCH(int, mode);
    // Position 3, lowest value 0, highest value 2; both limits are accepted, as the quiet and
    // custom rows show. An empty answer gives no value, so a wrong header also ends in -1.
    const std::optional<int> read = ReplyBytes::answer(reply, {0x21, 0x15}).byteInRange(3, 0, 2);
    QCOMPARE(read.value_or(-1), mode);
}

void tst_ReplyBytes::leadingCommandBytes_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QVector<int>>("bytes");

    QTest::newRow("hexadecimal") << QByteArray("0x20,0x15") << QVector<int>{0x20, 0x15};
    QTest::newRow("longer command") << QByteArray("0x01,0x8f,0x00,0x00") << QVector<int>{0x01, 0x8F};
    // A leading zero means octal, as in C, so 010 is 8. Blanks around the comma are ignored.
    QTest::newRow("blanks and octal") << QByteArray("1 , 010") << QVector<int>{1, 8};
    // 0x1FF does not fit a byte and is cut to its low 8 bits, 0xFF.
    QTest::newRow("low 8 bits") << QByteArray("0x1FF,0x20") << QVector<int>{0xFF, 0x20};
    QTest::newRow("one byte") << QByteArray("0x20") << QVector<int>{};
    QTest::newRow("empty") << QByteArray() << QVector<int>{};
}

void tst_ReplyBytes::leadingCommandBytes()
{
    QFETCH(QByteArray, command);
    QFETCH(QVector<int>, bytes);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::leadingCommandBytes(command, 2), bytes);
}

QTEST_GUILESS_MAIN(tst_ReplyBytes)
#include "tst_replybytes.moc"
