#pragma once

#include "core/objectlink.h"
#include "devices/airloommanager.h"

#include <QObject>

#include <atomic>
#include <memory>

class AppSettings;
class CoolerModel;
class PostedCalls;

// The GPU side of a Quenby Lite, which has no GPU cooler controller: once a second it
// feeds the GPU cooler model with the GPU temperature and fan speeds that the service
// sends, and it carries the Quenby Lite flag the user interface lays out by.
//
// Threads: readServiceData runs on the cooler scan thread, the rest on the interface
// thread, where the GPU model lives and the signals are emitted: the readings and
// isReadCPUIDGPUFan are posted there.
class ZephLowEndManager : public QObject
{
    Q_OBJECT
public:
    // settings gives the thresholds, "isOtherGpus" and the service link's log
    // configuration; serviceLinkClock is the service
    // link's clock (the system clock by default).
    explicit ZephLowEndManager(AppSettings *settings, AirloomManager::Clock serviceLinkClock = {},
                               QObject *parent = nullptr);
    ~ZephLowEndManager() override;

    // Not owned; null unbinds it, after which nothing more reaches the old model.
    void setModel(CoolerModel *gpuModel);
    CoolerModel *model() const { return m_gpuModel.get(); }

    void applyThresholds();
    // The one-second step.
    void readServiceData();

    void setQuenbyLite(bool quenbyLite);
    bool isQuenbyLite() const { return m_quenbyLite; }

    AirloomManager *serviceLink() const { return m_serviceLink.get(); }

signals:
    void isReadCPUIDGPUFan(bool newState);
    void quenbyLiteChanged();

private:
    AppSettings *const m_settings;
    ObjectLink<CoolerModel> m_gpuModel;
    std::unique_ptr<AirloomManager> m_serviceLink;
    // Signals go out on the interface thread, through these.
    PostedCalls *const m_ownThreadCalls;
    std::atomic<bool> m_quenbyLite{false};
};
