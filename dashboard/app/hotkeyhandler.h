#pragma once

#include "app/x11hotkeygrab.h"

#include <QObject>

#include <atomic>
#include <thread>

class PostedCalls;

// The system-wide hot key Ctrl+Alt+C that shows or hides the dashboard window.
// A listener thread of its own waits for presses and hands each one to this object's
// thread as hotKeyPressed(); after a press it takes the next one only a second later,
// so quick presses toggle the window one second apart. Holding the key is one press.
// Where the key cannot be grabbed (no X11 display, another program holds it) the
// listener ends quietly. The thread is joined by onAboutToQuit() or the destructor.
class HotKeyHandler : public QObject
{
    Q_OBJECT
public:
    enum class ListenerState { NotStarted, Starting, Listening, Ended };

    static constexpr int kPressPauseMs = 1000;

    // pressPauseMs: how long the listener waits after a press before taking the next.
    explicit HotKeyHandler(int pressPauseMs = kPressPauseMs, QObject *parent = nullptr);
    ~HotKeyHandler() override;

    // Once only: a listener that has ended, or was stopped, is not started again.
    void startListening();
    // Listening: the key is grabbed and presses are reported.
    ListenerState listenerState() const;

signals:
    void hotKeyPressed();

public slots:
    // Releases the key and joins the listener, cutting its pause short.
    void onAboutToQuit();

private:
    void listen();

    const int m_pressPauseMs;
    X11HotKeyGrab m_grab;
    std::atomic<ListenerState> m_state{ListenerState::NotStarted};
    std::thread m_listener;
    PostedCalls *const m_ownThreadCalls;
};
