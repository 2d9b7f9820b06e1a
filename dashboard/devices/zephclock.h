#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// The time of the platform manager's background work: the watchdog reads it to tell a
// return from sleep, and the watchdog and the device initialisation threads pause on
// it. cancel() ends every pause at once, now and later, so shutdown never waits for a
// pause to run out.
//
// This one counts the time since boot including sleep (CLOCK_BOOTTIME): unlike a
// monotonic clock it moves while the computer sleeps, and unlike the wall clock it
// does not jump when the user or the network sets the time. Tests derive a clock whose
// time they move themselves.
//
// Thread-safe: now() and pause() are called from any thread.
class ZephClock
{
public:
    ZephClock() = default;
    virtual ~ZephClock() = default;
    ZephClock(const ZephClock &) = delete;
    ZephClock &operator=(const ZephClock &) = delete;

    // Milliseconds since an arbitrary start.
    virtual qint64 now() const;
    // Pauses for milliseconds of this clock's time; false when cancelled.
    virtual bool pause(int milliseconds);

    void cancel();
    bool isCancelled() const;

protected:
    // Waits milliseconds of real time unless cancelled; false when cancelled.
    bool waitUnlessCancelled(int milliseconds);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_cancelled = false;
};
