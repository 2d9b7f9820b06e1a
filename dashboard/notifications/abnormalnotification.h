#pragma once

#include "notifications/notification.h"

// The abnormal cooling alert of the Velmora's cooling controller; its text is fixed in
// its QML component.
class AbnormalNotification : public Notification
{
    Q_OBJECT
public:
    Q_INVOKABLE int getHeight() const;
    Q_INVOKABLE int getWidth() const;

    // The alert carries no data.
    void setData(const QVariant &data) override;
};
