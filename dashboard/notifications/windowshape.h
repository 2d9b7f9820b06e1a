#pragma once

#include <QRegion>
#include <QSize>

// The shape the X server gives a frameless window with rounded corners. Without a
// compositor the see-through corners of a window show black; cut out of its shape,
// they show what lies below, with a compositor or without.
namespace WindowShape {

// The pixels of a rectangle of size whose corners are rounded by radius (at most half of
// the shorter side): a pixel belongs to it when its centre lies inside the rounded edge.
// The whole rectangle for a radius of 0 or less.
QRegion roundedRect(const QSize &size, int radius);

} // namespace WindowShape
