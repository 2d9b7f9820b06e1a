/*
 * Converts the readings to and from a fixed-size packet. Both directions share the offsets and a
 * pair of helpers that copy the bits of a float, so a change of layout reaches sender and receiver
 * alike. Decoding also passes each float through a filter that replaces unusable numbers; encoding
 * writes the values as they are.
 */
#include "protocol/sensordatagram.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Byte offsets of the fields.
constexpr int kCpuTemperatureOffset = 0;
constexpr int kGpuTemperatureOffset = 4;
constexpr int kGpuFan1Offset = 8;
constexpr int kFieldSize = 4;

void putFloat(char *at, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

float floatAt(const QByteArray &bytes, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// NaN, infinities and values beyond the range of a 32-bit integer carry no reading;
// they become the mark for an unknown value before anything converts them.
float reading(float value, float unknown)
{
    // The lower bound is inclusive because -2^31 itself fits a 32-bit integer, while 2^31 does
    // not.
    constexpr float kIntegerLimit = 2147483648.0F;   // 2^31, exactly representable
    if (!std::isfinite(value) || value >= kIntegerLimit || value < -kIntegerLimit)
        return unknown;
    return value;
}

} // namespace

QByteArray SensorDatagram::toBytes() const
{
    QByteArray bytes(kSize, '\0');
    putFloat(bytes.data() + kCpuTemperatureOffset, cpuTemperature);
    putFloat(bytes.data() + kGpuTemperatureOffset, gpuTemperature);
    // The fan speeds land at offsets 8, 12 and 16, so the last one ends exactly at kSize.
    for (int fan = 0; fan < 3; ++fan)
        putFloat(bytes.data() + kGpuFan1Offset + kFieldSize * fan, gpuFanSpeed[fan]);
    return bytes;
}

std::optional<SensorDatagram> SensorDatagram::fromBytes(const QByteArray &bytes)
{
    // floatAt() reads four bytes without a bounds check, so the exact size must be established
    // first.
    if (bytes.size() != kSize)
        return std::nullopt;
    SensorDatagram datagram;
    datagram.cpuTemperature = reading(floatAt(bytes, kCpuTemperatureOffset), kUnknownTemperature);
    datagram.gpuTemperature = reading(floatAt(bytes, kGpuTemperatureOffset), kUnknownTemperature);
    for (int fan = 0; fan < 3; ++fan)
        datagram.gpuFanSpeed[fan] = reading(floatAt(bytes, kGpuFan1Offset + kFieldSize * fan), kUnknownFanSpeed);
    return datagram;
}
