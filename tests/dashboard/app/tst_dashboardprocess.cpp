// The built PellixDashboard program as a user and the installer meet it, on a real X
// display against a virtual Velmora: one dashboard per user, the start messages, "--quit",
// "--testcrash", the hot key, the shutdown on signals, and starts after a crash or hang.

#include "simprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <xcb/xcb.h>
#include <memory>

namespace {

constexpr int kStartMs = 20000;
const QString kWindowTitle = QStringLiteral("^Pellix Dashboard$");

// Runs a tool to its end and gives its standard output, trimmed.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The visible windows titled "Pellix Dashboard".
QStringList visibleDashboardWindows()
{
    const QString found = run(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), kWindowTitle});
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
}

// NumLock as the X server holds it: Xvfb keeps no keyboard lights, but its keymap puts
// NumLock on Mod2.
bool numLockOn()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool on = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        if (xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr)) {
            on = pointer->mask & XCB_MOD_MASK_2;
            free(pointer);
        }
    }
    xcb_disconnect(connection);
    return on;
}

} // namespace

class TestDashboardProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondStartWakesTheQuietFirst();
    void quitEndsTheDashboardAndTheService();
    void quitWithNothingRunningChangesNothing();
    void testCrashDiesOnAFloatingPointFault();
    void startAfterACrashedDashboard();
    void hungDashboardMakesTheSecondStartFail();
    void hotKeyTogglesTheWindowWithNumLockOn();
    void windowHasItsSizeAndTitle();
    void quitSignalsRunTheShutdown_data();
    void quitSignalsRunTheShutdown();

private:
    // Starts a dashboard that stays running; nullptr on failure.
    QProcess *startDashboard(const QStringList &arguments);
    // Runs a start that is expected to end by itself, and gives its exit code (-1 for a crash).
    int runDashboard(const QStringList &arguments, int timeoutMs = 15000, const QProcessEnvironment *environment = nullptr);
    // Waits until a dashboard listens for a second start.
    bool waitUntilListening(int timeoutMs = kStartMs);
    bool waitForWindowShown(int timeoutMs = kStartMs);
    // A process that looks like the service by its executable name.
    QProcess *startFakeService();
    QJsonObject lightingState() const;

    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_environment;
    QList<QProcess *> m_processes;
};

void TestDashboardProcess::initTestCase()
{
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(m_machine->start(), qPrintable(m_machine->error()));
    QVERIFY(QFile::exists(QStringLiteral(DASHBOARD_PATH)));
}

void TestDashboardProcess::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    const QString runtime = m_home->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_environment = m_machine->childEnvironment();
    m_environment.insert(QStringLiteral("AppData"), m_home->filePath(QStringLiteral("appdata")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_environment.insert(QStringLiteral("HOME"), m_home->path());
}

void TestDashboardProcess::cleanup()
{
    for (QProcess *process : qAsConst(m_processes)) {
        ::kill(pid_t(process->processId()), SIGCONT);
        process->kill();
        process->waitForFinished(5000);
    }
    qDeleteAll(m_processes);
    m_processes.clear();
    m_home.reset();
}

QProcess *TestDashboardProcess::startDashboard(const QStringList &arguments)
{
    auto *process = new QProcess;
    m_processes.append(process);
    process->setProcessEnvironment(m_environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(DASHBOARD_PATH), arguments);
    return process->waitForStarted(5000) ? process : nullptr;
}

int TestDashboardProcess::runDashboard(const QStringList &arguments, int timeoutMs, const QProcessEnvironment *environment)
{
    QProcess process;
    process.setProcessEnvironment(environment ? *environment : m_environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(DASHBOARD_PATH), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -2;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool TestDashboardProcess::waitUntilListening(int timeoutMs)
{
    // The running dashboard's socket in the user's runtime folder.
    const QDir runtime(m_environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!runtime.entryList(QDir::System | QDir::Hidden).isEmpty())
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool TestDashboardProcess::waitForWindowShown(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Xvfb may refuse a client that connects while it closes another, as the window
    // lookups below do many times a second: the dashboard makes its connection first.
    if (!waitUntilListening(timeoutMs))
        return false;
    while (clock.elapsed() < timeoutMs) {
        if (!visibleDashboardWindows().isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

QProcess *TestDashboardProcess::startFakeService()
{
    const QString service = m_home->filePath(QStringLiteral("Airloom"));
    if (!QFile::exists(service) && !QFile::copy(QStringLiteral("/bin/sleep"), service))
        return nullptr;
    auto *process = new QProcess;
    m_processes.append(process);
    process->start(service, {QStringLiteral("600")});
    return process->waitForStarted(5000) ? process : nullptr;
}

QJsonObject TestDashboardProcess::lightingState() const
{
    const QJsonObject state = QJsonDocument::fromJson(m_machine->state()).object();
    return state.value(QStringLiteral("controllers")).toObject().value(QStringLiteral("lighting")).toObject();
}

void TestDashboardProcess::secondStartWakesTheQuietFirst()
{
    QProcess *first = startDashboard({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(waitUntilListening());
    QTest::qWait(1000);
    QVERIFY2(visibleDashboardWindows().isEmpty(), "--quiet showed the window");

    // Any start, with any argument, only wakes the running one.
    QCOMPARE(runDashboard({}), 0);
    QVERIFY(waitForWindowShown());
    QCOMPARE(runDashboard({QStringLiteral("--quiet")}), 0);
    QCOMPARE(runDashboard({QStringLiteral("--testcrash")}), 0);
    QCOMPARE(runDashboard({QStringLiteral("--QUIT")}), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(visibleDashboardWindows().size(), 1);
}

void TestDashboardProcess::quitEndsTheDashboardAndTheService()
{
    QProcess *service = startFakeService();
    QVERIFY(service);
    QProcess *first = startDashboard({});
    QVERIFY(first);
    QVERIFY(waitForWindowShown());
    const QString settingsFile = m_home->filePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard/config/PellixDashboard.xml"));

    QCOMPARE(runDashboard({QStringLiteral("--quit")}), 0);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(service->waitForFinished(5000));
    QCOMPARE(service->exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(settingsFile));
}

void TestDashboardProcess::quitWithNothingRunningChangesNothing()
{
    QProcess *service = startFakeService();
    QVERIFY(service);
    QCOMPARE(runDashboard({QStringLiteral("--quit")}), 0);

    // The installer runs it without a display too.
    QProcessEnvironment headless = m_environment;
    headless.remove(QStringLiteral("DISPLAY"));
    headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QCOMPARE(runDashboard({QStringLiteral("--quit")}, 15000, &headless), 0);

    QTest::qWait(200);
    QCOMPARE(service->state(), QProcess::Running);
    QVERIFY(!QDir(m_home->filePath(QStringLiteral("appdata"))).exists());
}

void TestDashboardProcess::testCrashDiesOnAFloatingPointFault()
{
    QProcess shell;
    shell.setProcessEnvironment(m_environment);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" --testcrash; echo $?"),
                                            QStringLiteral(DASHBOARD_PATH)});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).trimmed().toInt(), 128 + SIGFPE);
}

void TestDashboardProcess::startAfterACrashedDashboard()
{
    // A dashboard that dies leaves its lock and socket behind.
    QProcess *crashed = startDashboard({});
    QVERIFY(crashed);
    QVERIFY(waitForWindowShown());
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));
    QTRY_VERIFY(visibleDashboardWindows().isEmpty());

    QProcess *next = startDashboard({});
    QVERIFY(next);
    QVERIFY2(waitForWindowShown(), "a dead dashboard's lock kept the next one from starting");
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(runDashboard({}), 0);
}

void TestDashboardProcess::hungDashboardMakesTheSecondStartFail()
{
    QProcess *first = startDashboard({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(waitUntilListening());
    QTest::qWait(500);
    QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);
    QCOMPARE(runDashboard({}, 15000), 1);
    QCOMPARE(::kill(pid_t(first->processId()), SIGCONT), 0);
    QCOMPARE(runDashboard({}), 0);
}

void TestDashboardProcess::hotKeyTogglesTheWindowWithNumLockOn()
{
    QProcess *first = startDashboard({});
    QVERIFY(first);
    QVERIFY(waitForWindowShown());
    // Give the listener time to grab the key after the window came up.
    QTest::qWait(1000);
    if (!numLockOn())
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    QVERIFY(numLockOn());

    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    QTRY_VERIFY_WITH_TIMEOUT(visibleDashboardWindows().isEmpty(), 5000);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    QTRY_COMPARE_WITH_TIMEOUT(visibleDashboardWindows().size(), 1, 5000);

    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    QVERIFY(!numLockOn());
}

void TestDashboardProcess::windowHasItsSizeAndTitle()
{
    QProcess *first = startDashboard({});
    QVERIFY(first);
    QVERIFY(waitForWindowShown());
    const QStringList windows = visibleDashboardWindows();
    QCOMPARE(windows.size(), 1);
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windows.constFirst()});
    QVERIFY2(info.contains(QStringLiteral("\"Pellix Dashboard\"")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Width: 1050\\b"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Height: 708\\b"))), qPrintable(info));
}

void TestDashboardProcess::quitSignalsRunTheShutdown_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestDashboardProcess::quitSignalsRunTheShutdown()
{
    QFETCH(int, signalNumber);
    QProcess *first = startDashboard({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(waitUntilListening());
    // The platform starts half a second after the window and sets up the lighting.
    QTRY_VERIFY_WITH_TIMEOUT(lightingState().value(QStringLiteral("commands")).toInt() > 0, kStartMs);
    QTest::qWait(1500);
    const int settingsBefore = lightingState().value(QStringLiteral("settingsReceived")).toInt();

    QCOMPARE(::kill(pid_t(first->processId()), signalNumber), 0);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY2(lightingState().value(QStringLiteral("settingsReceived")).toInt() > settingsBefore,
             "the lighting controller was not set up again at the end");
    QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard/config/PellixDashboard.xml"))));
}

QTEST_GUILESS_MAIN(TestDashboardProcess)
#include "tst_dashboardprocess.moc"
