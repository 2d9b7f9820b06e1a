/*
 * Stands in for the sensor SDK by answering the CpuIdSdk calls from a FakeMachine value. A test
 * builds the machine with temperature(), fan(), processor() and card() and hands it to FakeSdk; a
 * caller then walks it by device index, and by sensor class and index. Overrides can make the
 * counts disagree with the lists, and the index checks decide what the surplus entries answer.
 * Counters and flags record what the caller did. The queries do not depend on initializeSdk()
 * having been called.
 */
#pragma once

#include "cpuidsdk.h"

#include <QByteArray>
#include <QMetaType>
#include <QVector>

#include <atomic>
#include <climits>

// A sensor SDK in memory: a list of devices with their sensors, numbered per class
// as the SDK numbers them. Counts can be overridden to play a misbehaving SDK.
struct FakeSensor {
    QByteArray name;
    int sensorClass = 0;
    float value = 0;
    bool fails = false;
    bool nullName = false;
};

struct FakeDevice {
    int deviceClass = 0;
    QByteArray name;
    bool nullName = false;
    QVector<FakeSensor> sensors;
};

struct FakeMachine {
    QVector<FakeDevice> devices;
    // INT_MIN means no override, which leaves 0 and negative counts free to be played.
    int deviceCountOverride = INT_MIN;
    int sensorCountOverride = INT_MIN;
};
Q_DECLARE_METATYPE(FakeMachine)

constexpr int kProcessor = 0x04;
constexpr int kDisplayAdapter = 0x20;
constexpr int kTemperature = 0x2000;
constexpr int kFan = 0x3000;

inline FakeSensor temperature(const QByteArray &name, float value)
{
    return FakeSensor{name, kTemperature, value};
}

inline FakeSensor fan(float rpm)
{
    return FakeSensor{"Fan", kFan, rpm};
}

inline FakeDevice processor(float package)
{
    return FakeDevice{kProcessor, "Test CPU", false, {temperature("Package", package), temperature("Core #0", 40)}};
}

inline FakeDevice card(const QByteArray &name, float gpu, const QVector<float> &fans)
{
    FakeDevice device{kDisplayAdapter, name, false, {temperature("GPU", gpu)}};
    for (const float rpm : fans)
        device.sensors.append(fan(rpm));
    return device;
}

class FakeSdk final : public CpuIdSdk
{
public:
    explicit FakeSdk(const FakeMachine &fakeMachine = FakeMachine(), bool initializes = true)
        : machine(fakeMachine)
        , m_initializes(initializes)
    {
    }

    FakeMachine machine;
    int configMask = 0;
    // Atomic, so a test can read the two counters while another thread drives the SDK.
    std::atomic<int> refreshes{0};
    std::atomic<int> calls{0};
    bool uninitialized = false;

    bool isInitialized() const override { return m_initialized; }
    bool initializeSdk(int mask) override
    {
        configMask = mask;
        m_initialized = m_initializes;
        return m_initialized;
    }
    void uninitialize() override
    {
        m_initialized = false;
        uninitialized = true;
    }
    void refreshInformation() override { ++refreshes; }
    int numberOfDevices() override
    {
        ++calls;
        return machine.deviceCountOverride != INT_MIN ? machine.deviceCountOverride : machine.devices.size();
    }
    int deviceClass(int device) override
    {
        ++calls;
        // With a count override of 5 on an empty machine, devices 0 to 4 pose as display adapters,
        // so a caller looking for cards has reason to ask for their names and sensors.
        return valid(device) ? machine.devices[device].deviceClass : (machine.deviceCountOverride > 0 ? kDisplayAdapter : 0);
    }
    char *deviceName(int device) override
    {
        ++calls;
        if (!valid(device) || machine.devices[device].nullName)
            return nullptr;
        // Kept in a member because the caller gets a bare pointer: it holds until a later
        // deviceName() call replaces the name.
        m_name = machine.devices[device].name;
        return m_name.data();
    }
    int numberOfSensors(int device, int sensorClass) override
    {
        ++calls;
        // Applies to all devices and classes alike, even to an index outside the list.
        if (machine.sensorCountOverride != INT_MIN)
            return machine.sensorCountOverride;
        return valid(device) ? ofClass(device, sensorClass).size() : 0;
    }
    bool sensorInfo(int device, int sensor, int sensorClass, int *id, char **name, int *raw, float *value,
                    float *minimum, float *maximum) override
    {
        ++calls;
        if (!valid(device))
            return false;
        const QVector<FakeSensor> sensors = ofClass(device, sensorClass);
        if (sensor < 0 || sensor >= sensors.size() || sensors[sensor].fails)
            return false;
        // The local list ends with this call, so the name moves to a member that outlives it; the
        // next successful call replaces it.
        m_sensorName = sensors[sensor].name;
        *id = sensorClass + sensor;
        *name = sensors[sensor].nullName ? nullptr : m_sensorName.data();
        *raw = static_cast<int>(sensors[sensor].value);
        *value = *minimum = *maximum = sensors[sensor].value;
        return true;
    }

private:
    bool valid(int device) const { return device >= 0 && device < machine.devices.size(); }
    // Callers check the device first, since the index is used as it is. The position in the result
    // is the SDK's sensor number: for card() with two fans the list is GPU, Fan, Fan, yet the fans
    // are numbers 0 and 1 of kFan.
    QVector<FakeSensor> ofClass(int device, int sensorClass) const
    {
        QVector<FakeSensor> result;
        for (const FakeSensor &sensor : machine.devices[device].sensors) {
            if (sensor.sensorClass == sensorClass)
                result.append(sensor);
        }
        return result;
    }

    bool m_initializes;
    bool m_initialized = false;
    QByteArray m_name;
    QByteArray m_sensorName;
};
