#include "protocol/lightingcontroller.h"

#include "protocol/commandtext.h"
#include "protocol/replybytes.h"

#include <QStringList>

namespace LightingController {

namespace {

constexpr int kAnswerHeaderBytes = 2;

// Bytes 5 to 12 of the status report hold the lighting state, fields 0 to 7 of the
// status text.
constexpr int kStatusFirstByte = 5;
constexpr int kStatusBytes = 8;
constexpr int kStatusEffectField = 1;
constexpr int kStatusBrightnessField = 3;
constexpr int kStatusRedField = 5;   // green and blue follow

// Bytes 38 to 44 of the firmware report hold "V" and the version in ASCII, zero padded.
constexpr int kFirmwareFirstByte = 38;
constexpr int kFirmwareLength = 7;

} // namespace

const Effect kEffects[6] = {
    {1, "Rainbow"}, {2, "Color Cycle"}, {3, "Static"}, {4, "Breathing"}, {10, "Starry Night"}, {17, "Strobing"},
};

QVector<int> answerHeader(const QByteArray &command)
{
    return leadingCommandBytes(command, kAnswerHeaderBytes);
}

QString statusText(const QString &reply)
{
    const ReplyBytes report = ReplyBytes::answer(reply, answerHeader(kStatusCommand));
    if (report.count() < kStatusFirstByte + kStatusBytes)
        return QString();
    return report.text().split(QLatin1Char(' ')).mid(kStatusFirstByte, kStatusBytes).join(QLatin1Char(' '));
}

std::optional<State> decodeState(const QString &statusText)
{
    // A text cut short or holding something other than bytes says nothing reliable.
    const ReplyBytes fields(statusText);
    for (int field = 0; field < kStatusBytes; ++field) {
        if (!fields.isHexByte(field))
            return std::nullopt;
    }
    State state;
    state.effectCode = fields.byte(kStatusEffectField);
    state.brightness = fields.byte(kStatusBrightnessField);
    state.red = fields.byte(kStatusRedField);
    state.green = fields.byte(kStatusRedField + 1);
    state.blue = fields.byte(kStatusRedField + 2);
    return state;
}

QVersionNumber decodeFirmwareVersion(const QString &reply)
{
    const ReplyBytes report = ReplyBytes::answer(reply, answerHeader(kFirmwareCommand));
    QString text;
    for (int position = kFirmwareFirstByte; position < kFirmwareFirstByte + kFirmwareLength; ++position) {
        const int byte = report.byte(position);
        if (byte == 0)
            break;
        if (byte == 'V' && text.isEmpty())
            continue;
        // Anything but digits and full stops is not a version: no version at all, rather
        // than a prefix of noise that might read as outdated.
        if (byte != '.' && (byte < '0' || byte > '9'))
            return QVersionNumber();
        text.append(QLatin1Char(char(byte)));
    }
    return QVersionNumber::fromString(text);
}

QString lightingCommand(uint effectCode, uint brightness, uint red, uint green, uint blue)
{
    // Set command, zone 0x13, effect, brightness, mode 0x03, red, green, blue.
    return CommandText::lowerCase(
        {0x01, 0x83, 0x00, 0x00, 0x00, 0x13, 0x00, effectCode, brightness, 0x03, red, green, blue, 0x00, 0x00, 0x00});
}

QString warningCommand(WarningPattern pattern)
{
    return CommandText::lowerCase({0x01, 0x8F, 0x00, 0x00, 0x00, 0x02, 0x02, uint(pattern)});
}

} // namespace LightingController
