#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Calls handed from any thread to the thread this object lives in, run there in the
// order they were posted: at once when posted from that thread, otherwise one per
// event of that thread's loop, so calls posted to different objects of a thread keep
// their order too. A call still queued when the object goes is dropped.
//
// The calls travel through a queue under a mutex of our own, not inside Qt's event,
// whose hand-over between threads happens in the uninstrumented Qt library: so
// ThreadSanitizer sees that a call's data was written before it runs.
class PostedCalls : public QObject
{
    Q_OBJECT
public:
    explicit PostedCalls(QObject *parent = nullptr);

    void post(std::function<void()> call);
    // Queued even when called on this object's thread.
    void enqueue(std::function<void()> call);

private:
    Q_INVOKABLE void runNext();

    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
};
