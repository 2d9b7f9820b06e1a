#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

// Build-time conversions of the scene's SVG pictures: recolouring, PNG and ICO.

// The SVG text with every "currentColor" replaced by the colour as #RRGGBB; Qt SVG
// would draw currentColor black.
QByteArray recolouredSvg(const QByteArray &svg, const QColor &colour);

// The picture drawn to fit an image of the size, centred, keeping its aspect ratio, on a
// transparent background. A null image when the SVG does not parse.
QImage renderedSvg(const QByteArray &svg, const QSize &size);

// An ICO file holding the images (at most 256 × 256 each, one entry per image), each
// entry encoded by Qt's ICO image plugin. Empty when the plugin is missing or fails.
QByteArray icoFile(const QList<QImage> &images);
