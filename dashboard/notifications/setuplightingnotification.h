#pragma once

#include "notifications/lightingnotification.h"
#include "notifications/setupnotification.h"

// Builds the LightingNotification.
class SetupLightingNotification : public SetupNotification
{
public:
    static constexpr int kWidth = 276;
    static constexpr int kHeight = 50;
    // The indicator closes by itself this long after the last change.
    static constexpr int kAutoCloseSeconds = 3;
    // Distance from the right and top edges.
    static constexpr int kMargin = 16;

    explicit SetupLightingNotification(AppSettings *settings = nullptr, Notification::StateQuery stateQuery = {});

    // In the top right corner.
    QRect placeOnScreen(int availableWidth, int availableHeight) const override;
    LightingNotification *build() override;

protected:
    Notification *createWindow() const override;
};
