/*
 * Holds the rising and falling curves of one fan, edits them in step and turns them into the
 * controller's command as bytes or text. The getters read one field across a curve, setCurvePoint
 * and resetCurvePoints write both curves, and isSendable puts them through isValidCurve. Building
 * a command checks nothing, so a caller has to ask isSendable first. The points are shared
 * pointers, so an edit made here shows in every copy of the curve.
 */
#include "fancurve/fancurvemodel.h"

#include "fancurve/fancurvecommands.h"

#include <cstdlib>

namespace {

template <typename Field>
QVector<int> column(const FanCurve &curve, Field field)
{
    QVector<int> values;
    values.reserve(curve.size());
    for (const QSharedPointer<FanCurveItem> &point : curve)
        values.append((*point).*field);
    return values;
}

bool inRange(int value, int maximum)
{
    return value >= 0 && value <= maximum;
}

} // namespace

bool isValidCurve(const FanCurve &curve, bool hasRpm)
{
    if (curve.size() != kFanCurvePoints)
        return false;
    for (int i = 0; i < curve.size(); ++i) {
        const FanCurveItem &point = *curve.at(i);
        // The speed is checked only on request: isSendable leaves it out for the falling curve,
        // whose speeds resetCurvePoints does not set.
        if (!inRange(point.temperature, kMaxCurveTemperature)
            || !inRange(point.setupTime, kMaxCurveParameter)
            || !inRange(point.changeRate, kMaxCurveParameter)
            || (hasRpm && !inRange(point.rpm, kMaxCurveRpm)))
            return false;
        // Equal temperatures are refused too: 50, 55, 55 fails at the third point.
        if (i > 0 && point.temperature <= curve.at(i - 1)->temperature)
            return false;
    }
    return true;
}

FanCurveModel::FanCurveModel(int fanId, QObject *parent)
    : QObject(parent)
    , m_fanId(fanId)
{
}

QVector<int> FanCurveModel::temperatures(bool falling) const
{
    return column(falling ? m_falling : m_rising, &FanCurveItem::temperature);
}

QVector<int> FanCurveModel::rpms(bool falling) const
{
    return column(falling ? m_falling : m_rising, &FanCurveItem::rpm);
}

QVector<int> FanCurveModel::setupTimes(bool falling) const
{
    return column(falling ? m_falling : m_rising, &FanCurveItem::setupTime);
}

QVector<int> FanCurveModel::changeRates(bool falling) const
{
    return column(falling ? m_falling : m_rising, &FanCurveItem::changeRate);
}

void FanCurveModel::setCurvePoint(int index, int temperature, int rpm)
{
    // A fan whose curves are still empty has no valid index, so the call ends without a signal.
    if (index < 0 || index >= m_rising.size() || index >= m_falling.size())
        return;
    const bool tooCloseBelow =
        index > 0 && std::abs(m_rising.at(index - 1)->temperature - temperature) < kMinPointSpacing;
    const bool tooCloseAbove = index < m_rising.size() - 1
                               && std::abs(m_rising.at(index + 1)->temperature - temperature) < kMinPointSpacing;
    // A point outside the editor's graph could not be sent to the controller.
    const bool outside = !inRange(temperature, kMaxCurveTemperature) || !inRange(rpm, kMaxCurveRpm);
    if (tooCloseBelow || tooCloseAbove || outside) {
        emit dataChanged();
        emit rejectNewTemp();
        return;
    }
    m_rising[index]->temperature = temperature;
    m_rising[index]->rpm = rpm;
    m_falling[index]->temperature = temperature;
    m_falling[index]->rpm = rpm;
    emit dataChanged();
}

void FanCurveModel::resetCurvePoints(const QVector<QPoint> &points)
{
    if (points.size() != kFanCurvePoints)
        return;
    // Replaced only when the size is wrong, so a curve already loaded keeps its setup times and
    // change rates.
    if (m_rising.size() != kFanCurvePoints)
        m_rising = FanCurveCommand::neutralCurve();
    if (m_falling.size() != kFanCurvePoints)
        m_falling = FanCurveCommand::neutralCurve();
    // Written in place, past the range and spacing checks of setCurvePoint and without
    // dataChanged: the caller has to save the profile and refresh the editor itself.
    for (int i = 0; i < kFanCurvePoints; ++i) {
        m_rising[i]->rpm = points.at(i).y();
        m_rising[i]->temperature = points.at(i).x();
        m_falling[i]->temperature = points.at(i).x();
    }
}

bool FanCurveModel::isSendable() const
{
    return isValidCurve(m_rising, true) && isValidCurve(m_falling, false);
}

QByteArray FanCurveModel::commandBytes(quint8 mode) const
{
    return FanCurveCommand::curveBytes(m_fanId, mode, m_rising, m_falling);
}

QByteArray FanCurveModel::defaultCommandBytes(quint8 mode) const
{
    const FanCurve neutral = FanCurveCommand::neutralCurve();
    return FanCurveCommand::curveBytes(m_fanId, mode, neutral, neutral);
}

QString FanCurveModel::commandText(quint8 mode, bool neutral) const
{
    return FanCurveCommand::text(neutral ? defaultCommandBytes(mode) : commandBytes(mode));
}
