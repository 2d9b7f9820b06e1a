#pragma once

#include "airloommanager.h"

#include <QObject>

#include <atomic>
#include <memory>

class AppSettings;
class CoolerModel;

// The GPU side of a Quenby Lite, which has no GPU cooler controller: once a second it
// feeds the GPU cooler model with the GPU temperature and fan speeds that the service
// sends, and it carries the Quenby Lite flag the user interface lays out by.
//
// Threads: readServiceData runs on the cooler scan thread, the rest on the main
// thread; the signals are emitted on the calling thread.
class ZephLowEndManager : public QObject
{
    Q_OBJECT
public:
    // settings gives the thresholds, "isOtherGpus" (settled before the scans start)
    // and the service link's log configuration; serviceLinkClock is the service
    // link's clock (the system clock by default).
    explicit ZephLowEndManager(AppSettings *settings, AirloomManager::Clock serviceLinkClock = {},
                               QObject *parent = nullptr);
    ~ZephLowEndManager() override;

    // Not owned.
    void setModel(CoolerModel *gpuModel);
    CoolerModel *model() const { return m_gpuModel; }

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
    std::atomic<CoolerModel *> m_gpuModel{nullptr};
    std::unique_ptr<AirloomManager> m_serviceLink;
    std::atomic<bool> m_quenbyLite{false};
};
