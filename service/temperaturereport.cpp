/*
 * Turns two temperatures into the text of one controller command: each is rounded to a byte and
 * written three times, the graphics card's first.
 */
#include "temperaturereport.h"

#include "hidtransport.h"

namespace {

constexpr int kHighestByte = 255;

} // namespace

int TemperatureReport::wholeDegrees(float celsius)
{
    // Written as a negation so that NaN also gives 0.
    if (!(celsius > 0))
        return 0;
    if (celsius >= kHighestByte)
        return kHighestByte;
    // Halves round up: 54.5 gives 55.
    return static_cast<int>(static_cast<double>(celsius) + 0.5);
}

QByteArray TemperatureReport::commandText(float gpuTemperature, float cpuTemperature)
{
    const QByteArray gpu = hexByteString(static_cast<uint>(wholeDegrees(gpuTemperature)));
    const QByteArray cpu = hexByteString(static_cast<uint>(wholeDegrees(cpuTemperature)));
    return "0x20,0x03," + gpu + ',' + gpu + ',' + gpu + ',' + cpu + ',' + cpu + ',' + cpu;
}
