/*
 * Simulates one machine: the constructor fits controllers, fans, pumps and a graphics card to the
 * chosen kind, and tick() then moves their speeds and temperatures through time. Each step takes
 * fan and pump targets from the current temperatures, lets the speeds creep towards them, and
 * feeds the new speeds into the heat balance of the CPU and GPU sides. Bus lookups, the JSON state
 * and the sensor text read that same shared state and never advance it. control() turns a text
 * line into changes of load, temperature, time, power or device behaviour. Time moves only through
 * tick(), so a changed load has no effect on temperatures until the next call.
 */
#include "simmachine.h"

#include "simcooler.h"
#include "simlighting.h"
#include "simprotocol.h"
#include "simvelmora.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

using namespace SimProtocol;

namespace {

// Thermal model: heat in from the load, heat out through the coolers in proportion
// to the temperature above ambient; fans and pumps raise the conductance.
constexpr double kAmbient = 30.0;
// Both watt tables are indexed by side, kCpu first and kGpu second, so their order must match
// those constants.
constexpr double kIdleWatts[2] = {25.0, 30.0};
constexpr double kFullWatts[2] = {260.0, 330.0};
constexpr double kHeatCapacity = 12.0;         // J/K: a time constant of a few seconds
constexpr double kBaseConductance = 0.8;       // W/K with everything stopped
constexpr double kFanConductance = 2.2;        // W/K added at full fan speed
constexpr double kPumpConductance = 0.6;       // W/K added at full pump speed
constexpr double kFullFanRpm = 2100.0;
constexpr double kFullPumpRpm = 2800.0;
constexpr double kFanSlew = 600.0;             // RPM per second
constexpr double kPumpSlew = 400.0;
constexpr double kStep = 0.1;                  // seconds per integration step

// The built-in curve of the Quenby coolers, the cards' own fans and board headers.
double builtInFanRpm(double temperature)
{
    // A straight line of 37.5 RPM per degree between two flat ends: 600 RPM up to 35 degrees, 1350
    // at 55, and 2100 from 75 upwards.
    return std::clamp(600.0 + (temperature - 35.0) * (1500.0 / 40.0), 600.0, 2100.0);
}

// These strings appear as "owner" in the JSON state, so changing one changes what its readers see.
const char *ownerName(SimMachine::FanOwner owner)
{
    switch (owner) {
    case SimMachine::FanOwner::CpuCooler: return "cpu-cooler";
    case SimMachine::FanOwner::GpuCooler: return "gpu-cooler";
    case SimMachine::FanOwner::Velmora: return "velmora";
    case SimMachine::FanOwner::Card: return "card";
    case SimMachine::FanOwner::Board: return "board";
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler that
    // checks enum switches can point out an enumerator that has no case.
    return "";
}

std::string upper(std::string text)
{
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Accepts the text only if strtod consumes all of it and the result is finite, so "12abc", "nan"
// and "inf" fail. The output is written even on failure, so callers must look at the result first.
bool parseNumber(const std::string &text, double *value)
{
    char *end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The test for empty text is needed: strtod would leave end on the terminator, and "" would
    // otherwise pass as 0.
    return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(*value);
}

// Whole-string check like parseNumber, in the given base; base 16 also takes a "0x" prefix. A
// number too large for long comes back as the type's limit and still counts as parsed, so callers
// must apply their own range check.
bool parseInteger(const std::string &text, int base, long *value)
{
    char *end = nullptr;
    *value = std::strtol(text.c_str(), &end, base);
    return !text.empty() && end != nullptr && *end == '\0';
}

// Adjacent literals join into one string, the answer to "help". Limits and argument forms are
// repeated in the usage errors of control(), so both need changing together.
const char *const kControlHelp =
    "state                      the live state as JSON\n"
    "sensors                    what the sensor SDK reads\n"
    "unplug DEV | replug DEV    take a controller off the bus or put it back\n"
    "stall DEV MS               every write to DEV blocks MS milliseconds (0 ends it)\n"
    "slow DEV MS                DEV answers MS milliseconds after each write (0 ends it)\n"
    "fault DEV none|short N|malformed|silent|busy|double|flood\n"
    "                           flood: the answer to each write comes again every 5 ms until\n"
    "                           the writing handle closes, the fault ends or 60 s have passed\n"
    "load CPU% [GPU%]           work load of the sides, 0 to 100\n"
    "temp cpu|gpu DEGC|auto     hold a side at a temperature, or let it follow the model\n"
    "abnormal HEX               byte 63 of the Velmora status report\n"
    "firmware DEV VERSION       firmware version of the lighting or Velmora controller\n"
    "gpu none | gpu NAME...     the graphics card the sensor SDK sees\n"
    "advance SECONDS            run the thermal model forward\n"
    "sleep | wake               the machine sleeps: its controllers leave the bus and both\n"
    "                           sides idle; on waking they come back without a warning pattern\n"
    "DEV: cpu-cooler, gpu-cooler, lighting, velmora or a product id such as 0D27\n";

} // namespace

// Controllers receive a reference to this object while it is still being built. The order in which
// they and the fans are added is the order in which lookups, listings and reports later show them.
SimMachine::SimMachine(Kind kind, uint16_t lightingProductId)
    : m_kind(kind)
{
    // Takes the raw pointer before the unique_ptr is moved into m_controllers, and returns it with
    // its concrete type, which the owning list no longer knows. The typed members borrow these
    // pointers and stay valid as long as the list holds the controllers.
    auto add = [this](auto controller) {
        auto *raw = controller.get();
        m_controllers.push_back(std::move(controller));
        return raw;
    };
    switch (kind) {
    case Kind::Quenby:
        m_cpuCooler = add(std::make_unique<SimCooler>(*this, kCpu));
        m_gpuCooler = add(std::make_unique<SimCooler>(*this, kGpu));
        addFan("cpu-cooler fan 1", kCpu, FanOwner::CpuCooler);
        addFan("cpu-cooler fan 2", kCpu, FanOwner::CpuCooler);
        addFan("gpu-cooler fan 1", kGpu, FanOwner::GpuCooler);
        addFan("gpu-cooler fan 2", kGpu, FanOwner::GpuCooler);
        addFan("gpu-cooler fan 3", kGpu, FanOwner::GpuCooler);
        // hasPump has to be set before the start values below, since it decides whether a side's
        // pump begins at 2000 RPM or stays at 0.
        m_sides[kCpu].hasPump = m_sides[kGpu].hasPump = true;
        m_gpu = Gpu{true, "NVIDIA GeForce RTX 4080"};
        break;
    case Kind::QuenbyLite:
        m_cpuCooler = add(std::make_unique<SimCooler>(*this, kCpu));
        addFan("cpu-cooler fan 1", kCpu, FanOwner::CpuCooler);
        addFan("cpu-cooler fan 2", kCpu, FanOwner::CpuCooler);
        // The GPU side has no cooler here: the card's fans follow the built-in curve, and with
        // hasPump left false its pump stays at 0.
        addFan("card fan 1", kGpu, FanOwner::Card);
        addFan("card fan 2", kGpu, FanOwner::Card);
        m_sides[kCpu].hasPump = true;
        m_gpu = Gpu{true, "NVIDIA GeForce RTX 4060 Ti"};
        break;
    case Kind::Velmora:
        m_velmora = add(std::make_unique<SimVelmora>(*this));
        // The last argument is the controller's own fan index, handed to targetRpm() and looked up
        // by controllerFanRpm(): 0 to 2 cool the GPU side, 3 to 5 the CPU side.
        addFan("GPU_FAN1", kGpu, FanOwner::Velmora, 0);
        addFan("GPU_FAN2", kGpu, FanOwner::Velmora, 1);
        addFan("GPU_FAN3", kGpu, FanOwner::Velmora, 2);
        addFan("CPU_FAN1", kCpu, FanOwner::Velmora, 3);
        addFan("CPU_FAN2", kCpu, FanOwner::Velmora, 4);
        addFan("CPU_FAN3", kCpu, FanOwner::Velmora, 5);
        m_sides[kCpu].hasPump = m_sides[kGpu].hasPump = true;
        m_gpu = Gpu{true, "NVIDIA GeForce RTX 5080"};
        break;
    case Kind::VelmoraLite:
        m_velmora = add(std::make_unique<SimVelmora>(*this));
        // Indices keep their meaning from the full machine, so they start at 3; controllerFanRpm()
        // answers -1 for 0 to 2. The system fan takes index 5 and counts towards cooling the CPU
        // side.
        addFan("CPU_FAN1", kCpu, FanOwner::Velmora, 3);
        addFan("CPU_FAN2", kCpu, FanOwner::Velmora, 4);
        addFan("SYS FAN", kCpu, FanOwner::Velmora, 5);
        addFan("card fan 1", kGpu, FanOwner::Card);
        addFan("card fan 2", kGpu, FanOwner::Card);
        m_sides[kCpu].hasPump = true;
        m_gpu = Gpu{true, "NVIDIA GeForce RTX 4070 SUPER"};
        break;
    case Kind::Unsupported:
        // No cooler or Velmora controller exists here, so these fans all run on the built-in
        // curve. A lighting controller can still be added below.
        addFan("board fan", kCpu, FanOwner::Board);
        addFan("card fan 1", kGpu, FanOwner::Card);
        addFan("card fan 2", kGpu, FanOwner::Card);
        m_gpu = Gpu{true, "NVIDIA GeForce RTX 3060"};
        break;
    }
    if (lightingProductId != 0)
        m_lighting = add(std::make_unique<SimLighting>(*this, lightingProductId));

    // Start from the idle equilibrium rather than from a cold machine.
    for (Fan &fan : m_fans)
        fan.rpm = 800;
    for (Side &side : m_sides)
        side.pump = side.hasPump ? 2000 : 0;
    // Two minutes is many time constants, enough for temperatures and speeds to settle at the
    // default load of 0.1. This must follow the creation of controllers and fans, because each
    // step asks the Velmora controller, if there is one, for its targets.
    tick(120);
    // The settling run should not count as elapsed time in the reported state.
    m_clock = 0;
}

// m_controllers owns the controllers; the typed pointers and m_sleepingControllers only borrow
// them and need no cleanup.
SimMachine::~SimMachine() = default;

// The match is exact and case-sensitive. On failure *kind keeps its former value, so a caller can
// preset a default. The table must agree with kindName(), which does the reverse.
bool SimMachine::parseKind(const std::string &text, Kind *kind)
{
    static const std::pair<const char *, Kind> names[] = {
        {"quenby", Kind::Quenby},           {"quenby-lite", Kind::QuenbyLite},
        {"velmora", Kind::Velmora},         {"velmora-lite", Kind::VelmoraLite},
        {"unsupported", Kind::Unsupported},
    };
    for (const auto &[name, value] : names) {
        if (text == name) {
            *kind = value;
            return true;
        }
    }
    return false;
}

std::string SimMachine::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Quenby: return "quenby";
    case Kind::QuenbyLite: return "quenby-lite";
    case Kind::Velmora: return "velmora";
    case Kind::VelmoraLite: return "velmora-lite";
    case Kind::Unsupported: return "unsupported";
    }
    return std::string();
}

void SimMachine::addFan(const std::string &label, int side, FanOwner owner, int index)
{
    Fan fan;
    fan.label = label;
    fan.side = side;
    fan.owner = owner;
    fan.index = index;
    // The fan starts with speed and target at 0; the constructor gives all fans a start speed once
    // the list is complete.
    m_fans.push_back(fan);
}

// Names match in any case because both sides are raised to upper case; the product id text is
// compared as it is, so it has to be upper case itself. Unplugged controllers are found too, which
// "replug" depends on.
SimController *SimMachine::controller(const std::string &nameOrProductId) const
{
    const std::string wanted = upper(nameOrProductId);
    for (const auto &controller : m_controllers) {
        if (upper(controller->name()) == wanted || controller->productIdText() == wanted)
            return controller.get();
    }
    return nullptr;
}

std::vector<SimController *> SimMachine::controllers() const
{
    std::vector<SimController *> list;
    for (const auto &controller : m_controllers)
        list.push_back(controller.get());
    return list;
}

// Gives one endpoint per interface of each plugged-in controller that passes the filters, so a
// controller with two interfaces appears twice. Sleeping clears the plugged flags and thereby
// empties the list.
std::vector<SimMachine::Endpoint> SimMachine::enumerate(uint16_t vendorId, uint16_t productId) const
{
    std::vector<Endpoint> endpoints;
    if (vendorId != 0 && vendorId != kVendorId)
        return endpoints;
    for (const auto &controller : m_controllers) {
        if (!controller->plugged || (productId != 0 && productId != controller->productId()))
            continue;
        for (const SimInterface &iface : controller->interfaces()) {
            Endpoint endpoint;
            // Interface 1 of product 0D27 would become "sim:0D27:1". controllerAt() cuts the
            // product id out by position, so the prefix length and the four-digit id are part of
            // the format.
            endpoint.path = "sim:" + controller->productIdText() + ":" + std::to_string(iface.number);
            endpoint.vendorId = kVendorId;
            endpoint.productId = controller->productId();
            endpoint.iface = iface;
            endpoint.product = "Pellix " + controller->name();
            endpoints.push_back(endpoint);
        }
    }
    return endpoints;
}

// Searches a fresh enumeration, so a path obtained earlier stops resolving once its controller is
// unplugged. *interfaceNumber is written only when the path is found.
SimController *SimMachine::controllerAt(const std::string &path, int *interfaceNumber) const
{
    for (const Endpoint &endpoint : enumerate(0, 0)) {
        if (endpoint.path == path) {
            *interfaceNumber = endpoint.iface.number;
            // Skips the four characters of "sim:" and takes the four id digits: "sim:0D27:1"
            // yields "0D27".
            return controller(endpoint.path.substr(4, 4));
        }
    }
    return nullptr;
}

// A pinned value takes precedence over the model's, so fans, reports and sensors all see the held
// temperature.
double SimMachine::temperature(int side) const
{
    return m_sides[side].pinned.value_or(m_sides[side].temperature);
}

void SimMachine::setLoad(int side, double fraction)
{
    // Out-of-range loads are limited, not refused: 1.5 becomes 1.0. The side is used as an array
    // index without a check and must be kCpu or kGpu.
    m_sides[side].load = std::clamp(fraction, 0.0, 1.0);
}

void SimMachine::pinTemperature(int side, std::optional<double> temperature)
{
    m_sides[side].pinned = temperature;
    // Copying the value into the model makes a later release continue from the held temperature
    // instead of jumping back to the one before the pin.
    if (temperature)
        m_sides[side].temperature = *temperature;
}

SimMachine::FanOwner SimMachine::ownerOfCooler(int side)
{
    return side == kCpu ? FanOwner::CpuCooler : FanOwner::GpuCooler;
}

std::vector<double> SimMachine::fanRpms(FanOwner owner) const
{
    std::vector<double> rpms;
    for (const Fan &fan : m_fans) {
        if (fan.owner == owner)
            rpms.push_back(fan.rpm);
    }
    return rpms;
}

// The owner is compared as well as the index, since fans of other owners carry -1.
double SimMachine::controllerFanRpm(int index) const
{
    for (const Fan &fan : m_fans) {
        if (fan.owner == FanOwner::Velmora && fan.index == index)
            return fan.rpm;
    }
    return -1;
}

// Selects by side, not by owner, so it returns the cooler's three fans on a Quenby machine, the
// card's own two on the Lite kinds and the controller's GPU fans on a Velmora one.
std::vector<double> SimMachine::gpuFanRpms() const
{
    std::vector<double> rpms;
    for (const Fan &fan : m_fans) {
        if (fan.side == kGpu)
            rpms.push_back(fan.rpm);
    }
    return rpms;
}

void SimMachine::updateTargets()
{
    for (Fan &fan : m_fans) {
        const double t = temperature(fan.side);
        // Velmora fans ask their controller for a speed at the current temperature of their side;
        // the others follow the built-in curve. Using temperature() lets a pinned side drive its
        // fans.
        fan.target = fan.owner == FanOwner::Velmora && m_velmora ? m_velmora->targetRpm(fan.index, t)
                                                                 : builtInFanRpm(t);
    }
    // Pump targets do not depend on temperature here: 0 without a pump, the Velmora controller's
    // own target where there is one, and otherwise a fixed 2600 RPM.
    for (int s = 0; s < 2; ++s) {
        Side &side = m_sides[s];
        if (!side.hasPump)
            side.pumpTarget = 0;
        else if (m_velmora)
            side.pumpTarget = m_velmora->pumpTarget();
        else
            side.pumpTarget = 2600;
    }
}

// The order matters: targets come from the temperatures at the start of the step, speeds move
// next, and the heat balance then uses the new speeds. The duration must not be negative, or the
// limits of the clamp would be reversed.
void SimMachine::step(double seconds)
{
    updateTargets();
    auto approach = [seconds](double value, double target, double slew) {
        // Moves by at most slew * seconds and lands exactly on the target once it is within reach.
        // A fan at 800 RPM with target 1350 gains 600 * 0.1 = 60 RPM in a full step and reaches
        // 860.
        const double delta = std::clamp(target - value, -slew * seconds, slew * seconds);
        return value + delta;
    };
    for (Fan &fan : m_fans)
        fan.rpm = approach(fan.rpm, fan.target, kFanSlew);
    for (int s = 0; s < 2; ++s) {
        Side &side = m_sides[s];
        side.pump = approach(side.pump, side.pumpTarget, kPumpSlew);
        // Checked after the pump has moved, so fans and pumps of a pinned side keep reacting while
        // its temperature stands still.
        if (side.pinned)
            continue;
        double fanShare = 0;
        int fans = 0;
        for (const Fan &fan : m_fans) {
            if (fan.side == s) {
                fanShare += fan.rpm / kFullFanRpm;
                ++fans;
            }
        }
        // Uses the average, so the number of fans on a side does not alter its cooling; the guard
        // avoids dividing by zero on a side without fans.
        if (fans > 0)
            fanShare /= fans;
        // With fans averaging 1050 RPM (share 0.5) and the pump at 2800 RPM this gives 0.8 + 1.1 +
        // 0.6 = 2.5 W/K.
        const double conductance = kBaseConductance + kFanConductance * fanShare
                                   + kPumpConductance * side.pump / kFullPumpRpm;
        // Sleep overrides the load only in this calculation. The stored value survives, so the
        // same load applies again after waking.
        const double load = m_asleep ? 0.0 : side.load;
        const double heat = kIdleWatts[s] + load * (kFullWatts[s] - kIdleWatts[s]);
        // Net watts over heat capacity give degrees per second. A CPU side at load 0.1 takes in 25
        // + 0.1 * 235 = 48.5 W; at 40 degrees and 2.5 W/K it loses 25 W, so a 0.1 s step adds 23.5
        // / 12 * 0.1, about 0.2 degrees.
        side.temperature += (heat - conductance * (side.temperature - kAmbient)) / kHeatCapacity * seconds;
    }
}

void SimMachine::tick(double seconds)
{
    // Cuts the time into steps of at most kStep: 0.25 s runs as 0.1, 0.1 and 0.05. The small
    // threshold stops the rounding residue of repeated subtraction from causing an extra step;
    // zero or negative time does nothing.
    while (seconds > 1e-9) {
        const double dt = std::min(seconds, kStep);
        step(dt);
        seconds -= dt;
        m_clock += dt;
    }
}

// Values are rounded for display only: the clock to tenths of a second, temperatures to
// hundredths, load to whole percent, speeds to whole RPM. The model keeps full precision.
QJsonObject SimMachine::state() const
{
    QJsonObject object;
    object.insert(QStringLiteral("machine"), QString::fromStdString(kindName(m_kind)));
    object.insert(QStringLiteral("clock"), std::round(m_clock * 10) / 10);
    object.insert(QStringLiteral("asleep"), m_asleep);
    static const char *const sideNames[2] = {"cpu", "gpu"};
    for (int s = 0; s < 2; ++s) {
        QJsonObject side;
        side.insert(QStringLiteral("temperature"), std::round(temperature(s) * 100) / 100);
        side.insert(QStringLiteral("load"), std::round(m_sides[s].load * 100));
        side.insert(QStringLiteral("pinned"), m_sides[s].pinned.has_value());
        side.insert(QStringLiteral("pump"), std::round(m_sides[s].pump));
        object.insert(QString::fromLatin1(sideNames[s]), side);
    }
    QJsonArray fans;
    for (const Fan &fan : m_fans) {
        QJsonObject entry;
        entry.insert(QStringLiteral("label"), QString::fromStdString(fan.label));
        entry.insert(QStringLiteral("side"), QString::fromLatin1(sideNames[fan.side]));
        entry.insert(QStringLiteral("owner"), QString::fromLatin1(ownerName(fan.owner)));
        // Fans that do not belong to the Velmora controller have index -1, and their entry leaves
        // the key out.
        if (fan.index >= 0)
            entry.insert(QStringLiteral("index"), fan.index);
        entry.insert(QStringLiteral("rpm"), std::round(fan.rpm));
        entry.insert(QStringLiteral("target"), std::round(fan.target));
        fans.append(entry);
    }
    object.insert(QStringLiteral("fans"), fans);
    QJsonObject gpu;
    gpu.insert(QStringLiteral("present"), m_gpu.present);
    gpu.insert(QStringLiteral("name"), QString::fromStdString(m_gpu.name));
    object.insert(QStringLiteral("graphicsCard"), gpu);
    QJsonObject controllers;
    // Keyed by controller name, so names must be unique within a machine or a later controller
    // would replace an earlier one. Unplugged controllers are listed as well.
    for (const auto &controller : m_controllers)
        controllers.insert(QString::fromStdString(controller->name()), controller->state());
    object.insert(QStringLiteral("controllers"), controllers);
    return object;
}

// Names can contain spaces, so a reader has to split each line at the first space only. Without a
// graphics card the gpu lines are left out altogether, although the GPU side goes on running in
// the model.
std::string SimMachine::sensorsText() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "cpu.name Pellix Virtual CPU\n";
    text << "cpu.package " << temperature(kCpu) << "\n";
    if (m_gpu.present) {
        text << "gpu.name " << m_gpu.name << "\n";
        text << "gpu.temperature " << temperature(kGpu) << "\n";
        const std::vector<double> fans = gpuFanRpms();
        text << "gpu.fans " << fans.size() << "\n";
        for (size_t i = 0; i < fans.size(); ++i)
            text << "gpu.fan" << i + 1 << " " << fans[i] << "\n";
    }
    return text.str();
}

// Splits the line at whitespace and tries the machine-wide verbs first, then those that name a
// controller. Arguments are checked before anything is changed, so a rejected line leaves the
// state as it was; for "firmware" that check lies with the controller.
std::string SimMachine::control(const std::string &line)
{
    std::istringstream input(line);
    std::vector<std::string> words;
    for (std::string word; input >> word;)
        words.push_back(word);
    if (words.empty())
        return "error: empty command";
    // A reference into words, valid because the list is not changed after this point.
    const std::string &verb = words[0];

    if (verb == "help")
        return kControlHelp;
    if (verb == "state")
        return QJsonDocument(state()).toJson(QJsonDocument::Compact).toStdString();
    if (verb == "sensors")
        return sensorsText();

    if (verb == "load") {
        double cpu = 0, gpu = 0;
        // A single number is used for both sides: "load 50" sets each to 0.5. Percentages beyond 0
        // to 100 are accepted here and limited by setLoad().
        if (words.size() < 2 || words.size() > 3 || !parseNumber(words[1], &cpu)
            || !parseNumber(words.size() == 3 ? words[2] : words[1], &gpu))
            return "error: usage: load CPU% [GPU%]";
        setLoad(kCpu, cpu / 100.0);
        setLoad(kGpu, gpu / 100.0);
        return "ok";
    }
    if (verb == "temp") {
        if (words.size() != 3 || (words[1] != "cpu" && words[1] != "gpu"))
            return "error: usage: temp cpu|gpu DEGC|auto";
        const int side = words[1] == "cpu" ? kCpu : kGpu;
        double value = 0;
        if (words[2] == "auto")
            pinTemperature(side, std::nullopt);
        else if (parseNumber(words[2], &value) && value >= 0 && value <= 150)
            pinTemperature(side, value);
        else
            return "error: temperature must be 0 to 150 or auto";
        return "ok";
    }
    if (verb == "advance") {
        double seconds = 0;
        // The upper limit bounds the work, since the call runs to completion before answering:
        // 3600 s is about 36000 steps.
        if (words.size() != 2 || !parseNumber(words[1], &seconds) || seconds < 0 || seconds > 3600)
            return "error: usage: advance SECONDS (0 to 3600)";
        tick(seconds);
        return "ok";
    }
    if (verb == "abnormal") {
        long value = 0;
        // Read as hexadecimal, so "1F" means 31. The range check comes before the narrowing to one
        // byte, which would otherwise drop the high bits.
        if (words.size() != 2 || !parseInteger(words[1], 16, &value) || value < 0 || value > 255)
            return "error: usage: abnormal HEX (00 to FF)";
        if (!m_velmora)
            return "error: this machine has no Velmora controller";
        m_velmora->abnormal = static_cast<uint8_t>(value);
        return "ok";
    }
    if (verb == "gpu") {
        if (words.size() < 2)
            return "error: usage: gpu none | gpu NAME...";
        // "none" removes the card only when it is the sole argument; any other words are joined
        // with single spaces into the card's name. Fans and temperatures are not touched.
        if (words.size() == 2 && words[1] == "none") {
            m_gpu = Gpu{};
            return "ok";
        }
        std::string name = words[1];
        for (size_t i = 2; i < words.size(); ++i)
            name += " " + words[i];
        m_gpu = Gpu{true, name};
        return "ok";
    }

    if (verb == "sleep" || verb == "wake") {
        if (words.size() != 1)
            return "error: usage: sleep | wake";
        const bool sleep = verb == "sleep";
        // Refusing a repeated "sleep" protects the saved list: a second pass would clear it, find
        // nothing plugged in, and leave "wake" with no controllers to bring back.
        if (sleep == m_asleep)
            return sleep ? "error: the machine is asleep already" : "error: the machine is awake";
        m_asleep = sleep;
        if (sleep) {
            m_sleepingControllers.clear();
            for (const auto &controller : m_controllers) {
                // Remembers just the controllers still on the bus, so one unplugged before the
                // sleep stays off after waking.
                if (controller->plugged)
                    m_sleepingControllers.push_back(controller.get());
                controller->plugged = false;
            }
        } else {
            for (SimController *controller : m_sleepingControllers) {
                // The power loss is applied before the controller rejoins the bus, so it is
                // already reset when it becomes visible again.
                controller->powerCycled();
                controller->plugged = true;
            }
            m_sleepingControllers.clear();
        }
        return "ok";
    }

    // The rest name a controller.
    static const std::vector<std::string> deviceVerbs = {"unplug", "replug", "stall", "slow", "fault", "firmware"};
    // Tested before the argument count, so a mistyped verb is reported as unknown even when no
    // controller follows it.
    if (std::find(deviceVerbs.begin(), deviceVerbs.end(), verb) == deviceVerbs.end())
        return "error: unknown command '" + verb + "' (try help)";
    if (words.size() < 2)
        return "error: " + verb + " needs a controller";
    SimController *target = controller(words[1]);
    if (!target)
        return "error: this machine has no controller '" + words[1] + "'";

    if (verb == "unplug" || verb == "replug") {
        if (words.size() != 2)
            return "error: usage: " + verb + " DEV";
        // Plugging is refused during sleep because a replugged controller would appear on a
        // sleeping machine's bus, and an unplugged one would return on waking through the saved
        // list.
        if (m_asleep)
            return "error: the machine is asleep; wake it first";
        target->plugged = verb == "replug";
        return "ok";
    }
    // Both verbs share syntax and limits and differ only in the field they set: "slow velmora 250"
    // stores 250 in slowMs and leaves stallMs alone.
    if (verb == "stall" || verb == "slow") {
        long ms = 0;
        if (words.size() != 3 || !parseInteger(words[2], 10, &ms) || ms < 0 || ms > 60000)
            return "error: usage: " + verb + " DEV MS (0 to 60000)";
        (verb == "stall" ? target->stallMs : target->slowMs) = static_cast<int>(ms);
        return "ok";
    }
    if (verb == "firmware") {
        if (words.size() != 3)
            return "error: usage: firmware DEV VERSION";
        // Whether the text is a valid version, and whether the controller has one to set at all,
        // is for its own setFirmware() to decide.
        if (!target->setFirmware(words[2]))
            return "error: '" + words[2] + "' is not a firmware version of " + target->name();
        return "ok";
    }
    // fault
    static const std::pair<const char *, SimReplyFault> faults[] = {
        {"none", SimReplyFault::None},       {"short", SimReplyFault::Short},
        {"malformed", SimReplyFault::Malformed}, {"silent", SimReplyFault::Silent},
        {"busy", SimReplyFault::Busy},       {"double", SimReplyFault::Double},
        {"flood", SimReplyFault::Flood},
    };
    if (words.size() < 3)
        return "error: usage: fault DEV none|short N|malformed|silent|busy|double|flood";
    for (const auto &[name, fault] : faults) {
        if (words[2] != name)
            continue;
        // "short" alone takes a length, from 0 up to a whole report of 64 bytes. The length is
        // stored before the fault is switched on; other faults leave the old length in place.
        if (fault == SimReplyFault::Short) {
            long length = 0;
            if (words.size() != 4 || !parseInteger(words[3], 10, &length) || length < 0 || length > kReportSize)
                return "error: usage: fault DEV short N (0 to 64)";
            target->shortLength = static_cast<int>(length);
        } else if (words.size() != 3) {
            return "error: usage: fault DEV " + words[2];
        }
        // A controller holds one fault at a time, so a new one replaces the last and "none" clears
        // it by the same assignment.
        target->fault = fault;
        return "ok";
    }
    return "error: unknown fault '" + words[2] + "'";
}
