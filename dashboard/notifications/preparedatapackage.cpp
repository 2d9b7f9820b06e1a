/*
 * Folds device events into two lists, one of overheating and one of undetected items, and signals
 * a list when it changes. Each slot works the same way: it notes the list's size, adds or removes
 * at most one item, and emits the whole list if the size differs. A repeated event therefore
 * signals nothing. In Velmora mode the slots also keep a flag per cooler, because one shared item
 * stands for both.
 */
#include "notifications/preparedatapackage.h"

namespace {

const QString kCpu = QStringLiteral("CPU");
const QString kGpu = QStringLiteral("GPU");
const QString kOverheating = QStringLiteral("Overheating");
const QString kCpuCooler = QStringLiteral("CPU Cooler");
const QString kGpuCooler = QStringLiteral("GPU Cooler");
const QString kLighting = QStringLiteral("Lighting");
const QString kCoolingSystem = QStringLiteral("Cooling System");

void appendOnce(QVariantList &list, const QString &item)
{
    // Without this test a cooler that reports twice would be listed twice, and removeOne() would
    // later leave one copy behind.
    if (!list.contains(item))
        list.append(item);
}

} // namespace

PrepareDataPackage::PrepareDataPackage(QObject *parent)
    : QObject(parent)
{
}

void PrepareDataPackage::onOverHeat(DeviceType::Type type)
{
    // Comparing sizes is enough to notice a change, since one call adds or removes one item at the
    // most.
    const int sizeBefore = m_overheatList.size();
    if (m_isVelmora) {
        if (type == DeviceType::CpuCooler)
            m_cpuOverheating = true;
        else if (type == DeviceType::GpuCooler)
            m_gpuOverheating = true;
        // The CPU cooler's event adds "Overheating" and is signalled; the GPU cooler's event after
        // it finds the item present, so only its flag changes.
        if (m_cpuOverheating || m_gpuOverheating)
            appendOnce(m_overheatList, kOverheating);
    } else if (type == DeviceType::CpuCooler) {
        appendOnce(m_overheatList, kCpu);
    } else if (type == DeviceType::GpuCooler) {
        appendOnce(m_overheatList, kGpu);
    }
    if (m_overheatList.size() != sizeBefore)
        emit raiseOverHeat(m_overheatList, NotificationType::Warning);
}

void PrepareDataPackage::onNoOverHeat(DeviceType::Type type)
{
    const int sizeBefore = m_overheatList.size();
    if (m_isVelmora) {
        if (type == DeviceType::CpuCooler)
            m_cpuOverheating = false;
        else if (type == DeviceType::GpuCooler)
            m_gpuOverheating = false;
        // The shared item goes only when both flags are clear: with both coolers hot, the first
        // all-clear changes nothing and the second empties the list.
        if (!m_cpuOverheating && !m_gpuOverheating)
            m_overheatList.removeOne(kOverheating);
    } else if (type == DeviceType::CpuCooler) {
        m_overheatList.removeOne(kCpu);
    } else if (type == DeviceType::GpuCooler) {
        m_overheatList.removeOne(kGpu);
    }
    // The list is also sent when it has become empty, which tells the receiver that the problem is
    // over.
    if (m_overheatList.size() != sizeBefore)
        emit raiseOverHeat(m_overheatList, NotificationType::Warning);
}

void PrepareDataPackage::onUndetectedModels(DeviceType::Type type)
{
    const int sizeBefore = m_undetectedList.size();
    if (m_isVelmora) {
        if (type == DeviceType::CpuCooler) {
            m_cpuCoolerDetected = false;
            appendOnce(m_undetectedList, kCoolingSystem);
        } else if (type == DeviceType::GpuCooler) {
            m_gpuCoolerDetected = false;
            appendOnce(m_undetectedList, kCoolingSystem);
        } else {
            appendOnce(m_undetectedList, kLighting);
        }
    } else if (type == DeviceType::CpuCooler) {
        appendOnce(m_undetectedList, kCpuCooler);
    } else if (type == DeviceType::GpuCooler) {
        appendOnce(m_undetectedList, kGpuCooler);
    } else {
        appendOnce(m_undetectedList, kLighting);
    }
    if (m_undetectedList.size() != sizeBefore)
        emit undetectedDevicePackage(m_undetectedList, NotificationType::UndetectedDevice);
}

void PrepareDataPackage::onDetectedModels(DeviceType::Type type)
{
    const int sizeBefore = m_undetectedList.size();
    if (m_isVelmora) {
        if (type == DeviceType::CpuCooler) {
            m_cpuCoolerDetected = true;
            // The other cooler's flag starts as true, so when just the CPU cooler was reported
            // missing, its return alone removes the shared item.
            if (m_gpuCoolerDetected)
                m_undetectedList.removeOne(kCoolingSystem);
        } else if (type == DeviceType::GpuCooler) {
            m_gpuCoolerDetected = true;
            if (m_cpuCoolerDetected)
                m_undetectedList.removeOne(kCoolingSystem);
        } else if (type == DeviceType::Lighting) {
            m_undetectedList.removeOne(kLighting);
        }
    } else if (type == DeviceType::CpuCooler) {
        m_undetectedList.removeOne(kCpuCooler);
    } else if (type == DeviceType::GpuCooler) {
        m_undetectedList.removeOne(kGpuCooler);
    } else {
        m_undetectedList.removeOne(kLighting);
    }
    if (m_undetectedList.size() != sizeBefore)
        emit undetectedDevicePackage(m_undetectedList, NotificationType::UndetectedDevice);
}
