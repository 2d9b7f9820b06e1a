#pragma once

#include "cpuidsdk.h"
#include "sdkfunctiontable.h"

#include <QString>

#include <memory>

class QLibrary;

// The binding to the sensor SDK library: libcpuidsdk64.so, loaded from the folder of
// the running executable (or a folder given for tests). Any library exporting
// QueryInterface with the SDK's identifiers can stand in for it.
//
// Not thread-safe: initializeSdk, the other calls and uninitialize follow each other
// on one thread at a time. Failures are logged under "cpuid.service.lib.controller".
class CpuIdSdkImpl final : public CpuIdSdk
{
public:
    explicit CpuIdSdkImpl(const QString &libraryDirectory = QString());
    ~CpuIdSdkImpl();
    CpuIdSdkImpl(const CpuIdSdkImpl &) = delete;
    CpuIdSdkImpl &operator=(const CpuIdSdkImpl &) = delete;

    bool isInitialized() const override { return m_initialized; }
    bool initializeSdk(int configMask) override;
    void uninitialize() override;
    void refreshInformation() override;
    int numberOfSensors(int device, int sensorClass) override;
    bool sensorInfo(int device, int sensor, int sensorClass, int *id, char **name, int *raw, float *value,
                    float *minimum, float *maximum) override;
    int deviceClass(int device) override;
    char *deviceName(int device) override;
    int numberOfDevices() override;

    // The SDK's file name as it is passed to its init call.
    static const char *const kSdkFileName;
    // The library file looked for.
    static const char *const kLibraryFileName;

private:
    QByteArray sdkDirectory() const;
    bool ready() const;

    std::unique_ptr<SdkFunctionTable> m_functions;
    QLibrary *m_library = nullptr;
    bool m_initialized = false;
    void *m_instance = nullptr;
    QString m_libraryDirectory;
};
