/*
 * Answers status requests with a report built from the machine's current temperature, fan speeds
 * and pump speed for the cooler's side. The values are fetched anew for each request; the only
 * state kept here is the side and a count of initialisations.
 */
#include "simcooler.h"

#include "simmachine.h"
#include "simprotocol.h"

#include <cmath>

using namespace SimProtocol;

namespace {

void putLittleEndian(SimBytes &report, int position, double value)
{
    const auto v = static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 65535.0)));
    // Low byte first: 1500 is 0x05DC and is stored as DC 05.
    report[static_cast<size_t>(position)] = static_cast<uint8_t>(v & 0xFF);
    report[static_cast<size_t>(position) + 1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

SimCooler::SimCooler(SimMachine &machine, int side)
    : SimController(machine, side == SimMachine::kCpu ? "cpu-cooler" : "gpu-cooler",
                    side == SimMachine::kCpu ? kCpuCoolerPid : kGpuCoolerPid, kCoolerUsagePage)
    , m_side(side)
{
}

std::vector<SimBytes> SimCooler::respond(const SimBytes &command)
{
    if (command.size() < 2 || command[0] != kCoolerCommand || command[1] != kCoolerStatus)
        return {};
    // An initialisation is a status request with two more matching bytes; it is counted and gets
    // the same report as a plain one.
    if (command.size() >= 4 && command[2] == kCoolerInitA && command[3] == kCoolerInitB)
        ++m_initialisations;
    return {statusReport()};
}

SimBytes SimCooler::statusReport() const
{
    SimBytes r = report({kCoolerCommand, kCoolerStatus, 0x00});
    const double temperature = std::clamp(m_machine.temperature(m_side), 0.0, 255.0);
    const double whole = std::floor(temperature);
    r[kCoolerTempWholeByte] = static_cast<uint8_t>(whole);
    // The fraction is in 255ths of a degree: 45.5 gives 45 and 128.
    r[kCoolerTempFractionByte] = static_cast<uint8_t>(std::lround((temperature - whole) * 255.0));

    const std::vector<double> fans = m_machine.fanRpms(SimMachine::ownerOfCooler(m_side));
    const int fanBytes[] = {kCoolerFan1Byte, kCoolerFan2Byte, kCoolerFan3Byte};
    // Fans after the third are left out, and missing ones keep the zeros from report().
    for (size_t i = 0; i < fans.size() && i < 3; ++i)
        putLittleEndian(r, fanBytes[i], fans[i]);
    putLittleEndian(r, kCoolerPumpByte, m_machine.pumpRpm(m_side));
    return r;
}

void SimCooler::addState(QJsonObject &state) const
{
    state.insert(QStringLiteral("initialisations"), m_initialisations);
}
