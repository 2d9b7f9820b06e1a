#pragma once

#include "core/notificationtype.h"
#include "notifications/notification.h"
#include "notifications/preparedatapackage.h"

#include <QHash>
#include <QObject>
#include <QVariant>

class AppSettings;
class CoolerModel;
class LightingModel;
class ZephManager;

// Owns one window of each notification type and decides when each is shown or hidden:
// overheating and undetected devices (through its PrepareDataPackage), the brightness
// indicator, the installation and abnormal-cooling alerts, and the return from sleep.
// Published to QML as "notificationManager". GUI thread only.
class NotificationManager : public QObject
{
    Q_OBJECT
public:
    // The process's manager: the process's settings, and the desktop's do-not-disturb
    // state read at each show. Made on first use, never freed.
    static NotificationManager *instance();

    // Builds the five windows, hidden, on the primary screen's available area.
    NotificationManager(AppSettings *settings, Notification::StateQuery stateQuery, QObject *parent = nullptr);
    ~NotificationManager() override;

    Notification *window(NotificationType::Type type) const { return m_windows.value(type); }
    PrepareDataPackage *package() { return &m_package; }

    // The models' overheating, detection and brightness signals. The models outlive
    // the connections or take them with them.
    void connectModels(LightingModel *lightingModel, CoolerModel *cpuCooler, CoolerModel *gpuCooler);
    // The platform manager's model, sleep, installation, hardware and abnormal-cooling
    // signals.
    void connectPlatform(ZephManager *zeph);

signals:
    // A modal notification has just been shown.
    void showNotification();

public slots:
    // Hands the window of that type its data and shows it when there is something to
    // show: a brightness value or a non-empty item list.
    void onReceiveData(const QVariant &data, NotificationType::Type type);
    void onIsVelmoraChange(bool value);
    // Shows again, after sleep, the windows that still have a message.
    void resumeNotification();
    void onInstallFullSystemNoti(const QVariant &message, NotificationType::Type type);
    void onAbnormalNoti(bool isShow);

private:
    void showModal(Notification *target);

    QHash<NotificationType::Type, Notification *> m_windows;
    PrepareDataPackage m_package;
};
