#pragma once

#include <QByteArray>

// The HID command that hands the temperatures to the Velmora central controller:
// "0x20,0x03", then the GPU temperature three times and the CPU temperature three
// times, each in whole degrees. Every fact is on temperaturereport.md beside this file.
struct TemperatureReport
{
    static constexpr const char *kDeviceText = "7C3A/0D27";
    static constexpr const char *kSelector = "";
    static constexpr int kReportLength = 64;
    // The second command byte, after the central controller's command byte.
    static constexpr quint8 kReportCommand = 0x03;

    // Rounded to the nearest whole degree, halves upward (45.5 gives 46), and kept
    // within one byte: unknown or negative readings give 0, anything above 255
    // gives 255.
    static int wholeDegrees(float celsius);
    static QByteArray commandText(float gpuTemperature, float cpuTemperature);
};
