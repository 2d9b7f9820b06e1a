#pragma once

#include "graphicscard.h"
#include "nvmllibrary.h"
#include "processorsensor.h"
#include "sdkdevices.h"

#include <memory>
#include <string>
#include <vector>

namespace CpuidStandin {

// The machine's own sensors below a sysfs root: the processor's package temperature
// from hwmon, and each display controller through NVML or its hwmon chip. Files and
// NVML handles are kept from one reading to the next; the folders are looked through
// again only when a kept file fails, or every few readings while something is missing
// (a chip whose module loads late).
//
// The device list only grows, so the indexes a caller keeps stay right: the processor
// comes first, found or not, then the cards in the order they were first listed.
class SystemSensors
{
public:
    SystemSensors(std::string sysfsRoot, std::string cpuinfoPath, std::string nvmlFileName = "libnvidia-ml.so.1");

    std::vector<Device> read();

    // Readings between two searches while something is missing.
    static constexpr int kSearchInterval = 5;

private:
    void search();
    bool startNvmlWhenAwake();
    bool hasNvidiaCard() const;
    bool isMissingSomething() const;

    std::string m_root;
    std::string m_processorName;
    NvmlLibrary m_nvml;
    bool m_nvmlListed = false;
    ProcessorSensor m_processor;
    std::vector<std::unique_ptr<GraphicsCard>> m_cards;
    std::vector<GraphicsCard *> m_listed;
    int m_readings = 0;
    bool m_searchNow = true;
};

} // namespace CpuidStandin
