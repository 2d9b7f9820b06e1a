#pragma once

#include "core/devicetype.h"
#include "core/notificationtype.h"

#include <QObject>
#include <QVariantList>

// Turns the cooler and lighting models' overheating and detection events into the
// item lists of the warning and undetected-device windows. Each list holds an item at
// most once, in the order the items came, and is sent out whenever its size changes.
//
// The Velmora model has one combined cooling system: both coolers' events then fold
// into the single items "Overheating" and "Cooling System", which stay until neither
// cooler reports the problem any more.
class PrepareDataPackage : public QObject
{
    Q_OBJECT
public:
    explicit PrepareDataPackage(QObject *parent = nullptr);

    QVariantList overheatList() const { return m_overheatList; }
    QVariantList undetectedList() const { return m_undetectedList; }
    bool isVelmora() const { return m_isVelmora; }
    // The lists and flags collected so far are kept.
    void setIsVelmora(bool isVelmora) { m_isVelmora = isVelmora; }

signals:
    void raiseOverHeat(const QVariantList &m_list, NotificationType::Type type);
    void undetectedDevicePackage(const QVariantList &m_list, NotificationType::Type type);

public slots:
    void onOverHeat(DeviceType::Type type);
    void onNoOverHeat(DeviceType::Type type);
    void onUndetectedModels(DeviceType::Type type);
    void onDetectedModels(DeviceType::Type type);

private:
    QVariantList m_overheatList;
    QVariantList m_undetectedList;
    // The four flags below are kept up to date on the Velmora model only.
    bool m_cpuCoolerDetected = true;
    bool m_gpuCoolerDetected = true;
    bool m_cpuOverheating = false;
    bool m_gpuOverheating = false;
    bool m_isVelmora = true;
};
