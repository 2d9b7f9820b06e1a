#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The readings the service publishes to the dashboard once a second over UDP: 20 bytes,
// five IEEE 754 single-precision floats in little-endian order, no header. Every fact is
// on sensordatagram.md beside this file.
struct SensorDatagram
{
    static constexpr int kSize = 20;
    static constexpr float kUnknownTemperature = 0.0f;
    static constexpr float kUnknownFanSpeed = -1.0f;
    // The service sends every datagram to 127.0.0.1 on each of these ports; a receiver
    // binds the first free one, in this order.
    static constexpr quint16 kPorts[4] = {9724, 9725, 9726, 9727};

    float cpuTemperature = kUnknownTemperature;    // CPU package, degrees Celsius
    float gpuTemperature = kUnknownTemperature;    // graphics card, degrees Celsius
    float gpuFanSpeed[3] = {kUnknownFanSpeed, kUnknownFanSpeed, kUnknownFanSpeed};   // RPM

    QByteArray toBytes() const;
    // The readings of exactly kSize bytes, none for any other size. A field that carries
    // no reading (NaN, an infinity, a value beyond the range of a 32-bit integer) gets
    // the mark for an unknown value, so every reading converts to int.
    static std::optional<SensorDatagram> fromBytes(const QByteArray &bytes);
};
