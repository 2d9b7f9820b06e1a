/*
 * Keeps the brightness the indicator shows and signals QML only when the value differs.
 */
#include "notifications/lightingnotification.h"

void LightingNotification::setBrightnessLevel(int brightnessLevel)
{
    if (brightnessLevel == m_brightnessLevel)
        return;
    m_brightnessLevel = brightnessLevel;
    emit brightnessLevelChanged();
}

int LightingNotification::getWidth() const
{
    return geometry().width();
}

int LightingNotification::getHeight() const
{
    return geometry().height();
}

void LightingNotification::setData(const QVariant &data)
{
    // A variant that cannot be converted to an integer counts as 0.
    setBrightnessLevel(data.toInt());
}
