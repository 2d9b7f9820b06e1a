/*
 * Holds one constant row per platform code and finds the row for a code. The four step lists of a
 * row say what is to be done at start, at initialisation, in the scan and in the watchdog;
 * managers() derives the device managers from those same lists through managerOf, so the two
 * cannot disagree. toVariantMap passes on the part of a row that the user interface needs. Rows
 * are handed out by reference to static data, so callers may keep their addresses and compare
 * them.
 */
#include "devices/machineprofile.h"

#include "devices/machineidentity.h"

namespace {

using Step = MachineProfile::Step;

// Coolers of a machine not known to drive its coolers otherwise: each by its own
// controller, both polled before both are decoded.
const MachineProfile::Steps kCoolerScan = {Step::PollCpuCooler, Step::PollGpuCooler, Step::DecodeCpuCooler,
                                           Step::DecodeGpuCooler};
// The GPU step is in here for Quenby Lite too, whose other lists have no GPU cooler step, so its
// managers() still includes the GPU cooler manager.
const MachineProfile::Steps kCoolerWatchdog = {Step::ReinitPendingCpuCooler, Step::ReinitPendingGpuCooler};
// A machine not identified tries every controller at start.
const MachineProfile::Steps kEveryInit = {Step::ReadHardwareMode, Step::InitCpuCooler, Step::InitGpuCooler};

// The thresholds a cooler keeps where no manager sets them.
constexpr Thresholds kCoolantCpuThresholds = {68, 68, 50};
constexpr Thresholds kCoolantGpuThresholds = {73, 73, 55};
// In the order overheat, hot, warm. Both Velmora rows use these for the CPU side, though their fan
// counts differ.
constexpr Thresholds kVelmoraCpuThresholds = {100, 92, 76};

constexpr MachineProfile::Side kTwoFanCpu = {kCoolantCpuThresholds, 2, true};
constexpr MachineProfile::Side kThreeFanGpu = {kCoolantGpuThresholds, 3, true};

// The full layout's names. Velmora Lite brings three of its own, as many as its commit mask
// drives: 0xB8 is binary 1011 1000, so besides the fixed bit 7 it has bits 3, 4 and 5, beginning
// at its firstDrivenFan of 3.
const QStringList kFullFanLabels = {"GPU 1", "GPU 2", "CPU 1", "CPU 2", "GPU 3"};

// Rows in platform code order.
const MachineProfile kProfiles[] = {
    {MachineIdentity::NotIdentified, "not identified", false, {}, kEveryInit, kCoolerScan, kCoolerWatchdog,
     kTwoFanCpu, kThreeFanGpu, kBrightnessScale, kCurveLimits, 0x9B, 0, false, kFullFanLabels, true},
    {MachineIdentity::Quenby, "Quenby", false, {}, {Step::InitCpuCooler, Step::InitGpuCooler}, kCoolerScan,
     kCoolerWatchdog, kTwoFanCpu, kThreeFanGpu, kBrightnessScale, kCurveLimits, 0x9B, 0, false, kFullFanLabels, true},
    // The GPU values come from the service, through the low-end manager, which has a
    // receiver of its own.
    {MachineIdentity::QuenbyLite, "Quenby Lite", false, {Step::ApplyLowEndThresholds}, {Step::InitCpuCooler},
     {Step::ReadLowEndServiceData, Step::PollCpuCooler, Step::DecodeCpuCooler}, kCoolerWatchdog, kTwoFanCpu,
     {{90, 105, 90}, 3, false}, kBrightnessScale, kCurveLimits, 0x9B, 0, false, kFullFanLabels, false},
    {MachineIdentity::Velmora, "Velmora", true, {Step::ApplyLumiskThresholds}, {Step::ReadHardwareMode},
     {Step::ReadLumiskServiceData}, {Step::RereadPendingHardwareMode}, {kVelmoraCpuThresholds, 2, true},
     {{90, 87, 71}, 3, true}, kBrightnessScale, kCurveLimits, 0xDF, 0, false, kFullFanLabels, true},
    // Its GPU fans (indexes 0 to 2) are not the controller's.
    {MachineIdentity::VelmoraLite, "Velmora Lite", true, {Step::ApplyLumiskThresholds}, kEveryInit,
     {Step::ReadLumiskServiceData}, {Step::RereadPendingHardwareMode, Step::ReinitPendingCpuCooler},
     {kVelmoraCpuThresholds, 3, true}, {{101, 101, 90}, 2, false}, kBrightnessScale, kCurveLimits, 0xB8, 3, true,
     {"CPU 1", "CPU 2", "SYS FAN"}, true},
    {MachineIdentity::Unsupported, "unsupported", false, {}, kEveryInit, kCoolerScan, kCoolerWatchdog, kTwoFanCpu,
     kThreeFanGpu, kBrightnessScale, kCurveLimits, 0x9B, 0, false, kFullFanLabels, true},
};

// Maps a step to the one manager that carries it out. The switch has no default, so compilers that
// check enum switches can point out a Step left out here; such a step would add no manager to
// managers().
MachineProfile::Managers managerOf(Step step)
{
    switch (step) {
    // ReadHardwareMode belongs here, so a row that initialises with kEveryInit includes the Lumisk
    // manager even without a central controller.
    case Step::ApplyLumiskThresholds:
    case Step::ReadHardwareMode:
    case Step::ReadLumiskServiceData:
    case Step::RereadPendingHardwareMode:
        return MachineProfile::LumiskManager;
    case Step::ApplyLowEndThresholds:
    case Step::ReadLowEndServiceData:
        return MachineProfile::LowEndManager;
    case Step::InitCpuCooler:
    case Step::PollCpuCooler:
    case Step::DecodeCpuCooler:
    case Step::ReinitPendingCpuCooler:
        return MachineProfile::CpuCoolerManager;
    case Step::InitGpuCooler:
    case Step::PollGpuCooler:
    case Step::DecodeGpuCooler:
    case Step::ReinitPendingGpuCooler:
        return MachineProfile::GpuCoolerManager;
    }
    return {};
}

QVariantMap sideMap(const MachineProfile::Side &side)
{
    return {{QStringLiteral("fans"), side.fans}, {QStringLiteral("fanList"), side.fanList}};
}

} // namespace

// Joins the flags of all four lists; repeated steps change nothing. Velmora gives 0x4 alone,
// Quenby 0x1 | 0x2 = 0x3, and Quenby Lite 0x1 | 0x2 | 0x8 = 0xB.
MachineProfile::Managers MachineProfile::managers() const
{
    Managers used;
    for (const Steps *steps : {&startSteps, &initSteps, &scanSteps, &watchdogSteps}) {
        for (Step step : *steps)
            used |= managerOf(step);
    }
    return used;
}

QVariantMap MachineProfile::toVariantMap() const
{
    // maxParameter is not passed on; a user interface that needs it has to get a new key here.
    const QVariantMap limits = {{QStringLiteral("maxTemperature"), curveLimits.maxTemperature},
                                {QStringLiteral("maxRpm"), curveLimits.maxRpm},
                                {QStringLiteral("minPointSpacing"), curveLimits.minPointSpacing}};
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("cpu"), sideMap(cpu)},
            {QStringLiteral("gpu"), sideMap(gpu)},
            {QStringLiteral("brightnessScale"), brightnessScale},
            {QStringLiteral("curveLimits"), limits}};
}

const MachineProfile &MachineProfile::forCode(int code)
{
    // Rows are matched by their code field, not by position.
    for (const MachineProfile &profile : kProfiles) {
        if (profile.code == code)
            return profile;
    }
    // The fallback does index by position, so the not identified row must stay first, matching its
    // code 0. For an unknown code such as 9 the returned row's code reads 0, not 9.
    return kProfiles[MachineIdentity::NotIdentified];
}
