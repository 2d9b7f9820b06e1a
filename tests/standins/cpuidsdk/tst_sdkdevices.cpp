#include "sdkdevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace CpuidStandin;

namespace {

// "name:class:value" per sensor, devices as "name|class|sensors..." for comparisons.
QString describe(const std::vector<Device> &devices)
{
    QStringList text;
    for (const Device &device : devices) {
        QStringList parts{QString::fromStdString(device.name), QString::number(device.deviceClass, 16)};
        for (const Sensor &sensor : device.sensors)
            parts << QStringLiteral("%1:%2:%3")
                         .arg(QString::fromStdString(sensor.name))
                         .arg(sensor.sensorClass, 0, 16)
                         .arg(static_cast<double>(sensor.value));
        text << parts.join(QLatin1Char('|'));
    }
    return text.join(QLatin1Char('\n'));
}

// Writes a file of a fake /sys tree, creating its folders.
void put(const QTemporaryDir &root, const QString &path, const QByteArray &content)
{
    const QString full = root.filePath(path);
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content + '\n');
}

} // namespace

class tst_SdkDevices : public QObject
{
    Q_OBJECT

private slots:
    void simulator_data();
    void simulator();
    void hwmon_data();
    void hwmon();
    void minimumAndMaximumCarryOver();
};

void tst_SdkDevices::simulator_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("devices");

    QTest::newRow("velmora") << QByteArray("cpu.name Pellix Virtual CPU\ncpu.package 45.20\n"
                                           "gpu.name NVIDIA GeForce RTX 5080\ngpu.temperature 50.10\n"
                                           "gpu.fans 3\ngpu.fan1 1200.00\ngpu.fan2 1210.50\ngpu.fan3 1220.00\n")
                             << "Pellix Virtual CPU|4|Package:2000:45.2\n"
                                "NVIDIA GeForce RTX 5080|20|GPU:2000:50.1|Fan #1:3000:1200|Fan #2:3000:1210.5"
                                "|Fan #3:3000:1220";
    QTest::newRow("no card") << QByteArray("cpu.name Pellix Virtual CPU\ncpu.package 61.00\n")
                             << "Pellix Virtual CPU|4|Package:2000:61";
    QTest::newRow("two fans") << QByteArray("cpu.name C\ncpu.package 40\ngpu.name NVIDIA X\ngpu.temperature 50\n"
                                            "gpu.fans 2\ngpu.fan1 900\ngpu.fan2 950\n")
                              << "C|4|Package:2000:40\nNVIDIA X|20|GPU:2000:50|Fan #1:3000:900|Fan #2:3000:950";
    QTest::newRow("no answer") << QByteArray() << QString();
    QTest::newRow("unreadable values") << QByteArray("cpu.name C\ncpu.package hot\ngpu.name G\ngpu.fan1 x\n")
                                       << "C|4\nG|20";
}

void tst_SdkDevices::simulator()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, devices);
    QCOMPARE(describe(devicesFromSimulator(text.toStdString())), devices);
}

void tst_SdkDevices::hwmon_data()
{
    QTest::addColumn<QStringList>("files");   // "path=content"
    QTest::addColumn<QString>("devices");

    const QStringList cpuinfo{"cpuinfo=processor\t: 0\nmodel name\t: Test Core i7"};
    const QStringList coretemp{"hwmon/hwmon1/name=coretemp",         "hwmon/hwmon1/temp1_label=Package id 0",
                               "hwmon/hwmon1/temp1_input=52000",      "hwmon/hwmon1/temp2_label=Core 0",
                               "hwmon/hwmon1/temp2_input=49000"};
    const QStringList nvidia{"hwmon/hwmon10/name=nouveau",        "hwmon/hwmon10/device/class=0x030000",
                             "hwmon/hwmon10/device/vendor=0x10de", "hwmon/hwmon10/device/device=0x2704",
                             "hwmon/hwmon10/temp1_input=47500",    "hwmon/hwmon10/fan1_input=1100",
                             "hwmon/hwmon10/fan2_input=1150"};

    QTest::newRow("intel and nvidia") << cpuinfo + coretemp + nvidia
                                      << "Test Core i7|4|Package:2000:52\n"
                                         "NVIDIA graphics adapter [10de:2704]|20|GPU:2000:47.5|Fan #1:3000:1100"
                                         "|Fan #2:3000:1150";
    QTest::newRow("card listed first") << QStringList{"hwmon/hwmon0/name=amdgpu",
                                                      "hwmon/hwmon0/device/class=0x038000",
                                                      "hwmon/hwmon0/device/vendor=0x1002",
                                                      "hwmon/hwmon0/device/device=0x73bf",
                                                      "hwmon/hwmon0/temp1_label=edge",
                                                      "hwmon/hwmon0/temp1_input=40000"}
                                              + coretemp
                                       << "Processor|4|Package:2000:52\nAMD graphics adapter [1002:73bf]|20|GPU:2000:40";
    QTest::newRow("k10temp prefers Tdie") << cpuinfo + QStringList{"hwmon/hwmon2/name=k10temp",
                                                                   "hwmon/hwmon2/temp1_label=Tctl",
                                                                   "hwmon/hwmon2/temp1_input=70000",
                                                                   "hwmon/hwmon2/temp2_label=Tdie",
                                                                   "hwmon/hwmon2/temp2_input=60000"}
                                          << "Test Core i7|4|Package:2000:60";
    QTest::newRow("k10temp with Tctl only") << QStringList{"hwmon/hwmon2/name=k10temp",
                                                           "hwmon/hwmon2/temp1_label=Tctl",
                                                           "hwmon/hwmon2/temp1_input=65125"}
                                            << "Processor|4|Package:2000:65.125";
    QTest::newRow("other chips left out") << QStringList{"hwmon/hwmon0/name=nvme",
                                                         "hwmon/hwmon0/device/class=0x010802",
                                                         "hwmon/hwmon0/temp1_input=38000",
                                                         "hwmon/hwmon3/name=acpitz",
                                                         "hwmon/hwmon3/temp1_input=27800"}
                                          << QString();
    QTest::newRow("unreadable package") << QStringList{"hwmon/hwmon1/name=coretemp",
                                                       "hwmon/hwmon1/temp1_label=Package id 0",
                                                       "hwmon/hwmon1/temp1_input=busy"}
                                        << QString();
    QTest::newRow("no hwmon") << QStringList{} << QString();
}

void tst_SdkDevices::hwmon()
{
    QFETCH(QStringList, files);
    QFETCH(QString, devices);

    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("hwmon")));
    for (const QString &file : files)
        put(root, file.section(QLatin1Char('='), 0, 0), file.section(QLatin1Char('='), 1).toUtf8());
    QCOMPARE(describe(devicesFromHwmon(root.filePath("hwmon").toStdString(), root.filePath("cpuinfo").toStdString())),
             devices);
}

void tst_SdkDevices::minimumAndMaximumCarryOver()
{
    std::vector<Device> first = devicesFromSimulator("cpu.name C\ncpu.package 50\n");
    std::vector<Device> second = devicesFromSimulator("cpu.name C\ncpu.package 60\n");
    carryMinimumAndMaximum(first, &second);
    std::vector<Device> third = devicesFromSimulator("cpu.name C\ncpu.package 55\n");
    carryMinimumAndMaximum(second, &third);
    QCOMPARE(third.at(0).sensors.at(0).value, 55.0f);
    QCOMPARE(third.at(0).sensors.at(0).minimum, 50.0f);
    QCOMPARE(third.at(0).sensors.at(0).maximum, 60.0f);

    // Another device starts afresh.
    std::vector<Device> renamed = devicesFromSimulator("cpu.name D\ncpu.package 70\n");
    carryMinimumAndMaximum(third, &renamed);
    QCOMPARE(renamed.at(0).sensors.at(0).minimum, 70.0f);
}

QTEST_GUILESS_MAIN(tst_SdkDevices)
#include "tst_sdkdevices.moc"
