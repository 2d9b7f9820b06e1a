/*
 * Sets up the small lighting indicator, which has an auto-close time and sits in a corner of the
 * available area.
 */
#include "notifications/setuplightingnotification.h"

#include <utility>

SetupLightingNotification::SetupLightingNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : SetupNotification(settings, std::move(stateQuery))
{
    setContextName(QStringLiteral("ligtingNotification"))
        .setSource(QUrl(QStringLiteral("qrc:/Components/LightingNotification.qml")))
        .setAutoClose(kAutoCloseSeconds)
        .setType(NotificationType::Lighting);
}

QRect SetupLightingNotification::placeOnScreen(int availableWidth, int) const
{
    // The height is not needed, as the window hangs from the top: a width of 1920 gives x = 1920 -
    // 276 - 16 = 1628 and y = 16.
    return QRect(availableWidth - kWidth - kMargin, kMargin, kWidth, kHeight);
}

LightingNotification *SetupLightingNotification::build()
{
    return static_cast<LightingNotification *>(SetupNotification::build());
}

Notification *SetupLightingNotification::createWindow() const
{
    return new LightingNotification;
}
