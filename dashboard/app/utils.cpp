/*
 * Shapes a window as a rounded rectangle: two crossing strips joined with a disc in each corner.
 */
#include "app/utils.h"

#include <QRegion>
#include <QWindow>

Utils::Utils(QObject *parent)
    : QObject(parent)
{
}

void Utils::applyRadius(QWindow *window, int radius)
{
    if (!window)
        return;
    const int w = window->width();
    const int h = window->height();
    const int d = 2 * radius;
    // For 100x60 and radius 10, strips of 80x60 and 100x40 leave 10x10 corners for the discs.
    QRegion mask(radius, 0, w - d, h);
    mask += QRegion(0, radius, w, h - d);
    mask += QRegion(0, 0, d, d, QRegion::Ellipse);
    mask += QRegion(w - d, 0, d, d, QRegion::Ellipse);
    mask += QRegion(0, h - d, d, d, QRegion::Ellipse);
    mask += QRegion(w - d, h - d, d, d, QRegion::Ellipse);
    window->setMask(mask);
}
