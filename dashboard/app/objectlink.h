#pragma once

#include <QMetaObject>
#include <QThread>

#include <mutex>
#include <utility>

// The link from code working on a background thread to an object of another thread
// (a model of the interface thread) that it feeds. post() runs a function with the
// object on the object's own thread: at once when called there, otherwise queued
// behind what was posted before. Once the owner has cut the link (set(nullptr), done
// before the object goes), posts are dropped, so a background thread that is still
// at work never reaches a deleted object.
template <typename T>
class ObjectLink
{
public:
    void set(T *object)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_object = object;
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
            QMetaObject::invokeMethod(
                object, [object, f = std::move(f)]() mutable { f(object); }, Qt::QueuedConnection);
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

private:
    mutable std::mutex m_lock;
    T *m_object = nullptr;
};
