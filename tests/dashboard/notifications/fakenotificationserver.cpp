// A stand-in for the desktop's notification server on the test's private session bus.
// It owns org.freedesktop.Notifications and serves the property Inhibited:
//   fakenotificationserver --inhibited true|false
//   fakenotificationserver --silent     owns the name but never answers
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QThread>

#include <cstdio>

class NotificationsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    NotificationsAdaptor(QObject *parent, bool inhibited)
        : QDBusAbstractAdaptor(parent)
        , m_inhibited(inhibited)
    {
    }

    bool inhibited() const { return m_inhibited; }

private:
    const bool m_inhibited;
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool silent = arguments.value(1) == QLatin1String("--silent");
    if (!silent && (arguments.value(1) != QLatin1String("--inhibited") || arguments.size() != 3)) {
        std::fprintf(stderr, "usage: fakenotificationserver --inhibited true|false | --silent\n");
        return 2;
    }

    QObject server;
    new NotificationsAdaptor(&server, arguments.value(2) == QLatin1String("true"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object first: once the name shows on the bus, the property answers.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fakenotificationserver: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    if (silent) {
        // Calls to the object are delivered on this thread, which never takes them.
        for (;;)
            QThread::sleep(60);
    }
    return application.exec();
}

#include "fakenotificationserver.moc"
