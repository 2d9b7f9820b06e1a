#pragma once

#include "core/postedcalls.h"

#include <QThread>

#include <memory>
#include <mutex>
#include <utility>

// The link from code working on a background thread to an object of another thread
// (a model of the interface thread) that it feeds. post() runs a function with the
// object on the object's own thread: at once when called there, otherwise queued
// behind what was posted before. Once the owner has cut the link (set(nullptr), done
// on the object's thread before the object goes), posts are dropped, so a background
// thread that is still at work never reaches a deleted object.
template <typename T>
class ObjectLink
{
public:
    // On the object's thread.
    void set(T *object)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_object = object;
        m_calls.reset();
        if (object) {
            m_calls = std::make_unique<PostedCalls>();
            m_calls->moveToThread(object->thread());
        }
    }

    T *get() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_object;
    }

    explicit operator bool() const { return get() != nullptr; }

    // Runs f(object) on the object's thread; false when the link is cut.
    template <typename F>
    bool post(F f) const
    {
        std::unique_lock<std::mutex> guard(m_lock);
        T *object = m_object;
        if (!object)
            return false;
        if (QThread::currentThread() == object->thread()) {
            guard.unlock();
            f(object);
        } else {
            m_calls->post([object, f = std::move(f)]() mutable { f(object); });
        }
        return true;
    }

    // Runs f(object) on this thread while the link holds, for the parts of the object
    // that are safe to call from any thread; fallback when the link is cut.
    template <typename F, typename R>
    R with(F f, R fallback) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_object ? f(m_object) : fallback;
    }

    // The same for a call whose result is not needed.
    template <typename F>
    void with(F f) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_object)
            f(m_object);
    }

private:
    mutable std::mutex m_lock;
    T *m_object = nullptr;
    std::unique_ptr<PostedCalls> m_calls;
};
