// The dashboard's scene as the user gets it: qrc:/main.qml loaded through the same
// setup as the program, on the real platform manager, settings and models, against a
// virtual Velmora, on a real X display. Any QML warning fails the test.

#include "appsettings.h"
#include "dashboardscene.h"
#include "eventmanager.h"
#include "hotkeyhandler.h"
#include "notification.h"
#include "notificationmanager.h"
#include "powershellquery.h"
#include "settingsinfomanager.h"
#include "simprocess.h"
#include "quickitems.h"
#include "warningrecorder.h"
#include "zephclock.h"
#include "zephmanager.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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
    void notificationWindowsFollowTheMachine();
    void screenshotOfTheRunningWindow();

private:
    QQuickWindow *window() const;
    QQuickItem *item(const QString &objectName) const;
    void click(QQuickItem *target);

    // Every warning fails the test that caused it.
    std::unique_ptr<WarningRecorder> m_warnings;
    QTemporaryDir m_dataFolder;
    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SettingsInfoManager> m_systemInfo;
    std::unique_ptr<ZephManager> m_zeph;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<DashboardScene> m_scene;
};

void TestDashboardScene::initTestCase()
{
    m_warnings = std::make_unique<WarningRecorder>();
    // The notification windows are built once per process on the settings of AppData.
    qputenv("AppData", m_dataFolder.filePath(QStringLiteral("appdata")).toUtf8());
    DashboardScene::loadFonts();
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(m_machine->start(), qPrintable(m_machine->error()));
}

void TestDashboardScene::cleanupTestCase()
{
    m_machine.reset();
    m_warnings.reset();
}

void TestDashboardScene::init()
{
    m_warnings->clear();
    const QString data = m_dataFolder.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    m_settings = std::make_unique<AppSettings>(data, data + QStringLiteral("/native.ini"));
    // The PowerShell stand-in tells the platform manager the virtual machine's graphics
    // card. The system information page gets no PowerShell and stays empty, which the
    // scene must take; its queries would only slow the test.
    const QString powerShell = QStringLiteral(POWERSHELL_PATH);
    m_systemInfo = std::make_unique<SettingsInfoManager>(QStringLiteral("/nonexistent/powershell"),
                                                         data + QStringLiteral("/SystemInformation.json"));
    m_zeph = std::make_unique<ZephManager>(
        m_settings.get(), QStringLiteral(DASHBOARD_BUILD_DIR),
        [powerShell](const QStringList &arguments) { return runPowerShellQuery(arguments, powerShell); },
        std::make_shared<ZephClock>());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_scene = std::make_unique<DashboardScene>(*m_engine, m_zeph.get(), m_settings.get(), m_systemInfo.get());
    m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    QVERIFY(window());
}

void TestDashboardScene::cleanup()
{
    m_engine.reset();
    m_zeph->shutdown();
    m_systemInfo->stop();
    m_scene.reset();
    m_zeph.reset();
    m_systemInfo.reset();
    m_settings.reset();
    QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
}

QQuickWindow *TestDashboardScene::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

QQuickItem *TestDashboardScene::item(const QString &objectName) const
{
    return findItem(window()->contentItem(), objectName);
}

void TestDashboardScene::click(QQuickItem *target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestDashboardScene::windowIsTheSpecifiedFramelessWindowHiddenAtStart()
{
    QQuickWindow *main = window();
    QCOMPARE(main->title(), QStringLiteral("Pellix Dashboard"));
    QCOMPARE(main->size(), QSize(1050, 708));
    QVERIFY(main->flags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!main->isVisible());
    QCOMPARE(main->property("isHidden").toBool(), true);
}

void TestDashboardScene::startMessagesShowAndHideTheWindow()
{
    QQuickWindow *main = window();
    EventManager *events = m_scene->eventManager();
    events->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(main->isExposed());
    QCOMPARE(main->property("isHidden").toBool(), false);

    events->handleMessage(QStringLiteral("quiet"));
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(main->property("isHidden").toBool(), true);

    // A second start's message, in any wording but "quiet", brings the window back.
    events->handleMessage(QStringLiteral("Wake up!"));
    QTRY_VERIFY(main->isExposed());
    events->handleMessage(QStringLiteral("Wake up!"));
    QVERIFY(main->isVisible());

    // Closing hides the window; the program keeps running.
    main->close();
    QTRY_VERIFY(!main->isVisible());
    QCOMPARE(m_engine->rootObjects().size(), 1);
}

void TestDashboardScene::hotKeyTogglesTheWindow()
{
    QQuickWindow *main = window();
    HotKeyHandler *hotKeys = m_scene->hotKeyHandler();
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(main->isExposed());
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(!main->isVisible());
    emit hotKeys->hotKeyPressed();
    QTRY_VERIFY(main->isExposed());
}

void TestDashboardScene::tabsFollowTheFanCurveMachine()
{
    m_scene->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(window()->isExposed());
    QQuickItem *tabs = item(QStringLiteral("tabs"));
    QQuickItem *titleBar = item(QStringLiteral("titleBar"));
    QQuickItem *title = item(QStringLiteral("titleText"));
    QVERIFY(tabs && titleBar && title);
    QVERIFY(!tabs->isVisible());

    QSignalSpy started(m_zeph.get(), &ZephManager::startFinished);
    m_zeph->start();
    QVERIFY(started.wait(30000));
    QTRY_VERIFY(m_zeph->isFanCurve());
    QTRY_VERIFY(tabs->isVisible());
    QCOMPARE(title->property("text").toString(), QStringLiteral("PELLIX | DASHBOARD"));

    QQuickItem *cooling = item(QStringLiteral("tabCOOLING"));
    QVERIFY(cooling);
    click(cooling);
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 1);
    QCOMPARE(title->property("text").toString(), QStringLiteral("PELLIX | COOLING"));

    // The keyboard: Left and Right move between the tabs and activate them.
    cooling->forceActiveFocus();
    QTest::keyClick(window(), Qt::Key_Left);
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 0);
    QTest::keyClick(window(), Qt::Key_Right);
    QTRY_COMPARE(titleBar->property("currentTab").toInt(), 1);
}

void TestDashboardScene::closeButtonSavesTheSettingsAndHides()
{
    m_scene->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(window()->isExposed());
    const QString settingsFile = m_settings->settingsFilePath();
    QVERIFY(!QFile::exists(settingsFile));
    QQuickItem *close = item(QStringLiteral("closeButton"));
    QVERIFY(close);
    click(close);
    QTRY_VERIFY(!window()->isVisible());
    QVERIFY(QFile::exists(settingsFile));
}

// The scans run on threads of their own; what they find reaches the notification
// windows on this thread.
void TestDashboardScene::notificationWindowsFollowTheMachine()
{
    NotificationManager *notifications = NotificationManager::instance();
    Notification *abnormal = notifications->window(NotificationType::Abnormal);
    Notification *undetected = notifications->window(NotificationType::UndetectedDevice);
    QSignalSpy started(m_zeph.get(), &ZephManager::startFinished);
    m_zeph->start();
    QVERIFY(started.wait(30000));

    QCOMPARE(m_machine->control(QStringLiteral("abnormal 01")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(abnormal->isShown(), 15000);
    QCOMPARE(m_machine->control(QStringLiteral("unplug lighting")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(undetected->isShown(), 20000);

    QCOMPARE(m_machine->control(QStringLiteral("abnormal 00")), QStringLiteral("ok"));
    QCOMPARE(m_machine->control(QStringLiteral("replug lighting")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!abnormal->isShown(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!undetected->isShown(), 20000);
}

void TestDashboardScene::screenshotOfTheRunningWindow()
{
    m_scene->eventManager()->handleMessage(QStringLiteral("show"));
    QTRY_VERIFY(window()->isExposed());
    QSignalSpy started(m_zeph.get(), &ZephManager::startFinished);
    m_zeph->start();
    QVERIFY(started.wait(30000));
    QQuickItem *tabs = item(QStringLiteral("tabs"));
    QVERIFY(tabs);
    QTRY_VERIFY(tabs->isVisible());
    QTest::qWait(500);
    const QImage shot = window()->grabWindow();
    QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(1050, 708));
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(QStringLiteral("dashboard-window.png"));
    QVERIFY(shot.save(path));
    qInfo("Screenshot: %s", qPrintable(path));
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestDashboardScene test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboardscene.moc"
