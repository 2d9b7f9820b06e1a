#include "core/workerthread.h"

#include "core/postedcalls.h"

#include <QThread>

WorkerThread::WorkerThread(const QString &name)
    : m_thread(new QThread)
    , m_context(new PostedCalls)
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
    if (m_stopping)
        return;
    m_context->enqueue(std::move(job));
}

QObject *WorkerThread::context() const
{
    return m_context;
}

bool WorkerThread::isCurrentThread() const
{
    return QThread::currentThread() == m_thread;
}

void WorkerThread::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    PostedCalls *context = m_context;
    QThread *thread = m_thread;
    context->enqueue([this, context, thread] {
        // The context, and the timers made on it, go on their own thread as it ends.
        context->deleteLater();
        m_ended.store(true, std::memory_order_release);
        thread->quit();
    });
    m_thread->wait();
    // Read after QThread::wait(), which orders the thread's work before what follows in
    // a way ThreadSanitizer cannot see inside the uninstrumented Qt library.
    m_ended.load(std::memory_order_acquire);
    delete m_thread;
    m_thread = nullptr;
    m_context = nullptr;
}
