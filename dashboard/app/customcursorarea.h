#pragma once

#include <QCursor>
#include <QQuickItem>

// An item that shows its cursor while the mouse hovers over it, as the application's
// override cursor. The override it pushed is taken back when the hover ends, and also
// when the item is hidden, leaves its window or is destroyed during the hover.
class CustomCursorArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QCursor cursor READ cursor WRITE setCursor NOTIFY cursorChanged)
public:
    explicit CustomCursorArea(QQuickItem *parent = nullptr);
    ~CustomCursorArea() override;

    QCursor cursor() const;
    void setCursor(const QCursor &cursor);

signals:
    void cursorChanged();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void restoreCursor();

    QCursor m_cursor;
    bool m_overridePushed = false;
};
