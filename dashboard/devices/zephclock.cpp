/*
 * Builds the cancellable pause from a condition variable and a flag that nothing here clears, so a
 * pause begun after cancel() returns false at once.
 */
#include "devices/zephclock.h"

#include <chrono>
#include <ctime>

qint64 ZephClock::now() const
{
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    // 12 s and 345678901 ns give 12345 ms; the cast widens the seconds before they are multiplied.
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

bool ZephClock::pause(int milliseconds)
{
    return waitUnlessCancelled(milliseconds);
}

void ZephClock::cancel()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

bool ZephClock::isCancelled() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cancelled;
}

bool ZephClock::waitUnlessCancelled(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate absorbs spurious wake-ups and is tested before waiting, so a cancel() that
    // came first is not missed.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_cancelled; });
}
