// The interface thread never waits on a controller: a heartbeat timer on it measures its
// longest stall while the platform manager starts, uploads a custom fan curve, handles
// an overheating emergency and shuts down, on a virtual Velmora whose lighting
// controller takes 2 s to answer each command. The figures are printed.

#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvetoolmanager.h"
#include "inprocessmachine.h"
#include "models/coolermodel.h"
#include "platformfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kStallLimitMs = 50;
constexpr int kShutdownLimitMs = 3000;
constexpr int kDeadlineMs = 30000;

// Ticks every few milliseconds on the thread it lives in and keeps the longest gap
// between two ticks since the last reset.
class Heartbeat : public QObject
{
public:
    Heartbeat()
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_sinceTick.start();
        m_timer.start();
    }
    // The longest gap so far; starts counting anew.
    qint64 takeLongest()
    {
        const qint64 longest = std::max(m_longest, m_sinceTick.elapsed());
        m_longest = 0;
        return longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace

class tst_InterfaceStall : public QObject
{
    Q_OBJECT

private slots:
    void stalledLightingControllerNeverHoldsTheInterface();
};

void tst_InterfaceStall::stalledLightingControllerNeverHoldsTheInterface()
{
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    QVERIFY(!machine.control(QStringLiteral("stall lighting 2000")).startsWith(QLatin1String("error")));
    PlatformRig rig(FakeGraphicsAdapters{QStringLiteral("NVIDIA GeForce RTX 5080\n")}.runner(),
                    std::make_shared<ZephClock>());
    auto *tool = qobject_cast<FanCurveToolManager *>(rig.manager.fanCurveTool());
    QVERIFY(tool);
    QStringList figures;
    Heartbeat heartbeat;

    // Start: identification, initialisation and the first scans, all on their threads.
    QVERIFY(rig.start(kDeadlineMs));
    QTRY_VERIFY_WITH_TIMEOUT(rig.models.lighting.isDetected(), kDeadlineMs);
    const qint64 startStall = heartbeat.takeLongest();
    figures << QStringLiteral("start %1 ms").arg(startStall);

    // A custom curve upload to the Velmora controller: six curves, the commit, the mode.
    QSignalSpy uploaded(tool, &FanCurveToolManager::applySettingsFinished);
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    QVERIFY(tool->applySettings());
    // Its commands compete for the transport lock with the stalled controller's, so the
    // upload may well fail: what counts here is that the interface does not wait for it.
    QVERIFY(uploaded.wait(kDeadlineMs));
    const qint64 uploadStall = heartbeat.takeLongest();
    figures << QStringLiteral("custom curve upload %1 ms (%2)")
                   .arg(uploadStall)
                   .arg(uploaded.at(0).at(0).toBool() ? QStringLiteral("sent") : QStringLiteral("failed"));

    // An overheating CPU: the warning pattern, then its end, through the stalled controller.
    emit rig.models.cpu.overHeat(DeviceType::CpuCooler);
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 3, kDeadlineMs);
    emit rig.models.cpu.noOverHeat(DeviceType::CpuCooler);
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 0, kDeadlineMs);
    const qint64 emergencyStall = heartbeat.takeLongest();
    figures << QStringLiteral("overheat emergency %1 ms").arg(emergencyStall);

    QElapsedTimer shutdown;
    shutdown.start();
    rig.manager.shutdown();
    const qint64 shutdownMs = shutdown.elapsed();
    figures << QStringLiteral("shutdown took %1 ms").arg(shutdownMs);

    qInfo("Longest stalls of the interface thread: %s", qPrintable(figures.join(QStringLiteral(", "))));
    QVERIFY2(startStall <= kStallLimitMs, qPrintable(figures.join(QStringLiteral(", "))));
    QVERIFY2(uploadStall <= kStallLimitMs, qPrintable(figures.join(QStringLiteral(", "))));
    QVERIFY2(emergencyStall <= kStallLimitMs, qPrintable(figures.join(QStringLiteral(", "))));
    QVERIFY2(shutdownMs <= kShutdownLimitMs, qPrintable(figures.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_InterfaceStall)
#include "tst_interfacestall.moc"
