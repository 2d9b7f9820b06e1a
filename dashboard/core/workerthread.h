#pragma once

#include <QString>

#include <atomic>
#include <functional>

class PostedCalls;
class QObject;
class QThread;

// A thread of its own that runs the jobs posted to it one after another, in the order
// they were posted, from its Qt event loop; timers created on context() run there too.
// It carries what must not run on the interface thread: HID transactions, pauses,
// processes and disk writes.
//
// stop() runs the jobs posted so far, then ends the thread; context() and the objects
// made on it are destroyed on the thread itself. A job that must not run once its
// owner is shutting down checks that itself. post() may be called from any thread
// until stop() begins; stop() and the destructor from the thread that created the
// worker.
class WorkerThread
{
public:
    explicit WorkerThread(const QString &name);
    // Stops, unless stopped already.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Queues a job; after stop() jobs are dropped.
    void post(std::function<void()> job);
    // An object living in the thread, as parent and context of its timers; null after stop().
    QObject *context() const;
    bool isCurrentThread() const;

    // Runs the jobs posted so far and waits for the thread to end.
    void stop();

private:
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_ended{false};
    QThread *m_thread = nullptr;
    PostedCalls *m_context = nullptr;
};
