/*
 * Renders an SVG resource once, in the constructor, and keeps the resulting cursor for all later
 * requests. A failed render yields a null pixmap, which the constructor turns into the arrow
 * cursor, so the other methods need no error path.
 */
#include "app/cursorprovider.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr int kCursorSize = 32;

// Null when the picture is missing or not a drawable SVG.
QPixmap handPixmap()
{
    QFile file(QStringLiteral(":/asset/Hand_Icon.svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSvgRenderer renderer(file.readAll());
    // A 64 x 48 picture becomes 32 x 24. A very flat one, such as 1000 x 10, gets height 0 and is
    // rejected by the isEmpty() test.
    const QSize size = renderer.defaultSize().scaled(kCursorSize, kCursorSize, Qt::KeepAspectRatio);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // Drawn straight at the fitted size: the vector picture scales without blur.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    return pixmap;
}

} // namespace

CursorProvider::CursorProvider(QObject *parent)
    : QObject(parent)
{
    const QPixmap pixmap = handPixmap();
    if (pixmap.isNull()) {
        qDebug() << "Failed to load cursor image";
        m_cursor = QCursor(Qt::ArrowCursor);
    } else {
        m_cursor = QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
    }
}

QCursor CursorProvider::getCustomCursor() const
{
    return m_cursor;
}

int CursorProvider::getCustomCursorShape() const
{
    return m_cursor.shape();
}

void CursorProvider::applyCustomCursor()
{
    // Override cursors form a stack: each call needs a matching restoreOverrideCursor() to uncover
    // the previous one.
    QGuiApplication::setOverrideCursor(m_cursor);
}
