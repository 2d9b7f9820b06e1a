#pragma once

#include "cpuidsdk.h"

#include "protocol/sensordatagram.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUdpSocket;

// One cycle of the service's work: reads the CPU package temperature, the graphics
// card's temperature and fan speeds through the sensor SDK, publishes them as a
// SensorDatagram to 127.0.0.1 on each of its ports and reports the temperatures to
// the Velmora controller.
//
// initialize() and release() run on the thread that owns the server while no cycle
// runs; the cycle steps run on the worker thread.
class CpuidSdkWorker : public QObject
{
    Q_OBJECT

public:
    // What the worker reaches outside itself. The defaults are the real ones.
    struct Hooks {
        Hooks();
        std::function<std::shared_ptr<CpuIdSdk>()> createSdk;
        std::function<void(int milliseconds)> sleep;
        // Ends every process of the service, this one included.
        std::function<void()> terminateService;
        std::function<QString(const QByteArray &deviceText, const QByteArray &selector,
                              const QByteArray &commandText, qint32 reportLength)>
            sendHidCommand;
    };

    // The SDK's classification codes.
    static constexpr int kProcessorClass = 0x04;
    static constexpr int kDisplayAdapterClass = 0x20;
    static constexpr int kTemperatureSensorClass = 0x2000;
    static constexpr int kFanSensorClass = 0x3000;
    static constexpr int kConfigMask = 0x7FFFFEBF;
    static constexpr int kMaxGpuFans = 3;
    static constexpr int kGpuSearchFailuresBeforeRestart = 5;
    static constexpr int kGpuSearchSleepMs = 1000;
    // Devices and sensors looked at per search, whatever count the SDK reports.
    static constexpr int kMaxSdkEntries = 256;
    static constexpr const auto &kPorts = SensorDatagram::kPorts;

    explicit CpuidSdkWorker(const Hooks &hooks = Hooks());
    ~CpuidSdkWorker() override;

    bool initialize();
    // Steps 2 to 6 of a cycle: refresh, read, publish, report.
    void runCycle();
    void readTemperatures();
    void readGpuFanSpeeds();
    void sendSensorDatagram();
    void sendTemperatureReport();
    bool findGpuSensor();
    bool findCpuPackageSensor();
    void release();
    // Deletes the socket on the thread it works on; see CpuidSdkServer::start.
    void closeSocket();

    SensorDatagram readings() const { return m_readings; }
    int gpuDeviceIndex() const { return m_gpuDeviceIndex; }
    int gpuSensorIndex() const { return m_gpuSensorIndex; }
    int gpuFanCount() const { return m_gpuFanCount; }
    int cpuDeviceIndex() const { return m_cpuDeviceIndex; }
    int cpuSensorIndex() const { return m_cpuSensorIndex; }
    int gpuSearchFailures() const { return m_gpuSearchFailures; }

private:
    // One sensor's value, name and id; false when the call fails.
    bool readSensor(int device, int sensor, int sensorClass, float *value, int *id = nullptr,
                    QByteArray *name = nullptr);

    Hooks m_hooks;
    std::shared_ptr<CpuIdSdk> m_sdk;
    QUdpSocket *m_socket = nullptr;
    SensorDatagram m_readings;
    int m_gpuDeviceIndex = -1;
    int m_gpuSensorIndex = -1;
    int m_gpuFanCount = -1;
    int m_cpuDeviceIndex = -1;
    int m_cpuSensorIndex = -1;
    int m_gpuSearchFailures = 0;
};
