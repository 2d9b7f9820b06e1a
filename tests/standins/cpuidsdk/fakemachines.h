#pragma once

#include "fakesysfs.h"

// Machines as their sysfs shows them, and the cards the fake NVML gives them.
namespace FakeMachines {

constexpr const char *kNvidiaAddress = "0000:01:00.0";
constexpr const char *kNvidiaBusId = "00000000:01:00.0";

// A Ryzen: k10temp on the data fabric's PCI function, with Tctl and the die Tdie.
inline void ryzen(const FakeSysfs &sys, int hwmon = 2, const QByteArray &tdie = "58250")
{
    const QString fabric = sys.pciDevice("0000:00:18.3", "0x060000", "0x1022", "0x1443");
    sys.chip(hwmon, fabric, "k10temp",
             {"temp1_label=Tctl", "temp1_input=68250", "temp2_label=Tdie", "temp2_input=" + QString(tdie)});
}

// An Intel processor: coretemp on its platform device, the package and a core.
inline void intel(const FakeSysfs &sys, int hwmon = 4)
{
    sys.chip(hwmon, "devices/platform/coretemp.0", "coretemp",
             {"temp1_label=Package id 0", "temp1_input=52000", "temp2_label=Core 0", "temp2_input=49000"});
}

// An AMD card with amdgpu's hwmon chip: edge, junction, one fan.
inline void amdCard(const FakeSysfs &sys, int hwmon = 1, const QByteArray &runtimeStatus = "active")
{
    const QString card = sys.pciDevice("0000:03:00.0", "0x030000", "0x1002", "0x73bf", runtimeStatus);
    sys.chip(hwmon, card, "amdgpu",
             {"temp1_label=edge", "temp1_input=45000", "temp2_label=junction", "temp2_input=51000",
              "fan1_input=1250"});
}

// An NVIDIA card on NVIDIA's driver: no hwmon chip at all.
inline void nvidiaCard(const FakeSysfs &sys, const QByteArray &runtimeStatus = "active")
{
    sys.pciDevice(kNvidiaAddress, "0x030000", "0x10de", "0x2786", runtimeStatus);
}

// A laptop: Intel processor and integrated graphics, the NVIDIA card asleep.
inline void laptop(const FakeSysfs &sys)
{
    intel(sys);
    sys.pciDevice("0000:00:02.0", "0x030000", "0x8086", "0xa7a0", "active");
    nvidiaCard(sys, "suspended");
}

// The fake NVML's answer for the NVIDIA card: 61 °C, two fans.
inline QByteArray nvidiaCards(const QByteArray &name = "NVIDIA GeForce RTX 4070", const QByteArray &temperature = "61")
{
    return QByteArray(kNvidiaBusId) + ' ' + temperature + " 1500,1510 " + name + '\n';
}

} // namespace FakeMachines
