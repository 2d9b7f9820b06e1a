// The hot key Ctrl+Alt+C on an X server of the test's own, pressed through xdotool as a
// user would: one signal per press on the handler's thread, with CapsLock and NumLock
// on too, quick presses a second apart, a silent end where the key cannot be had, and
// a stop that cuts the listener's pause short and gives the key back.

#include "app/hotkeyhandler.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using ListenerState = HotKeyHandler::ListenerState;

namespace {

// Xvfb's keymap puts NumLock on Mod2.
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// Xvfb now and then resets a connection that arrives while it closes another; a client
// whose connection was refused has sent nothing yet, so it is safe to try again.
constexpr int kConnectAttempts = 3;

bool xdotool(const QStringList &arguments)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
            return false;
        if (process.exitCode() == 0)
            return true;
        if (!process.readAllStandardError().contains("Can't open display"))
            return false;
    }
    return false;
}

bool pressHotKey(int times = 1)
{
    QStringList keys;
    for (int i = 0; i < times; ++i)
        keys << QStringLiteral("ctrl+alt+c");
    return xdotool(QStringList{QStringLiteral("key")} + keys);
}

// Another X client: it reads the keyboard's lock state and holds key grabs of its own.
class OtherClient
{
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        for (int retry = 1; retry < kConnectAttempts && xcb_connection_has_error(m_connection); ++retry) {
            xcb_disconnect(m_connection);
            m_connection = xcb_connect(nullptr, nullptr);
        }
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!mapping)
            return;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count * mapping->keysyms_per_keycode && m_keycodeC == 0; ++i) {
            if (keysyms[i] == XK_c)
                m_keycodeC = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        }
        std::free(mapping);
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    bool isReady() const { return !xcb_connection_has_error(m_connection) && m_keycodeC != 0; }

    std::uint16_t lockState() const
    {
        auto *pointer = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        const std::uint16_t state = pointer ? pointer->mask & (XCB_MOD_MASK_LOCK | kNumLock) : 0xffff;
        if (!pointer) qWarning() << "conn error" << xcb_connection_has_error(m_connection);
        std::free(pointer);
        return state;
    }

    // Grabs C with these modifiers: false when another client holds the combination.
    bool grabC(std::uint16_t modifiers)
    {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, m_root, modifiers, m_keycodeC, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return !error;
    }

    // True when every combination the hot key uses is free for this client to take.
    bool canGrabEveryHotKeyCombination()
    {
        bool all = true;
        for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(kNumLock), XCB_MOD_MASK_LOCK | kNumLock})
            all = grabC(std::uint16_t(kCtrlAlt | locks)) && all;
        xcb_ungrab_key(m_connection, m_keycodeC, m_root, XCB_MOD_MASK_ANY);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return all;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_keycode_t m_keycodeC = 0;
};

// Records each hotKeyPressed with the thread it ran on and when it came.
struct PressLog
{
    explicit PressLog(HotKeyHandler &handler)
    {
        clock.start();
        QObject::connect(&handler, &HotKeyHandler::hotKeyPressed, &handler, [this] {
            threads << QThread::currentThread();
            times << clock.elapsed();
        }, Qt::DirectConnection);
    }
    int count() const { return times.size(); }

    QElapsedTimer clock;
    QList<QThread *> threads;
    QList<qint64> times;
};

} // namespace

class TestHotKeyHandler : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void aPressIsSignalledOnTheHandlersThread_data();
    void aPressIsSignalledOnTheHandlersThread();
    void aKeyHeldDownIsOnePress();
    void quickPressesComeASecondApart();
    void aKeyHeldByAnotherClientEndsTheListener_data();
    void aKeyHeldByAnotherClientEndsTheListener();
    void withoutADisplayTheListenerEnds_data();
    void withoutADisplayTheListenerEnds();
    void stoppingJoinsTheListenerAndGivesTheKeyBack_data();
    void stoppingJoinsTheListenerAndGivesTheKeyBack();
};

void TestHotKeyHandler::init()
{
    OtherClient other;
    QVERIFY2(other.isReady(), "no X display with a C key");
    QCOMPARE(other.lockState(), std::uint16_t(0));
    QVERIFY(other.canGrabEveryHotKeyCombination());
}

void TestHotKeyHandler::aPressIsSignalledOnTheHandlersThread_data()
{
    QTest::addColumn<QStringList>("lockKeys");
    QTest::addColumn<int>("lockState");

    QTest::newRow("no locks") << QStringList{} << 0;
    QTest::newRow("NumLock on") << QStringList{QStringLiteral("Num_Lock")} << int(kNumLock);
    QTest::newRow("CapsLock on") << QStringList{QStringLiteral("Caps_Lock")} << int(XCB_MOD_MASK_LOCK);
    QTest::newRow("both on") << QStringList{QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")}
                             << int(kNumLock | XCB_MOD_MASK_LOCK);
}

void TestHotKeyHandler::aPressIsSignalledOnTheHandlersThread()
{
    QFETCH(QStringList, lockKeys);
    QFETCH(int, lockState);

    OtherClient other;
    const auto unlock = qScopeGuard([&] {
        for (const QString &key : lockKeys)
            xdotool({QStringLiteral("key"), key});
        QTRY_COMPARE(other.lockState(), std::uint16_t(0));
    });
    for (const QString &key : lockKeys)
        QVERIFY(xdotool({QStringLiteral("key"), key}));
    QTRY_COMPARE(other.lockState(), std::uint16_t(lockState));

    HotKeyHandler handler;
    PressLog presses(handler);
    handler.startListening();
    QTRY_VERIFY(handler.listenerState() == ListenerState::Listening);

    QVERIFY(pressHotKey());
    QTRY_COMPARE(presses.count(), 1);
    QCOMPARE(presses.threads.first(), handler.thread());
}

void TestHotKeyHandler::aKeyHeldDownIsOnePress()
{
    HotKeyHandler handler(0);
    PressLog presses(handler);
    handler.startListening();
    QTRY_VERIFY(handler.listenerState() == ListenerState::Listening);

    // Held well past the server's auto-repeat delay (660 ms). Without a pause after a
    // press, a signal for a repeat or a release would follow at once.
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+c"), QStringLiteral("sleep"),
                     QStringLiteral("1.5"), QStringLiteral("keyup"), QStringLiteral("ctrl+alt+c")}));
    QTRY_COMPARE(presses.count(), 1);
    QVERIFY(pressHotKey());
    QTRY_COMPARE(presses.count(), 2);
    QTest::qWait(500);
    QCOMPARE(presses.count(), 2);
}

void TestHotKeyHandler::quickPressesComeASecondApart()
{
    HotKeyHandler handler;
    PressLog presses(handler);
    handler.startListening();
    QTRY_VERIFY(handler.listenerState() == ListenerState::Listening);

    QVERIFY(pressHotKey(3));
    QTRY_COMPARE_WITH_TIMEOUT(presses.count(), 3, 10000);
    // Each press waits out the pause after the one before; the slack covers delivery.
    QVERIFY2(presses.times[1] - presses.times[0] > HotKeyHandler::kPressPauseMs / 2,
             qPrintable(QStringLiteral("%1 ms apart").arg(presses.times[1] - presses.times[0])));
    QVERIFY2(presses.times[2] - presses.times[0] > 3 * HotKeyHandler::kPressPauseMs / 2,
             qPrintable(QStringLiteral("%1 ms apart").arg(presses.times[2] - presses.times[0])));
}

void TestHotKeyHandler::aKeyHeldByAnotherClientEndsTheListener_data()
{
    QTest::addColumn<int>("heldModifiers");

    QTest::newRow("Ctrl+Alt+C") << int(kCtrlAlt);
    // The listener has grabbed the plain combination by then and must give it back.
    QTest::newRow("Ctrl+Alt+C with NumLock") << int(kCtrlAlt | kNumLock);
}

void TestHotKeyHandler::aKeyHeldByAnotherClientEndsTheListener()
{
    QFETCH(int, heldModifiers);

    auto other = std::make_unique<OtherClient>();
    QVERIFY(other->grabC(std::uint16_t(heldModifiers)));

    HotKeyHandler handler;
    QTest::ignoreMessage(QtDebugMsg, "Hot key Ctrl+Alt+C not available: another X11 client holds it");
    handler.startListening();
    QTRY_VERIFY(handler.listenerState() == ListenerState::Ended);

    other.reset();
    QVERIFY2(OtherClient().canGrabEveryHotKeyCombination(), "the listener kept part of the key");
}

void TestHotKeyHandler::withoutADisplayTheListenerEnds_data()
{
    QTest::addColumn<QByteArray>("display");

    int free = 1000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    QTest::newRow("DISPLAY unset") << QByteArray();
    // "unix:" keeps the client from trying TCP after the missing socket.
    QTest::newRow("no server there") << QByteArray("unix:" + QByteArray::number(free));
    QTest::newRow("not a display name") << QByteArray("wayland-0");
}

void TestHotKeyHandler::withoutADisplayTheListenerEnds()
{
    QFETCH(QByteArray, display);

    const QByteArray ownDisplay = qgetenv("DISPLAY");
    const auto restore = qScopeGuard([&] { qputenv("DISPLAY", ownDisplay); });
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    HotKeyHandler handler;
    QTest::ignoreMessage(QtDebugMsg, "Hot key Ctrl+Alt+C not available: no X11 display");
    handler.startListening();
    QTRY_VERIFY(handler.listenerState() == ListenerState::Ended);
}

void TestHotKeyHandler::stoppingJoinsTheListenerAndGivesTheKeyBack_data()
{
    QTest::addColumn<bool>("duringPause");
    QTest::addColumn<bool>("byDestructor");

    QTest::newRow("onAboutToQuit while waiting for a press") << false << false;
    QTest::newRow("onAboutToQuit during the pause after a press") << true << false;
    QTest::newRow("destructor during the pause after a press") << true << true;
}

void TestHotKeyHandler::stoppingJoinsTheListenerAndGivesTheKeyBack()
{
    QFETCH(bool, duringPause);
    QFETCH(bool, byDestructor);

    // A pause far longer than the test's deadlines: only a stop that cuts it short passes.
    constexpr int kLongPauseMs = 600000;
    auto handler = std::make_unique<HotKeyHandler>(kLongPauseMs);
    PressLog presses(*handler);
    handler->startListening();
    QTRY_VERIFY(handler->listenerState() == ListenerState::Listening);
    if (duringPause) {
        QVERIFY(pressHotKey());
        QTRY_COMPARE(presses.count(), 1);
    }

    QElapsedTimer stop;
    stop.start();
    if (byDestructor) {
        handler.reset();
    } else {
        handler->onAboutToQuit();
        QVERIFY(handler->listenerState() == ListenerState::Ended);
    }
    QVERIFY2(stop.elapsed() < 10000, "the stop waited for the pause");
    QVERIFY2(OtherClient().canGrabEveryHotKeyCombination(), "the key stayed grabbed");
}

QTEST_GUILESS_MAIN(TestHotKeyHandler)
#include "tst_hotkeyhandler.moc"
