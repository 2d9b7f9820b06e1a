/*
 * Builds the list of devices for one reading, from the simulator's text answer or from the
 * system's sensors. readDevices chooses the source; the simulator's answer comes over a connection
 * that SimulatorLink keeps open between readings, and devicesFromSimulator turns it into devices.
 * Each reading starts with fresh sensors whose range covers just that value, so
 * carryMinimumAndMaximum has to be given the previous list to widen it.
 */
#include "sdkdevices.h"

#include "sensorfile.h"
#include "simclient.h"
#include "systemsensors.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#include <unistd.h>

namespace CpuidStandin {

namespace {

constexpr int kSimulatorTimeoutMs = 500;

bool readsVirtualMachine()
{
    return std::getenv("PELLIX_SIM_SOCKET") && !std::getenv("PELLIX_SYSFS_ROOT");
}

} // namespace

Sensor makeSensor(const std::string &name, int sensorClass, double value)
{
    Sensor sensor;
    sensor.name = name;
    sensor.sensorClass = sensorClass;
    sensor.value = static_cast<float>(value);
    sensor.minimum = sensor.value;
    sensor.maximum = sensor.value;
    return sensor;
}

// The value 0 is a placeholder; valid tells that it is not a reading.
Sensor makeUnreadSensor(const std::string &name, int sensorClass)
{
    Sensor sensor = makeSensor(name, sensorClass, 0);
    sensor.valid = false;
    // An empty range, so that the first reading sets both ends.
    sensor.minimum = std::numeric_limits<float>::max();
    sensor.maximum = -std::numeric_limits<float>::max();
    return sensor;
}

int Device::countOfClass(int sensorClass) const
{
    return static_cast<int>(std::count_if(sensors.begin(), sensors.end(), [sensorClass](const Sensor &sensor) {
        return sensor.sensorClass == sensorClass;
    }));
}

const Sensor *Device::sensorOfClass(int sensorClass, int index) const
{
    for (const Sensor &sensor : sensors) {
        // The index is decremented only for sensors of the wanted class. With a temperature and
        // two fans, fan index 1 drops to 0 at the first fan and matches the second.
        if (sensor.sensorClass == sensorClass && index-- == 0)
            return &sensor;
    }
    return nullptr;
}

std::vector<Device> devicesFromSimulator(const std::string &sensorsText)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(sensorsText);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first blank only, so a value may hold blanks itself: "cpu.name My
        // Processor" gives "My Processor". A line without a blank is dropped, and a repeated key
        // keeps its last value.
        const size_t blank = line.find(' ');
        if (blank != std::string::npos)
            values[line.substr(0, blank)] = line.substr(blank + 1);
    }

    std::vector<Device> devices;
    double value = 0;
    if (values.count("cpu.name") || values.count("cpu.package")) {
        Device cpu;
        cpu.name = values.count("cpu.name") ? values["cpu.name"] : "Processor";
        cpu.deviceClass = kProcessorClass;
        // A missing key reads as empty text, which parseNumber refuses, so the processor is then
        // listed without a sensor.
        if (SensorFile::parseNumber(values["cpu.package"], &value))
            cpu.sensors.push_back(makeSensor(kPackageSensorName, kTemperatureClass, value));
        devices.push_back(cpu);
    }
    if (values.count("gpu.name")) {
        Device gpu;
        gpu.name = values["gpu.name"];
        gpu.deviceClass = kDisplayAdapterClass;
        if (SensorFile::parseNumber(values["gpu.temperature"], &value))
            gpu.sensors.push_back(makeSensor(kGpuSensorName, kTemperatureClass, value));
        for (int fan = 1;; ++fan) {
            const std::string key = "gpu.fan" + std::to_string(fan);
            // The first gap ends the list: with fan1 and fan3 only fan1 is taken.
            if (!values.count(key) || !SensorFile::parseNumber(values[key], &value))
                break;
            gpu.sensors.push_back(makeSensor("Fan #" + std::to_string(fan), kFanClass, value));
        }
        devices.push_back(gpu);
    }
    return devices;
}

SimulatorLink::~SimulatorLink()
{
    close();
}

void SimulatorLink::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

SimulatorLink::Answer SimulatorLink::ask(std::string *reply)
{
    if (m_fd < 0)
        m_fd = SimWire::connectTo(SimWire::socketPath());
    if (m_fd < 0)
        return Answer::None;
    const SimWire::Receive received = SimClient::controlOn(m_fd, "sensors", reply, kSimulatorTimeoutMs);
    if (received == SimWire::Receive::Message)
        return Answer::Reply;
    // Closed after a timeout too, since a late answer left on the connection could be taken for
    // the next one's.
    close();
    return received == SimWire::Receive::Closed ? Answer::Closed : Answer::None;
}

bool SimulatorLink::sensors(std::string *reply)
{
    // Noted before ask(), which may connect: only a connection kept from an earlier reading earns
    // the second try.
    const bool wasConnected = m_fd >= 0;
    const Answer answer = ask(reply);
    // A machine that was restarted closed the old connection.
    if (answer == Answer::Closed && wasConnected)
        return ask(reply) == Answer::Reply;
    return answer == Answer::Reply;
}

std::string sysfsRoot()
{
    const char *root = std::getenv("PELLIX_SYSFS_ROOT");
    return root && *root ? root : "/sys";
}

std::vector<Device> readDevices(SimulatorLink &link, SystemSensors &system)
{
    if (readsVirtualMachine()) {
        std::string reply;
        if (!link.sensors(&reply))
            return {};
        return devicesFromSimulator(reply);
    }
    return system.read();
}

void carryMinimumAndMaximum(const std::vector<Device> &previous, std::vector<Device> *current)
{
    for (Device &device : *current) {
        for (const Device &before : previous) {
            if (before.name != device.name || before.deviceClass != device.deviceClass)
                continue;
            for (Sensor &sensor : device.sensors) {
                for (const Sensor &old : before.sensors) {
                    if (old.name == sensor.name && old.sensorClass == sensor.sensorClass) {
                        // An unread sensor's empty range takes over the old one unchanged: the
                        // lower of the largest float and 41 is 41, so a sleeping card keeps its
                        // extremes.
                        sensor.minimum = std::min(sensor.minimum, old.minimum);
                        sensor.maximum = std::max(sensor.maximum, old.maximum);
                    }
                }
            }
            break;
        }
    }
}

} // namespace CpuidStandin
