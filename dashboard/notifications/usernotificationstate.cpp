/*
 * Asks the session's notification server over D-Bus for its "Inhibited" property and maps the
 * answer to a state number. Every failure on the way counts as accepting notifications.
 */
#include "notifications/usernotificationstate.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

int queryUserNotificationState()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return UserNotificationState::AcceptsNotifications;

    const QString notifications = QStringLiteral("org.freedesktop.Notifications");
    QDBusMessage get = QDBusMessage::createMethodCall(notifications, QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << notifications << QStringLiteral("Inhibited");
    // Asking must not start a notification server that is not running.
    get.setAutoStartService(false);
    // Blocks the calling thread, for kQueryTimeoutMs at the most; an error or a timeout gives a
    // reply of another type.
    const QDBusMessage reply = bus.call(get, QDBus::Block, UserNotificationState::kQueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return UserNotificationState::AcceptsNotifications;

    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before the type
    // can be tested.
    const QVariant inhibited = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    const bool busy = inhibited.userType() == QMetaType::Bool && inhibited.toBool();
    return busy ? UserNotificationState::Busy : UserNotificationState::AcceptsNotifications;
}
