// A small SDK library for the binding's tests, built once per behaviour (FAKE_SDK_*
// definitions) as libcpuidsdk64.so in a folder of its own. It records the calls it
// gets in a text that the test reads through the extra export fakeSdkCalls.

#include <string>

#ifndef FAKE_SDK_NO_INSTANCE
#define FAKE_SDK_NO_INSTANCE false
#endif

namespace {

std::string g_calls;
int g_instance;

void record(const std::string &call)
{
    g_calls += call + ";";
}

void *create()
{
    record("create");
    return FAKE_SDK_NO_INSTANCE ? nullptr : &g_instance;
}

void destroy(void *)
{
    record("destroy");
}

int init(void *, const char *directory, const char *fileName, int mask, int *errorClass, int *errorDetail)
{
    record("init " + std::string(directory) + " " + fileName + " " + std::to_string(mask));
#ifdef FAKE_SDK_INIT_ERROR_CLASS
    *errorClass = FAKE_SDK_INIT_ERROR_CLASS;
    *errorDetail = -7;
    return 0;
#else
    (void)errorClass;
    (void)errorDetail;
    return 1;
#endif
}

void close(void *)
{
    record("close");
}

void refresh(void *)
{
    record("refresh");
}

int sensorCount(void *, int device, int sensorClass)
{
    return device * 1000 + sensorClass;
}

char g_sensorName[] = "Package";

int sensorInfo(void *, int device, int sensor, int sensorClass, int *id, char **name, int *raw, float *value,
               float *minimum, float *maximum)
{
    *id = sensorClass + sensor;
    *name = g_sensorName;
    *raw = 41;
    *value = 41.5f + static_cast<float>(device);
    *minimum = 30;
    *maximum = 60;
    return 1;
}

int deviceClass(void *, int device)
{
    return device == 0 ? 0x04 : 0x20;
}

char g_deviceName[] = "NVIDIA Test Card";

char *deviceName(void *, int device)
{
    return device == 1 ? g_deviceName : nullptr;
}

int deviceCount(void *)
{
    return 2;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char *fakeSdkCalls()
{
    return g_calls.c_str();
}

extern "C" __attribute__((visibility("default"))) void fakeSdkReset()
{
    g_calls.clear();
}

#ifndef FAKE_SDK_NULL_IDENTIFIER
#define FAKE_SDK_NULL_IDENTIFIER false
#endif

// Without the behaviour FAKE_SDK_NO_QUERY_INTERFACE the entry is exported under the
// SDK's name; with it, under a name the binding does not look for.
#ifdef FAKE_SDK_NO_QUERY_INTERFACE
#define FAKE_SDK_QUERY_INTERFACE queryInterface
#else
#define FAKE_SDK_QUERY_INTERFACE QueryInterface
#endif

extern "C" __attribute__((visibility("default"))) void *FAKE_SDK_QUERY_INTERFACE(unsigned int id)
{
    switch (id) {
    case 0x11A22344:
        return reinterpret_cast<void *>(&create);
    case 0x96C92D92:
        return reinterpret_cast<void *>(&destroy);
    case 0xF11BE237:
        return reinterpret_cast<void *>(&init);
    case 0x45A08B41:
        return reinterpret_cast<void *>(&close);
    case 0x20FA41F4:
        return reinterpret_cast<void *>(&refresh);
    case 0xDDEDBBDB:
        return reinterpret_cast<void *>(&sensorCount);
    case 0xC7CB8F97:
        return reinterpret_cast<void *>(&sensorInfo);
    case 0x3DD67BAC:
        return reinterpret_cast<void *>(&deviceClass);
    case 0xC05380A7:
        return FAKE_SDK_NULL_IDENTIFIER ? nullptr : reinterpret_cast<void *>(&deviceName);
    case 0x5E36BC6D:
        return reinterpret_cast<void *>(&deviceCount);
    default:
        return nullptr;
    }
}
