/*
 * Supplies the values, the place and the window object that SetupNotification::build() puts
 * together for the abnormal notification.
 */
#include "notifications/setupabnormalnotification.h"

#include <utility>

SetupAbnormalNotification::SetupAbnormalNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : SetupNotification(settings, std::move(stateQuery))
{
    setContextName(QStringLiteral("abnormalNotification"))
        .setSource(QUrl(QStringLiteral("qrc:/Components/AbnormalCoolingNotification.qml")))
        .setAutoClose(0)
        .setType(NotificationType::Abnormal);
}

QRect SetupAbnormalNotification::placeOnScreen(int availableWidth, int availableHeight) const
{
    // An available area of 1920 by 1080 gives the top left corner (703, 362): 960 - 257 and 540 -
    // 178, each half rounded down.
    return QRect(availableWidth / 2 - kWidth / 2, availableHeight / 2 - kHeight / 2, kWidth, kHeight);
}

AbnormalNotification *SetupAbnormalNotification::build()
{
    return static_cast<AbnormalNotification *>(SetupNotification::build());
}

Notification *SetupAbnormalNotification::createWindow() const
{
    return new AbnormalNotification;
}
