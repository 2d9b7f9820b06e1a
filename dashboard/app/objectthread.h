#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

// Runs f on the thread receiver lives in: at once when called there, otherwise queued
// behind what was posted to that thread before. A queued call is dropped when the
// receiver is gone by then. This is how background threads hand finished readings to
// the objects the user interface sees.
template <typename F>
void runOnObjectThread(QObject *receiver, F &&f)
{
    if (QThread::currentThread() == receiver->thread())
        f();
    else
        QMetaObject::invokeMethod(receiver, std::forward<F>(f), Qt::QueuedConnection);
}
