#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QThread;

// A thread of its own that runs the jobs posted to it one after another, in the order
// they were posted, from its Qt event loop; timers created on context() run there too.
// It carries what must not run on the interface thread: HID transactions, pauses,
// processes and disk writes.
//
// stop() lets the jobs posted so far run for as long as the caller can wait. Jobs
// still waiting when the wait ends are dropped; a job still running then finishes on
// its own, after which the thread ends and frees itself. stop() returns false in that
// case, and the owner must then keep alive whatever that job uses.
//
// post() may be called from any thread; stop() and the destructor from the thread
// that created the worker.
class WorkerThread
{
public:
    explicit WorkerThread(const QString &name);
    // Stops without a time limit, unless stopped already.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Queues a job; after stop() jobs are dropped.
    void post(std::function<void()> job);
    // An object living in the thread, as parent and context of its timers.
    QObject *context() const { return m_context; }
    bool isCurrentThread() const;

    // Runs the jobs posted so far and ends the thread, waiting at most waitMs (no
    // limit when negative). True when the thread has ended.
    bool stop(int waitMs = -1);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
};
