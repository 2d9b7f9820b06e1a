/*
 * Declares the builder whose createWindow() decides the concrete window class; build() relies on
 * that choice when it returns the base class's window as an UndetectedDeviceNotification.
 */
#pragma once

#include "notifications/setupnotification.h"
#include "notifications/undetecteddevicenotification.h"

// Builds the UndetectedDeviceNotification.
class SetupUndetectedDeviceNotification : public SetupNotification
{
public:
    static constexpr int kWidth = 484;
    static constexpr int kHeight = 322;

    explicit SetupUndetectedDeviceNotification(AppSettings *settings = nullptr, Notification::StateQuery stateQuery = {});

    // In the middle of the screen.
    QRect placeOnScreen(int availableWidth, int availableHeight) const override;
    UndetectedDeviceNotification *build() override;

protected:
    Notification *createWindow() const override;
};
