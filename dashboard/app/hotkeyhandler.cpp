/*
 * Runs the key grab on a thread of its own: listen() blocks for presses and posts each one to the
 * object's thread, while m_state tells other threads how far it got.
 */
#include "app/hotkeyhandler.h"

#include "core/postedcalls.h"

HotKeyHandler::HotKeyHandler(int pressPauseMs, QObject *parent)
    : QObject(parent)
    , m_pressPauseMs(pressPauseMs)
    , m_ownThreadCalls(new PostedCalls(this))
{
}

HotKeyHandler::~HotKeyHandler()
{
    onAboutToQuit();
}

void HotKeyHandler::startListening()
{
    ListenerState notStarted = ListenerState::NotStarted;
    // Only the step from NotStarted to Starting makes a thread, so repeated calls do nothing.
    if (m_state.compare_exchange_strong(notStarted, ListenerState::Starting))
        m_listener = std::thread([this] { listen(); });
}

HotKeyHandler::ListenerState HotKeyHandler::listenerState() const
{
    return m_state;
}

void HotKeyHandler::onAboutToQuit()
{
    // Waking comes before the join, which would otherwise wait on a listener blocked in
    // waitForPress() or pause(). A repeated call finds nothing to join.
    m_grab.wake();
    if (m_listener.joinable())
        m_listener.join();
    m_state = ListenerState::Ended;
}

void HotKeyHandler::listen()
{
    if (m_grab.grab()) {
        m_state = ListenerState::Listening;
        while (m_grab.waitForPress()) {
            m_ownThreadCalls->enqueue([this] { emit hotKeyPressed(); });
            if (!m_grab.pause(m_pressPauseMs))
                break;
        }
        m_grab.release();
    }
    m_state = ListenerState::Ended;
}
