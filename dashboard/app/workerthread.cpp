#include "workerthread.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>

struct WorkerThread::Shared {
    std::atomic<bool> stopping{false};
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
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

bool WorkerThread::isCurrentThread() const
{
    return QThread::currentThread() == m_thread;
}

void WorkerThread::stop()
{
    if (!m_thread)
        return;
    m_shared->stopping = true;
    QObject *context = m_context;
    QThread *thread = m_thread;
    QMetaObject::invokeMethod(
        context,
        [shared = m_shared, context, thread] {
            // The context, and the timers made on it, go on their own thread as it ends.
            context->deleteLater();
            shared->ended.store(1, std::memory_order_release);
            thread->quit();
        },
        Qt::QueuedConnection);
    m_thread->wait();
    m_shared->ended.load(std::memory_order_acquire);
    delete m_thread;
    m_thread = nullptr;
    m_context = nullptr;
}
