/*
 * Supplies the name, component, type and centred place of the undetected-device window, and leaves
 * the assembly to the base class.
 */
#include "notifications/setupundetecteddevicenotification.h"

#include <utility>

SetupUndetectedDeviceNotification::SetupUndetectedDeviceNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : SetupNotification(settings, std::move(stateQuery))
{
    setContextName(QStringLiteral("undetectedDeviceNotification"))
        .setSource(QUrl(QStringLiteral("qrc:/Components/UndetecedDeviceNotification.qml")))
        .setAutoClose(0)
        .setType(NotificationType::UndetectedDevice);
}

QRect SetupUndetectedDeviceNotification::placeOnScreen(int availableWidth, int availableHeight) const
{
    // With 1920 by 1080 available, the corner is (718, 379): 960 - 242 and 540 - 161.
    return QRect(availableWidth / 2 - kWidth / 2, availableHeight / 2 - kHeight / 2, kWidth, kHeight);
}

UndetectedDeviceNotification *SetupUndetectedDeviceNotification::build()
{
    // The base version is named explicitly; a plain build() would call this override again without
    // end.
    return static_cast<UndetectedDeviceNotification *>(SetupNotification::build());
}

Notification *SetupUndetectedDeviceNotification::createWindow() const
{
    return new UndetectedDeviceNotification;
}
