/*
 * Claims Ctrl+Alt+C on the X11 root window and blocks a listening thread until it is pressed.
 * grab() opens the connection, finds the keycode that gives C and the modifier bit of NumLock, and
 * stores both, so that release() can undo exactly the same grabs. waitForPress() sleeps on the
 * display and the wake descriptor together, while pause() watches only the descriptor. The
 * descriptor is never read, so one wake() ends the current wait and those after it, even across a
 * new grab().
 */
#include "app/x11hotkeygrab.h"

#include <QDebug>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Alt is Mod1 on every common keymap; NumLock's modifier differs between keymaps.
constexpr std::uint16_t kHotKeyModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr int kModifierCount = 8;
constexpr int kConnectAttempts = 3;

struct FreeReply
{
    // xcb allocates replies, events and errors with malloc(), so they must go back through free().
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct KeyboardLayout
{
    xcb_keycode_t hotKeyCode = 0; // 0: no key gives 'c'
    std::uint16_t numLockMask = 0; // 0: NumLock is not a modifier
};

// Asks the server for its key and modifier maps; if either reply is missing, hotKeyCode stays 0,
// which grab() treats as no usable key.
KeyboardLayout readKeyboardLayout(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_keycode_t first = setup->min_keycode;
    const xcb_keycode_t last = setup->max_keycode;
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, last - first + 1), nullptr));
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    KeyboardLayout layout;
    if (!mapping || !modifiers)
        return layout;

    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    const auto gives = [&](xcb_keycode_t keycode, xcb_keysym_t keysym) {
        // Unused slots in the modifier map hold keycode 0, which lies below the range and must not
        // index the table.
        if (keycode < first || keycode > last)
            return false;
        // The table holds perKeycode keysyms for each key: with first 8 and 7 per key, the row of
        // keycode 54 starts at (54 - 8) * 7 = 322.
        const xcb_keysym_t *row = keysyms + (keycode - first) * perKeycode;
        return std::find(row, row + perKeycode, keysym) != row + perKeycode;
    };

    // The counter is an int because an 8-bit one would wrap after 255 and never pass last.
    for (int keycode = first; keycode <= last && layout.hotKeyCode == 0; ++keycode) {
        if (gives(xcb_keycode_t(keycode), XK_c))
            layout.hotKeyCode = xcb_keycode_t(keycode);
    }
    // keycodes_per_modifier keycodes for each of Shift, Lock, Control, Mod1 ... Mod5
    const xcb_keycode_t *modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    for (int modifier = 0; modifier < kModifierCount && layout.numLockMask == 0; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // NumLock found in row 4 gives 1 << 4 = 16, the Mod2 bit.
            if (gives(modifierKeys[modifier * perModifier + i], XK_Num_Lock))
                layout.numLockMask = std::uint16_t(1u << modifier);
        }
    }
    return layout;
}

// A grab matches the modifier state exactly, so the hot key is grabbed once for every
// state of CapsLock and NumLock.
std::vector<std::uint16_t> grabbedModifierSets(std::uint16_t numLockMask)
{
    std::vector<std::uint16_t> sets;
    // With NumLock on 16 the sets are 12, 14, 28 and 30; with mask 0 the last two repeat the first
    // two and are skipped.
    for (const std::uint16_t locks : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), numLockMask,
                                      std::uint16_t(XCB_MOD_MASK_LOCK | numLockMask)}) {
        const std::uint16_t set = kHotKeyModifiers | locks;
        if (std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
    }
    return sets;
}

// Steps to the screen that xcb_connect() reported; running past the last one yields
// XCB_WINDOW_NONE.
xcb_window_t rootWindow(xcb_connection_t *connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

X11HotKeyGrab::X11HotKeyGrab()
    : m_wakeFd(eventfd(0, EFD_CLOEXEC))
{
}

X11HotKeyGrab::~X11HotKeyGrab()
{
    release();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

bool X11HotKeyGrab::grab()
{
    // Without a wake-up descriptor a listener could never be stopped.
    if (m_wakeFd < 0 || m_connection)
        return false;

    int screenNumber = 0;
    // An X server may reset a connection that arrives while it closes another one
    // (Xvfb 21.1 does); the next attempt gets through.
    for (int attempt = 0; attempt < kConnectAttempts && !m_connection; ++attempt) {
        m_connection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect() returns an object even on failure, and that object must still be
        // disconnected.
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    if (!m_connection) {
        qDebug() << "Hot key Ctrl+Alt+C not available: no X11 display";
        return false;
    }
    m_root = rootWindow(m_connection, screenNumber);
    const KeyboardLayout layout = readKeyboardLayout(m_connection);
    if (m_root == XCB_WINDOW_NONE || layout.hotKeyCode == 0) {
        qDebug() << "Hot key Ctrl+Alt+C not available: no key for C on the X11 display";
        release();
        return false;
    }
    // Stored before grabbing, so release() can ungrab when only some of the sets were granted.
    m_keycode = layout.hotKeyCode;
    m_numLockMask = layout.numLockMask;

    // All requests go out before any answer is awaited, so the checks need not cost a round trip
    // each.
    std::vector<xcb_void_cookie_t> grabs;
    for (const std::uint16_t modifiers : grabbedModifierSets(m_numLockMask)) {
        grabs.push_back(xcb_grab_key_checked(m_connection, 1, m_root, modifiers, m_keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t grabCookie : grabs) {
        if (Reply<xcb_generic_error_t>(xcb_request_check(m_connection, grabCookie)))
            refused = true;
    }
    if (refused) {
        qDebug() << "Hot key Ctrl+Alt+C not available: another X11 client holds it";
        release();
        return false;
    }
    return true;
}

bool X11HotKeyGrab::waitForPress()
{
    if (!m_connection)
        return false;
    const int displayFd = xcb_get_file_descriptor(m_connection);
    while (!isWoken()) {
        // Events that xcb has already read off the socket must be drained before sleeping, since
        // poll() would not report them.
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            // the top bit marks events sent by another client
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_KEY_RELEASE) {
                m_releaseSeen = true;
                m_releaseTime = reinterpret_cast<const xcb_key_release_event_t *>(event.get())->time;
            } else if (type == XCB_KEY_PRESS) {
                const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
                // Auto-repeat sends a release and a press with the same time stamp.
                const bool repeated = m_releaseSeen && press->time == m_releaseTime;
                // A release excuses only the next press: release and press both at 7040 are
                // auto-repeat, while a release at 7040 and a press at 7100 count as a new press.
                m_releaseSeen = false;
                if (!repeated && press->detail == m_keycode)
                    return true;
            }
        }
        // A closed connection keeps its descriptor ready, so without this check the loop would
        // spin.
        if (xcb_connection_has_error(m_connection)) {
            qDebug() << "Hot key Ctrl+Alt+C: the X11 display closed the connection";
            return false;
        }
        pollfd waits[] = {{displayFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(waits, 2, -1);
    }
    return false;
}

bool X11HotKeyGrab::pause(int ms)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(ms);
    while (!isWoken()) {
        // Rounded up, so a remaining 0.4 ms polls for 1 ms instead of counting as elapsed.
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return true;
        pollfd wakeUp{m_wakeFd, POLLIN, 0};
        poll(&wakeUp, 1, int(left));
    }
    return false;
}

void X11HotKeyGrab::release()
{
    if (!m_connection)
        return;
    // Keycode 0 means nothing was grabbed; in an ungrab request it would stand for any key.
    if (m_keycode != 0) {
        // Ungrabbing leaves other clients' grabs of the same combination alone.
        for (const std::uint16_t modifiers : grabbedModifierSets(m_numLockMask))
            xcb_ungrab_key(m_connection, m_keycode, m_root, modifiers);
        // The answer to a round trip comes after the server has handled the ungrabs.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_keycode = 0;
}

void X11HotKeyGrab::wake()
{
    if (m_wakeFd >= 0)
        eventfd_write(m_wakeFd, 1);
}

bool X11HotKeyGrab::isWoken() const
{
    // The zero timeout only looks; leaving the counter unread is what keeps a wake-up in effect.
    pollfd check{m_wakeFd, POLLIN, 0};
    return poll(&check, 1, 0) > 0 && (check.revents & POLLIN);
}
