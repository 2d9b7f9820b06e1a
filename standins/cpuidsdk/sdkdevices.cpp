#include "sdkdevices.h"

#include "simclient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace CpuidStandin {

namespace {

constexpr int kSimulatorTimeoutMs = 500;
constexpr const char *kPackageSensor = "Package";
constexpr const char *kGpuSensor = "GPU";

std::string readLine(const fs::path &path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

bool readNumber(const std::string &text, double *value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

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

// hwmon reports millidegrees.
bool readMillidegrees(const fs::path &path, double *celsius)
{
    double value = 0;
    if (!readNumber(readLine(path), &value))
        return false;
    *celsius = value / 1000.0;
    return true;
}

// The numbered inputs of one kind ("temp", "fan") of an hwmon chip, by number.
std::map<int, fs::path> numberedInputs(const fs::path &chip, const std::string &kind)
{
    std::map<int, fs::path> inputs;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(chip, error)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = "_input";
        if (name.size() <= kind.size() + suffix.size() || name.compare(0, kind.size(), kind) != 0
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string number = name.substr(kind.size(), name.size() - kind.size() - suffix.size());
        if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit))
            continue;
        inputs.emplace(std::atoi(number.c_str()), entry.path());
    }
    return inputs;
}

std::string inputLabel(const fs::path &input)
{
    std::string label = input.string();
    label.replace(label.size() - std::string("input").size(), std::string::npos, "label");
    return readLine(label);
}

// The package temperature of a coretemp or k10temp chip.
bool packageTemperature(const fs::path &chip, const std::string &driver, double *celsius)
{
    const std::map<int, fs::path> temps = numberedInputs(chip, "temp");
    // coretemp labels the package "Package id 0"; k10temp's "Tdie" is the die
    // temperature and "Tctl" the control value, offset on some models.
    const std::vector<std::string> wanted = driver == "coretemp"
        ? std::vector<std::string>{"Package id 0"}
        : std::vector<std::string>{"Tdie", "Tctl"};
    for (const std::string &label : wanted) {
        for (const auto &[number, input] : temps) {
            if (inputLabel(input) == label && readMillidegrees(input, celsius))
                return true;
        }
    }
    return !temps.empty() && readMillidegrees(temps.begin()->second, celsius);
}

std::string vendorName(const std::string &pciVendor)
{
    if (pciVendor == "0x10de")
        return "NVIDIA";
    if (pciVendor == "0x1002")
        return "AMD";
    if (pciVendor == "0x8086")
        return "Intel";
    return "Unknown vendor";
}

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

} // namespace

int Device::countOfClass(int sensorClass) const
{
    return static_cast<int>(std::count_if(sensors.begin(), sensors.end(), [sensorClass](const Sensor &sensor) {
        return sensor.sensorClass == sensorClass;
    }));
}

const Sensor *Device::sensorOfClass(int sensorClass, int index) const
{
    for (const Sensor &sensor : sensors) {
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
        if (readNumber(values["cpu.package"], &value))
            cpu.sensors.push_back(makeSensor(kPackageSensor, kTemperatureClass, value));
        devices.push_back(cpu);
    }
    if (values.count("gpu.name")) {
        Device gpu;
        gpu.name = values["gpu.name"];
        gpu.deviceClass = kDisplayAdapterClass;
        if (readNumber(values["gpu.temperature"], &value))
            gpu.sensors.push_back(makeSensor(kGpuSensor, kTemperatureClass, value));
        for (int fan = 1;; ++fan) {
            const std::string key = "gpu.fan" + std::to_string(fan);
            if (!values.count(key) || !readNumber(values[key], &value))
                break;
            gpu.sensors.push_back(makeSensor("Fan #" + std::to_string(fan), kFanClass, value));
        }
        devices.push_back(gpu);
    }
    return devices;
}

std::vector<Device> devicesFromHwmon(const std::string &hwmonRoot, const std::string &cpuinfoPath)
{
    std::vector<fs::path> chips;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(hwmonRoot, error))
        chips.push_back(entry.path());
    // hwmon2 before hwmon10.
    std::sort(chips.begin(), chips.end(), [](const fs::path &a, const fs::path &b) {
        const std::string x = a.filename().string(), y = b.filename().string();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });

    std::vector<Device> devices;
    bool haveProcessor = false;
    for (const fs::path &chip : chips) {
        const std::string driver = readLine(chip / "name");
        double celsius = 0;
        if (driver == "coretemp" || driver == "k10temp") {
            // One processor device, from the first package found.
            if (haveProcessor || !packageTemperature(chip, driver, &celsius))
                continue;
            Device cpu;
            cpu.name = processorName(cpuinfoPath);
            cpu.deviceClass = kProcessorClass;
            cpu.sensors.push_back(makeSensor(kPackageSensor, kTemperatureClass, celsius));
            devices.insert(devices.begin(), cpu);
            haveProcessor = true;
            continue;
        }
        // PCI class 0x03xxxx: display controller.
        if (readLine(chip / "device" / "class").rfind("0x03", 0) != 0)
            continue;
        const std::string vendor = readLine(chip / "device" / "vendor");
        const std::string product = readLine(chip / "device" / "device");
        Device gpu;
        gpu.name = vendorName(vendor) + " graphics adapter [" + vendor.substr(std::min<size_t>(2, vendor.size()))
            + ":" + product.substr(std::min<size_t>(2, product.size())) + "]";
        gpu.deviceClass = kDisplayAdapterClass;
        const std::map<int, fs::path> temps = numberedInputs(chip, "temp");
        if (!temps.empty() && readMillidegrees(temps.begin()->second, &celsius))
            gpu.sensors.push_back(makeSensor(kGpuSensor, kTemperatureClass, celsius));
        int fanNumber = 0;
        for (const auto &[number, input] : numberedInputs(chip, "fan")) {
            double rpm = 0;
            if (readNumber(readLine(input), &rpm))
                gpu.sensors.push_back(makeSensor("Fan #" + std::to_string(++fanNumber), kFanClass, rpm));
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
    close();
    return received == SimWire::Receive::Closed ? Answer::Closed : Answer::None;
}

bool SimulatorLink::sensors(std::string *reply)
{
    const bool wasConnected = m_fd >= 0;
    const Answer answer = ask(reply);
    // A machine that was restarted closed the old connection.
    if (answer == Answer::Closed && wasConnected)
        return ask(reply) == Answer::Reply;
    return answer == Answer::Reply;
}

std::vector<Device> readDevices(SimulatorLink &link)
{
    if (std::getenv("PELLIX_SIM_SOCKET")) {
        std::string reply;
        if (!link.sensors(&reply))
            return {};
        return devicesFromSimulator(reply);
    }
    return devicesFromHwmon("/sys/class/hwmon", "/proc/cpuinfo");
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
