/*
 * Drives CpuIdSdkImpl against a simulated machine that SimServer offers on a local socket. Each
 * test starts with a new server and a newly initialised SDK object, both made in init() and taken
 * down in cleanup(). A test changes the machine through control() or by replacing the server,
 * calls refreshInformation(), and only then compares what the device and sensor calls return.
 */
#include "cpuidsdkimpl.h"
#include "simserver.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The sensor classes also choose the list that a sensor index counts in: on the card, index 0 is
// the GPU temperature under kTemperature and the first fan under kFan.
constexpr int kProcessor = 0x04;
constexpr int kDisplayAdapter = 0x20;
constexpr int kTemperature = 0x2000;
constexpr int kFan = 0x3000;

struct Reading {
    bool ok = false;
    QByteArray name;
    float value = 0;
};

// Bundles sensorInfo's output parameters into one value and drops the id, raw value, minimum and
// maximum, which no test here looks at.
Reading read(CpuIdSdk &sdk, int device, int sensor, int sensorClass)
{
    Reading reading;
    int id = 0, raw = 0;
    char *name = nullptr;
    float minimum = 0, maximum = 0;
    reading.ok = sdk.sensorInfo(device, sensor, sensorClass, &id, &name, &raw, &reading.value, &minimum, &maximum);
    // A failed call may leave the pointer null; the name is then empty, and a non-null one is
    // copied.
    reading.name = name ? QByteArray(name) : QByteArray();
    return reading;
}

} // namespace

// The stand-in library as Airloom loads it, reading a virtual machine's sensors.
class tst_CpuidSdkStandin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsTheVirtualMachine();
    void followsTheGraphicsCard();
    void noMachineMeansNoDevices();
    void readsARestartedMachine();
    void outOfRangeIndexesFail();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server;
    std::unique_ptr<CpuIdSdkImpl> m_sdk;
};

void tst_CpuidSdkStandin::init()
{
    const QString socket = m_dir.filePath(QStringLiteral("sim.sock"));
    // The same path goes into the environment and to the server, and the server is started before
    // the SDK is initialised, so there is a machine to find from the beginning.
    qputenv("PELLIX_SIM_SOCKET", socket.toLocal8Bit());
    m_server = std::make_unique<SimServer>(std::make_unique<SimMachine>(SimMachine::Kind::Velmora),
                                           socket.toStdString());
    std::string error;
    QVERIFY2(m_server->start(&error), error.c_str());
    m_sdk = std::make_unique<CpuIdSdkImpl>(QStringLiteral(STANDIN_DIR));
    QVERIFY(m_sdk->initializeSdk(0x7FFFFEBF));
}

void tst_CpuidSdkStandin::cleanup()
{
    // m_sdk is still null if init() stopped before creating it. The SDK goes before the server, so
    // it is never left running without one here.
    if (m_sdk)
        m_sdk->uninitialize();
    m_sdk.reset();
    m_server.reset();
}

void tst_CpuidSdkStandin::readsTheVirtualMachine()
{
    // 51.5 and 45.25 are exact in binary, so they pass through text and float unchanged.
    m_server->control("temp cpu 51.5");
    m_server->control("temp gpu 45.25");
    m_sdk->refreshInformation();

    QCOMPARE(m_sdk->numberOfDevices(), 2);
    QCOMPARE(m_sdk->deviceClass(0), kProcessor);
    QCOMPARE(QByteArray(m_sdk->deviceName(0)), QByteArray("Pellix Virtual CPU"));
    QCOMPARE(m_sdk->numberOfSensors(0, kTemperature), 1);
    const Reading package = read(*m_sdk, 0, 0, kTemperature);
    QVERIFY(package.ok);
    QCOMPARE(package.name, QByteArray("Package"));
    QCOMPARE(package.value, 51.5f);

    QCOMPARE(m_sdk->deviceClass(1), kDisplayAdapter);
    // The temporary string lives until the end of this statement, long enough for QByteArray to
    // copy its characters.
    const QByteArray cardName = m_server->withMachine([](SimMachine &machine) { return machine.gpu().name; }).c_str();
    QCOMPARE(QByteArray(m_sdk->deviceName(1)), cardName);
    const Reading gpu = read(*m_sdk, 1, 0, kTemperature);
    QCOMPARE(gpu.name, QByteArray("GPU"));
    QCOMPARE(gpu.value, 45.25f);

    // The expected speeds come from the machine itself, not from constants. They are doubles and
    // the SDK returns floats, hence the small tolerance below.
    const std::vector<double> fans = m_server->withMachine([](SimMachine &machine) { return machine.gpuFanRpms(); });
    QCOMPARE(m_sdk->numberOfSensors(1, kFan), static_cast<int>(fans.size()));
    for (int fan = 0; fan < static_cast<int>(fans.size()); ++fan) {
        const Reading rpm = read(*m_sdk, 1, fan, kFan);
        QVERIFY(rpm.ok);
        QVERIFY(qAbs(rpm.value - fans[static_cast<size_t>(fan)]) < 0.01);
    }
}

void tst_CpuidSdkStandin::followsTheGraphicsCard()
{
    // The device count must go from one without a card to two with it, in the same SDK session.
    // Everything after "gpu " is the new card's name.
    m_server->control("gpu none");
    m_sdk->refreshInformation();
    QCOMPARE(m_sdk->numberOfDevices(), 1);
    QCOMPARE(m_sdk->deviceClass(0), kProcessor);

    m_server->control("gpu nvidia test card");
    m_sdk->refreshInformation();
    QCOMPARE(m_sdk->numberOfDevices(), 2);
    QCOMPARE(QByteArray(m_sdk->deviceName(1)), QByteArray("nvidia test card"));
}

void tst_CpuidSdkStandin::noMachineMeansNoDevices()
{
    // With nobody answering, a refresh has to empty the list instead of keeping the last known
    // devices.
    m_server.reset();
    m_sdk->refreshInformation();
    QCOMPARE(m_sdk->numberOfDevices(), 0);
    QCOMPARE(m_sdk->deviceName(0), nullptr);
    QVERIFY(!read(*m_sdk, 0, 0, kTemperature).ok);
}

void tst_CpuidSdkStandin::readsARestartedMachine()
{
    m_sdk->refreshInformation();
    QCOMPARE(m_sdk->numberOfDevices(), 2);

    const std::string socket = m_server->socketPath();
    // Destroyed first, because make_unique would otherwise build the new server on the same path
    // while the old one still existed. The path was copied out beforehand for the same reason.
    m_server.reset();
    m_server = std::make_unique<SimServer>(std::make_unique<SimMachine>(SimMachine::Kind::Velmora), socket);
    std::string error;
    QVERIFY2(m_server->start(&error), error.c_str());
    // Makes the new machine differ from the old one: two devices after the refresh would mean
    // stale data.
    m_server->control("gpu none");

    m_sdk->refreshInformation();
    QCOMPARE(m_sdk->numberOfDevices(), 1);
}

void tst_CpuidSdkStandin::outOfRangeIndexesFail()
{
    m_sdk->refreshInformation();
    // The machine has two devices, 0 and 1, so 2 is the first index past the end.
    for (const int device : {-1, 2, 1000}) {
        QCOMPARE(m_sdk->deviceClass(device), 0);
        QCOMPARE(m_sdk->deviceName(device), nullptr);
        QCOMPARE(m_sdk->numberOfSensors(device, kTemperature), 0);
        QVERIFY(!read(*m_sdk, device, 0, kTemperature).ok);
    }
    // The processor has a single temperature, so sensor 1 is already out of range; an unknown
    // class counts no sensors instead of failing.
    QVERIFY(!read(*m_sdk, 0, 1, kTemperature).ok);
    QVERIFY(!read(*m_sdk, 0, -1, kTemperature).ok);
    QVERIFY(!read(*m_sdk, 1, 3, kFan).ok);
    QCOMPARE(m_sdk->numberOfSensors(0, 0x1234), 0);
}

QTEST_GUILESS_MAIN(tst_CpuidSdkStandin)
#include "tst_cpuidsdkstandin.moc"
