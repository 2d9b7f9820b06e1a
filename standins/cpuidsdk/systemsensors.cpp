/*
 * Finds the processor's temperature chip and the display controllers, and reads them into a device
 * list. read() first updates power states, then starts NVML if it can, then searches if something
 * is missing or was just lost, and takes the readings last. Cards are added but not removed here,
 * and once listed they enter m_listed, which fixes their order in the result.
 */
#include "systemsensors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace CpuidStandin {

namespace {

std::string processorName(const std::string &cpuinfoPath)
{
    std::ifstream cpuinfo(cpuinfoPath);
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            break;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos)
            return line.substr(start);
        break;
    }
    return "Processor";
}

// PCI class 0x03xxxx: display controller.
bool isDisplayController(const std::string &pciFolder)
{
    return SensorFile::lineOf(pciFolder + "/class").rfind("0x03", 0) == 0;
}

} // namespace

SystemSensors::SystemSensors(std::string sysfsRoot, std::string cpuinfoPath, std::string nvmlFileName)
    : m_root(std::move(sysfsRoot))
    , m_processorName(processorName(cpuinfoPath))
    , m_nvml(std::move(nvmlFileName))
{
}

bool SystemSensors::isMissingSomething() const
{
    return !m_processor.isFound()
        || std::any_of(m_cards.begin(), m_cards.end(), [](const auto &card) { return card->needsSource(); });
}

bool SystemSensors::hasNvidiaCard() const
{
    return std::any_of(m_cards.begin(), m_cards.end(), [](const auto &card) { return card->isNvidia(); });
}

void SystemSensors::search()
{
    if (!m_processor.isFound())
        m_processor.find(m_root + "/class/hwmon");

    std::vector<std::string> folders;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(m_root + "/bus/pci/devices", error))
        folders.push_back(entry.path().string());
    std::sort(folders.begin(), folders.end());
    for (const std::string &folder : folders) {
        // Put in the same form as NVML's addresses, so that the two can be compared; a folder name
        // that is not an address gives an empty text and is passed over.
        const std::string address = NvmlLibrary::pciAddress(fs::path(folder).filename().string());
        const bool known = std::any_of(m_cards.begin(), m_cards.end(),
                                       [&address](const auto &card) { return card->pciAddress() == address; });
        if (!known && !address.empty() && isDisplayController(folder))
            m_cards.push_back(std::make_unique<GraphicsCard>(folder));
    }

    // The library is loaded only once an NVIDIA card is found, and before the loop below, which
    // must know whether it is usable.
    if (hasNvidiaCard() && m_nvml.load())
        startNvmlWhenAwake();
    for (const auto &card : m_cards) {
        if (!card->needsSource())
            continue;
        // An NVIDIA card waits while NVML may still list it; once NVML has listed its cards or
        // failed, a card left without a source tries hwmon.
        if (card->isNvidia() && !m_nvmlListed && m_nvml.isUsable())
            card->awaitNvml();
        else
            card->useHwmon();
    }
    // Listed cards are only appended, so each keeps its place; the pointers stay valid when
    // m_cards grows because it holds the cards by pointer.
    for (const auto &card : m_cards) {
        if (card->isListed() && std::find(m_listed.begin(), m_listed.end(), card.get()) == m_listed.end())
            m_listed.push_back(card.get());
    }
}

// NVML lists its cards only while none of them sleeps, as listing one wakes it; true
// when it has just done so.
bool SystemSensors::startNvmlWhenAwake()
{
    if (m_nvmlListed || !m_nvml.isUsable() || !hasNvidiaCard())
        return false;
    if (std::any_of(m_cards.begin(), m_cards.end(),
                    [](const auto &card) { return card->isNvidia() && card->isAsleep(); }))
        return false;
    // Set before the call, so a start that fails is not repeated either.
    m_nvmlListed = true;
    for (const NvmlLibrary::Card &found : m_nvml.start()) {
        for (const auto &card : m_cards) {
            if (card->pciAddress() == found.pciAddress)
                card->useNvml(found);
        }
    }
    return true;
}

std::vector<Device> SystemSensors::read()
{
    for (const auto &card : m_cards)
        card->updatePowerState();
    // Cards NVML does not know, and all of them when it failed, go to hwmon at once.
    const bool nvmlStarted = startNvmlWhenAwake();
    if (m_searchNow || nvmlStarted || (m_readings % kSearchInterval == 0 && isMissingSomething())) {
        // Cleared before the readings below, which may set it again for the next read().
        m_searchNow = false;
        search();
    }
    ++m_readings;

    std::vector<Device> devices;
    Device processor;
    processor.name = m_processorName;
    processor.deviceClass = kProcessorClass;
    double celsius = 0;
    if (m_processor.isFound()) {
        const bool read = m_processor.read(&celsius);
        processor.sensors.push_back(read ? makeSensor(kPackageSensorName, kTemperatureClass, celsius)
                                         : makeUnreadSensor(kPackageSensorName, kTemperatureClass));
        // The sensor is listed as unread this time; the next read() searches at once instead of
        // waiting for the interval.
        if (!read) {
            m_processor.lose();
            m_searchNow = true;
        }
    }
    devices.push_back(processor);

    for (GraphicsCard *card : m_listed) {
        const bool hadLostChip = card->hasLostChip();
        devices.push_back(card->read(m_nvml));
        // Only the reading that loses the chip asks for an immediate search; after that the search
        // interval applies.
        if (card->hasLostChip() && !hadLostChip)
            m_searchNow = true;
    }
    return devices;
}

} // namespace CpuidStandin
