// The built PellixDashboard program as a user and the installer meet it, on a real X
// display against a virtual Velmora: one dashboard per user, the start messages, "--quit",
// "--testcrash" with and without the crash handler beside it, the hot key, the shutdown on signals, and starts after a crash or hang.

#include "crashdatabase.h"
#include "crashhandlerfolder.h"
#include "crashserver.h"
#include "dashboardrig.h"
#include "simprocess.h"
#include "testfiles.h"
#include "updateserver.h"
#include "uploadhelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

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

// A little more than the dashboard's watchdog period, in which it reads the Velmora
// controller's mode back.
constexpr int kWatchdogRoundMs = 6000;

void pressKeys(const QString &keys)
{
    DashboardRig::tool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void clickAt(const QPoint &point)
{
    DashboardRig::tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                   QString::number(point.y()), QStringLiteral("click"),
                                                   QStringLiteral("1")});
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
    void testCrashLeavesAReportTheUploaderDelivers();
    void startAfterACrashedDashboard();
    void hungDashboardMakesTheSecondStartFail();
    void hotKeyTogglesTheWindowWithNumLockOn();
    void windowHasItsSizeAndTitle();
    void clicksOnTheHomePageSetTheLighting();
    void clicksAndADragOnTheCoolingPageSetTheCooling();
    void updateToastDownloadsAndStartsTheSignedInstaller();
    void quitSignalsRunTheShutdown_data();
    void quitSignalsRunTheShutdown();

private:
    // A process that looks like the service by its executable name.
    QProcess *startFakeService();
    QJsonObject controllerState(const QString &name) const;
    QJsonObject lightingState() const { return controllerState(QStringLiteral("lighting")); }
    QJsonObject velmoraState() const { return controllerState(QStringLiteral("velmora")); }
    // Saves the screen as <build folder>/<name>.png.
    void screenshot(const QString &name) const;
    // The shown main window's place on the screen; invalid when there is none.
    QRect mainWindow(const QProcess &dashboard) const;

    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<DashboardRig> m_rig;
};

void TestDashboardProcess::initTestCase()
{
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(m_machine->start(), qPrintable(m_machine->error()));
    QVERIFY(QFile::exists(QStringLiteral(DASHBOARD_PATH)));
}

void TestDashboardProcess::init()
{
    m_rig = std::make_unique<DashboardRig>(*m_machine);
}

void TestDashboardProcess::cleanup()
{
    m_rig.reset();
}

QProcess *TestDashboardProcess::startFakeService()
{
    const QString service = m_rig->homePath(QStringLiteral("Airloom"));
    if (!QFile::exists(service) && !QFile::copy(QStringLiteral("/bin/sleep"), service))
        return nullptr;
    QProcess *process = m_rig->adopt(new QProcess);
    process->start(service, {QStringLiteral("600")});
    return process->waitForStarted(5000) ? process : nullptr;
}

void TestDashboardProcess::screenshot(const QString &name) const
{
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png"));
    DashboardRig::tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    QVERIFY2(QFile::exists(path), qPrintable(path));
    qInfo("Screenshot: %s", qPrintable(path));
}

QRect TestDashboardProcess::mainWindow(const QProcess &dashboard) const
{
    // A search that meets a window being destroyed meanwhile finds nothing: asked again.
    QRect window;
    DashboardRig::waitFor(
        [&] {
            for (const QRect &geometry : DashboardRig::visibleWindowGeometries(dashboard.processId())) {
                if (geometry.size() == QSize(1050, 708))
                    window = geometry;
            }
            return window.isValid();
        },
        5000);
    return window;
}

QJsonObject TestDashboardProcess::controllerState(const QString &name) const
{
    const QJsonObject state = QJsonDocument::fromJson(m_machine->state()).object();
    return state.value(QStringLiteral("controllers")).toObject().value(name).toObject();
}

void TestDashboardProcess::secondStartWakesTheQuietFirst()
{
    QProcess *first = m_rig->start({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(m_rig->waitUntilListening());
    QTest::qWait(1000);
    QVERIFY2(DashboardRig::visibleMainWindows().isEmpty(), "--quiet showed the window");

    // Any start, with any argument, only wakes the running one.
    QCOMPARE(m_rig->run({}), 0);
    QVERIFY(m_rig->waitForMainWindow());
    QCOMPARE(m_rig->run({QStringLiteral("--quiet")}), 0);
    QCOMPARE(m_rig->run({QStringLiteral("--testcrash")}), 0);
    QCOMPARE(m_rig->run({QStringLiteral("--QUIT")}), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(DashboardRig::visibleMainWindows().size(), 1);
}

void TestDashboardProcess::quitEndsTheDashboardAndTheService()
{
    QProcess *service = startFakeService();
    QVERIFY(service);
    QProcess *first = m_rig->start({});
    QVERIFY(first);
    QVERIFY(m_rig->waitForMainWindow());
    const QString settingsFile = m_rig->settingsFile();

    QCOMPARE(m_rig->run({QStringLiteral("--quit")}), 0);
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
    QCOMPARE(m_rig->run({QStringLiteral("--quit")}), 0);

    // The installer runs it without a display too.
    QProcessEnvironment headless = m_rig->environment();
    headless.remove(QStringLiteral("DISPLAY"));
    headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QCOMPARE(DashboardRig::run({QStringLiteral("--quit")}, headless), 0);

    QTest::qWait(200);
    QCOMPARE(service->state(), QProcess::Running);
    QVERIFY(!QDir(m_rig->homePath(QStringLiteral("appdata"))).exists());
}

void TestDashboardProcess::testCrashDiesOnAFloatingPointFault()
{
    // Alone in its folder: no crash handler catches the fault.
    const QTemporaryDir folder;
    const QString dashboard = folder.filePath(QStringLiteral("PellixDashboard"));
    QVERIFY(QFile::copy(QStringLiteral(DASHBOARD_PATH), dashboard));
    QProcess shell;
    shell.setProcessEnvironment(m_rig->environment());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" --testcrash; echo $?"),
                                            dashboard});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).trimmed().toInt(), 128 + SIGFPE);
}

void TestDashboardProcess::testCrashLeavesAReportTheUploaderDelivers()
{
    // The dashboard as delivered: its crash handler and the uploader beside it.
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH));
    QVERIFY(folder.isValid());
    const QString dashboard = folder.filePath(QStringLiteral("PellixDashboard"));
    QVERIFY(QFile::copy(QStringLiteral(DASHBOARD_PATH), dashboard));
    const QByteArray serviceKey = "5b1d0c7e-93a4-4f62-b8e1-2c6f0a9d7e34";
    writeFile(m_rig->settingsFile(), settingsDocument({{"CrashReport/ServerUrl", "https://crash.example/"},
                                                       {"CrashReport/ServiceKey", serviceKey}}));

    QProcess crashing;
    crashing.setProcessEnvironment(folder.environment(m_rig->environment()));
    crashing.setProcessChannelMode(QProcess::MergedChannels);
    crashing.start(dashboard, {QStringLiteral("--testcrash")});
    QVERIFY(crashing.waitForFinished(20000));
    const QByteArray output = crashing.readAll();
    QCOMPARE(crashing.exitStatus(), QProcess::CrashExit);
    QCOMPARE(crashing.exitCode(), SIGFPE);
    QVERIFY2(output.contains("Started CrashHandler."), output.constData());
    QVERIFY2(!output.contains(serviceKey), output.constData());

    const CrashDatabase database(folder.databasePath());
    const QStringList reports = database.pendingReports();
    QCOMPARE(reports.size(), 1);
    const QString reportId = reports.constFirst();
    {
        const CrashReport report = database.lockReport(reportId);
        QCOMPARE(readFile(report.dumpPath()).left(4), QByteArray("MDMP"));
        QCOMPARE(report.annotations().value(QStringLiteral("ApplicationAccessKey")).toLatin1(), serviceKey);
        QCOMPARE(report.annotations().value(QStringLiteral("serverUrl")), QStringLiteral("https://crash.example/"));
        QCOMPARE(report.annotations().value(QStringLiteral("version")), QStringLiteral("3.3.16"));
        QCOMPARE(report.annotations().value(QStringLiteral("languageCode")), QStringLiteral("en"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!folder.uploaderArguments().isEmpty(), 10000);
    QCOMPARE(folder.uploaderArguments(), CrashHandlerFolder::uploaderArgumentsFor(database.path(), reportId));
    QVERIFY(!folder.uploaderProcessRecord().contains(serviceKey));

    // The uploader's back end delivers the report to a crash server and keeps nothing.
    CrashServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    UploadHelper uploader(database.path(), m_rig->homePath(QStringLiteral("archives")),
                          m_rig->homePath(QStringLiteral("uploader-logs")));
    uploader.setServerUrl(server.baseUrl());
    TransportSettings transport;
    transport.caFile = server.caFile();
    uploader.setTransportSettings(transport);
    QVERIFY(uploader.prepareReport(reportId) > 0);
    QCOMPARE(uploader.uploadReport(reportId), 0);
    QVERIFY2(uploader.lastUploadSucceeded(), uploader.lastError().constData());
    const QVector<CrashServer::Request> requests = server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].part(QStringLiteral("DumpFile")).fileName, QStringLiteral("dump.zip"));
    QVERIFY(database.pendingReports().isEmpty());
}

void TestDashboardProcess::startAfterACrashedDashboard()
{
    // A dashboard that dies leaves its lock and socket behind.
    QProcess *crashed = m_rig->start({});
    QVERIFY(crashed);
    QVERIFY(m_rig->waitForMainWindow());
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));
    QTRY_VERIFY(DashboardRig::visibleMainWindows().isEmpty());

    QProcess *next = m_rig->start({});
    QVERIFY(next);
    QVERIFY2(m_rig->waitForMainWindow(), "a dead dashboard's lock kept the next one from starting");
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(m_rig->run({}), 0);
}

void TestDashboardProcess::hungDashboardMakesTheSecondStartFail()
{
    QProcess *first = m_rig->start({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(m_rig->waitUntilListening());
    QTest::qWait(500);
    QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);
    QCOMPARE(m_rig->run({}, 15000), 1);
    QCOMPARE(::kill(pid_t(first->processId()), SIGCONT), 0);
    QCOMPARE(m_rig->run({}), 0);
}

void TestDashboardProcess::hotKeyTogglesTheWindowWithNumLockOn()
{
    QProcess *first = m_rig->start({});
    QVERIFY(first);
    QVERIFY(m_rig->waitForMainWindow());
    // Give the listener time to grab the key after the window came up.
    QTest::qWait(1000);
    if (!numLockOn())
        pressKeys(QStringLiteral("Num_Lock"));
    QVERIFY(numLockOn());

    pressKeys(QStringLiteral("ctrl+alt+c"));
    QTRY_VERIFY_WITH_TIMEOUT(DashboardRig::visibleMainWindows().isEmpty(), 5000);
    pressKeys(QStringLiteral("ctrl+alt+c"));
    QTRY_COMPARE_WITH_TIMEOUT(DashboardRig::visibleMainWindows().size(), 1, 5000);

    pressKeys(QStringLiteral("Num_Lock"));
    QVERIFY(!numLockOn());
}

void TestDashboardProcess::windowHasItsSizeAndTitle()
{
    QProcess *first = m_rig->start({});
    QVERIFY(first);
    QVERIFY(m_rig->waitForMainWindow());
    // A search that meets a window being destroyed meanwhile finds nothing: asked again.
    QTRY_COMPARE_WITH_TIMEOUT(DashboardRig::visibleMainWindows().size(), 1, 5000);
    const QStringList windows = DashboardRig::visibleMainWindows();
    const QString info = DashboardRig::tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windows.constFirst()});
    QVERIFY2(info.contains(QStringLiteral("\"Pellix Dashboard\"")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Width: 1050\\b"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Height: 708\\b"))), qPrintable(info));
}

// The user picks Rainbow in the effect pop-up and sets the brightness on the slider, with
// the mouse, at the places the home page shows them in its 1050 x 708 window.
void TestDashboardProcess::clicksOnTheHomePageSetTheLighting()
{
    QProcess *dashboard = m_rig->start({});
    QVERIFY(dashboard);
    QVERIFY(m_rig->waitForMainWindow());
    QTRY_VERIFY_WITH_TIMEOUT(lightingState().value(QStringLiteral("commands")).toInt() > 0, DashboardRig::kStartMs);
    const QRect window = mainWindow(*dashboard);
    QVERIFY(window.isValid());
    // The lighting controller answers: the boxes take clicks once the window knows it.
    QTest::qWait(1500);

    const QPoint effectPicture(149, 283);
    const QPoint rainbowTile(325, 267);
    clickAt(window.topLeft() + effectPicture);
    QTest::qWait(500);
    clickAt(window.topLeft() + rainbowTile);
    QTRY_COMPARE_WITH_TIMEOUT(lightingState().value(QStringLiteral("effect")).toInt(), 1, 10000);

    // Half way along the brightness slider: 50 %, level 128.
    const QPoint sliderMiddle(267, 447);
    clickAt(window.topLeft() + sliderMiddle);
    QTRY_COMPARE_WITH_TIMEOUT(lightingState().value(QStringLiteral("brightness")).toInt(), 128, 10000);
}

// Quiet, Balanced, then Custom with point 4 of GPU fan 1 dragged up: each reaches the
// Velmora controller.
void TestDashboardProcess::clicksAndADragOnTheCoolingPageSetTheCooling()
{
    QProcess *dashboard = m_rig->start({});
    QVERIFY(dashboard);
    QVERIFY(m_rig->waitForMainWindow());
    const QRect window = mainWindow(*dashboard);
    QVERIFY(window.isValid());
    QCOMPARE(velmoraState().value(QStringLiteral("mode")).toInt(), 1);
    // The controller's mode is read at start and again within a watchdog round; each
    // reading moves the page to it, so the clicks come after both.
    QTest::qWait(12000);
    const QPoint coolingTab(412, 25);
    const QPoint quiet(100, 175);
    const QPoint balanced(236, 175);
    const QPoint custom(375, 175);
    const QPoint activate(956, 176);
    const QPoint customActivate(648, 176);
    const QPoint fourthPoint(465, 445);
    clickAt(window.topLeft() + coolingTab);
    QTest::qWait(500);

    clickAt(window.topLeft() + quiet);
    QTest::qWait(300);
    clickAt(window.topLeft() + activate);
    QTRY_COMPARE_WITH_TIMEOUT(velmoraState().value(QStringLiteral("mode")).toInt(), 0, 10000);
    // The choice stays locked until the controller's mode is read back.
    QTest::qWait(kWatchdogRoundMs);
    clickAt(window.topLeft() + balanced);
    QTest::qWait(300);
    clickAt(window.topLeft() + activate);
    QTRY_COMPARE_WITH_TIMEOUT(velmoraState().value(QStringLiteral("mode")).toInt(), 1, 10000);
    QTest::qWait(kWatchdogRoundMs);

    clickAt(window.topLeft() + custom);
    QTest::qWait(500);
    const QPoint from = window.topLeft() + fourthPoint;
    DashboardRig::tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                        QString::number(from.x()), QString::number(from.y() - 30), QStringLiteral("mousemove"),
                        QString::number(from.x()), QString::number(from.y() - 60), QStringLiteral("mouseup"),
                        QStringLiteral("1")});
    QTest::qWait(300);
    clickAt(window.topLeft() + customActivate);
    QTRY_COMPARE_WITH_TIMEOUT(velmoraState().value(QStringLiteral("mode")).toInt(), 2, 10000);
    const QJsonObject gpuFan1 = velmoraState().value(QStringLiteral("curves")).toArray().at(0).toObject();
    QCOMPARE(gpuFan1.value(QStringLiteral("source")).toString(), QStringLiteral("uploaded"));
    const QJsonArray fourth = gpuFan1.value(QStringLiteral("points")).toArray().at(3).toArray();
    QCOMPARE(fourth.at(0).toInt(), 65);
    QVERIFY2(fourth.at(1).toInt() > 1300, qPrintable(QString::number(fourth.at(1).toInt())));
}

// A newer release on the update server: the automatic check at start shows the toast,
// whose button downloads the installer and then starts it with "--update", and the
// dashboard ends.
void TestDashboardProcess::updateToastDownloadsAndStartsTheSignedInstaller()
{
    UpdateServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    const QString arguments = m_rig->homePath(QStringLiteral("installer-arguments"));
    const QString installerPath = QStringLiteral("Setup/3.4.0/setup.sh");
    server.publishRelease(QStringLiteral("3.4.0"), installerPath,
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments.toUtf8() + "'\n");
    writeFile(m_rig->settingsFile(), settingsDocument({{"SoftwareUpdate/ServerUrl", server.baseUrl().toUtf8()},
                                                       {"SoftwareUpdate/PublicKey", server.publicKey()},
                                                       {"SoftwareUpdate/CaCertificates", server.caFile().toUtf8()}}));
    m_rig->setAutoCheckUpdate(true);

    QProcess *dashboard = m_rig->start({});
    QVERIFY(dashboard);
    QVERIFY(m_rig->waitForMainWindow());
    const QRect window = mainWindow(*dashboard);
    QVERIFY(window.isValid());
    const QString manifest = QStringLiteral("https GET ") + UpdateServer::path(QStringLiteral("PellixDashboardVersion3.xml"));
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(manifest), DashboardRig::kStartMs);
    QTest::qWait(1000);
    screenshot(QStringLiteral("update-available"));

    // The toast's button, in the window's top right corner.
    const QPoint toastButton(750, 130);
    clickAt(window.topLeft() + toastButton);
    const QString installer = QStringLiteral("https GET ") + UpdateServer::path(installerPath);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(installer), 10000);
    QTest::qWait(1000);
    screenshot(QStringLiteral("update-install"));
    clickAt(window.topLeft() + toastButton);
    QVERIFY(dashboard->waitForFinished(10000));
    QCOMPARE(dashboard->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(arguments), QByteArray("--update\n"), 5000);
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
    QProcess *first = m_rig->start({QStringLiteral("--quiet")});
    QVERIFY(first);
    QVERIFY(m_rig->waitUntilListening());
    // The platform starts half a second after the window and sets up the lighting.
    QTRY_VERIFY_WITH_TIMEOUT(lightingState().value(QStringLiteral("commands")).toInt() > 0, DashboardRig::kStartMs);
    QTest::qWait(1500);
    const int settingsBefore = lightingState().value(QStringLiteral("settingsReceived")).toInt();

    QCOMPARE(::kill(pid_t(first->processId()), signalNumber), 0);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY2(lightingState().value(QStringLiteral("settingsReceived")).toInt() > settingsBefore,
             "the lighting controller was not set up again at the end");
    QVERIFY(QFile::exists(m_rig->settingsFile()));
}

QTEST_GUILESS_MAIN(TestDashboardProcess)
#include "tst_dashboardprocess.moc"
