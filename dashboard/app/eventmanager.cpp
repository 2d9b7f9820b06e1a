/*
 * Relays each message as a signal first, so directly connected listeners see "quit" before the
 * loop is told to end.
 */
#include "app/eventmanager.h"

#include <QCoreApplication>

EventManager::EventManager(QObject *parent)
    : QObject(parent)
{
}

void EventManager::handleMessage(QString message)
{
    emit messageReceived(message);
    if (message == QLatin1String("quit"))
        QCoreApplication::quit();
}
