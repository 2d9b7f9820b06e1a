/*
 * Builds the five windows, keeps them in a hash by type and turns signals of the models and the
 * platform into calls on them. Overheating and detection signals pass through m_package, whose own
 * signals lead to onReceiveData; brightness goes there directly, while the installation and
 * abnormal-cooling alerts have slots of their own. Windows other than the brightness indicator are
 * shown through showModal, which also emits showNotification. Each connect method is meant to run
 * once per set of objects, as a repeated call would deliver each signal twice.
 */
#include "notifications/notificationmanager.h"

#include "devices/lumiskmanager.h"
#include "devices/zephmanager.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "notifications/installnotification.h"
#include "notifications/setupabnormalnotification.h"
#include "notifications/setupinstallnotification.h"
#include "notifications/setuplightingnotification.h"
#include "notifications/setupundetecteddevicenotification.h"
#include "notifications/setupwarningnotification.h"
#include "notifications/usernotificationstate.h"
#include "settings/appsettings.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

// Whether data for a window says something: a brightness value, or a list with items.
bool hasSomethingToShow(const QVariant &data)
{
    // The number test comes first so that brightness 0 still counts as something to show. A list
    // does not convert to an integer and goes on to the test for items.
    bool isNumber = false;
    data.toInt(&isNumber);
    if (isNumber)
        return true;
    if (data.canConvert<QVariantList>())
        return !data.toList().isEmpty();
    return false;
}

} // namespace

NotificationManager *NotificationManager::instance()
{
    // The first call needs an existing QGuiApplication, because the constructor reads the primary
    // screen and builds views. As the object is never deleted, no view is destroyed during static
    // destruction, after the application object may have gone.
    static NotificationManager *const manager = new NotificationManager(AppSettings::instance(),
                                                                        &queryUserNotificationState);
    return manager;
}

NotificationManager::NotificationManager(AppSettings *settings, Notification::StateQuery stateQuery, QObject *parent)
    : QObject(parent)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();

    SetupWarningNotification warning(settings, stateQuery);
    m_windows.insert(NotificationType::Warning, warning.setAvailableGeometry(available).build());
    SetupLightingNotification lighting(settings, stateQuery);
    m_windows.insert(NotificationType::Lighting, lighting.setAvailableGeometry(available).build());
    SetupUndetectedDeviceNotification undetected(settings, stateQuery);
    m_windows.insert(NotificationType::UndetectedDevice, undetected.setAvailableGeometry(available).build());
    SetupInstallNotification install(settings, stateQuery);
    m_windows.insert(NotificationType::Install, install.setAvailableGeometry(available).build());
    // Only the last builder may take the query by move; one added below it would receive a
    // moved-from function.
    SetupAbnormalNotification abnormal(settings, std::move(stateQuery));
    m_windows.insert(NotificationType::Abnormal, abnormal.setAvailableGeometry(available).build());

    connect(&m_package, &PrepareDataPackage::raiseOverHeat, this, &NotificationManager::onReceiveData);
    connect(&m_package, &PrepareDataPackage::undetectedDevicePackage, this, &NotificationManager::onReceiveData);
}

NotificationManager::~NotificationManager()
{
    // The hash holds plain pointers and does not delete what they point to.
    qDeleteAll(m_windows);
}

void NotificationManager::connectModels(LightingModel *lightingModel, CoolerModel *cpuCooler, CoolerModel *gpuCooler)
{
    for (CoolerModel *cooler : {cpuCooler, gpuCooler}) {
        connect(cooler, &CoolerModel::overHeat, &m_package, &PrepareDataPackage::onOverHeat);
        connect(cooler, &CoolerModel::noOverHeat, &m_package, &PrepareDataPackage::onNoOverHeat);
        connect(cooler, &CoolerModel::unDetected, &m_package, &PrepareDataPackage::onUndetectedModels);
        connect(cooler, &CoolerModel::detected, &m_package, &PrepareDataPackage::onDetectedModels);
    }
    connect(lightingModel, &LightingModel::unDetected, &m_package, &PrepareDataPackage::onUndetectedModels);
    connect(lightingModel, &LightingModel::detected, &m_package, &PrepareDataPackage::onDetectedModels);
    // The lambda wraps the integer in the QVariant that onReceiveData expects. With this object as
    // context, the connection ends when the manager is destroyed.
    connect(lightingModel, &LightingModel::brightnessLevelChangedWidget, this,
            [this](int value, NotificationType::Type type) { onReceiveData(QVariant(value), type); });
}

void NotificationManager::connectPlatform(ZephManager *zeph)
{
    connect(zeph, &ZephManager::velmoraChanged, this, &NotificationManager::onIsVelmoraChange);
    connect(zeph, &ZephManager::resumeFromSleep, this, &NotificationManager::resumeNotification);
    connect(zeph, &ZephManager::installFullSystem, this, &NotificationManager::onInstallFullSystemNoti);
    connect(zeph->lumiskManager(), &LumiskManager::abnormalChanged, this, &NotificationManager::onAbnormalNoti);
    // The unchecked cast relies on the constructor having stored the window of
    // SetupInstallNotification under this type.
    auto *install = static_cast<InstallNotification *>(window(NotificationType::Install));
    connect(zeph, &ZephManager::isHwConnectedChanged, install, &InstallNotification::setIsHardwareConnected);
}

void NotificationManager::onReceiveData(const QVariant &data, NotificationType::Type type)
{
    Notification *target = window(type);
    if (!target) {
        qWarning() << "No notification window of type" << type;
        return;
    }
    // Data is handed over before the test below, so the window also learns of an empty list,
    // although that does not show it.
    target->setData(data);
    if (!hasSomethingToShow(data))
        return;
    // The indicator is shown modeless, so it does not block the other windows, and without
    // emitting showNotification.
    if (type == NotificationType::Lighting)
        target->showWindow(true);
    else
        showModal(target);
}

void NotificationManager::onIsVelmoraChange(bool value)
{
    m_package.setIsVelmora(value);
    for (Notification *target : qAsConst(m_windows))
        target->setIsVelmora(value);
}

void NotificationManager::resumeNotification()
{
    qDebug("Show notification after sleep");
    for (Notification *target : qAsConst(m_windows)) {
        if (!target->messageText().isEmpty())
            showModal(target);
    }
}

void NotificationManager::onInstallFullSystemNoti(const QVariant &message, NotificationType::Type type)
{
    Notification *target = window(type);
    if (!target) {
        qWarning() << "No notification window of type" << type;
        return;
    }
    target->setData(message);
    // Shown without asking hasSomethingToShow, which would answer false for a plain text, being
    // neither a number nor a list.
    showModal(target);
}

void NotificationManager::onAbnormalNoti(bool isShow)
{
    qDebug() << "state" << isShow;
    Notification *abnormal = window(NotificationType::Abnormal);
    if (isShow)
        showModal(abnormal);
    else
        abnormal->onCloseWidget();
}

void NotificationManager::showModal(Notification *target)
{
    // For a window already on screen showWindow changes nothing, but the signal below is emitted
    // all the same.
    target->showWindow(false);
    emit showNotification();
}
