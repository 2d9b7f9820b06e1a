#pragma once

#include <QByteArray>

// The readings the service publishes to the dashboard once a second: 20 bytes, five
// IEEE 754 single-precision floats in little-endian order, no header. See PROTOCOL.md.
struct SensorDatagram
{
    static constexpr int kSize = 20;
    static constexpr float kUnknownTemperature = 0.0f;
    static constexpr float kUnknownFanSpeed = -1.0f;

    float cpuTemperature = kUnknownTemperature;    // CPU package, degrees Celsius
    float gpuTemperature = kUnknownTemperature;    // graphics card, degrees Celsius
    float gpuFanSpeed[3] = {kUnknownFanSpeed, kUnknownFanSpeed, kUnknownFanSpeed};   // RPM

    QByteArray toBytes() const;
};
