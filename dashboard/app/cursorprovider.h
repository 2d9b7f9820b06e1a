#pragma once

#include <QCursor>
#include <QObject>

// The hand-shaped cursor drawn from ":/asset/Hand_Icon.svg", at most 32 x 32 pixels with
// its hot spot in the middle; the arrow cursor when the picture cannot be loaded.
class CursorProvider : public QObject
{
    Q_OBJECT
public:
    explicit CursorProvider(QObject *parent = nullptr);

    Q_INVOKABLE QCursor getCustomCursor() const;
    // Qt::BitmapCursor for the hand, Qt::ArrowCursor without it.
    Q_INVOKABLE int getCustomCursorShape() const;
    // Pushes the cursor as the application's override cursor.
    Q_INVOKABLE void applyCustomCursor();

private:
    QCursor m_cursor;
};
