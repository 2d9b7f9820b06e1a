/*
 * Declares a builder that adds only a size, a place and a window class to SetupNotification;
 * build() narrows the return type, so callers get an AbnormalNotification without a cast.
 */
#pragma once

#include "notifications/abnormalnotification.h"
#include "notifications/setupnotification.h"

// Builds the AbnormalNotification.
class SetupAbnormalNotification : public SetupNotification
{
public:
    static constexpr int kWidth = 515;
    static constexpr int kHeight = 356;

    explicit SetupAbnormalNotification(AppSettings *settings = nullptr, Notification::StateQuery stateQuery = {});

    // In the middle of the screen.
    QRect placeOnScreen(int availableWidth, int availableHeight) const override;
    AbnormalNotification *build() override;

protected:
    Notification *createWindow() const override;
};
