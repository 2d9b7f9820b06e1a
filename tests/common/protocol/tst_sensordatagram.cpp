/*
 * Checks the 20-byte message that carries CPU temperature, GPU temperature and three fan speeds as
 * consecutive 32-bit floats, low byte first. Qt Test fills the rows in each data function and runs
 * the test of the same name once per row, so column names and types must match the QFETCH calls.
 * Encoding is compared with literal hex; decoding is compared with values and then encoded again.
 * Unknown is 0 for a temperature and -1 for a fan.
 */
#include "protocol/sensordatagram.h"

#include <QTest>

#include <limits>

class tst_SensorDatagram : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
    void fromBytes_data();
    void fromBytes();
    void ports();
};

void tst_SensorDatagram::bytes_data()
{
    QTest::addColumn<QVector<float>>("values");   // cpu, gpu, fan 1 to 3
    QTest::addColumn<QByteArray>("hex");

    QTest::newRow("unknown") << QVector<float>{0, 0, -1, -1, -1}
                             << QByteArray("00000000 00000000 000080bf 000080bf 000080bf");
    // 51.5 is 0x424E0000 as a 32-bit float, so it goes out as 00 00 4E 42.
    QTest::newRow("page example") << QVector<float>{51.5f, 45.25f, 1200, 1300, 0}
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
    // fromHex skips the spaces that group a row by float; toHex(' ') then spaces both sides by
    // byte, so a mismatch is readable.
    QCOMPARE(datagram.toBytes().toHex(' '), QByteArray::fromHex(hex).toHex(' '));
    QCOMPARE(datagram.toBytes().size(), 20);
}

void tst_SensorDatagram::fromBytes_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QVector<float>>("values");   // cpu, gpu, fan 1 to 3

    QTest::newRow("page example") << QByteArray("00004e42 00003542 00009644 0080a244 00000000") << true
                                  << QVector<float>{51.5f, 45.25f, 1200, 1300, 0};
    QTest::newRow("unknown marks") << QByteArray("00000000 00000000 000080bf 000080bf 000080bf") << true
                                   << QVector<float>{0, 0, -1, -1, -1};
    // NaN, infinities and values beyond a 32-bit integer become the unknown marks.
    QTest::newRow("no readings") << QByteArray("0000c07f 0000807f 000080ff 00005f4f 000000cf") << true
                                 << QVector<float>{0, 0, -1, -1, -2147483648.0f};
    // Finite values can be out of range too: the largest float becomes 0 as a temperature, its
    // negative -1 as a fan speed.
    QTest::newRow("largest float") << QByteArray("ffff7f7f 00000000 ffff7fff 00000000 00000000") << true
                                   << QVector<float>{0, 0, -1, 0, 0};
    // The length must be exactly 20: a byte less or more gives no datagram, even when the first 20
    // would decode.
    QTest::newRow("19 bytes") << QByteArray("00004e42 00003542 00009644 0080a244 000000") << false
                              << QVector<float>{};
    QTest::newRow("21 bytes") << QByteArray("00004e42 00003542 00009644 0080a244 00000000 00") << false
                              << QVector<float>{};
    QTest::newRow("empty") << QByteArray() << false << QVector<float>{};
}

void tst_SensorDatagram::fromBytes()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, valid);
    QFETCH(QVector<float>, values);

    const std::optional<SensorDatagram> datagram = SensorDatagram::fromBytes(QByteArray::fromHex(hex));
    QCOMPARE(datagram.has_value(), valid);
    // Rejected rows stop here, as an empty optional must not be dereferenced.
    if (!datagram)
        return;
    QCOMPARE((QVector<float>{datagram->cpuTemperature, datagram->gpuTemperature, datagram->gpuFanSpeed[0],
                             datagram->gpuFanSpeed[1], datagram->gpuFanSpeed[2]}),
             values);
    // What was read goes back out as it came, unless it was replaced by an unknown mark.
    QCOMPARE(SensorDatagram::fromBytes(datagram->toBytes())->toBytes(), datagram->toBytes());
}

void tst_SensorDatagram::ports()
{
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE((QVector<quint16>(std::begin(SensorDatagram::kPorts), std::end(SensorDatagram::kPorts))),
             (QVector<quint16>{9724, 9725, 9726, 9727}));
}

QTEST_GUILESS_MAIN(tst_SensorDatagram)
#include "tst_sensordatagram.moc"
