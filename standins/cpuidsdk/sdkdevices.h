#pragma once

// The devices and sensors the sensor SDK stand-in reports, and where it reads them:
// the virtual machine's sensors when one is running, the machine's own otherwise.

#include <string>
#include <vector>

namespace CpuidStandin {

// The SDK's classification codes.
constexpr int kProcessorClass = 0x04;
constexpr int kDisplayAdapterClass = 0x20;
constexpr int kTemperatureClass = 0x2000;
constexpr int kFanClass = 0x3000;

// The names the service looks for.
constexpr const char *kPackageSensorName = "Package";
constexpr const char *kGpuSensorName = "GPU";

struct Sensor {
    std::string name;
    int sensorClass = 0;
    float value = 0;
    float minimum = 0;
    float maximum = 0;
    // False while the sensor cannot be read, as when its card sleeps: it stays listed
    // and its reading fails.
    bool valid = true;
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

Sensor makeSensor(const std::string &name, int sensorClass, double value);
// A sensor listed without a reading this time.
Sensor makeUnreadSensor(const std::string &name, int sensorClass);

// The virtual machine's "sensors" answer, one "key value" line each: a processor
// "cpu.name" with "cpu.package", and a graphics card "gpu.name" with
// "gpu.temperature" and "gpu.fan1" ... when the machine has one.
std::vector<Device> devicesFromSimulator(const std::string &sensorsText);

class SystemSensors;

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
// not answer), the machine's own otherwise. PELLIX_SYSFS_ROOT, when set, names the
// sysfs tree to read instead of /sys, and then wins over the virtual machine, whose
// controllers still answer.
std::string sysfsRoot();
std::vector<Device> readDevices(SimulatorLink &link, SystemSensors &system);

// Carries the lowest and highest values seen so far over from the previous reading
// of the same device and sensor names.
void carryMinimumAndMaximum(const std::vector<Device> &previous, std::vector<Device> *current);

} // namespace CpuidStandin
