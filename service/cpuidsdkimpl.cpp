/*
 * Binds the service to the sensor SDK at run time. initializeSdk() loads the library, resolves its
 * one exported symbol, QueryInterface, and uses that to fill the function table; it then creates
 * an SDK instance and initializes it. The other calls go through the table with that instance as
 * first argument, but only after ready() has confirmed the initialization. uninitialize() closes
 * and destroys the instance and also cleans up after most failed starts.
 */
#include "cpuidsdkimpl.h"

#include "executablepath.h"

#include <QDebug>
#include <QLibrary>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSdk, "cpuid.service.lib.controller")

// Error classes of the SDK's init call.
constexpr int kDriverError = 2;
constexpr int kVirtualMachineDetected = 4;
constexpr int kSdkMutexLocked = 8;

} // namespace

const char *const CpuIdSdkImpl::kSdkFileName = "cpuidsdk64.dll";
const char *const CpuIdSdkImpl::kLibraryFileName = "libcpuidsdk64.so";

CpuIdSdkImpl::CpuIdSdkImpl(const QString &libraryDirectory)
    : m_functions(std::make_unique<SdkFunctionTable>())
    , m_libraryDirectory(libraryDirectory)
{
}

// Deletes the library object without unloading the library, and never calls the SDK.
CpuIdSdkImpl::~CpuIdSdkImpl()
{
    delete m_library;
}

// Gives the folder without a trailing separator, as the caller adds one: "/opt/app/service" has
// its last slash at 8 and yields "/opt/app". A folder given to the constructor takes precedence.
QByteArray CpuIdSdkImpl::sdkDirectory() const
{
    if (!m_libraryDirectory.isEmpty())
        return m_libraryDirectory.toLocal8Bit();
    const QByteArray executable = runningExecutablePath();
    if (executable.isEmpty())
        return QByteArray();
    // lastIndexOf() returns -1 for a separator that does not occur, so the larger result is the
    // last separator of either kind.
    const int separator = qMax(executable.lastIndexOf('/'), executable.lastIndexOf('\\'));
    if (separator < 0) {
        qCCritical(lcSdk, "Failed to correct directory path.\n");
        return QByteArray();
    }
    return executable.left(separator);
}

bool CpuIdSdkImpl::initializeSdk(int configMask)
{
    const QByteArray directory = sdkDirectory();
    const QString libraryPath = QString::fromLocal8Bit(directory) + QLatin1Char('/') + QLatin1String(kLibraryFileName);
    qDebug() << libraryPath;
    qCInfo(lcSdk, "initializeSdk");

    delete m_library;
    m_library = new QLibrary(libraryPath);
    // resolve() loads the library if needed, so a null result means either a failed load or a
    // missing symbol; errorString() tells which.
    m_functions->entryPoints[SdkFunctionTable::QueryInterface] =
        reinterpret_cast<void *>(m_library->resolve("QueryInterface"));
    const auto queryInterface =
        m_functions->entry<SdkFunctionTable::QueryInterfaceFunction>(SdkFunctionTable::QueryInterface);
    if (!queryInterface) {
        qCCritical(lcSdk).noquote() << "Could not load cpuid library." << m_library->errorString();
        return false;
    }

    // The loop goes on after a missing function, so every listed slot is overwritten and no
    // pointer from an earlier load remains in it.
    bool complete = true;
    for (const SdkFunctionTable::Entry &entry : SdkFunctionTable::kEntries) {
        m_functions->entryPoints[entry.slot] = queryInterface(entry.identifier);
        complete = complete && m_functions->entryPoints[entry.slot];
    }
    if (!complete) {
        qCCritical(lcSdk, "Could not initialize sdk. Could not load sdk functions!");
        uninitialize();
        return false;
    }

    m_instance = m_functions->entry<SdkFunctionTable::CreateInstanceFunction>(SdkFunctionTable::CreateInstance)();
    if (!m_instance) {
        qCCritical(lcSdk, "Could not create sdk object");
        uninitialize();
        return false;
    }

    m_initialized = true;
    int errorClass = 0;
    int errorDetail = 0;
    if (m_functions->entry<SdkFunctionTable::InitFunction>(SdkFunctionTable::Init)(
            m_instance, directory.constData(), kSdkFileName, configMask, &errorClass, &errorDetail))
        return true;

    m_initialized = false;
    // The class is compared as a whole value, not as bits. For the three known classes the
    // instance and the library are given up at once; any other class just returns false and leaves
    // both for a later uninitialize().
    switch (errorClass) {
    case kDriverError:
        qCCritical(lcSdk, "Could not initialize sdk. Driver error. %d", errorDetail);
        uninitialize();
        break;
    case kVirtualMachineDetected:
        qCCritical(lcSdk, "Could not initialize sdk. Virtual machine detected!.");
        uninitialize();
        break;
    case kSdkMutexLocked:
        qCCritical(lcSdk, "Could not initialize sdk. SDK mutex locked.");
        uninitialize();
        break;
    default:
        break;
    }
    return false;
}

// Can be called repeatedly, since a null instance and a null library are skipped. Clearing the
// flag first makes ready() turn down later calls.
void CpuIdSdkImpl::uninitialize()
{
    m_initialized = false;
    if (m_instance) {
        // Close has to precede DestroyInstance, which ends the handle's life. Both slots are
        // checked because a failed start may leave the table incomplete.
        if (const auto close = m_functions->entry<SdkFunctionTable::CloseFunction>(SdkFunctionTable::Close))
            close(m_instance);
        if (const auto destroy =
                m_functions->entry<SdkFunctionTable::DestroyInstanceFunction>(SdkFunctionTable::DestroyInstance)) {
            destroy(m_instance);
            m_instance = nullptr;
        }
    }
    if (!m_library)
        return;
    if (!m_library->isLoaded())
        qCCritical(lcSdk).noquote() << "Could not free library!" << m_library->errorString();
    delete m_library;
    m_library = nullptr;
}

// Guards the calls below, as their table slots and the instance may still be null. It logs a
// warning at each refused call.
bool CpuIdSdkImpl::ready() const
{
    if (m_initialized)
        return true;
    qCWarning(lcSdk, "Warning: CPUID sdk is not initialized!");
    return false;
}

void CpuIdSdkImpl::refreshInformation()
{
    if (ready())
        m_functions->entry<SdkFunctionTable::RefreshInformationFunction>(SdkFunctionTable::RefreshInformation)(
            m_instance);
}

// Before initialization the result is -1, which a caller can tell from a device with 0 sensors.
int CpuIdSdkImpl::numberOfSensors(int device, int sensorClass)
{
    if (!ready())
        return -1;
    return m_functions->entry<SdkFunctionTable::NumberOfSensorsFunction>(SdkFunctionTable::NumberOfSensors)(
        m_instance, device, sensorClass);
}

// When this returns false for want of initialization, the output arguments have not been written.
bool CpuIdSdkImpl::sensorInfo(int device, int sensor, int sensorClass, int *id, char **name, int *raw, float *value,
                              float *minimum, float *maximum)
{
    if (!ready())
        return false;
    return m_functions->entry<SdkFunctionTable::SensorInformationFunction>(SdkFunctionTable::SensorInformation)(
               m_instance, device, sensor, sensorClass, id, name, raw, value, minimum, maximum)
        != 0;
}

int CpuIdSdkImpl::deviceClass(int device)
{
    if (!ready())
        return -1;
    return m_functions->entry<SdkFunctionTable::DeviceClassFunction>(SdkFunctionTable::DeviceClass)(m_instance,
                                                                                                     device);
}

// Null can mean a device without a name or an uninitialized SDK; isInitialized() tells them apart.
char *CpuIdSdkImpl::deviceName(int device)
{
    if (!ready())
        return nullptr;
    return m_functions->entry<SdkFunctionTable::DeviceNameFunction>(SdkFunctionTable::DeviceName)(m_instance,
                                                                                                   device);
}

int CpuIdSdkImpl::numberOfDevices()
{
    if (!ready())
        return -1;
    return m_functions->entry<SdkFunctionTable::NumberOfDevicesFunction>(SdkFunctionTable::NumberOfDevices)(
        m_instance);
}
