/*
 * Checks the 20 bytes a SensorDatagram is sent as: CPU temperature, GPU temperature and three fan
 * speeds, each a 32-bit float with its lowest byte first. So 51.5, which is 0x424E0000, travels as
 * 00 00 4e 42.
 */
#include "sensordatagram.h"

#include <QTest>

#include <limits>

class tst_SensorDatagram : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
};

void tst_SensorDatagram::bytes_data()
{
    QTest::addColumn<QVector<float>>("values");   // cpu, gpu, fan 1 to 3
    QTest::addColumn<QByteArray>("hex");

    // Temperatures nobody has read are 0, while unknown fan speeds are -1 (00 00 80 bf), since 0
    // is a real speed.
    QTest::newRow("unknown") << QVector<float>{0, 0, -1, -1, -1}
                             << QByteArray("00000000 00000000 000080bf 000080bf 000080bf");
    QTest::newRow("readings") << QVector<float>{51.5f, 45.25f, 1200, 1300, 0}
                              << QByteArray("00004e42 00003542 00009644 0080a244 00000000");
    QTest::newRow("fractions") << QVector<float>{0.1f, 100.75f, 65535, 1, 2.5f}
                               << QByteArray("cdcccc3d 0080c942 00ff7f47 0000803f 00002040");
}

void tst_SensorDatagram::bytes()
{
    QFETCH(QVector<float>, values);
    QFETCH(QByteArray, hex);

    SensorDatagram datagram;
    datagram.cpuTemperature = values[0];
    datagram.gpuTemperature = values[1];
    for (int fan = 0; fan < 3; ++fan)
        datagram.gpuFanSpeed[fan] = values[2 + fan];
    // fromHex skips the blanks that group the rows by float, and writing both sides as hex makes a
    // mismatch readable.
    QCOMPARE(datagram.toBytes().toHex(' '), QByteArray::fromHex(hex).toHex(' '));
    QCOMPARE(datagram.toBytes().size(), 20);
}

QTEST_GUILESS_MAIN(tst_SensorDatagram)
#include "tst_sensordatagram.moc"
