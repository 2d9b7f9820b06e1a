#pragma once

// Byte positions and command codes of the simulated controllers. PROTOCOL.md beside
// this file is the reference; every name here appears in its "name in code" column.

#include <cstdint>

namespace SimProtocol {

constexpr int kReportSize = 64;

constexpr uint16_t kVendorId = 0x7C3A;
constexpr uint16_t kCpuCoolerPid = 0x0D16;
constexpr uint16_t kGpuCoolerPid = 0x0D17;
constexpr uint16_t kLightingPidA = 0x0D18;
constexpr uint16_t kLightingPidB = 0x0D28;
constexpr uint16_t kVelmoraPid = 0x0D27;

constexpr uint16_t kCoolerUsagePage = 0xFF00;
constexpr uint16_t kLightingUsagePage = 0xFF1B;
constexpr uint16_t kVelmoraUsagePage = 0xFF00;

// Coolers (0D16, 0D17): "0x01,0x3F" status, "0x01,0x3F,0x10,0xFF" initialisation.
constexpr uint8_t kCoolerCommand = 0x01;
constexpr uint8_t kCoolerStatus = 0x3F;
constexpr uint8_t kCoolerInitA = 0x10;
constexpr uint8_t kCoolerInitB = 0xFF;
constexpr int kCoolerStateByte = 2;          // 0x14: busy, the report carries no values
constexpr uint8_t kCoolerBusy = 0x14;
constexpr int kCoolerTempFractionByte = 7;   // 1/255 degC
constexpr int kCoolerTempWholeByte = 8;      // whole degC
constexpr int kCoolerFan1Byte = 15;          // 16-bit, low byte first
constexpr int kCoolerFan2Byte = 22;
constexpr int kCoolerPumpByte = 29;
constexpr int kCoolerFan3Byte = 43;

// Lighting controller (0D18, 0D28).
constexpr uint8_t kLightingCommand = 0x01;
constexpr uint8_t kLightingStatus = 0x81;
constexpr uint8_t kLightingSet = 0x83;
constexpr uint8_t kLightingFirmware = 0x86;
constexpr uint8_t kLightingWarning = 0x8F;
constexpr int kLightingSetEffectByte = 7;
constexpr int kLightingSetBrightnessByte = 8;
constexpr int kLightingSetRedByte = 10;
constexpr int kLightingStatusZoneByte = 5;        // fixed 0x13
constexpr int kLightingStatusEffectByte = 6;
constexpr int kLightingStatusBrightnessByte = 8;
constexpr int kLightingStatusModeByte = 9;        // fixed 0x03
constexpr int kLightingStatusRedByte = 10;        // red, green, blue follow
constexpr int kLightingStatusWarningByte = 13;    // warning pattern shown now, 0 for none
constexpr int kLightingWarningCodeByte = 7;
constexpr int kLightingFirmwareByte = 38;         // seven ASCII characters, "V15.0.3"
constexpr int kLightingFirmwareLength = 7;

// Velmora controller (0D27).
constexpr uint8_t kVelmoraCommand = 0x20;
constexpr uint8_t kVelmoraReply = 0x21;
constexpr uint8_t kVelmoraStatus = 0x01;
constexpr uint8_t kVelmoraTemperatureReport = 0x03;
constexpr uint8_t kVelmoraCurve = 0x05;
constexpr uint8_t kVelmoraCommit = 0x09;
constexpr uint8_t kVelmoraSetMode = 0x13;
constexpr uint8_t kVelmoraReadMode = 0x15;
constexpr int kVelmoraResultByte = 2;             // acknowledgements: 0 accepted, 1 refused
constexpr int kVelmoraModeByte = 3;               // reply to 0x15
constexpr int kVelmoraReportedGpuTempByte = 4;    // last temperature report, not decoded by the dashboard
constexpr int kVelmoraReportedCpuTempByte = 5;
constexpr int kVelmoraGpuFan1Byte = 8;            // 16-bit values here are high byte first
constexpr int kVelmoraGpuFan2Byte = 14;
constexpr int kVelmoraGpuFan3Byte = 20;
constexpr int kVelmoraCpuFan1Byte = 26;
constexpr int kVelmoraCpuFan2Byte = 32;
constexpr int kVelmoraCpuFan3Byte = 38;
constexpr int kVelmoraGpuPumpByte = 40;
constexpr int kVelmoraCpuPumpByte = 42;
constexpr int kVelmoraFirmwareByte = 58;          // major, minor, patch
constexpr int kVelmoraAbnormalByte = 63;
constexpr int kCurvePoints = 7;
constexpr int kCurveFanByte = 2;
constexpr int kCurveModeByte = 3;
constexpr int kCurveTemperaturesByte = 4;
constexpr int kCurveRpmByte = 11;                 // 16-bit, low byte first
constexpr int kCurveSetupTimeByte = 25;
constexpr int kCurveChangeRateByte = 32;
constexpr int kCurveFallingTemperaturesByte = 39;
constexpr int kCurveFallingSetupTimeByte = 46;
constexpr int kCurveFallingChangeRateByte = 53;
constexpr int kCommitMaskByte = 2;
constexpr int kCommitKeyByte = 3;
constexpr uint8_t kCommitKey[4] = {0x56, 0x4C, 0x4D, 0x52};
constexpr int kSetModeByte = 2;
constexpr int kFanCount = 6;

} // namespace SimProtocol
