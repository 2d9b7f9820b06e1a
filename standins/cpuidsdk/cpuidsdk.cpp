// The exported C interface of the sensor SDK stand-in. The one symbol,
// QueryInterface, hands out the entry points by the SDK's identifiers; any other
// identifier answers null. The entry points use the plain C calling convention,
// which is that of these functions on this platform. Strings handed out stay owned by the instance: a device
// name until the next refresh, a sensor name until the next sensorInfo call.

#include "sdkdevices.h"
#include "systemsensors.h"

#include <memory>
#include <string>
#include <vector>

using CpuidStandin::Device;
using CpuidStandin::Sensor;

namespace {

// init() sets and closeInstance() clears initialized and system together, which lets refresh()
// dereference system after testing the flag alone.
struct Instance {
    bool initialized = false;
    std::vector<Device> devices;
    // A copy of the name, so that a refresh replacing the devices does not pull it from under the
    // caller.
    std::string sensorName;
    CpuidStandin::SimulatorLink simulator;
    // Kept from one refresh to the next: it holds the open sensor files and NVML.
    std::unique_ptr<CpuidStandin::SystemSensors> system;
};

enum Identifier : unsigned int {
    kCreate = 0x11A22344,
    kDestroy = 0x96C92D92,
    kInit = 0xF11BE237,
    kClose = 0x45A08B41,
    kRefresh = 0x20FA41F4,
    kSensorCount = 0xDDEDBBDB,
    kSensorInfo = 0xC7CB8F97,
    kDeviceClass = 0x3DD67BAC,
    kDeviceName = 0xC05380A7,
    kDeviceCount = 0x5E36BC6D,
};

// The common check of the accessors: null for a null or uninitialized instance and for an index
// outside the list, which they turn into 0 or null. The result points into the list and lasts
// until that is replaced or cleared.
const Device *deviceAt(void *inst, int device)
{
    const Instance *instance = static_cast<Instance *>(inst);
    if (!instance || !instance->initialized || device < 0
        || static_cast<size_t>(device) >= instance->devices.size())
        return nullptr;
    return &instance->devices[static_cast<size_t>(device)];
}

// The new instance answers with empty results until init() has run on it.
void *create()
{
    return new Instance;
}

void destroy(void *inst)
{
    delete static_cast<Instance *>(inst);
}

void refresh(void *inst)
{
    Instance *instance = static_cast<Instance *>(inst);
    if (!instance || !instance->initialized)
        return;
    // Read into a list of its own, because the next step still needs the previous one; after the
    // move the earlier readings are gone.
    std::vector<Device> devices = CpuidStandin::readDevices(instance->simulator, *instance->system);
    CpuidStandin::carryMinimumAndMaximum(instance->devices, &devices);
    instance->devices = std::move(devices);
}

// The strings and the number passed in are not used. Both error outputs are set to 0 even when a
// null instance makes the call fail.
int init(void *inst, const char *, const char *, int, int *errorClass, int *errorDetail)
{
    if (errorClass)
        *errorClass = 0;
    if (errorDetail)
        *errorDetail = 0;
    Instance *instance = static_cast<Instance *>(inst);
    if (!instance)
        return 0;
    // Flag and sensors must be in place before refresh(), which does nothing on an uninitialized
    // instance. A second init() keeps the device list, so refresh() still has the earlier readings
    // to carry over; after closeInstance() there are none.
    instance->initialized = true;
    instance->system = std::make_unique<CpuidStandin::SystemSensors>(CpuidStandin::sysfsRoot(), "/proc/cpuinfo");
    refresh(instance);
    return 1;
}

void closeInstance(void *inst)
{
    Instance *instance = static_cast<Instance *>(inst);
    if (!instance)
        return;
    instance->initialized = false;
    instance->devices.clear();
    instance->system.reset();
}

int deviceCount(void *inst)
{
    const Instance *instance = static_cast<Instance *>(inst);
    if (!instance || !instance->initialized)
        return 0;
    return static_cast<int>(instance->devices.size());
}

int deviceClass(void *inst, int device)
{
    const Device *found = deviceAt(inst, device);
    return found ? found->deviceClass : 0;
}

char *deviceName(void *inst, int device)
{
    const Device *found = deviceAt(inst, device);
    return found ? const_cast<char *>(found->name.c_str()) : nullptr;
}

int sensorCount(void *inst, int device, int sensorClass)
{
    const Device *found = deviceAt(inst, device);
    return found ? found->countOfClass(sensorClass) : 0;
}

// The sensor index counts within sensorClass, not over the whole device. Each output pointer may
// be null, and a sensor that is absent or not valid returns 0 with the outputs left as they were.
int sensorInfo(void *inst, int device, int sensor, int sensorClass, int *id, char **name, int *raw,
               float *value, float *minimum, float *maximum)
{
    const Device *found = deviceAt(inst, device);
    const Sensor *chosen = found ? found->sensorOfClass(sensorClass, sensor) : nullptr;
    if (!chosen || !chosen->valid)
        return 0;
    Instance *instance = static_cast<Instance *>(inst);
    instance->sensorName = chosen->name;
    // A class of 4096 and sensor 2 would give id 4098.
    if (id)
        *id = sensorClass + sensor;
    if (name)
        *name = instance->sensorName.data();
    // Cuts off the fraction: 45.7 becomes 45.
    if (raw)
        *raw = static_cast<int>(chosen->value);
    if (value)
        *value = chosen->value;
    if (minimum)
        *minimum = chosen->minimum;
    if (maximum)
        *maximum = chosen->maximum;
    return 1;
}

} // namespace

// The pointer carries no type, so a caller must cast it back to the exact signature of the
// function behind the identifier before calling it.
extern "C" __attribute__((visibility("default"))) void *QueryInterface(unsigned int id)
{
    switch (id) {
    case kCreate:
        return reinterpret_cast<void *>(&create);
    case kDestroy:
        return reinterpret_cast<void *>(&destroy);
    case kInit:
        return reinterpret_cast<void *>(&init);
    case kClose:
        return reinterpret_cast<void *>(&closeInstance);
    case kRefresh:
        return reinterpret_cast<void *>(&refresh);
    case kSensorCount:
        return reinterpret_cast<void *>(&sensorCount);
    case kSensorInfo:
        return reinterpret_cast<void *>(&sensorInfo);
    case kDeviceClass:
        return reinterpret_cast<void *>(&deviceClass);
    case kDeviceName:
        return reinterpret_cast<void *>(&deviceName);
    case kDeviceCount:
        return reinterpret_cast<void *>(&deviceCount);
    default:
        return nullptr;
    }
}
