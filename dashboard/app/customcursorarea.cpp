/*
 * Pushes an override cursor on hover enter and pops it through one shared helper on hover leave,
 * hiding, loss of the window and destruction. A flag ties each pop to this item's own push, so the
 * application's cursor stack stays balanced.
 */
#include "app/customcursorarea.h"

#include <QGuiApplication>

CustomCursorArea::CustomCursorArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
}

CustomCursorArea::~CustomCursorArea()
{
    restoreCursor();
}

QCursor CustomCursorArea::cursor() const
{
    return m_cursor;
}

void CustomCursorArea::setCursor(const QCursor &cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    emit cursorChanged();
}

void CustomCursorArea::hoverEnterEvent(QHoverEvent *event)
{
    // A repeated enter must not push twice, because the flag allows only one pop.
    if (!m_overridePushed) {
        QGuiApplication::setOverrideCursor(m_cursor);
        m_overridePushed = true;
    }
    QQuickItem::hoverEnterEvent(event);
}

void CustomCursorArea::hoverLeaveEvent(QHoverEvent *event)
{
    restoreCursor();
    QQuickItem::hoverLeaveEvent(event);
}

void CustomCursorArea::itemChange(ItemChange change, const ItemChangeData &value)
{
    // A hidden item, or one taken out of its window, gets no hover-leave.
    if ((change == ItemVisibleHasChanged && !value.boolValue) || (change == ItemSceneChange && !value.window))
        restoreCursor();
    QQuickItem::itemChange(change, value);
}

void CustomCursorArea::restoreCursor()
{
    // Without a push of its own, restoring would remove an override set elsewhere in the
    // application.
    if (m_overridePushed) {
        QGuiApplication::restoreOverrideCursor();
        m_overridePushed = false;
    }
}
