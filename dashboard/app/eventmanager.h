#pragma once

#include <QObject>
#include <QString>

// Passes the single-instance messages ("Wake up!", "quit", "show", "quiet") on to the
// user interface; "quit" then ends the application's event loop.
class EventManager : public QObject
{
    Q_OBJECT
public:
    explicit EventManager(QObject *parent = nullptr);

signals:
    void messageReceived(QString message);

public slots:
    void handleMessage(QString message);
};
