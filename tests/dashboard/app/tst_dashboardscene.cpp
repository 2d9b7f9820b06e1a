// The dashboard's scene as the user gets it: qrc:/main.qml loaded through the same
// setup as the program, on the real platform manager, settings and models, against a
// virtual Velmora, on a real X display. Any QML warning fails the test.

#include "app/eventmanager.h"
#include "app/hotkeyhandler.h"
#include "app/traynotice.h"
#include "notifications/notification.h"
#include "notifications/notificationmanager.h"
#include "scenerig.h"
#include "simprocess.h"
#include "warningrecorder.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives the main window by event messages, the hot key signal and simulated input, then reads
// back its visibility, its QML properties and the files it leaves. The virtual machine and the
// warning recorder serve the whole run, while init() builds a fresh rig for each test and
// cleanup() takes it down before the warnings are judged. Most state changes arrive through the
// event loop, so the tests wait for them and check directly only what must already hold. The
// machine's state carries over from test to test, so a test that disturbs it has to put it back.
class TestDashboardScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowIsTheSpecifiedFramelessWindowHiddenAtStart();
    void startMessagesShowAndHideTheWindow();
    void hotKeyTogglesTheWindow();
    void tabsFollowTheFanCurveMachine();
    void closeButtonSavesTheSettingsAndHides();
    void firstCloseWithoutTrayTellsHowToComeBack();
    void notificationWindowsFollowTheMachine();
    void screenshotOfTheRunningWindow();

private:
    // Every warning fails the test that caused it.
    std::unique_ptr<WarningRecorder> m_warnings;
    // Declared before the machine and the rig: members are destroyed in reverse order, so the
    // folder is removed only after both are gone.
    QTemporaryDir m_dataFolder;
    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<SceneRig> m_rig;
};

void TestDashboardScene::initTestCase()
{
    m_warnings = std::make_unique<WarningRecorder>();
    // The notification windows are built once per process on the settings of AppData.
    qputenv("AppData", m_dataFolder.filePath(QStringLiteral("appdata")).toUtf8());
    DashboardScene::loadFonts();
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), QStringLiteral("velmora")});
    // When this fails, Qt Test runs none of the test functions, so they can rely on a started
    // machine.
    QVERIFY2(m_machine->start(), qPrintable(m_machine->error()));
}

void TestDashboardScene::cleanupTestCase()
{
    m_machine.reset();
    m_warnings.reset();
}

// The rig's folder carries the running test's name, so settings saved by one test don't reach
// another, while a second rig built within the same test finds those of the first.
void TestDashboardScene::init()
{
    // Drops what was recorded outside a test, for example in initTestCase(). Warnings from
    // building the rig below do count.
    m_warnings->clear();
    // The PowerShell stand-in tells the platform manager the virtual machine's graphics card.
    m_rig = std::make_unique<SceneRig>(m_dataFolder.filePath(QString::fromLatin1(QTest::currentTestFunction())),
                                       QStringLiteral(POWERSHELL_PATH));
    // A failure here skips the test function, which is why the tests use window() without checking
    // it.
    QVERIFY(m_rig->window());
}

void TestDashboardScene::cleanup()
{
    // The rig goes first, so that warnings raised while the scene is torn down still fail this
    // test.
    m_rig.reset();
    QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
}

void TestDashboardScene::windowIsTheSpecifiedFramelessWindowHiddenAtStart()
{
    QQuickWindow *main = m_rig->window();
    QCOMPARE(main->title(), QStringLiteral("Pellix Dashboard"));
    QCOMPARE(main->size(), QSize(1050, 708));
    QVERIFY(main->flags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!main->isVisible());
    // isHidden is a property of the QML window, separate from Qt's own visibility. The tests check
    // both, since one could change without the other.
    QCOMPARE(main->property("isHidden").toBool(), true);
}

void TestDashboardScene::startMessagesShowAndHideTheWindow()
{
    // A user who has seen the notice for a desktop without a tray.
    m_rig->scene()->trayNotice()->markGiven();
    QQuickWindow *main = m_rig->window();
    EventManager *events = m_rig->scene()->eventManager();
    events->handleMessage(QStringLiteral("show"));
    // isVisible() turns true as soon as the window is asked to show; isExposed() waits until the
    // window system really has it on screen.
    QTRY_VERIFY(main->isExposed());
    QCOMPARE(main->property("isHidden").toBool(), false);

    events->handleMessage(QStringLiteral("quiet"));
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(main->property("isHidden").toBool(), true);

    // A second start's message, in any wording but "quiet", brings the window back.
    events->handleMessage(QStringLiteral("Wake up!"));
    QTRY_VERIFY(main->isExposed());
    // Repeated on a window already shown: the message must leave it up, not toggle it as the hot
    // key does.
    events->handleMessage(QStringLiteral("Wake up!"));
    QVERIFY(main->isVisible());

    // Closing hides the window; the program keeps running.
    main->close();
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(m_rig->engine()->rootObjects().size(), 1);
}

void TestDashboardScene::hotKeyTogglesTheWindow()
{
    QQuickWindow *main = m_rig->window();
    HotKeyHandler *hotKeys = m_rig->scene()->hotKeyHandler();
    // Emits the signal directly, so only the path from the handler to the window is tested here,
    // not the key grab. Each toggle depends on the current state, so every step waits for the
    // previous one: hidden, shown, hidden, shown.
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(main->isExposed());
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(!main->isVisible());
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(main->isExposed());
}

void TestDashboardScene::tabsFollowTheFanCurveMachine()
{
    m_rig->scene()->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(m_rig->window()->isExposed());
    QQuickItem *tabs = m_rig->item(QStringLiteral("tabs"));
    QQuickItem *titleBar = m_rig->item(QStringLiteral("titleBar"));
    QQuickItem *title = m_rig->item(QStringLiteral("titleText"));
    QVERIFY(tabs && titleBar && title);
    QVERIFY(!tabs->isVisible());
    QVERIFY(!m_rig->item(QStringLiteral("currentActiveProfile"))->isVisible());

    QSignalSpy started(m_rig->zeph(), &ZephManager::startFinished);
    m_rig->zeph()->start();
    // wait() counts only a signal that arrives while it runs the event loop, so startFinished has
    // to come after start() has returned.
    QVERIFY(started.wait(30000));
    QTRY_VERIFY(m_rig->zeph()->isFanCurve());
    QTRY_VERIFY(tabs->isVisible());
    QCOMPARE(title->property("text").toString(), QStringLiteral("PELLIX | DASHBOARD"));

    // The home page and its active-profile label belong to the first tab only.
    QQuickItem *home = m_rig->item(QStringLiteral("dashboardLoader"));
    QQuickItem *profile = m_rig->item(QStringLiteral("currentActiveProfile"));
    QVERIFY(home && profile);
    QVERIFY(home->property("active").toBool());
    QTRY_VERIFY(profile->isVisible());
    QVERIFY(profile->property("text").toString().startsWith(QStringLiteral("CURRENT ACTIVE PROFILE: ")));

    QQuickItem *cooling = m_rig->item(QStringLiteral("tabCOOLING"));
    QVERIFY(cooling);
    m_rig->click(cooling);
    // Once the tab index has changed, the title, the loader and the label are checked without
    // waiting: they must follow in the same step.
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 1);
    QCOMPARE(title->property("text").toString(), QStringLiteral("PELLIX | COOLING"));
    QVERIFY(!home->property("active").toBool());
    // An inactive loader destroys its content, so the lookup finds nothing. The profile label lies
    // outside it and is merely hidden, so its pointer stays usable below.
    QVERIFY(!m_rig->item(QStringLiteral("cpuMonitor")));
    QVERIFY(!profile->isVisible());

    // The keyboard: Left and Right move between the tabs and activate them.
    cooling->forceActiveFocus();
    // The key goes to the item with the focus, hence the call above. Key_Right later relies on the
    // focus that this key leaves behind.
    QTest::keyClick(m_rig->window(), Qt::Key_Left);
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 0);
    QVERIFY(m_rig->item(QStringLiteral("cpuMonitor")));
    QVERIFY(profile->isVisible());
    QTest::keyClick(m_rig->window(), Qt::Key_Right);
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 1);
}

void TestDashboardScene::closeButtonSavesTheSettingsAndHides()
{
    // Without this, the first close on a display with no tray would open the notice and keep the
    // window up, and the wait for it to hide would run out.
    m_rig->scene()->trayNotice()->markGiven();
    m_rig->scene()->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(m_rig->window()->isExposed());
    const QString settingsFile = m_rig->settings()->settingsFilePath();
    // Checked after the window is shown, so the file found at the end can only come from the
    // close.
    QVERIFY(!QFile::exists(settingsFile));
    QQuickItem *close = m_rig->item(QStringLiteral("closeButton"));
    QVERIFY(close);
    m_rig->click(close);
    QTRY_VERIFY(!m_rig->window()->isVisible());
    QVERIFY(QFile::exists(settingsFile));
}

// The test's display has no system tray: the first close says how the window comes
// back and hides it once the notice is closed; later closes hide it at once, also in a
// later start on the same settings.
void TestDashboardScene::firstCloseWithoutTrayTellsHowToComeBack()
{
    // A precondition: with a tray present, the notice would not be expected.
    QVERIFY(!TrayNotice::isSystemTrayAvailable());
    QQuickWindow *main = m_rig->window();
    EventManager *events = m_rig->scene()->eventManager();
    events->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(main->isExposed());
    QObject *notice = main->findChild<QObject *>(QStringLiteral("noTrayNotice"));
    QVERIFY(notice);
    QVERIFY(!notice->property("opened").toBool());

    m_rig->click(m_rig->item(QStringLiteral("closeButton")));
    QTRY_VERIFY(notice->property("opened").toBool());
    // The notice is part of this window, so the window has to stay up until OK is clicked.
    QVERIFY(main->isVisible());
    QVERIFY(notice->property("description").toString().contains(QLatin1String("Ctrl+Alt+C")));
    QVERIFY(notice->property("description").toString().contains(QLatin1String("start Pellix Dashboard again")));
    QQuickItem *ok = m_rig->item(QStringLiteral("okButton"));
    QVERIFY(ok);
    m_rig->click(ok);
    QTRY_VERIFY(!main->isVisible());

    events->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(main->isExposed());
    main->close();
    QTRY_VERIFY(!main->isVisible());
    QVERIFY(!notice->property("opened").toBool());

    // Reset before the new rig is built: a plain assignment would construct the second rig while
    // the first still held the same folder. The pointers fetched above are dead from here on, so
    // everything is looked up again.
    m_rig.reset();
    m_rig = std::make_unique<SceneRig>(m_dataFolder.filePath(QString::fromLatin1(QTest::currentTestFunction())),
                                       QStringLiteral(POWERSHELL_PATH));
    m_rig->scene()->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(m_rig->window()->isExposed());
    m_rig->window()->close();
    QTRY_VERIFY(!m_rig->window()->isVisible());
    QVERIFY(!m_rig->window()->findChild<QObject *>(QStringLiteral("noTrayNotice"))->property("opened").toBool());
}

// The scans run on threads of their own; what they find reaches the notification
// windows on this thread.
void TestDashboardScene::notificationWindowsFollowTheMachine()
{
    // These windows belong to the process, not to the rig, so their state outlives a test.
    NotificationManager *notifications = NotificationManager::instance();
    Notification *abnormal = notifications->window(NotificationType::Abnormal);
    Notification *undetected = notifications->window(NotificationType::UndetectedDevice);
    QSignalSpy started(m_rig->zeph(), &ZephManager::startFinished);
    m_rig->zeph()->start();
    QVERIFY(started.wait(30000));

    QCOMPARE(m_machine->control(QStringLiteral("abnormal 01")), QStringLiteral("ok"));
    // The limits exceed QTRY_VERIFY's usual five seconds, because a scan must first notice the
    // change.
    QTRY_VERIFY_WITH_TIMEOUT(abnormal->isShown(), 15000);
    QCOMPARE(m_machine->control(QStringLiteral("unplug lighting")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(undetected->isShown(), 20000);

    // Undoing both faults shows that the windows close again and leaves the shared machine healthy
    // for the next test.
    QCOMPARE(m_machine->control(QStringLiteral("abnormal 00")), QStringLiteral("ok"));
    QCOMPARE(m_machine->control(QStringLiteral("replug lighting")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!abnormal->isShown(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!undetected->isShown(), 20000);
}

void TestDashboardScene::screenshotOfTheRunningWindow()
{
    m_rig->scene()->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(m_rig->window()->isExposed());
    QSignalSpy started(m_rig->zeph(), &ZephManager::startFinished);
    m_rig->zeph()->start();
    QVERIFY(started.wait(30000));
    QQuickItem *tabs = m_rig->item(QStringLiteral("tabs"));
    QVERIFY(tabs);
    QTRY_VERIFY(tabs->isVisible());
    QTest::qWait(500);
    const QImage shot = m_rig->window()->grabWindow();
    // The grabbed image is in device pixels: at a ratio of 2 it measures 2100 x 1416, which
    // divided by 2 gives 1050 x 708.
    QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(1050, 708));
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(QStringLiteral("dashboard-window.png"));
    QVERIFY(shot.save(path));
    qInfo("Screenshot: %s", qPrintable(path));
}

// The application is created first and so outlives the test object with its windows. The exit code
// is nonzero when a test fails.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestDashboardScene test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboardscene.moc"
