#pragma once

#include "installationprocess.h"

#include <QSemaphore>
#include <QThread>
#include <QVector>

#include <atomic>

// A worker that reports a scripted progress and result from its own thread, as the real
// one does, without touching the system. With holdUntilReleased it stays running after
// its reports until release() is called.
class FakeInstallationProcess : public InstallationProcess
{
    Q_OBJECT

public:
    QVector<double> progress{0.1, 0.2, 0.4, 0.6, 1.0};
    int result = 0;
    bool holdUntilReleased = false;
    std::atomic<int> runs{0};

    void release() { m_gate.release(); }
    // Ends a run that is held, for the end of a test.
    void finish()
    {
        if (isRunning())
            release();
        wait();
    }

protected:
    void run() override
    {
        ++runs;
        for (double value : progress)
            emit progressReported(value);
        emit resultReported(result);
        if (holdUntilReleased)
            m_gate.acquire();
    }

private:
    QSemaphore m_gate;
};
