/*
 * Brings the worker up on the calling thread, then hands it and a timer to a second thread, where
 * each timeout runs one cycle. Shutdown goes in a fixed order: the timeouts are cut off, the
 * thread is joined, and only then are the timer, the thread and the worker deleted.
 */
#include "cpuidsdkserver.h"

#include <QThread>
#include <QTimer>

CpuidSdkServer::CpuidSdkServer(const CpuidSdkWorker::Hooks &hooks)
    : m_hooks(hooks)
{
}

CpuidSdkServer::~CpuidSdkServer()
{
    stop();
}

bool CpuidSdkServer::start()
{
    m_worker = new CpuidSdkWorker(m_hooks);
    if (!m_worker->initialize())
        return false;

    m_thread = new QThread(this);
    m_timer = new QTimer;
    m_timer->setInterval(kCycleMs);
    m_timer->moveToThread(m_thread);
    // The worker's socket works on the worker thread, so it and the timer are shut
    // down there, before the thread's event dispatcher goes away.
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_timer, &QTimer::stop, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, m_worker, &CpuidSdkWorker::closeSocket, Qt::DirectConnection);

    // A direct connection runs the slot on the thread that emits the timeout. The server object
    // stays on its owner's thread, so a queued call would run the cycle there.
    connect(m_timer, &QTimer::timeout, this, &CpuidSdkServer::onWorkingTimeout, Qt::DirectConnection);
    connect(m_thread, &QThread::started, m_timer, qOverload<>(&QTimer::start));
    m_thread->start(QThread::InheritPriority);
    return true;
}

void CpuidSdkServer::onWorkingTimeout()
{
    if (m_worker)
        m_worker->runCycle();
}

void CpuidSdkServer::stop()
{
    if (m_timer)
        disconnect(m_timer, nullptr, this, nullptr);
    if (m_thread) {
        m_thread->quit();
        // Blocks until a running cycle has ended, so nothing below is deleted while in use.
        m_thread->wait();
        delete m_timer;
        m_timer = nullptr;
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_worker) {
        m_worker->release();
        delete m_worker;
        m_worker = nullptr;
    }
}
