#pragma once

#include "linuxsystem.h"

#include <QString>
#include <QStringList>

#include <functional>

// The stand-in's answer to one PowerShell command line, in the output format of the
// Windows tools ("\r\n" line ends). known is false for a command line the dashboard
// never runs; error says why a known one could not be answered. In both cases the
// output is empty.
struct PowerShellAnswer {
    bool known = false;
    QString output;
    QString error;
};

// What the virtual Pellix machine's sensors say ("gpu.name ..." lines).
struct VirtualMachineReading {
    bool inUse = false;     // a virtual machine stands in for the hardware
    bool answered = false;
    QString sensors;
};
using VirtualMachineSensors = std::function<VirtualMachineReading()>;

PowerShellAnswer answerPowerShell(const QStringList &arguments, const LinuxSystem &system,
                                  const VirtualMachineSensors &virtualMachine);
