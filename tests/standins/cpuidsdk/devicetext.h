/*
 * Flattens a device list into one string, so a single QCOMPARE checks names, classes, order and
 * readings together and a failure prints both lists.
 */
#pragma once

#include "sdkdevices.h"

#include <QString>
#include <QStringList>

// Devices as "name|class|sensor|..." lines, each sensor "name:class:value", or
// "name:class:-" while it cannot be read, for comparisons.
inline QString describe(const std::vector<CpuidStandin::Device> &devices)
{
    QStringList text;
    for (const CpuidStandin::Device &device : devices) {
        // Classes are written in hexadecimal without a prefix: 0x20 reads "20" and 0x2000 reads
        // "2000".
        QStringList parts{QString::fromStdString(device.name), QString::number(device.deviceClass, 16)};
        for (const CpuidStandin::Sensor &sensor : device.sensors)
            parts << QStringLiteral("%1:%2:%3")
                         .arg(QString::fromStdString(sensor.name))
                         .arg(sensor.sensorClass, 0, 16)
                         .arg(sensor.valid ? QString::number(static_cast<double>(sensor.value)) : QStringLiteral("-"));
        text << parts.join(QLatin1Char('|'));
    }
    // No newline follows the last device, and an empty list gives an empty string.
    return text.join(QLatin1Char('\n'));
}
