#pragma once

#include "simcontroller.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimCooler;
class SimLighting;
class SimVelmora;

// A whole simulated Pellix machine: its controllers, its fans and pumps, a thermal
// model of the CPU and GPU sides and the graphics card the sensor SDK sees. Not
// thread-safe: whoever shares one serialises the calls.
class SimMachine
{
public:
    static constexpr int kCpu = 0;
    static constexpr int kGpu = 1;

    enum class Kind { Quenby, QuenbyLite, Velmora, VelmoraLite, Unsupported };
    enum class FanOwner { CpuCooler, GpuCooler, Velmora, Card, Board };

    struct Fan {
        std::string label;
        int side = kCpu;
        FanOwner owner = FanOwner::Board;
        int index = -1;   // the Velmora controller's fan index, -1 for other fans
        double rpm = 0;
        double target = 0;
    };

    // One interface as hid_enumerate lists it.
    struct Endpoint {
        std::string path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        SimInterface iface;
        std::string product;
    };

    struct Gpu {
        bool present = false;
        std::string name;
    };

    // lightingProductId 0 leaves the lighting controller out.
    explicit SimMachine(Kind kind = Kind::Velmora, uint16_t lightingProductId = 0x0D18);
    ~SimMachine();
    SimMachine(const SimMachine &) = delete;
    SimMachine &operator=(const SimMachine &) = delete;

    static bool parseKind(const std::string &text, Kind *kind);
    static std::string kindName(Kind kind);
    Kind kind() const { return m_kind; }

    SimCooler *cpuCooler() const { return m_cpuCooler; }
    SimCooler *gpuCooler() const { return m_gpuCooler; }
    SimLighting *lighting() const { return m_lighting; }
    SimVelmora *velmora() const { return m_velmora; }
    // By name ("cpu-cooler", "gpu-cooler", "lighting", "velmora") or product id ("0D16").
    SimController *controller(const std::string &nameOrProductId) const;
    std::vector<SimController *> controllers() const;

    // Interfaces of the plugged-in controllers; 0 matches any vendor or product.
    std::vector<Endpoint> enumerate(uint16_t vendorId, uint16_t productId) const;
    // The controller behind an enumerated path, or null when it is unknown or unplugged.
    SimController *controllerAt(const std::string &path, int *interfaceNumber) const;

    // Advances the thermal model and the fans by this many seconds.
    void tick(double seconds);
    double temperature(int side) const;
    double load(int side) const { return m_sides[side].load; }
    void setLoad(int side, double fraction);
    void pinTemperature(int side, std::optional<double> temperature);
    // While the machine sleeps its controllers are off the bus and both sides idle.
    bool asleep() const { return m_asleep; }
    double pumpRpm(int side) const { return m_sides[side].pump; }
    std::vector<double> fanRpms(FanOwner owner) const;
    // The speed of the Velmora controller's fan index, -1 when this machine has none there.
    double controllerFanRpm(int index) const;
    static FanOwner ownerOfCooler(int side);

    Gpu &gpu() { return m_gpu; }
    // The fans of the graphics card as the sensor SDK reports them.
    std::vector<double> gpuFanRpms() const;

    QJsonObject state() const;
    // The readings the sensor SDK stand-in asks for, one "key value" line each.
    std::string sensorsText() const;
    // One line of the control command language; answers "ok", a result or "error: ...".
    std::string control(const std::string &line);

private:
    struct Side {
        double temperature = 35;
        double load = 0.1;
        std::optional<double> pinned;
        double pump = 0;
        double pumpTarget = 0;
        bool hasPump = false;
    };

    void addFan(const std::string &label, int side, FanOwner owner, int index = -1);
    void updateTargets();
    void step(double seconds);

    Kind m_kind;
    std::vector<std::unique_ptr<SimController>> m_controllers;
    SimCooler *m_cpuCooler = nullptr;
    SimCooler *m_gpuCooler = nullptr;
    SimLighting *m_lighting = nullptr;
    SimVelmora *m_velmora = nullptr;
    std::vector<Fan> m_fans;
    Side m_sides[2];
    Gpu m_gpu;
    double m_clock = 0;
    bool m_asleep = false;
    // The controllers that were plugged in when the machine went to sleep come back when it wakes.
    std::vector<SimController *> m_sleepingControllers;
};
