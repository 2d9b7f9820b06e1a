#include "workerthread.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <climits>

struct WorkerThread::Shared {
    std::atomic<bool> stopping{false};
    // Set when stop() gave up waiting: the jobs still queued are dropped.
    std::atomic<bool> abandoned{false};
    // Written by the thread's last job and read after QThread::wait(), which orders
    // the thread's work before what follows in a way ThreadSanitizer can see.
    std::atomic<int> ended{0};
};

WorkerThread::WorkerThread(const QString &name)
    : m_shared(std::make_shared<Shared>())
    , m_thread(new QThread)
    , m_context(new QObject)
{
    m_thread->setObjectName(name);
    m_context->moveToThread(m_thread);
    m_thread->start();
}

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::post(std::function<void()> job)
{
    if (m_shared->stopping)
        return;
    QMetaObject::invokeMethod(
        m_context,
        [shared = m_shared, job = std::move(job)] {
            if (!shared->abandoned)
                job();
        },
        Qt::QueuedConnection);
}

bool WorkerThread::isCurrentThread() const
{
    return QThread::currentThread() == m_thread;
}

bool WorkerThread::stop(int waitMs)
{
    if (!m_thread)
        return true;
    m_shared->stopping = true;
    QThread *thread = m_thread;
    QMetaObject::invokeMethod(
        m_context,
        [shared = m_shared, thread] {
            shared->ended.store(1, std::memory_order_release);
            thread->quit();
        },
        Qt::QueuedConnection);

    const bool ended = m_thread->wait(waitMs < 0 ? ULONG_MAX : static_cast<unsigned long>(waitMs));
    if (ended) {
        m_shared->ended.load(std::memory_order_acquire);
        delete m_context;
        delete m_thread;
    } else {
        // The running job finishes on its own; the thread then frees what it owns.
        m_shared->abandoned = true;
        m_context->deleteLater();
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    }
    m_context = nullptr;
    m_thread = nullptr;
    return ended;
}
