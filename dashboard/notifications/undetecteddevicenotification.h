#pragma once

#include "notifications/notification.h"

// The devices that are not detected ("CPU Cooler", "Lighting", "Cooling System", ...)
// and the advice to call support.
class UndetectedDeviceNotification : public Notification
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString messageRead READ messageRead NOTIFY messageReadChanged)
public:
    // Rich text for the view, and the same message in plain text for assistive technology.
    QString message() const;
    QString messageRead() const;

    // The number of items in the last data received.
    Q_INVOKABLE int numberOfDevices() const { return m_numberOfDevices; }

    // The undetected items; an empty list closes the window.
    void setData(const QVariant &data) override;

signals:
    void messageChanged();
    void messageReadChanged();

private:
    int m_numberOfDevices = 0;
};
