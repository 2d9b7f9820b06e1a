#pragma once

// Shared pieces of the platform manager tests: a clock the test moves, a platform
// manager with its models on settings of a private data folder, and the PowerShell
// stand-in answering the graphics-adapter queries.

#include "devicefixture.h"
#include "devices/zephclock.h"
#include "devices/zephmanager.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "sysinfo/powershellqueries.h"
#include "sysinfo/powershellquery.h"

#include <QColor>
#include <QSignalSpy>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

// Time that moves only when someone pauses on it or the test jumps it, so a watchdog
// period takes a few real milliseconds and a gap is exactly what the test made it.
class FakeClock : public ZephClock
{
public:
    static constexpr int kRealPauseMs = 10;

    qint64 now() const override { return m_now; }
    bool pause(int milliseconds) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_pauses[milliseconds];
        }
        m_now += milliseconds;
        return waitUnlessCancelled(realPause(milliseconds));
    }
    // Pauses of this length take realMs of real time instead of kRealPauseMs, for work
    // that must not overlap with what the pause separates it from.
    void setRealPause(int milliseconds, int realMs)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_realPauses[milliseconds] = realMs;
    }
    // The computer slept for this long.
    void jump(qint64 milliseconds) { m_now += milliseconds; }
    // How many pauses of this length were made.
    int pauseCount(int milliseconds) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_pauses.value(milliseconds);
    }

private:
    int realPause(int milliseconds) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_realPauses.value(milliseconds, kRealPauseMs);
    }

    std::atomic<qint64> m_now{1'000'000};
    mutable std::mutex m_lock;
    QMap<int, int> m_pauses;
    QMap<int, int> m_realPauses;
};

// Answers the two graphics-adapter queries with fixed texts and counts the queries.
struct FakeGraphicsAdapters {
    explicit FakeGraphicsAdapters(const QString &adapterNames = QString(), const QString &adapterPnpIds = QString())
        : names(adapterNames)
        , pnpIds(adapterPnpIds)
    {
    }

    QString names;
    QString pnpIds;
    std::shared_ptr<std::atomic<int>> queries = std::make_shared<std::atomic<int>>(0);

    ZephManager::PowerShellRunner runner() const
    {
        return [names = names, pnpIds = pnpIds, queries = queries](const QStringList &arguments) {
            ++*queries;
            return arguments == PowerShellQueries::videoControllerNames() ? names : pnpIds;
        };
    }
};

// The dashboard's three live models, as main creates them.
struct DashboardModels {
    LightingModel lighting{QStringLiteral("Static"), QColor(0, 0, 255), 80};
    CoolerModel cpu{DeviceType::CpuCooler};
    CoolerModel gpu{DeviceType::GpuCooler};
};

// The folder the dashboard's shipped data is built into.
inline QString dashboardBuildDirectory()
{
    return QStringLiteral(DASHBOARD_BUILD_DIR);
}

// A platform manager on its own settings, with its models bound.
class PlatformRig
{
public:
    explicit PlatformRig(ZephManager::PowerShellRunner runPowerShell,
                         std::shared_ptr<ZephClock> zephClock = std::make_shared<FakeClock>(),
                         const QMap<QString, QString> &settingsValues = {}, bool bindCoolerModels = true)
        : settings(settingsValues)
        , clock(std::move(zephClock))
        , manager(settings.get(), dashboardBuildDirectory(), std::move(runPowerShell), clock)
    {
        manager.setModels(&models.lighting, bindCoolerModels ? &models.cpu : nullptr,
                          bindCoolerModels ? &models.gpu : nullptr);
    }

    // Starts the manager and waits until it has identified the machine and entered the
    // state that leads to.
    bool start(int timeoutMs = 30000)
    {
        QSignalSpy finished(&manager, &ZephManager::startFinished);
        manager.start();
        return finished.count() > 0 || finished.wait(timeoutMs);
    }

    TestSettings settings;
    DashboardModels models;
    std::shared_ptr<ZephClock> clock;
    ZephManager manager;
};

// The graphics-adapter queries answered by the PowerShell stand-in.
inline ZephManager::PowerShellRunner standInPowerShell()
{
    return [](const QStringList &arguments) { return runPowerShellQuery(arguments, QStringLiteral(POWERSHELL_PATH)); };
}
