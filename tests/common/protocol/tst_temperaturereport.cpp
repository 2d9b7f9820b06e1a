/*
 * Checks how two temperatures become the text of a command: two fixed bytes, the GPU's whole
 * degrees three times, then the CPU's three times. The rounding is tested through that text and
 * also on its own, where halves go up and results stay within 0 to 255 so that each fits one byte.
 */
#include "protocol/temperaturereport.h"

#include <QTest>

#include <limits>

class tst_TemperatureReport : public QObject
{
    Q_OBJECT

private slots:
    void commandText_data();
    void commandText();
    void wholeDegrees_data();
    void wholeDegrees();
};

void tst_TemperatureReport::commandText_data()
{
    QTest::addColumn<float>("gpu");
    QTest::addColumn<float>("cpu");
    QTest::addColumn<QByteArray>("text");

    // The GPU comes first: 45.4 rounds to 45, 0x2D, and 51.5 to 52, 0x34.
    QTest::newRow("page example: 45.4 and 51.5") << 45.4f << 51.5f << QByteArray("0x20,0x03,0x2D,0x2D,0x2D,0x34,0x34,0x34");
    QTest::newRow("45.5 rounds up") << 45.5f << 45.4f << QByteArray("0x20,0x03,0x2E,0x2E,0x2E,0x2D,0x2D,0x2D");
    QTest::newRow("zero") << 0.0f << 0.0f << QByteArray("0x20,0x03,0x00,0x00,0x00,0x00,0x00,0x00");
    // Adding 0.5 to 0.49999997 in float arithmetic gives exactly 1, so rounding that way would
    // report 1 degree instead of 0.
    QTest::newRow("just under a half") << 0.49999997f << 9.4999990f
                                       << QByteArray("0x20,0x03,0x00,0x00,0x00,0x09,0x09,0x09");
    // Bytes keep two uppercase hex digits: 9.5 becomes 10, written 0x0A.
    QTest::newRow("one digit") << 9.5f << 1.0f << QByteArray("0x20,0x03,0x0A,0x0A,0x0A,0x01,0x01,0x01");
    QTest::newRow("negative and NaN") << -4.0f << std::numeric_limits<float>::quiet_NaN()
                                      << QByteArray("0x20,0x03,0x00,0x00,0x00,0x00,0x00,0x00");
    QTest::newRow("beyond a byte") << 254.5f << std::numeric_limits<float>::infinity()
                                   << QByteArray("0x20,0x03,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF");
}

void tst_TemperatureReport::commandText()
{
    QFETCH(float, gpu);
    QFETCH(float, cpu);
    QFETCH(QByteArray, text);
    QCOMPARE(TemperatureReport::commandText(gpu, cpu), text);
}

void tst_TemperatureReport::wholeDegrees_data()
{
    QTest::addColumn<float>("celsius");
    QTest::addColumn<int>("degrees");

    QTest::newRow("45.5 rounds up") << 45.5f << 46;
    QTest::newRow("45.4 rounds down") << 45.4f << 45;
    QTest::newRow("254.49 stays below the top") << 254.49f << 254;
    QTest::newRow("254.5 reaches it") << 254.5f << 255;
    QTest::newRow("255") << 255.0f << 255;
    // Limiting to 255 matters here: 1000000000 fits an int but not a byte.
    QTest::newRow("far above a byte") << 1.0e9f << 255;
    QTest::newRow("smallest reading") << std::numeric_limits<float>::denorm_min() << 0;
    QTest::newRow("unknown 0") << 0.0f << 0;
    QTest::newRow("negative") << -0.5f << 0;
    // Converting an infinity or NaN to an integer is undefined in C++, so these need an answer
    // before any cast.
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << 0;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void tst_TemperatureReport::wholeDegrees()
{
    QFETCH(float, celsius);
    QFETCH(int, degrees);
    QCOMPARE(TemperatureReport::wholeDegrees(celsius), degrees);
}

QTEST_GUILESS_MAIN(tst_TemperatureReport)
#include "tst_temperaturereport.moc"
