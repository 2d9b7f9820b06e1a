/*
 * Clamps and rounds two temperatures to byte values and formats them as an upper-case command.
 */
#include "protocol/temperaturereport.h"

#include "protocol/centralcontroller.h"
#include "protocol/commandtext.h"

namespace {

constexpr int kHighestByte = 255;

} // namespace

int TemperatureReport::wholeDegrees(float celsius)
{
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(celsius > 0))
        return 0;
    if (celsius >= kHighestByte)
        return kHighestByte;
    // In float, adding 0.5 to the largest value below 0.5 would round up to 1; double keeps the
    // sum below 1, which gives 0.
    return static_cast<int>(static_cast<double>(celsius) + 0.5);
}

QByteArray TemperatureReport::commandText(float gpuTemperature, float cpuTemperature)
{
    const uint gpu = static_cast<uint>(wholeDegrees(gpuTemperature));
    const uint cpu = static_cast<uint>(wholeDegrees(cpuTemperature));
    return CommandText::upperCase({CentralController::kCommandByte, kReportCommand, gpu, gpu, gpu, cpu, cpu, cpu});
}
