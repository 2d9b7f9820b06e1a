// The event manager passes every single-instance message on, and only the exact word
// "quit" then ends the running event loop.

#include "app/eventmanager.h"

#include <QSignalSpy>
#include <QtTest>

class TestEventManager : public QObject
{
    Q_OBJECT
private slots:
    void passesTheMessageOnAndQuitsOnlyOnQuit_data();
    void passesTheMessageOnAndQuitsOnlyOnQuit();
};

void TestEventManager::passesTheMessageOnAndQuitsOnlyOnQuit_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("quits");

    QTest::newRow("quit") << QStringLiteral("quit") << true;
    QTest::newRow("Quit") << QStringLiteral("Quit") << false;
    QTest::newRow("QUIT") << QStringLiteral("QUIT") << false;
    QTest::newRow("quit with a blank") << QStringLiteral("quit ") << false;
    QTest::newRow("Wake up!") << QStringLiteral("Wake up!") << false;
    QTest::newRow("show") << QStringLiteral("show") << false;
    QTest::newRow("quiet") << QStringLiteral("quiet") << false;
}

void TestEventManager::passesTheMessageOnAndQuitsOnlyOnQuit()
{
    QFETCH(QString, message);
    QFETCH(bool, quits);

    // A loop still running after the message is ended by the call queued behind it, with
    // a code of its own; the receiver goes with the test, so no call is left queued.
    constexpr int kStillRunning = 42;
    EventManager manager;
    QSignalSpy received(&manager, &EventManager::messageReceived);
    QObject afterTheMessage;
    QMetaObject::invokeMethod(&manager, [&] {
        manager.handleMessage(message);
        QMetaObject::invokeMethod(&afterTheMessage, [] { QCoreApplication::exit(kStillRunning); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);

    const int exitCode = QCoreApplication::exec();
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), message);
    QCOMPARE(exitCode, quits ? 0 : kStillRunning);
}

QTEST_GUILESS_MAIN(TestEventManager)
#include "tst_eventmanager.moc"
