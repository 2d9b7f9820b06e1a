#include "fancurvecommands.h"

#include "hidtransport.h"

namespace FanCurveCommand {

namespace {

void appendLowBytes(QByteArray &bytes, const FanCurve &curve, int FanCurveItem::*field)
{
    for (const QSharedPointer<FanCurveItem> &point : curve)
        bytes.append(static_cast<char>((*point).*field & 0xFF));
}

} // namespace

QByteArray curveBytes(int fanIndex, quint8 mode, const FanCurve &rising, const FanCurve &falling)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommand));
    bytes.append(static_cast<char>(kCurve));
    bytes.append(static_cast<char>(fanIndex & 0xFF));
    bytes.append(static_cast<char>(mode));
    appendLowBytes(bytes, rising, &FanCurveItem::temperature);
    for (const QSharedPointer<FanCurveItem> &point : rising) {
        bytes.append(static_cast<char>(point->rpm & 0xFF));
        bytes.append(static_cast<char>((point->rpm >> 8) & 0xFF));
    }
    appendLowBytes(bytes, rising, &FanCurveItem::setupTime);
    appendLowBytes(bytes, rising, &FanCurveItem::changeRate);
    appendLowBytes(bytes, falling, &FanCurveItem::temperature);
    appendLowBytes(bytes, falling, &FanCurveItem::setupTime);
    appendLowBytes(bytes, falling, &FanCurveItem::changeRate);
    return bytes;
}

FanCurve neutralCurve()
{
    FanCurve curve;
    for (int i = 0; i < kFanCurvePoints; ++i)
        curve.append(QSharedPointer<FanCurveItem>::create(FanCurveItem{0, 0, 1, 1}));
    return curve;
}

QByteArray setModeBytes(quint8 mode)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommand));
    bytes.append(static_cast<char>(kSetMode));
    bytes.append(static_cast<char>(mode));
    return bytes;
}

QByteArray commitBytes(quint8 fanMask, const QByteArray &confirmationKey)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(kCommand));
    bytes.append(static_cast<char>(kCommit));
    bytes.append(static_cast<char>(fanMask));
    bytes.append(confirmationKey);
    return bytes;
}

quint8 commitFanMask(int platformCode)
{
    switch (platformCode) {
    case 3:
        return kVelmoraCommitMask;
    case 4:
        return kVelmoraLiteCommitMask;
    default:
        return kOtherCommitMask;
    }
}

QString text(const QByteArray &bytes)
{
    QByteArray out;
    for (char byte : bytes) {
        out += hexByteString(static_cast<quint8>(byte));
        out += ',';
    }
    out += hexByteString(0);
    return QString::fromLatin1(out);
}

} // namespace FanCurveCommand
