#pragma once

#include "notifications/notification.h"

// The short brightness indicator shown while the user changes the lighting's brightness.
class LightingNotification : public Notification
{
    Q_OBJECT
    Q_PROPERTY(int brightnessLevel READ brightnessLevel WRITE setBrightnessLevel NOTIFY brightnessLevelChanged)
public:
    // 0 to 255.
    int brightnessLevel() const { return m_brightnessLevel; }
    void setBrightnessLevel(int brightnessLevel);

    Q_INVOKABLE int getWidth() const;
    Q_INVOKABLE int getHeight() const;

    // The brightness, as an integer.
    void setData(const QVariant &data) override;

signals:
    void brightnessLevelChanged();

private:
    int m_brightnessLevel = 0;
};
