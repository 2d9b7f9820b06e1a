#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The central cooling controller of the Velmora machines (7C3A/0D27, opened by vendor
// and product alone): its status report, fan mode and fan curve commands. Every fact is
// on centralcontroller.md beside this file; the temperature report the service sends
// it has its own page, temperaturereport.md.
namespace CentralController {

// The first byte of every command.
constexpr quint8 kCommandByte = 0x20;

// Firmware from this version on knows the fan modes: the mode read and set mode.
constexpr char kFanModeFirmware[] = "0.6.0";

constexpr char kStatusCommand[] = "0x20,0x01";
constexpr char kReadModeCommand[] = "0x20,0x15";

// The header of the report that answers a command: 21 and the command's second byte;
// empty for a command of fewer bytes.
QVector<int> answerHeader(const QByteArray &command);

// Pump and fan speeds of one cooling side, RPM.
struct SideSpeeds {
    int pumpRpm = 0;
    int fanRpm[3] = {0, 0, 0};
};

// What a status report says. Each value has a rule of its own for a report cut short.
struct Status {
    // Only in a report of at least 64 bytes whose state byte is not busy.
    std::optional<SideSpeeds> cpu;
    std::optional<SideSpeeds> gpu;
    // "major.minor.patch" in decimal; empty in a report that ends before the patch byte.
    QString firmwareVersion;
    // The controller's abnormal-cooling flag; false for an empty report.
    bool abnormal = false;
};
// The first report of a reply text.
Status decodeStatus(const QString &report);

// Fan modes.
constexpr int kQuietMode = 0;
constexpr int kBalancedMode = 1;
constexpr int kCustomMode = 2;
// The active fan mode in the answer to kReadModeCommand; none outside quiet to custom.
std::optional<int> decodeMode(const QString &report);

// Fan curve commands, as bytes; commandText turns them into the text sent.
constexpr quint8 kCurve = 0x05;
constexpr quint8 kCommit = 0x09;
constexpr quint8 kSetMode = 0x13;
// Every curve has this many points.
constexpr int kCurvePoints = 7;

struct CurvePoint {
    int temperature = 0;   // °C
    int rpm = 0;
    int setupTime = 0;
    int changeRate = 0;
};
// The point of the neutral curve, sent for fans the machine does not drive.
constexpr CurvePoint kNeutralPoint = {0, 0, 1, 1};

// The curve of fan index 0 to 5 (GPU fans 1 to 3, CPU fans 1 to 3) in a mode: rising
// temperatures, RPM, setup times and change rates, then falling temperatures, setup
// times and change rates, one byte each but the RPM (two, low byte first).
QByteArray curveBytes(int fanIndex, quint8 mode, const QVector<CurvePoint> &rising, const QVector<CurvePoint> &falling);
QByteArray setModeBytes(quint8 mode);
// Bit i of the mask drives fan index i; the confirmation key follows.
QByteArray commitBytes(quint8 fanMask, const QByteArray &confirmationKey);
// Every byte as "0x" and two upper-case digits followed by ",", then "0x00".
QString commandText(const QByteArray &bytes);

} // namespace CentralController
