/*
 * Pairs each queued call with one runNext event, so an event takes at most one call, from the
 * front.
 */
#include "core/postedcalls.h"

#include <QMetaObject>
#include <QThread>

PostedCalls::PostedCalls(QObject *parent)
    : QObject(parent)
{
}

void PostedCalls::post(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        call();
    else
        enqueue(std::move(call));
}

void PostedCalls::enqueue(std::function<void()> call)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void PostedCalls::runNext()
{
    std::function<void()> call;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_calls.empty())
            return;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    // Runs with the lock released, so the call may itself post or enqueue here without deadlocking
    // on the non-recursive mutex.
    call();
}
