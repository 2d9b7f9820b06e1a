/*
 * Turns one PCI graphics card into a Device with temperature and fan sensors, read through NVML or
 * from the card's hwmon files. needsSource() tells when useNvml(), useHwmon() or awaitNvml() is
 * due; each of these sets the name and the sensors that read() lists from then on.
 * updatePowerState() decides whether read() asks the hardware at all: a sleeping card keeps its
 * sensors in the list, but unread.
 */
#include "graphicscard.h"

#include "hwmonchip.h"
#include "standinlog.h"

#include <algorithm>
#include <filesystem>

namespace CpuidStandin {

namespace {

constexpr const char *kNvidiaVendor = "0x10de";

std::string vendorName(const std::string &pciVendor)
{
    if (pciVendor == kNvidiaVendor)
        return "NVIDIA";
    if (pciVendor == "0x1002")
        return "AMD";
    if (pciVendor == "0x8086")
        return "Intel";
    return "Unknown vendor";
}

// 0x1002 becomes 1002; an id shorter than the prefix gives an empty string, where a plain
// substr(2) would throw.
std::string withoutHexPrefix(const std::string &id)
{
    return id.substr(std::min<size_t>(2, id.size()));
}

std::string fanName(int fan)
{
    return "Fan #" + std::to_string(fan + 1);
}

Sensor reading(const std::string &name, int sensorClass, bool read, double value)
{
    return read ? makeSensor(name, sensorClass, value) : makeUnreadSensor(name, sensorClass);
}

} // namespace

GraphicsCard::GraphicsCard(const std::string &pciFolder)
    : m_folder(pciFolder)
    , m_pciAddress(NvmlLibrary::pciAddress(std::filesystem::path(pciFolder).filename().string()))
    , m_vendor(SensorFile::lineOf(pciFolder + "/vendor"))
    , m_product(SensorFile::lineOf(pciFolder + "/device"))
    , m_runtimeStatus(pciFolder + "/power/runtime_status")
{
    updatePowerState();
}

bool GraphicsCard::isNvidia() const
{
    return m_vendor == kNvidiaVendor;
}

// A card waiting for NVML keeps asking, and a card on hwmon asks again once a read has failed.
bool GraphicsCard::needsSource() const
{
    return m_source == Source::None || m_source == Source::AwaitingNvml || (m_source == Source::Hwmon && m_chipLost);
}

std::string GraphicsCard::pciName() const
{
    return vendorName(m_vendor) + " graphics adapter [" + withoutHexPrefix(m_vendor) + ":" + withoutHexPrefix(m_product)
        + "]";
}

void GraphicsCard::updatePowerState()
{
    // Without runtime power management the file is absent and the card always awake.
    std::string status;
    // The prefix matches both suspended and suspending.
    const bool asleep = m_runtimeStatus.readLine(&status) && status.rfind("suspend", 0) == 0;
    if (asleep != m_asleep)
        standinLog((m_name.empty() ? pciName() : m_name) + " at " + m_pciAddress + (asleep ? " sleeps: not read until it wakes" : " is awake"));
    m_asleep = asleep;
}

void GraphicsCard::useNvml(const NvmlLibrary::Card &card)
{
    m_source = Source::Nvml;
    m_listed = true;
    // The service looks for the vendor's name; older drivers leave it out.
    m_name = card.name.find("NVIDIA") == std::string::npos ? "NVIDIA " + card.name : card.name;
    m_nvmlHandle = card.handle;
    m_hasTemperature = true;
    m_fanCount = card.fans;
    // Lets go of the files of an earlier hwmon source.
    m_temperature = SensorFile();
    m_fans.clear();
}

// Lists the card early with a temperature that stays unread, as read() has no handle to ask yet.
void GraphicsCard::awaitNvml()
{
    m_source = Source::AwaitingNvml;
    m_listed = true;
    m_name = pciName();
    m_hasTemperature = true;
    m_fanCount = 0;
}

bool GraphicsCard::useHwmon()
{
    const std::vector<HwmonChip> chips = HwmonChip::in(m_folder + "/hwmon");
    // Nothing has been changed yet, so a card without a chip keeps its present source.
    if (chips.empty())
        return false;
    const HwmonChip &chip = chips.front();
    const std::map<int, std::string> temps = chip.inputs("temp");
    // The map is sorted by number, so this is the lowest one: of temp1 and temp2 it takes temp1.
    m_temperature = temps.empty() ? SensorFile() : SensorFile(temps.begin()->second);
    m_hasTemperature = !temps.empty();
    m_fans.clear();
    for (const auto &[number, input] : chip.inputs("fan"))
        m_fans.emplace_back(input);
    // Keeps m_fanCount equal to the size of m_fans, which read() relies on when it indexes them.
    m_fanCount = static_cast<int>(m_fans.size());
    m_source = Source::Hwmon;
    m_listed = true;
    m_chipLost = false;
    m_name = pciName();
    return true;
}

Device GraphicsCard::read(const NvmlLibrary &nvml)
{
    Device device;
    device.name = m_name;
    device.deviceClass = kDisplayAdapterClass;
    const bool readable = !m_asleep && (m_source == Source::Nvml || m_source == Source::Hwmon);
    const bool hwmon = m_source == Source::Hwmon;
    double value = 0;
    if (m_hasTemperature) {
        bool read = false;
        if (readable && hwmon) {
            read = m_temperature.readNumber(&value);
            value /= 1000.0;   // hwmon gives millidegrees
            // Stays set until useHwmon() finds a chip again. A sleeping card is not read and so
            // does not lose its chip.
            m_chipLost = m_chipLost || !read;
        } else if (readable) {
            read = nvml.temperature(m_nvmlHandle, &value);
        }
        device.sensors.push_back(reading(kGpuSensorName, kTemperatureClass, read, value));
    }
    for (int fan = 0; fan < m_fanCount; ++fan) {
        bool read = false;
        if (readable && hwmon) {
            read = m_fans[static_cast<size_t>(fan)].readNumber(&value);
            m_chipLost = m_chipLost || !read;
        } else if (readable) {
            read = nvml.fanSpeed(m_nvmlHandle, fan, &value);
        }
        device.sensors.push_back(reading(fanName(fan), kFanClass, read, value));
    }
    return device;
}

} // namespace CpuidStandin
