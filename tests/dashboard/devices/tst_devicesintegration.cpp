// The device managers wired as the platform manager wires them, on scan threads of
// their own, against a pellix-sim process with faults injected: every fault ends with
// the warning pattern it calls for on the simulated lighting controller, and the
// pattern ends when the cause is gone.

#include "core/postedcalls.h"
#include "devicefixture.h"
#include "devices/coolermanager.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/lumiskmanager.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "models/lightingmodel.h"
#include "simprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs the real managers and models against a simulator process and watches the result from
// outside, through the simulator's JSON state. Platform owns the managers and runs three ScanLoop
// threads: one polls the coolers, one the lighting controller, and one sets returned devices up
// again. Their findings travel as model signals to the main thread, where the emergency manager
// picks the warning. A test starts the simulator, then the Platform, lets a few passes go by,
// injects a fault and waits for the pattern. The waiting must be done with the QTRY macros, since
// they process the events that carry the queued signals.
constexpr int kDeadlineMs = 30000;
constexpr auto kScanPause = std::chrono::milliseconds(20);

// A loop on a thread of its own, one step per pass, as the platform manager's scan
// timers and watchdog run their steps.
class ScanLoop
{
public:
    // The thread starts inside this constructor, which works because m_thread is declared last:
    // the flag and the counter are initialised before the first pass reads them. Whatever the step
    // captures has to outlive the loop.
    explicit ScanLoop(std::function<void()> step)
        : m_thread([this, step = std::move(step)] {
            while (m_running) {
                step();
                // Counted after the step, so passes() gives the number of finished steps.
                ++m_passes;
                std::this_thread::sleep_for(kScanPause);
            }
        })
    {
    }
    ~ScanLoop()
    {
        // Clearing the flag interrupts nothing: the join waits for the step in hand and the 20 ms
        // pause after it. Destroying a std::thread that is still joinable would terminate the
        // program.
        m_running = false;
        m_thread.join();
    }
    int passes() const { return m_passes; }

private:
    std::atomic<bool> m_running{true};
    std::atomic<int> m_passes{0};
    std::thread m_thread;
};

// The device managers of one machine, connected as the platform manager connects them:
// device events reach the emergency manager queued on this (the main) thread.
class Platform : public QObject
{
public:
    Platform(bool velmora, AppSettings *settings)
        : m_velmora(velmora)
        , lumisk(settings)
    {
        lightingModel = std::make_unique<LightingModel>(QStringLiteral("Static"), QColor(0, 80, 160), 200);
        for (FanModel &fans : fanModels)
            fans.init();
        cpuModel.setFanModel(&fanModels[0]);
        gpuModel.setFanModel(&fanModels[1]);

        lighting.setModel(lightingModel.get());
        emergency.setLightingManager(&lighting);
        cpuCooler.setVid(QStringLiteral("7C3A"));
        cpuCooler.setPid(QStringLiteral("0D16"));
        gpuCooler.setVid(QStringLiteral("7C3A"));
        gpuCooler.setPid(QStringLiteral("0D17"));
        lumisk.setVid(QStringLiteral("7C3A"));
        lumisk.setPid(QStringLiteral("0D27"));
        // Only the managers that match the machine get the models. The others stay without one,
        // and a CoolerManager without a model sends nothing, so start() can call both coolers on
        // either machine.
        if (velmora) {
            lumisk.setModel(&cpuModel, &gpuModel);
        } else {
            cpuCooler.setModel(&cpuModel);
            gpuCooler.setModel(&gpuModel);
        }

        for (CoolerModel *model : {&cpuModel, &gpuModel}) {
            // Naming this as the context object makes the lambda run on the thread the Platform
            // lives on. A signal from a scan thread is therefore queued, and the emergency
            // manager's state changes on the main thread alone.
            connect(model, &CoolerModel::overHeat, this, [this] { emergency.setOverheat(true); });
            connect(model, &CoolerModel::noOverHeat, this, [this] { emergency.setOverheat(false); });
            connect(model, &CoolerModel::unDetected, this, [this](DeviceType::Type type) { setUndetected(type, true); });
            connect(model, &CoolerModel::detected, this, [this](DeviceType::Type type) { setUndetected(type, false); });
        }
        connect(lightingModel.get(), &LightingModel::detected, this, [this] { emergency.evaluate(); });
        connect(&lumisk, &LumiskManager::abnormalChanged, &emergency, &EmergencyManager::onAbnormal);
    }

    ~Platform() override
    {
        // The scan threads use the managers and models, so they are joined before the emergency
        // manager stops and before any member is destroyed.
        m_scans.clear();
        emergency.stop();
    }

    void start()
    {
        if (m_velmora) {
            lumisk.probe();
            lumisk.applyThresholds();
        }
        // The first setup runs on the calling thread before a loop exists, so it cannot overlap
        // with a scan of the same manager.
        lighting.initLighting();
        cpuCooler.initCoolerUsb();
        gpuCooler.initCoolerUsb();
        m_scans.push_back(std::make_unique<ScanLoop>([this] { coolerScan(); }));
        m_scans.push_back(std::make_unique<ScanLoop>([this] { lighting.onScan(); }));
        m_scans.push_back(std::make_unique<ScanLoop>([this] { watchdog(); }));
    }

    // True once every scan has made this many further passes from now on.
    std::function<bool()> passesMade(int passes) const
    {
        // Fixes a target for each loop: with 12, 12 and 9 passes made and 3 asked for, the targets
        // are 15, 15 and 12. A step already running counts as the first, so ask for at least two
        // to be sure that one began after this call. Before start() there are no loops and the
        // condition is true at once. The returned function keeps a pointer to this Platform and
        // must not outlive it.
        std::vector<int> targets;
        for (const auto &scan : m_scans)
            targets.push_back(scan->passes() + passes);
        return [this, targets] {
            for (size_t i = 0; i < m_scans.size(); ++i) {
                if (m_scans[i]->passes() < targets[i])
                    return false;
            }
            return true;
        };
    }

    CoolerModel cpuModel{DeviceType::CpuCooler};
    CoolerModel gpuModel{DeviceType::GpuCooler};
    FanModel fanModels[2];
    std::unique_ptr<LightingModel> lightingModel;
    EmergencyManager emergency;
    LightingManager lighting;
    CoolerManager cpuCooler;
    CoolerManager gpuCooler;

private:
    void setUndetected(DeviceType::Type type, bool undetected)
    {
        if (type == DeviceType::CpuCooler)
            emergency.setCpuUndetected(undetected);
        else
            emergency.setGpuUndetected(undetected);
    }

    void coolerScan()
    {
        // On this machine one controller serves both coolers, so a single read replaces the two
        // polls and decodes.
        if (m_velmora) {
            lumisk.readServiceData();
            return;
        }
        cpuCooler.poll();
        gpuCooler.poll();
        cpuCooler.decodeIntoModel();
        gpuCooler.decodeIntoModel();
    }

    // What the watchdog re-initialises when a device came back.
    void watchdog()
    {
        for (CoolerManager *cooler : {&cpuCooler, &gpuCooler}) {
            if (cooler->reinitPending()) {
                // The flag is cleared before the setup, not after it. The cooler scan runs on
                // another thread, and a return it notes during the setup would otherwise be wiped
                // out.
                cooler->setReinitPending(false);
                cooler->initCoolerUsb();
            }
        }
        if (lighting.reinitPending()) {
            lighting.setReinitPending(false);
            lighting.initLighting();
            // The emergency manager decides on the main thread.
            m_mainThreadCalls.post([this] { emergency.reapply(); });
        }
    }

    const bool m_velmora;

public:
    LumiskManager lumisk;

private:
    PostedCalls m_mainThreadCalls;
    std::vector<std::unique_ptr<ScanLoop>> m_scans;
};

QJsonObject lightingState(const SimProcess &sim)
{
    // Invalid JSON or a missing key yields an empty object here, not an error.
    return QJsonDocument::fromJson(sim.state()).object()[QStringLiteral("controllers")].toObject()
        [QStringLiteral("lighting")].toObject();
}

int lightingWarning(const SimProcess &sim)
{
    // The default of -1 keeps a missing value apart from 0, which stands for no warning, so an
    // unreadable state cannot pass for a quiet controller.
    return lightingState(sim)[QStringLiteral("warning")].toInt(-1);
}

} // namespace

class tst_DevicesIntegration : public QObject
{
    Q_OBJECT

private slots:
    void warningPatterns_data();
    void warningPatterns();
    void lightingControllerBackDuringAWarning();
    void stalledControllerKeepsItsPlace();
};

void tst_DevicesIntegration::warningPatterns_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("warning");
    QTest::addColumn<QStringList>("cure");

    // The expected numbers are 1 for the GPU cooler missing, 2 for the CPU cooler missing, 3 for
    // overheating, and 4 for both coolers missing or abnormal cooling.
    QTest::newRow("CPU cooler unplugged") << "quenby" << QStringList{"unplug cpu-cooler"} << 2
                                          << QStringList{"replug cpu-cooler"};
    QTest::newRow("GPU cooler unplugged") << "quenby" << QStringList{"unplug gpu-cooler"} << 1
                                          << QStringList{"replug gpu-cooler"};
    QTest::newRow("both coolers unplugged") << "quenby" << QStringList{"unplug gpu-cooler", "unplug cpu-cooler"} << 4
                                            << QStringList{"replug cpu-cooler", "replug gpu-cooler"};
    // The cooler stays plugged in here, but a reply that comes too late counts as a miss like no
    // reply at all.
    QTest::newRow("cooler answering after the read timeout")
        << "quenby" << QStringList{"slow gpu-cooler 150"} << 1 << QStringList{"slow gpu-cooler 0"};
    // The commands run in list order: the load is set first, so that the time advanced afterwards
    // passes under it. The cure works the same way.
    QTest::newRow("overheating by load") << "quenby" << QStringList{"load 100", "advance 900"} << 3
                                         << QStringList{"load 0", "advance 900"};
    QTest::newRow("held at 95 degrees") << "quenby" << QStringList{"temp cpu 95"} << 3
                                        << QStringList{"temp cpu 40"};
    QTest::newRow("Velmora controller unplugged") << "velmora" << QStringList{"unplug velmora"} << 4
                                                  << QStringList{"replug velmora"};
    QTest::newRow("abnormal cooling") << "velmora" << QStringList{"abnormal 80"} << 4 << QStringList{"abnormal 00"};
}

void tst_DevicesIntegration::warningPatterns()
{
    QFETCH(QString, machine);
    QFETCH(QStringList, fault);
    QFETCH(int, warning);
    QFETCH(QStringList, cure);
    // The simulator is created before the Platform and so destroyed after it, which means the scan
    // threads are joined while their devices still exist.
    SimProcess sim({QStringLiteral("--machine"), machine});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    TestSettings settings({{QStringLiteral("SoftwareUpdate/SystemValue"), QStringLiteral("3")}});
    Platform platform(machine == QLatin1String("velmora"), settings.get());
    platform.start();
    // Three passes of every loop let the first answers and the setups they trigger settle, so the
    // 0 below is a steady state and not just the start value.
    const auto started = platform.passesMade(3);
    QTRY_VERIFY_WITH_TIMEOUT(started(), kDeadlineMs);
    QCOMPARE(lightingWarning(sim), 0);
    const QString userColor = lightingState(sim)[QStringLiteral("color")].toString();

    for (const QString &command : fault)
        QCOMPARE(sim.control(command), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(lightingWarning(sim), warning, kDeadlineMs);
    // The user's own setting is still what the controller reports under the pattern.
    QCOMPARE(lightingState(sim)[QStringLiteral("color")].toString(), userColor);

    // Read while the warning is showing and before the cure, so a higher number later must come
    // from lighting sent after this point.
    const int settingsBefore = lightingState(sim)[QStringLiteral("settingsReceived")].toInt();
    for (const QString &command : cure)
        QCOMPARE(sim.control(command), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(lightingWarning(sim), 0, kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform.emergency.status(), EmergencyManager::kNoReason, kDeadlineMs);
    // Ending the warning sends the user's lighting again.
    QTRY_VERIFY_WITH_TIMEOUT(lightingState(sim)[QStringLiteral("settingsReceived")].toInt() > settingsBefore,
                             kDeadlineMs);
    // An empty command means the lighting scan has delivered the user's setting and nothing is
    // left waiting.
    QTRY_COMPARE_WITH_TIMEOUT(platform.lightingModel->pendingCommand(), QString(), kDeadlineMs);
}

void tst_DevicesIntegration::lightingControllerBackDuringAWarning()
{
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("quenby")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    TestSettings settings;
    Platform platform(false, settings.get());
    platform.start();
    const auto started = platform.passesMade(3);
    QTRY_VERIFY_WITH_TIMEOUT(started(), kDeadlineMs);

    // The warning is decided while the lighting controller is away, so it is lost ...
    QCOMPARE(sim.control(QStringLiteral("unplug lighting")), QStringLiteral("ok"));
    // The cooler may only go once the loss of the lighting controller has been noticed. Otherwise
    // the warning could still be decided with the controller counted as present.
    QTRY_VERIFY_WITH_TIMEOUT(!platform.lightingModel->isDetected(), kDeadlineMs);
    QCOMPARE(sim.control(QStringLiteral("unplug cpu-cooler")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(platform.emergency.status(), int(EmergencyManager::CpuUndetected), kDeadlineMs);
    // The simulator reports the state of an unplugged controller too, and the 0 confirms that the
    // warning did not arrive.
    QCOMPARE(lightingWarning(sim), 0);

    // ... and shows once the controller is back and set up again.
    QCOMPARE(sim.control(QStringLiteral("replug lighting")), QStringLiteral("ok"));
    // Several threads take part in this: the lighting scan sees the controller answer and marks it
    // for setup, the watchdog sets it up and posts reapply(), and the main thread then sends
    // pattern 2 for the CPU cooler that is still missing.
    QTRY_COMPARE_WITH_TIMEOUT(lightingWarning(sim), 2, kDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(platform.lightingModel->isDetected(), kDeadlineMs);

    QCOMPARE(sim.control(QStringLiteral("replug cpu-cooler")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(lightingWarning(sim), 0, kDeadlineMs);
}

void tst_DevicesIntegration::stalledControllerKeepsItsPlace()
{
    // A write that blocks 700 ms holds the transport lock past the 500 ms that other
    // callers wait: their transactions count as missed, the stalled controller's own
    // replies still arrive. Nothing crashes, and when the stall ends every device is
    // back with no warning left on show.
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    TestSettings settings({{QStringLiteral("SoftwareUpdate/SystemValue"), QStringLiteral("3")}});
    Platform platform(true, settings.get());
    platform.start();
    const auto started = platform.passesMade(3);
    QTRY_VERIFY_WITH_TIMEOUT(started(), kDeadlineMs);

    QCOMPARE(sim.control(QStringLiteral("stall velmora 700")), QStringLiteral("ok"));
    // Waits for eight passes of every loop, so each manager has gone through several scans with
    // the stall in force before the checks.
    const auto stalled = platform.passesMade(8);
    QTRY_VERIFY_WITH_TIMEOUT(stalled(), kDeadlineMs);
    // The stalled controller is slow but does answer, so its own misses stay at 0 and its coolers
    // raise no warning.
    QCOMPARE(platform.lumisk.failCount(), 0);
    QCOMPARE(lightingWarning(sim), 0);

    QCOMPARE(sim.control(QStringLiteral("stall velmora 0")), QStringLiteral("ok"));
    // The lighting controller is one of the other callers and may have counted misses during the
    // stall, so both its manager and its model must show it as present again.
    QTRY_VERIFY_WITH_TIMEOUT(platform.lighting.isDetected() && platform.lightingModel->isDetected(), kDeadlineMs);
    // Further passes give a late warning the chance to appear before the final checks, which look
    // only once.
    const auto recovered = platform.passesMade(3);
    QTRY_VERIFY_WITH_TIMEOUT(recovered(), kDeadlineMs);
    QCOMPARE(platform.emergency.status(), EmergencyManager::kNoReason);
    QCOMPARE(lightingWarning(sim), 0);
}

// The QCoreApplication created here supplies the event handling that queued signals and posted
// calls need to reach the main thread.
QTEST_GUILESS_MAIN(tst_DevicesIntegration)
#include "tst_devicesintegration.moc"
