/*
 * Loads NVML at run time, lists its cards and reads their temperature and fan speed. load() fills
 * a table of function pointers, and start() initialises the library and hands out the card handles
 * that the reading methods take. A failure in load() or start() goes through fail(), which bars
 * later attempts, while a failed reading only returns false and may be tried again.
 */
#include "nvmllibrary.h"

#include "standinlog.h"

#include <cstdio>

#include <dlfcn.h>

namespace CpuidStandin {

namespace {

// NVML's types, as its C interface defines them.
using nvmlReturn_t = int;
using nvmlDevice_t = void *;
constexpr nvmlReturn_t NVML_SUCCESS = 0;
constexpr unsigned int NVML_TEMPERATURE_GPU = 0;
constexpr unsigned int kNameCapacity = 96;

// The library writes this structure through a pointer, so the order and sizes of its fields must
// stay as they are.
struct nvmlPciInfo_t {
    char busIdLegacy[16];
    unsigned int domain;
    unsigned int bus;
    unsigned int device;
    unsigned int pciDeviceId;
    unsigned int pciSubSystemId;
    char busId[32];
};

// Version 1 of the fan speed query: the structure's size with the version in the top byte.
struct nvmlFanSpeedInfo_t {
    unsigned int version;
    unsigned int fan;
    unsigned int speed;
};
// With three 4-byte fields this is 12 | 0x01000000 = 0x0100000c.
constexpr unsigned int kFanSpeedInfoVersion = sizeof(nvmlFanSpeedInfo_t) | (1U << 24);

template<typename Function>
bool resolve(void *library, const char *symbol, Function **function)
{
    *function = reinterpret_cast<Function *>(::dlsym(library, symbol));
    return *function != nullptr;
}

} // namespace

// Filled by load(), which keeps the table only when each pointer but fanSpeedRpm was found.
struct NvmlLibrary::Api {
    nvmlReturn_t (*init)();
    nvmlReturn_t (*shutdown)();
    nvmlReturn_t (*deviceCount)(unsigned int *);
    nvmlReturn_t (*handleByIndex)(unsigned int, nvmlDevice_t *);
    nvmlReturn_t (*name)(nvmlDevice_t, char *, unsigned int);
    nvmlReturn_t (*pciInfo)(nvmlDevice_t, nvmlPciInfo_t *);
    nvmlReturn_t (*temperature)(nvmlDevice_t, unsigned int, unsigned int *);
    nvmlReturn_t (*fanCount)(nvmlDevice_t, unsigned int *);
    // Only in drivers from 2024 on; the fan speed in percent that older ones give is
    // not a speed, so their fans read as unknown.
    nvmlReturn_t (*fanSpeedRpm)(nvmlDevice_t, nvmlFanSpeedInfo_t *);
};

NvmlLibrary::NvmlLibrary(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

NvmlLibrary::~NvmlLibrary()
{
    // Shutdown must come before dlclose, since its code lies in the library; it is called only
    // after a successful init.
    if (m_started)
        m_api->shutdown();
    if (m_library)
        ::dlclose(m_library);
}

void NvmlLibrary::fail(const std::string &why)
{
    m_failed = true;
    standinLog(why + ": NVIDIA cards are read from hwmon only");
}

bool NvmlLibrary::load()
{
    if (m_failed)
        return false;
    if (m_library)
        return true;
    m_library = ::dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        fail(m_fileName + " cannot be loaded");
        return false;
    }
    auto api = std::make_unique<Api>();
    const bool complete = resolve(m_library, "nvmlInit_v2", &api->init)
        && resolve(m_library, "nvmlShutdown", &api->shutdown)
        && resolve(m_library, "nvmlDeviceGetCount_v2", &api->deviceCount)
        && resolve(m_library, "nvmlDeviceGetHandleByIndex_v2", &api->handleByIndex)
        && resolve(m_library, "nvmlDeviceGetName", &api->name)
        && resolve(m_library, "nvmlDeviceGetPciInfo_v3", &api->pciInfo)
        && resolve(m_library, "nvmlDeviceGetTemperature", &api->temperature)
        && resolve(m_library, "nvmlDeviceGetNumFans", &api->fanCount);
    // Left out of the completeness test: when absent, the pointer stays null and fanSpeed returns
    // false.
    resolve(m_library, "nvmlDeviceGetFanSpeedRPM", &api->fanSpeedRpm);
    if (!complete) {
        ::dlclose(m_library);
        m_library = nullptr;
        fail(m_fileName + " lacks an entry point");
        return false;
    }
    m_api = std::move(api);
    return true;
}

std::vector<NvmlLibrary::Card> NvmlLibrary::start()
{
    // Cards are listed once; a call after a successful start gives an empty list.
    if (!load() || m_started)
        return {};
    const nvmlReturn_t result = m_api->init();
    if (result != NVML_SUCCESS) {
        fail(m_fileName + " failed to initialise (" + std::to_string(result) + ")");
        return {};
    }
    // Set only after init succeeded, as the destructor's shutdown and both reading methods depend
    // on it.
    m_started = true;
    unsigned int count = 0;
    if (m_api->deviceCount(&count) != NVML_SUCCESS)
        count = 0;
    std::vector<Card> cards;
    for (unsigned int index = 0; index < count; ++index) {
        Card card;
        nvmlPciInfo_t pci = {};
        char name[kNameCapacity] = {};
        // One card that cannot be identified is skipped without giving up the others.
        if (m_api->handleByIndex(index, &card.handle) != NVML_SUCCESS
            || m_api->pciInfo(card.handle, &pci) != NVML_SUCCESS
            || m_api->name(card.handle, name, sizeof name) != NVML_SUCCESS)
            continue;
        // Ends both texts even if the library filled the buffers, so that the conversions below
        // stop inside them.
        pci.busId[sizeof pci.busId - 1] = '\0';
        name[sizeof name - 1] = '\0';
        card.pciAddress = pciAddress(pci.busId);
        card.name = name;
        unsigned int fans = 0;
        // A card whose fan count fails is still listed, with none.
        card.fans = m_api->fanCount(card.handle, &fans) == NVML_SUCCESS ? static_cast<int>(fans) : 0;
        standinLog("NVML card " + card.name + " at " + card.pciAddress + " with " + std::to_string(card.fans)
                   + " fans");
        cards.push_back(card);
    }
    return cards;
}

bool NvmlLibrary::temperature(void *handle, double *celsius) const
{
    unsigned int degrees = 0;
    // m_started implies that m_api is set, so it is tested before the pointer is used.
    if (!m_started || m_api->temperature(handle, NVML_TEMPERATURE_GPU, &degrees) != NVML_SUCCESS)
        return false;
    *celsius = degrees;
    return true;
}

bool NvmlLibrary::fanSpeed(void *handle, int fan, double *rpm) const
{
    if (!m_started || !m_api->fanSpeedRpm || fan < 0)
        return false;
    nvmlFanSpeedInfo_t info = {kFanSpeedInfoVersion, static_cast<unsigned int>(fan), 0};
    if (m_api->fanSpeedRpm(handle, &info) != NVML_SUCCESS)
        return false;
    *rpm = info.speed;
    return true;
}

std::string NvmlLibrary::pciAddress(const std::string &busId)
{
    unsigned int domain = 0, bus = 0, device = 0, function = 0;
    char end = 0;
    // The trailing %c catches leftover text: exactly 4 conversions means that nothing follows the
    // function number. "00000000:01:00.0" gives "0000:01:00.0"; a domain above 0xffff is refused,
    // as it would not fit four digits.
    if (std::sscanf(busId.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &end) != 4
        || domain > 0xffff || bus > 0xff || device > 0x1f || function > 7)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%02x:%02x.%x", domain, bus, device, function);
    return text;
}

} // namespace CpuidStandin
