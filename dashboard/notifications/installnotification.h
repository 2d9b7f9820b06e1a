#pragma once

#include "notifications/notification.h"

// The installation alert: the system is not supported (hardware connected) or the
// lighting controller's firmware needs an update.
class InstallNotification : public Notification
{
    Q_OBJECT
    Q_PROPERTY(QString installMessage READ installMessage WRITE setInstallMessage NOTIFY installMessageChanged)
    Q_PROPERTY(QString installMessageRead READ installMessageRead NOTIFY installMessageReadChanged)
    Q_PROPERTY(bool isHardwareConected READ isHardwareConected NOTIFY isHardwareConectedChanged)
public:
    // Rich text that may hold links.
    QString installMessage() const { return m_installMessage; }
    // Writing the message hands the window data, as setData does.
    void setInstallMessage(const QString &message);
    // The message in plain text for assistive technology.
    QString installMessageRead() const { return m_installMessageRead; }
    // True for the unsupported-system alert, false for the firmware alert.
    bool isHardwareConected() const { return m_isHardwareConnected; }

    Q_INVOKABLE int getHeight() const;
    Q_INVOKABLE int getWidth() const;

    // One text, shown and read; or two, the first shown and the second read. Any other
    // number of texts leaves both as they are.
    void setData(const QVariant &data) override;

signals:
    void installMessageChanged();
    void installMessageReadChanged();
    void isHardwareConectedChanged();

public slots:
    // Announced every time, even when the value stays.
    void setIsHardwareConnected(bool state);

private:
    QString m_installMessage;
    QString m_installMessageRead;
    bool m_isHardwareConnected = false;
};
