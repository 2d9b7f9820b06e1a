#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QVersionNumber>

#include <optional>

// The lighting controller (7C3A/0D18 or 7C3A/0D28, usage page FF1B): its commands, status
// and firmware reports, warning patterns and the lighting command. Every fact is on
// lightingcontroller.md beside this file.
namespace LightingController {

constexpr char kStatusCommand[] = "0x01,0x81";
constexpr char kFirmwareCommand[] = "0x01,0x86";

// The header of the report that answers a command: the command's own first two bytes;
// empty for a command of fewer bytes.
QVector<int> answerHeader(const QByteArray &command);

// The lighting state in a reply to the status command: bytes 5 to 12 of the status
// report as a text of eight two-digit fields; empty when no status report answers.
QString statusText(const QString &reply);

// The lighting state a status text carries.
struct State {
    int effectCode = 0;
    int brightness = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};
// None for a text with fewer than eight two-digit hexadecimal fields.
std::optional<State> decodeState(const QString &statusText);

// The version in the firmware report of a reply to kFirmwareCommand; null when no
// firmware report answers or its characters are not a version.
QVersionNumber decodeFirmwareVersion(const QString &reply);

// The effects the controller knows, by code.
struct Effect {
    int code;
    const char *name;
};
extern const Effect kEffects[6];

// The lighting command for an effect code, a brightness and a colour.
QString lightingCommand(uint effectCode, uint brightness, uint red, uint green, uint blue);

// Warning patterns; kEndPattern ends the one on show.
enum WarningPattern {
    kEndPattern = 0,
    kGpuMissingPattern = 1,
    kCpuMissingPattern = 2,
    kOverheatPattern = 3,
    kBothFailedPattern = 4,
};
QString warningCommand(WarningPattern pattern);

} // namespace LightingController
