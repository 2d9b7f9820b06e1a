#pragma once

#include <QObject>

class QWindow;

// Window helpers for the frameless windows of the user interface.
class Utils : public QObject
{
    Q_OBJECT
public:
    explicit Utils(QObject *parent = nullptr);

    // Rounds the window's corners with the given radius by masking its current size; a
    // later resize keeps the old mask. Radius 0 leaves the whole window.
    Q_INVOKABLE void applyRadius(QWindow *window, int radius);
};
