#include "core/workerthread.h"

#include "core/postedcalls.h"

#include <QThread>

namespace {

// Runs the event loop; once it has ended, destroys the context, and the objects made
// on it, on this thread, then marks the thread ended for stop() to read.
class ContextThread : public QThread
{
public:
    ContextThread(PostedCalls *context, std::atomic<bool> &ended)
        : m_context(context)
        , m_ended(ended)
    {
    }

private:
    void run() override
    {
        exec();
        delete m_context;
        m_ended.store(true, std::memory_order_release);
    }

    PostedCalls *m_context;
    std::atomic<bool> &m_ended;
};

}

WorkerThread::WorkerThread(const QString &name)
    : m_context(new PostedCalls)
{
    m_thread = new ContextThread(m_context, m_ended);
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
    QThread *thread = m_thread;
    m_context->enqueue([thread] { thread->quit(); });
    m_thread->wait();
    // Read after QThread::wait(), which orders the thread's work, the context's end
    // included, before what follows in a way ThreadSanitizer cannot see inside the
    // uninstrumented Qt library.
    m_ended.load(std::memory_order_acquire);
    delete m_thread;
    m_thread = nullptr;
    m_context = nullptr;
}
