/*
 * Fills in the install notification's name, QML component and type, and creates the window that
 * the shared build() then sets up.
 */
#include "notifications/setupinstallnotification.h"

#include <utility>

SetupInstallNotification::SetupInstallNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : SetupNotification(settings, std::move(stateQuery))
{
    setContextName(QStringLiteral("installNotification"))
        .setSource(QUrl(QStringLiteral("qrc:/Components/InstallAllSystemNotification.qml")))
        .setAutoClose(0)
        .setType(NotificationType::Install);
}

QRect SetupInstallNotification::placeOnScreen(int availableWidth, int availableHeight) const
{
    // On 1920 by 1080 the corner is (685, 390), that is 960 - 275 and 540 - 150.
    return QRect(availableWidth / 2 - kWidth / 2, availableHeight / 2 - kHeight / 2, kWidth, kHeight);
}

InstallNotification *SetupInstallNotification::build()
{
    // The cast holds because createWindow() below makes nothing but an InstallNotification.
    return static_cast<InstallNotification *>(SetupNotification::build());
}

Notification *SetupInstallNotification::createWindow() const
{
    return new InstallNotification;
}
