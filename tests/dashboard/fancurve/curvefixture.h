#pragma once

#include "fancurvemodel.h"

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

// Seven points from 40 °C in steps of 10, 500 RPM more each.
inline FanCurve evenCurve(int setupTime = 1, int changeRate = 1)
{
    return makeCurve({{40, 500}, {50, 1000}, {60, 1500}, {70, 2000}, {80, 2050}, {90, 2080}, {95, 2100}},
                     setupTime, changeRate);
}
