#pragma once

#include "cpuidsdkworker.h"

#include <QObject>

class QThread;
class QTimer;

// Runs the service's work once a second on a thread of its own: a repeating 1000 ms
// timer moved to the thread calls onWorkingTimeout() there, which runs one cycle of
// the worker. start() and stop() run on the thread that owns the server.
class CpuidSdkServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCycleMs = 1000;

    explicit CpuidSdkServer(const CpuidSdkWorker::Hooks &hooks = CpuidSdkWorker::Hooks());
    ~CpuidSdkServer() override;

    // False, with nothing started, when the sensor SDK cannot be brought up.
    bool start();

public slots:
    void onWorkingTimeout();
    // Ends the loop and releases the worker; harmless when called again.
    void stop();

private:
    CpuidSdkWorker *m_worker = nullptr;
    QTimer *m_timer = nullptr;
    QThread *m_thread = nullptr;
    CpuidSdkWorker::Hooks m_hooks;
};
