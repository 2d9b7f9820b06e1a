/*
 * Pins down how numbers become hexadecimal text, how hexadecimal text becomes an int, and how a
 * command text becomes the bytes sent to a controller. Qt Test calls a slot once for each row that
 * its _data partner adds, while the cap test builds its own long command. The parser fills a
 * buffer of the caller and returns the count, so the tests fill that buffer with 0xEE beforehand.
 */
#include "hid/hidcommandtext_p.h"
#include "hid/hidtransport.h"

#include <QtTest>

#include <vector>

class tst_HidText : public QObject
{
    Q_OBJECT

private slots:
    void hexByteText_data();
    void hexByteText();
    void hexByteString_data();
    void hexByteString();
    void hexToInt_data();
    void hexToInt();
    void parseCommand_data();
    void parseCommand();
    void parseCommandStopsAtTheCap();
};

void tst_HidText::hexByteText_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0x00";
    QTest::newRow("ten") << 10u << "0x0a";
    QTest::newRow("255") << 255u << "0xff";
    QTest::newRow("above a byte") << 0x1ABu << "0x1ab";
}

void tst_HidText::hexByteText()
{
    QFETCH(uint, value);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name would find this slot instead of
    // the function under test.
    QCOMPARE(::hexByteText(value), text);
}

void tst_HidText::hexByteString_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0u << QByteArray("0x00");
    // Here the digits are upper case, unlike those of hexByteText(), while the x stays lower case.
    QTest::newRow("ten") << 10u << QByteArray("0x0A");
    QTest::newRow("255") << 255u << QByteArray("0xFF");
}

void tst_HidText::hexByteString()
{
    QFETCH(uint, value);
    QFETCH(QByteArray, text);
    QCOMPARE(::hexByteString(value), text);
}

void tst_HidText::hexToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("00FF") << "00FF" << 255;
    QTest::newRow("0A1B") << "0A1B" << 2587;
    QTest::newRow("lower case") << "ff" << 255;
    QTest::newRow("not hexadecimal") << "zz" << 0;
    QTest::newRow("empty") << "" << 0;
    // Nine digits need 33 bits. The result is 0, as for unreadable text, not the low 32 bits.
    QTest::newRow("too large for 32 bits") << "1FFFFFFFF" << 0;
}

void tst_HidText::hexToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(::hexToInt(text), value);
}

void tst_HidText::parseCommand_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("hexadecimal") << QByteArray("0x01,0x3F") << QByteArray("\x01\x3F", 2);
    QTest::newRow("upper-case prefix") << QByteArray("0X20,0X01") << QByteArray("\x20\x01", 2);
    QTest::newRow("comma, blank, blank and comma") << QByteArray("1,2 , 3") << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("leading and trailing separators") << QByteArray(" ,,1,,2,, ") << QByteArray("\x01\x02", 2);
    QTest::newRow("octal") << QByteArray("010") << QByteArray("\x08", 1);
    // 0x1FF keeps 0xFF, 256 keeps 0x00, and 300, which is 0x12C, keeps 0x2C.
    QTest::newRow("low 8 bits") << QByteArray("0x1FF,256,300") << QByteArray("\xFF\x00\x2C", 3);
    // An unreadable word still takes up a byte. The explicit length is needed because the expected
    // bytes begin with a zero, which would otherwise end the literal.
    QTest::newRow("not a number reads 0") << QByteArray("abc,0x05") << QByteArray("\x00\x05", 2);
    QTest::newRow("number with garbage after it") << QByteArray("12abc") << QByteArray("\x0C", 1);
    QTest::newRow("negative wraps") << QByteArray("-1") << QByteArray("\xFF", 1);
    QTest::newRow("huge") << QByteArray("99999999999999999999999") << QByteArray("\xFF", 1);
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("separators only") << QByteArray(", , ,") << QByteArray();
}

void tst_HidText::parseCommand()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, bytes);
    std::vector<unsigned char> buffer(HidCommandText::kMaxValues, 0xEE);
    const int count = HidCommandText::parse(command, buffer.data());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), count), bytes);
    QCOMPARE(int(buffer[static_cast<size_t>(count)]), 0xEE);   // nothing written past the values
}

void tst_HidText::parseCommandStopsAtTheCap()
{
    QByteArrayList values;
    for (int i = 0; i < HidCommandText::kMaxValues + 10; ++i)
        values << QByteArray::number(i % 256);
    // The command holds ten values too many and the buffer has room for sixteen, so an overrun
    // would show up as a changed 0xEE and not as damaged memory.
    std::vector<unsigned char> buffer(HidCommandText::kMaxValues + 16, 0xEE);
    QCOMPARE(HidCommandText::parse(values.join(','), buffer.data()), HidCommandText::kMaxValues);
    QCOMPARE(int(buffer[HidCommandText::kMaxValues - 1]), (HidCommandText::kMaxValues - 1) % 256);
    QCOMPARE(int(buffer[HidCommandText::kMaxValues]), 0xEE);
}

QTEST_GUILESS_MAIN(tst_HidText)
#include "tst_hidtext.moc"
