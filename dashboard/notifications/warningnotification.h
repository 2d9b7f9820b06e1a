#pragma once

#include "notifications/notification.h"

// The overheating warning: the items that overheat ("CPU", "GPU", or "Overheating" on
// the Velmora model) in its title, and the advice to shut down and call support.
class WarningNotification : public Notification
{
    Q_OBJECT
    Q_PROPERTY(QString warningMessage READ warningMessage WRITE setWarningMessage NOTIFY warningMessageChanged)
    Q_PROPERTY(QString warningDescription READ warningDescription NOTIFY warningDescriptionChanged)
    Q_PROPERTY(QString warningDescriptionRead READ warningDescriptionRead NOTIFY warningDescriptionReadChanged)
    Q_PROPERTY(int windowsHeight READ windowsHeight NOTIFY windowsHeightChanged)
public:
    static constexpr int kVelmoraHeight = 380;
    static constexpr int kHeight = 328;

    WarningNotification();

    QString warningMessage() const;
    // Writing the title hands the window data, as setData does.
    void setWarningMessage(const QString &message);
    // Rich text for the view, and the same advice in plain text for assistive technology.
    QString warningDescription() const;
    QString warningDescriptionRead() const;
    int windowsHeight() const;

    Q_INVOKABLE int getHeight() const;
    Q_INVOKABLE int getWidth() const;

    // The overheating items; an empty list closes the window.
    void setData(const QVariant &data) override;

signals:
    void warningMessageChanged();
    void warningDescriptionChanged();
    void warningDescriptionReadChanged();
    void windowsHeightChanged();
};
