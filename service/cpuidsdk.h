#pragma once

// The service's view of the CPUID sensor SDK. Every SDK call of the service goes
// through this interface, so that tests can put a fake SDK in its place.
//
// Owners hold an implementation through a shared pointer made for the concrete type,
// which destroys it; the interface itself is never deleted.
class CpuIdSdk
{
public:
    virtual bool isInitialized() const = 0;
    virtual bool initializeSdk(int configMask) = 0;
    virtual void uninitialize() = 0;
    virtual void refreshInformation() = 0;
    virtual int numberOfSensors(int device, int sensorClass) = 0;
    // name points into the SDK's memory, valid until the next call.
    virtual bool sensorInfo(int device, int sensor, int sensorClass, int *id, char **name, int *raw,
                            float *value, float *minimum, float *maximum) = 0;
    virtual int deviceClass(int device) = 0;
    // Owned by the SDK; null when it has no name.
    virtual char *deviceName(int device) = 0;
    virtual int numberOfDevices() = 0;

protected:
    ~CpuIdSdk() = default;
};
