#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CpuidStandin {

// NVIDIA's management library, loaded at run time when the machine has an NVIDIA
// card: the proprietary driver gives its cards no hwmon temperature. Only the few
// entry points used here are declared, so nothing of it is needed to build.
class NvmlLibrary
{
public:
    struct Card {
        void *handle = nullptr;
        std::string pciAddress;   // as the PCI folder names it: "0000:01:00.0"
        std::string name;
        int fans = 0;
    };

    explicit NvmlLibrary(std::string fileName = "libnvidia-ml.so.1");
    ~NvmlLibrary();
    NvmlLibrary(const NvmlLibrary &) = delete;
    NvmlLibrary &operator=(const NvmlLibrary &) = delete;

    // Loads the library and finds its entry points, without calling any; false when it
    // is absent or incomplete (logged once, not tried again).
    bool load();
    // Initialises it and lists its cards. Each card listed is woken if asleep, so this
    // is called only while every NVIDIA card is awake. Empty when it fails (logged once,
    // not tried again).
    std::vector<Card> start();
    bool isUsable() const { return !m_failed; }

    bool temperature(void *handle, double *celsius) const;
    // Revolutions per minute; false where the driver cannot tell them.
    bool fanSpeed(void *handle, int fan, double *rpm) const;

    // The PCI folder's form of an address, "0000:01:00.0", from NVML's or the folder's;
    // empty when it is not an address.
    static std::string pciAddress(const std::string &busId);

private:
    struct Api;
    void fail(const std::string &why);

    std::string m_fileName;
    void *m_library = nullptr;
    std::unique_ptr<Api> m_api;
    bool m_started = false;
    bool m_failed = false;
};

} // namespace CpuidStandin
