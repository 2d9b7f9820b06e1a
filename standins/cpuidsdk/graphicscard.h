#pragma once

#include "nvmllibrary.h"
#include "sdkdevices.h"
#include "sensorfile.h"

#include <string>
#include <vector>

namespace CpuidStandin {

// One display controller on the PCI bus, read through NVML or its hwmon chip. Its
// runtime power state is looked at before every reading: a card the kernel has put to
// sleep is not touched, since any query would wake it.
class GraphicsCard
{
public:
    explicit GraphicsCard(const std::string &pciFolder);

    const std::string &pciAddress() const { return m_pciAddress; }
    bool isNvidia() const;
    bool isAsleep() const { return m_asleep; }
    // Listed once it has a source; it stays listed, its readings failing while it has none.
    bool isListed() const { return m_listed; }
    // Without its source yet: not listed, waiting for NVML, or its hwmon chip gone.
    bool needsSource() const;
    // Whether a reading failed because its hwmon chip went away.
    bool hasLostChip() const { return m_chipLost; }

    // Reads the runtime power state, logging a change.
    void updatePowerState();

    void useNvml(const NvmlLibrary::Card &card);
    // An NVIDIA card asleep before NVML could list it: listed by its PCI identity with
    // a "GPU" sensor that fails until NVML has seen the card awake.
    void awaitNvml();
    // Its hwmon chip, looked for below its PCI folder; false when it has none.
    bool useHwmon();

    // Its device with this cycle's readings; sensors that cannot be read are marked so.
    Device read(const NvmlLibrary &nvml);

private:
    enum class Source { None, AwaitingNvml, Nvml, Hwmon };

    std::string pciName() const;

    std::string m_folder;
    std::string m_pciAddress;
    std::string m_vendor;
    std::string m_product;
    SensorFile m_runtimeStatus;
    bool m_asleep = false;
    bool m_listed = false;
    bool m_chipLost = false;
    Source m_source = Source::None;
    std::string m_name;
    int m_fanCount = 0;
    bool m_hasTemperature = false;
    void *m_nvmlHandle = nullptr;
    SensorFile m_temperature;
    std::vector<SensorFile> m_fans;
};

} // namespace CpuidStandin
