/*
 * Declares the install window's builder: the build-once logic stays in SetupNotification, while
 * this class settles the size, the centred place and the concrete type that build() returns.
 */
#pragma once

#include "notifications/installnotification.h"
#include "notifications/setupnotification.h"

// Builds the InstallNotification.
class SetupInstallNotification : public SetupNotification
{
public:
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 300;

    explicit SetupInstallNotification(AppSettings *settings = nullptr, Notification::StateQuery stateQuery = {});

    // In the middle of the screen.
    QRect placeOnScreen(int availableWidth, int availableHeight) const override;
    InstallNotification *build() override;

protected:
    Notification *createWindow() const override;
};
