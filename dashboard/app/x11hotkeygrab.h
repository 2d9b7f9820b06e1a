#pragma once

#include <cstdint>

struct xcb_connection_t;

// The system-wide hot key Ctrl+Alt+C as a passive key grab on the X11 root window, over
// an X connection of its own. grab(), waitForPress(), pause() and release() belong to
// one listening thread; wake() may be called from any thread and stays in effect, so
// every wait after it returns at once.
//
// A key held down is one press: the server's auto-repeat (a release and a press with
// the same time stamp) is not reported.
class X11HotKeyGrab
{
public:
    X11HotKeyGrab();
    ~X11HotKeyGrab();
    X11HotKeyGrab(const X11HotKeyGrab &) = delete;
    X11HotKeyGrab &operator=(const X11HotKeyGrab &) = delete;

    // Connects to $DISPLAY and grabs the key with and without CapsLock and NumLock.
    // False, with a debug line, when there is no display or another client holds any of
    // these combinations; nothing stays grabbed then.
    bool grab();
    // Blocks until the hot key is pressed: false once woken or when the display is gone.
    bool waitForPress();
    // Waits ms without taking events: false when woken.
    bool pause(int ms);
    // Ungrabs (the server has dropped the grabs when this returns) and disconnects.
    void release();
    void wake();

private:
    bool isWoken() const;

    const int m_wakeFd;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_keycode = 0;
    std::uint16_t m_numLockMask = 0;
    bool m_releaseSeen = false;
    std::uint32_t m_releaseTime = 0;
};
