/*
 * Sets a stop flag, then calls the registered wake under the mutex guarding its replacement.
 */
#include "transferstop.h"

void TransferStop::stop()
{
    m_stopped = true;
    const std::lock_guard<std::mutex> lock(m_wakeMutex);
    if (m_wake)
        m_wake();
}

void TransferStop::setWake(std::function<void()> wake)
{
    const std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_wake = std::move(wake);
}
