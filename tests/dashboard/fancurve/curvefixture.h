#pragma once

#include "fancurve/fancurvemodel.h"

#include <QPair>
#include <QVector>

// A curve from (temperature, RPM) pairs, with the given setup time and change rate.
inline FanCurve makeCurve(const QVector<QPair<int, int>> &points, int setupTime = 1, int changeRate = 1)
{
    FanCurve curve;
    for (const auto &point : points)
        curve.append(QSharedPointer<FanCurveItem>::create(
            FanCurveItem{point.second, point.first, setupTime, changeRate}));
    return curve;
}

// The rising curve's speed at a temperature: straight lines between the points, as the
// controller runs it.
inline double rpmAt(const FanCurveModel &curve, double temperature)
{
    const QVector<int> t = curve.temperatures();
    const QVector<int> r = curve.rpms();
    if (temperature <= t.first())
        return r.first();
    for (int i = 1; i < t.size(); ++i) {
        if (temperature < t.at(i))
            return r.at(i - 1) + (temperature - t.at(i - 1)) / (t.at(i) - t.at(i - 1)) * (r.at(i) - r.at(i - 1));
    }
    return r.last();
}

// Seven points from 40 °C in steps of 10, 500 RPM more each.
inline FanCurve evenCurve(int setupTime = 1, int changeRate = 1)
{
    return makeCurve({{40, 500}, {50, 1000}, {60, 1500}, {70, 2000}, {80, 2050}, {90, 2080}, {95, 2100}},
                     setupTime, changeRate);
}
