/*
 * Writes each float at its fixed offset in little-endian order, so the layout does not depend on
 * the host: 1.0f becomes the bytes 00 00 80 3F.
 */
#include "sensordatagram.h"

#include <QtEndian>

#include <cstring>

namespace {

void putFloat(char *at, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

} // namespace

QByteArray SensorDatagram::toBytes() const
{
    QByteArray bytes(kSize, '\0');
    putFloat(bytes.data() + 0, cpuTemperature);
    putFloat(bytes.data() + 4, gpuTemperature);
    for (int fan = 0; fan < 3; ++fan)
        putFloat(bytes.data() + 8 + 4 * fan, gpuFanSpeed[fan]);
    return bytes;
}
