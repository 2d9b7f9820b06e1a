/*
 * Gives QML the window's configured size and ignores data handed to it.
 */
#include "notifications/abnormalnotification.h"

int AbnormalNotification::getHeight() const
{
    return geometry().height();
}

int AbnormalNotification::getWidth() const
{
    return geometry().width();
}

void AbnormalNotification::setData(const QVariant &)
{
}
