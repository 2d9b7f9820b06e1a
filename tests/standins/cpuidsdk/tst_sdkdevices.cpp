/*
 * Checks how the simulator's "key value" text becomes a device list and how minimum and maximum
 * pass from one reading to the next. Both work on plain values, so no server or socket is needed.
 * Parsed lists are compared as text through describe(); ranges, which that text leaves out, are
 * compared field by field.
 */
#include "devicetext.h"
#include "sdkdevices.h"

#include <QTest>

using namespace CpuidStandin;

class tst_SdkDevices : public QObject
{
    Q_OBJECT

private slots:
    void simulator_data();
    void simulator();
    void minimumAndMaximumCarryOver();
};

void tst_SdkDevices::simulator_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("devices");

    // describe() prints up to six significant digits, so "45.20" is stored as a float and comes
    // out as 45.2, and "1210.50" as 1210.5. Fans are numbered from 1 in both the input and the
    // sensor names.
    QTest::newRow("velmora") << QByteArray("cpu.name Pellix Virtual CPU\ncpu.package 45.20\n"
                                           "gpu.name NVIDIA GeForce RTX 5080\ngpu.temperature 50.10\n"
                                           "gpu.fans 3\ngpu.fan1 1200.00\ngpu.fan2 1210.50\ngpu.fan3 1220.00\n")
                             << "Pellix Virtual CPU|4|Package:2000:45.2\n"
                                "NVIDIA GeForce RTX 5080|20|GPU:2000:50.1|Fan #1:3000:1200|Fan #2:3000:1210.5"
                                "|Fan #3:3000:1220";
    // Without any gpu lines there is no second device, not an empty one.
    QTest::newRow("no card") << QByteArray("cpu.name Pellix Virtual CPU\ncpu.package 61.00\n")
                             << "Pellix Virtual CPU|4|Package:2000:61";
    QTest::newRow("two fans") << QByteArray("cpu.name C\ncpu.package 40\ngpu.name NVIDIA X\ngpu.temperature 50\n"
                                            "gpu.fans 2\ngpu.fan1 900\ngpu.fan2 950\n")
                              << "C|4|Package:2000:40\nNVIDIA X|20|GPU:2000:50|Fan #1:3000:900|Fan #2:3000:950";
    // Empty text gives no devices at all, not even a processor.
    QTest::newRow("no answer") << QByteArray() << QString();
    // A value that is not a number drops its sensor instead of reading as 0, but the named device
    // stays in the list.
    QTest::newRow("unreadable values") << QByteArray("cpu.name C\ncpu.package hot\ngpu.name G\ngpu.fan1 x\n")
                                       << "C|4\nG|20";
}

void tst_SdkDevices::simulator()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, devices);
    QCOMPARE(describe(devicesFromSimulator(text.toStdString())), devices);
}

void tst_SdkDevices::minimumAndMaximumCarryOver()
{
    std::vector<Device> first = devicesFromSimulator("cpu.name C\ncpu.package 50\n");
    std::vector<Device> second = devicesFromSimulator("cpu.name C\ncpu.package 60\n");
    // The earlier list comes first and the newer one is updated in place. Over the readings 50, 60
    // and 55 the range grows to 50..60, while the value stays the latest, 55.
    carryMinimumAndMaximum(first, &second);
    std::vector<Device> third = devicesFromSimulator("cpu.name C\ncpu.package 55\n");
    carryMinimumAndMaximum(second, &third);
    QCOMPARE(third.at(0).sensors.at(0).value, 55.0f);
    QCOMPARE(third.at(0).sensors.at(0).minimum, 50.0f);
    QCOMPARE(third.at(0).sensors.at(0).maximum, 60.0f);

    // Another device starts afresh.
    std::vector<Device> renamed = devicesFromSimulator("cpu.name D\ncpu.package 70\n");
    // The names C and D differ, so the old minimum of 50 must not reach the new device.
    carryMinimumAndMaximum(third, &renamed);
    QCOMPARE(renamed.at(0).sensors.at(0).minimum, 70.0f);

    // A sensor without a reading keeps its range, and does not widen it to 0.
    std::vector<Device> unread{third.at(0)};
    // The name and class stay the same, so the unread sensor still matches its predecessor. Its
    // range then has to survive to the next reading, where 65 raises the maximum and 50 remains
    // the minimum.
    unread.at(0).sensors.at(0) = makeUnreadSensor(kPackageSensorName, kTemperatureClass);
    carryMinimumAndMaximum(third, &unread);
    QCOMPARE(unread.at(0).sensors.at(0).minimum, 50.0f);
    QCOMPARE(unread.at(0).sensors.at(0).maximum, 60.0f);
    std::vector<Device> again = devicesFromSimulator("cpu.name C\ncpu.package 65\n");
    carryMinimumAndMaximum(unread, &again);
    QCOMPARE(again.at(0).sensors.at(0).minimum, 50.0f);
    QCOMPARE(again.at(0).sensors.at(0).maximum, 65.0f);

    // A sensor that has never been read has no range to hand on: the first reading, 44, becomes
    // both ends. A minimum of 0 would mean its empty value had been carried over.
    std::vector<Device> neverRead{Device{"C", kProcessorClass, {makeUnreadSensor(kPackageSensorName, kTemperatureClass)}}};
    std::vector<Device> fresh = devicesFromSimulator("cpu.name C\ncpu.package 44\n");
    carryMinimumAndMaximum(neverRead, &fresh);
    QCOMPARE(fresh.at(0).sensors.at(0).minimum, 44.0f);
    QCOMPARE(fresh.at(0).sensors.at(0).maximum, 44.0f);
}

QTEST_GUILESS_MAIN(tst_SdkDevices)
#include "tst_sdkdevices.moc"
