/*
 * Sets the values of the warning window and creates it; SetupNotification::build() calls back into
 * both overrides here.
 */
#include "notifications/setupwarningnotification.h"

#include <utility>

SetupWarningNotification::SetupWarningNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : SetupNotification(settings, std::move(stateQuery))
{
    setContextName(QStringLiteral("warningNotification"))
        .setSource(QUrl(QStringLiteral("qrc:/Components/WarningNotification.qml")))
        .setAutoClose(0)
        .setType(NotificationType::Warning);
}

QRect SetupWarningNotification::placeOnScreen(int availableWidth, int availableHeight) const
{
    // Half of 521 is rounded down to 260, so an area of 1920 by 1080 gives the corner (700, 340).
    return QRect(availableWidth / 2 - kWidth / 2, availableHeight / 2 - kHeight / 2, kWidth, kHeight);
}

WarningNotification *SetupWarningNotification::build()
{
    return static_cast<WarningNotification *>(SetupNotification::build());
}

Notification *SetupWarningNotification::createWindow() const
{
    return new WarningNotification;
}
