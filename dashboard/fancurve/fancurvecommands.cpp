/*
 * Converts curves of shared items to the controller's plain points and passes them, like the mode
 * and commit commands, to CentralController, which builds the bytes and their text.
 */
#include "fancurve/fancurvecommands.h"

namespace FanCurveCommand {

namespace {

QVector<CentralController::CurvePoint> curvePoints(const FanCurve &curve)
{
    QVector<CentralController::CurvePoint> points;
    points.reserve(curve.size());
    // The field orders differ: temperature comes first here, RPM first in the FanCurveItem that
    // neutralCurve fills.
    for (const QSharedPointer<FanCurveItem> &point : curve)
        points.append({point->temperature, point->rpm, point->setupTime, point->changeRate});
    return points;
}

} // namespace

QByteArray curveBytes(int fanIndex, quint8 mode, const FanCurve &rising, const FanCurve &falling)
{
    return CentralController::curveBytes(fanIndex, mode, curvePoints(rising), curvePoints(falling));
}

FanCurve neutralCurve()
{
    const CentralController::CurvePoint neutral = CentralController::kNeutralPoint;
    FanCurve curve;
    // Each point gets an item of its own; one item appended seven times would let a change to one
    // point alter them all.
    for (int i = 0; i < CentralController::kCurvePoints; ++i)
        curve.append(QSharedPointer<FanCurveItem>::create(
            FanCurveItem{neutral.rpm, neutral.temperature, neutral.setupTime, neutral.changeRate}));
    return curve;
}

QByteArray setModeBytes(quint8 mode)
{
    return CentralController::setModeBytes(mode);
}

QByteArray commitBytes(quint8 fanMask, const QByteArray &confirmationKey)
{
    return CentralController::commitBytes(fanMask, confirmationKey);
}

QString text(const QByteArray &bytes)
{
    return CentralController::commandText(bytes);
}

} // namespace FanCurveCommand
