#pragma once

#include "sensorfile.h"

#include <string>

namespace CpuidStandin {

// The processor's package temperature from its hwmon chip: k10temp or zenpower (AMD),
// coretemp (Intel). The chip is kept by its driver and device, so a module reload that
// renumbers it finds the same one.
class ProcessorSensor
{
public:
    // Looks for the chip among the hwmon class folder's chips; true when found.
    bool find(const std::string &hwmonClassFolder);
    bool isFound() const { return m_input.isOpen(); }
    // Degrees Celsius; false when the kept file cannot be read (the chip has gone).
    bool read(double *celsius) const;
    // Forgets the kept file, keeping the chip's identity for the next search.
    void lose();

private:
    SensorFile m_input;
    std::string m_driver;
    std::string m_device;
    bool m_missingLogged = false;
};

} // namespace CpuidStandin
