/*
 * Carries the service's readings over to the GPU cooler model on another thread. readServiceData
 * collects the numbers on the calling thread and posts closures holding copies of them, so the
 * model itself is touched where it lives. applyThresholds calls the model directly and therefore
 * has to run on the interface thread.
 */
#include "devices/zephlowendmanager.h"

#include "core/postedcalls.h"
#include "models/coolermodel.h"
#include "settings/appsettings.h"

#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

ZephLowEndManager::ZephLowEndManager(AppSettings *settings, AirloomManager::Clock serviceLinkClock,
                                     QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_serviceLink(std::make_unique<AirloomManager>(settings, std::move(serviceLinkClock)))
    , m_ownThreadCalls(new PostedCalls(this))
{
}

ZephLowEndManager::~ZephLowEndManager() = default;

void ZephLowEndManager::setModel(CoolerModel *gpuModel)
{
    m_gpuModel.set(gpuModel);
}

void ZephLowEndManager::applyThresholds()
{
    CoolerModel *gpu = m_gpuModel.get();
    if (!gpu)
        return;
    // The overheat value alone tells whether the user has set thresholds; the three are then taken
    // together, from the settings or from the profile row, and not mixed.
    if (m_settings->gpuOverheatThreshold() > 0) {
        gpu->setThresholds(m_settings->gpuOverheatThreshold(), m_settings->gpuRedThreshold(),
                           m_settings->gpuYellowThreshold());
        return;
    }
    const Thresholds &defaults = MachineProfile::forCode(MachineIdentity::QuenbyLite).gpu.thresholds;
    gpu->setThresholds(defaults.overheat, defaults.hot, defaults.warm);
}

void ZephLowEndManager::readServiceData()
{
    if (!m_gpuModel)
        return;
    int fans[3] = {-1, -1, -1};
    const bool read = m_serviceLink->gpuFanSpeeds(fans[0], fans[1], fans[2]);
    // After a failed read all three are sent as -1, whatever the call may have written to some of
    // them.
    const QVector<int> speeds = read ? QVector<int>{fans[0], fans[1], fans[2]} : QVector<int>{-1, -1, -1};
    m_gpuModel.post([speeds](CoolerModel *model) { model->setFanSpeeds(speeds); });
    // Sent at every step, changed or not; ZephManager drops the repeats.
    m_ownThreadCalls->post([this, read] { emit isReadCPUIDGPUFan(read); });

    float cpuTemperature = 0;
    float gpuTemperature = 0;
    // Unlike the speeds, a failed temperature read posts nothing, so the model keeps its last
    // value.
    if (m_serviceLink->temperatures(cpuTemperature, gpuTemperature)) {
        // The setting is read where the user changes it, on the interface thread.
        AppSettings *settings = m_settings;
        m_gpuModel.post([settings, gpuTemperature](CoolerModel *model) {
            model->setTemperature(settings->isOtherGpus() ? 0.0 : double(gpuTemperature));
        });
    }
}

void ZephLowEndManager::setQuenbyLite(bool quenbyLite)
{
    if (m_quenbyLite.exchange(quenbyLite) != quenbyLite)
        emit quenbyLiteChanged();
}
