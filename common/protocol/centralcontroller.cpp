/*
 * Translates between the controller's raw bytes and the values the program works with. The
 * decoders wrap a report's text in ReplyBytes and pick values from fixed positions, while the
 * builders put kCommandByte and a command code before their payload. commandText then turns the
 * built bytes into the text form of a command. Nothing is kept between calls.
 */
#include "protocol/centralcontroller.h"

#include "protocol/commandtext.h"
#include "protocol/replybytes.h"

namespace CentralController {

namespace {

constexpr int kAnswerFirstByte = 0x21;

// Status report. 16-bit values are high byte first.
constexpr int kStatusMinBytes = 64;
constexpr int kStatusStateByte = 2;   // kStatusBusy here: the report carries no speeds
constexpr int kStatusBusy = 0x14;
constexpr int kStatusFirmwareMajorByte = 58;   // minor and patch follow
constexpr int kStatusAbnormalByte = 63;        // the controller's abnormal-cooling flag

// Positions of the high bytes in the status report; each speed also takes the byte after it, so
// the CPU pump is read from 42 and 43.
struct SideBytes {
    int pump;
    int fans[3];
};
constexpr SideBytes kCpuBytes = {42, {26, 32, 38}};
constexpr SideBytes kGpuBytes = {40, {8, 14, 20}};

// Mode reply: the fan mode in force.
constexpr int kModeByte = 3;

SideSpeeds sideSpeeds(const ReplyBytes &bytes, const SideBytes &side)
{
    SideSpeeds speeds;
    speeds.pumpRpm = bytes.highFirst(side.pump);
    for (int fan = 0; fan < 3; ++fan)
        speeds.fanRpm[fan] = bytes.highFirst(side.fans[fan]);
    return speeds;
}

// Exactly one bit set means abnormal cooling; 00 and any other value mean normal.
bool isAbnormalIndicator(int value)
{
    // Clearing the lowest set bit leaves zero only for a single bit: 0x04 & 0x03 is 0, but 0x06 &
    // 0x05 is 0x04. Zero would pass that test too, hence the separate check.
    return value != 0 && (value & (value - 1)) == 0;
}

// Writes one field of every point as a block, keeping only the low 8 bits: 300 is sent as 44.
void appendBytes(QByteArray &bytes, const QVector<CurvePoint> &curve, int CurvePoint::*field)
{
    for (const CurvePoint &point : curve)
        bytes.append(static_cast<char>(point.*field & 0xFF));
}

} // namespace

// The answer is expected to repeat the command's second byte after kAnswerFirstByte; a command
// that yields no leading bytes gives an empty header.
QVector<int> answerHeader(const QByteArray &command)
{
    const QVector<int> commandBytes = leadingCommandBytes(command, 2);
    if (commandBytes.isEmpty())
        return {};
    return {kAnswerFirstByte, commandBytes.at(1)};
}

Status decodeStatus(const QString &report)
{
    const ReplyBytes bytes(report);
    Status status;
    // A busy or short report leaves the speeds at their defaults, while the firmware version and
    // the abnormal flag are still evaluated below.
    if (bytes.count() >= kStatusMinBytes && bytes.byte(kStatusStateByte) != kStatusBusy) {
        status.cpu = sideSpeeds(bytes, kCpuBytes);
        status.gpu = sideSpeeds(bytes, kGpuBytes);
    }
    // The patch number is byte 60, so 61 bytes are enough here although the speeds need 64.
    if (bytes.count() > kStatusFirmwareMajorByte + 2) {
        status.firmwareVersion = QStringLiteral("%1.%2.%3")
                                     .arg(bytes.byte(kStatusFirmwareMajorByte))
                                     .arg(bytes.byte(kStatusFirmwareMajorByte + 1))
                                     .arg(bytes.byte(kStatusFirmwareMajorByte + 2));
    }
    status.abnormal = !bytes.isEmpty() && isAbnormalIndicator(bytes.byte(kStatusAbnormalByte));
    return status;
}

std::optional<int> decodeMode(const QString &report)
{
    return ReplyBytes(report).byteInRange(kModeByte, kQuietMode, kCustomMode);
}

// The layout goes field by field, not point by point. A rising point takes five bytes in total and
// a falling one three, as falling speeds are not sent: eight points each way make 4 + 40 + 24 = 68
// bytes.
QByteArray curveBytes(int fanIndex, quint8 mode, const QVector<CurvePoint> &rising, const QVector<CurvePoint> &falling)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommandByte));
    bytes.append(static_cast<char>(kCurve));
    bytes.append(static_cast<char>(fanIndex & 0xFF));
    bytes.append(static_cast<char>(mode));
    appendBytes(bytes, rising, &CurvePoint::temperature);
    for (const CurvePoint &point : rising) {
        // Low byte first, the reverse of the status report: 1500 (0x05DC) goes out as DC 05.
        bytes.append(static_cast<char>(point.rpm & 0xFF));
        bytes.append(static_cast<char>((point.rpm >> 8) & 0xFF));
    }
    appendBytes(bytes, rising, &CurvePoint::setupTime);
    appendBytes(bytes, rising, &CurvePoint::changeRate);
    appendBytes(bytes, falling, &CurvePoint::temperature);
    appendBytes(bytes, falling, &CurvePoint::setupTime);
    appendBytes(bytes, falling, &CurvePoint::changeRate);
    return bytes;
}

QByteArray setModeBytes(quint8 mode)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommandByte));
    bytes.append(static_cast<char>(kSetMode));
    bytes.append(static_cast<char>(mode));
    return bytes;
}

QByteArray commitBytes(quint8 fanMask, const QByteArray &confirmationKey)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommandByte));
    bytes.append(static_cast<char>(kCommit));
    bytes.append(static_cast<char>(fanMask));
    bytes.append(confirmationKey);
    return bytes;
}

QString commandText(const QByteArray &bytes)
{
    QVector<uint> values;
    // Without the cast, a signed char of 0xF0 would widen to 0xFFFFFFF0.
    for (char byte : bytes)
        values.append(static_cast<quint8>(byte));
    // Every command text ends in one extra zero value, so the three bytes of setModeBytes become
    // four values.
    values.append(0);
    return QString::fromLatin1(CommandText::upperCase(values));
}

} // namespace CentralController
