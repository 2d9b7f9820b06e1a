#include "app/sceneqml.h"
#include "notifications/notification.h"
#include "notifications/notificationmanager.h"
#include "notifications/usernotificationstate.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// The do-not-disturb state read from a notification server of the test's own, on the
// private session bus that ctest starts for this test (dbus-run-session).
class TestUserNotificationState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void server_data();
    void server();
    void noServer();
    void serverNeverAnswers();
    void noSessionBus_data();
    void noSessionBus();
    void windowsFollowTheServer_data();
    void windowsFollowTheServer();

private:
    void startServer(const QStringList &arguments);

    QProcess m_server;
};

namespace {

const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");
const char kPrintState[] = "--print-state";
// Far below the D-Bus default of 25 s, far above the query's own limit: a wait that
// ends under it was cut short by the query, not by D-Bus.
constexpr int kWellUnderDefaultTimeoutMs = 5000;

bool serverOnBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kServiceName);
}

} // namespace

void TestUserNotificationState::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    QVERIFY(!serverOnBus());
}

void TestUserNotificationState::cleanup()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished();
    }
    QTRY_VERIFY(!serverOnBus());
}

void TestUserNotificationState::startServer(const QStringList &arguments)
{
    m_server.setProgram(QStringLiteral(FAKE_NOTIFICATION_SERVER));
    m_server.setArguments(arguments);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY(serverOnBus());
}

void TestUserNotificationState::server_data()
{
    QTest::addColumn<QString>("inhibited");
    QTest::addColumn<int>("state");

    QTest::newRow("inhibited") << "true" << UserNotificationState::Busy;
    QTest::newRow("not inhibited") << "false" << UserNotificationState::AcceptsNotifications;
}

void TestUserNotificationState::server()
{
    QFETCH(QString, inhibited);
    QFETCH(int, state);

    startServer({QStringLiteral("--inhibited"), inhibited});
    QCOMPARE(queryUserNotificationState(), state);
}

void TestUserNotificationState::noServer()
{
    QCOMPARE(queryUserNotificationState(), UserNotificationState::AcceptsNotifications);
    // Nothing was started on the bus to answer.
    QVERIFY(!serverOnBus());
}

void TestUserNotificationState::serverNeverAnswers()
{
    startServer({QStringLiteral("--silent")});
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(queryUserNotificationState(), UserNotificationState::AcceptsNotifications);
    QVERIFY2(waited.elapsed() < kWellUnderDefaultTimeoutMs, qPrintable(QString::number(waited.elapsed())));
}

void TestUserNotificationState::noSessionBus_data()
{
    QTest::addColumn<bool>("unset");

    QTest::newRow("address unset") << true;
    QTest::newRow("address invalid") << false;
}

// The session bus is a process-wide connection, so a process of its own asks.
void TestUserNotificationState::noSessionBus()
{
    QFETCH(bool, unset);

    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without an address, the bus library would look for a bus in the runtime folder
    // or start one for the display.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    environment.remove(QStringLiteral("DISPLAY"));
    if (unset)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtimeDir.path()
                                                                            + QStringLiteral("/no-bus"));
    QProcess asker;
    asker.setProcessEnvironment(environment);
    asker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer waited;
    waited.start();
    asker.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintState)});
    QVERIFY(asker.waitForFinished(kWellUnderDefaultTimeoutMs * 2));
    QCOMPARE(asker.exitCode(), 0);
    QCOMPARE(asker.readAllStandardOutput().trimmed(), QByteArray::number(UserNotificationState::AcceptsNotifications));
    QVERIFY2(waited.elapsed() < kWellUnderDefaultTimeoutMs, qPrintable(QString::number(waited.elapsed())));
}

// The notification windows asking the server: a user who does not want to be disturbed
// gets no brightness toast, but the overheating warning all the same.
void TestUserNotificationState::windowsFollowTheServer_data()
{
    QTest::addColumn<QString>("inhibited");
    QTest::addColumn<bool>("toastShown");

    QTest::newRow("inhibited") << "true" << false;
    QTest::newRow("not inhibited") << "false" << true;
}

void TestUserNotificationState::windowsFollowTheServer()
{
    QFETCH(QString, inhibited);
    QFETCH(bool, toastShown);

    startServer({QStringLiteral("--inhibited"), inhibited});
    registerSceneQml();
    NotificationManager manager(nullptr, queryUserNotificationState);
    manager.onReceiveData(QVariant(128), NotificationType::Lighting);
    manager.onReceiveData(QVariantList{QStringLiteral("CPU")}, NotificationType::Warning);
    QCOMPARE(manager.window(NotificationType::Lighting)->isShown(), toastShown);
    QVERIFY(manager.window(NotificationType::Warning)->isShown());
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kPrintState) == 0) {
        std::printf("%d\n", queryUserNotificationState());
        return 0;
    }
    TestUserNotificationState test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_usernotificationstate.moc"
