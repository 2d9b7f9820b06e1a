#pragma once

// The devices and sensors the sensor SDK stand-in reports, and where it reads them:
// the virtual machine's sensors when one is running, Linux hwmon otherwise.

#include <string>
#include <vector>

namespace CpuidStandin {

// The SDK's classification codes.
constexpr int kProcessorClass = 0x04;
constexpr int kDisplayAdapterClass = 0x20;
constexpr int kTemperatureClass = 0x2000;
constexpr int kFanClass = 0x3000;

struct Sensor {
    std::string name;
    int sensorClass = 0;
    float value = 0;
    float minimum = 0;
    float maximum = 0;
};

struct Device {
    std::string name;
    int deviceClass = 0;
    std::vector<Sensor> sensors;

    // The sensors of one class are numbered in the order they are listed.
    int countOfClass(int sensorClass) const;
    // The sensor numbered index among those of its class, or null.
    const Sensor *sensorOfClass(int sensorClass, int index) const;
};

// The virtual machine's "sensors" answer, one "key value" line each: a processor
// "cpu.name" with "cpu.package", and a graphics card "gpu.name" with
// "gpu.temperature" and "gpu.fan1" ... when the machine has one.
std::vector<Device> devicesFromSimulator(const std::string &sensorsText);

// The package temperature of coretemp/k10temp as a processor with a sensor
// "Package", and every hwmon chip of a PCI display controller as a display adapter
// named after its vendor, with a sensor "GPU" and its fans.
std::vector<Device> devicesFromHwmon(const std::string &hwmonRoot, const std::string &cpuinfoPath);

// A connection to the virtual machine kept from one reading to the next.
class SimulatorLink
{
public:
    SimulatorLink() = default;
    ~SimulatorLink();
    SimulatorLink(const SimulatorLink &) = delete;
    SimulatorLink &operator=(const SimulatorLink &) = delete;

    // The machine's "sensors" answer; false when no machine answers in time. A
    // connection the machine has closed is opened again once.
    bool sensors(std::string *reply);

private:
    enum class Answer { Reply, Closed, None };
    Answer ask(std::string *reply);
    void close();

    int m_fd = -1;
};

// The virtual machine's sensors when PELLIX_SIM_SOCKET is set (none when it does
// not answer), the system's hwmon otherwise.
std::vector<Device> readDevices(SimulatorLink &link);

// Carries the lowest and highest values seen so far over from the previous reading
// of the same device and sensor names.
void carryMinimumAndMaximum(const std::vector<Device> &previous, std::vector<Device> *current);

} // namespace CpuidStandin
