/*
 * Declares the warning window's builder, with its fixed size and centred place; the covariant
 * build() spares callers the cast from Notification to WarningNotification.
 */
#pragma once

#include "notifications/setupnotification.h"
#include "notifications/warningnotification.h"

// Builds the WarningNotification.
class SetupWarningNotification : public SetupNotification
{
public:
    static constexpr int kWidth = 521;
    static constexpr int kHeight = 400;

    explicit SetupWarningNotification(AppSettings *settings = nullptr, Notification::StateQuery stateQuery = {});

    // In the middle of the screen.
    QRect placeOnScreen(int availableWidth, int availableHeight) const override;
    WarningNotification *build() override;

protected:
    Notification *createWindow() const override;
};
