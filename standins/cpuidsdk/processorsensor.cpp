#include "processorsensor.h"

#include "hwmonchip.h"
#include "standinlog.h"

#include <algorithm>
#include <vector>

namespace CpuidStandin {

namespace {

bool isProcessorDriver(const std::string &name)
{
    return name == "k10temp" || name == "zenpower" || name == "coretemp";
}

// coretemp labels the package "Package id 0"; k10temp and zenpower give the die
// temperature "Tdie" where the model has one, else only the control value "Tctl",
// which is offset on some models.
std::vector<std::string> packageLabels(const std::string &driver)
{
    if (driver == "coretemp")
        return {"Package id 0"};
    return {"Tdie", "Tctl"};
}

// The package input of a chip; the lowest-numbered one when none carries a package label.
std::string packageInput(const HwmonChip &chip)
{
    const std::map<int, std::string> temps = chip.inputs("temp");
    for (const std::string &wanted : packageLabels(chip.name())) {
        for (const auto &[number, input] : temps) {
            if (HwmonChip::labelOf(input) == wanted)
                return input;
        }
    }
    return temps.empty() ? std::string() : temps.begin()->second;
}

} // namespace

bool ProcessorSensor::find(const std::string &hwmonClassFolder)
{
    std::vector<HwmonChip> chips = HwmonChip::in(hwmonClassFolder);
    chips.erase(std::remove_if(chips.begin(), chips.end(),
                               [](const HwmonChip &chip) { return !isProcessorDriver(chip.name()); }),
                chips.end());
    // The chip found before, else the first package by device (coretemp.0 before coretemp.1).
    std::sort(chips.begin(), chips.end(), [this](const HwmonChip &a, const HwmonChip &b) {
        const bool aKept = a.name() == m_driver && a.device() == m_device;
        const bool bKept = b.name() == m_driver && b.device() == m_device;
        return aKept != bKept ? aKept : a.device() < b.device();
    });
    for (const HwmonChip &chip : chips) {
        const std::string input = packageInput(chip);
        SensorFile file(input);
        double celsius = 0;
        if (input.empty() || !file.readNumber(&celsius))
            continue;
        standinLog("processor temperature from " + chip.name() + " at " + input);
        m_input = std::move(file);
        m_driver = chip.name();
        m_device = chip.device();
        m_missingLogged = false;
        return true;
    }
    if (!m_missingLogged)
        standinLog("no processor temperature chip (k10temp, zenpower, coretemp) in " + hwmonClassFolder
                   + "; looking again from time to time");
    m_missingLogged = true;
    return false;
}

bool ProcessorSensor::read(double *celsius) const
{
    double millidegrees = 0;
    if (!m_input.readNumber(&millidegrees))
        return false;
    *celsius = millidegrees / 1000.0;
    return true;
}

void ProcessorSensor::lose()
{
    if (m_input.isOpen())
        standinLog("the processor's " + m_driver + " chip has gone; looking for it again");
    m_input = SensorFile();
}

} // namespace CpuidStandin
