/*
 * Builds the rounded shape from one middle rectangle and a pair of one-pixel rows, top and bottom,
 * for each step of the corner.
 */
#include "notifications/windowshape.h"

#include <QRect>
#include <QtMath>

namespace WindowShape {

QRegion roundedRect(const QSize &size, int radius)
{
    const int width = size.width();
    const int height = size.height();
    // Keeps the middle rectangle's height from going negative.
    radius = qMin(radius, qMin(width, height) / 2);
    if (radius <= 0)
        return QRegion(0, 0, qMax(width, 0), qMax(height, 0));

    QRegion shape(0, radius, width, height - 2 * radius);
    for (int row = 0; row < radius; ++row) {
        // The pixel row's centre, measured from the corner circle's centre.
        const double rise = radius - row - 0.5;
        // A radius of 4 gives the insets 2, 1, 0 and 0 from the outermost row inwards.
        const int inset = qCeil(radius - qSqrt(double(radius) * radius - rise * rise) - 0.5);
        shape += QRect(inset, row, width - 2 * inset, 1);
        shape += QRect(inset, height - 1 - row, width - 2 * inset, 1);
    }
    return shape;
}

} // namespace WindowShape
