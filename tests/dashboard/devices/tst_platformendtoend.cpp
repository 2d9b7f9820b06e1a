// The device side of the dashboard end to end on virtual machine processes: an
// overheating Velmora whose temperatures come from the real Airloom service, and a
// Quenby that loses a cooler. The lighting controller shows the warning and returns
// to the user's own lighting.

#include "devices/corestate.h"
#include "platformfixture.h"
#include "simprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kDeadlineMs = 10000;
// At least 16 one-second readings at or above the threshold, plus the service's start.
constexpr int kOverheatDeadlineMs = 45000;

QJsonObject lightingState(const SimProcess &sim)
{
    return QJsonDocument::fromJson(sim.state())
        .object()
        .value(QStringLiteral("controllers"))
        .toObject()
        .value(QStringLiteral("lighting"))
        .toObject();
}

int warning(const SimProcess &sim)
{
    return lightingState(sim).value(QStringLiteral("warning")).toInt(-1);
}

// The user's own lighting as the controller reports it.
QString userLighting(const SimProcess &sim)
{
    const QJsonObject state = lightingState(sim);
    return QStringLiteral("effect %1, brightness %2, colour %3")
        .arg(state.value(QStringLiteral("effect")).toInt())
        .arg(state.value(QStringLiteral("brightness")).toInt())
        .arg(state.value(QStringLiteral("color")).toString());
}

// Airloom in the foreground against this machine, ended with the test.
class AirloomProcess
{
public:
    explicit AirloomProcess(const SimProcess &sim)
    {
        m_process.setProcessEnvironment(sim.childEnvironment());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setWorkingDirectory(m_workingDirectory.path());
        m_process.start(QStringLiteral(AIRLOOM_PATH), {QStringLiteral("-e")});
    }
    ~AirloomProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool waitForStarted() { return m_process.waitForStarted(5000); }

private:
    QTemporaryDir m_workingDirectory;
    QProcess m_process;
};

} // namespace

class tst_PlatformEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void velmoraOverheats();
    void quenbyLosesCooler();

private:
    // Starts the manager and gives the user a lighting of their own.
    void startWithUserLighting(PlatformRig &rig, const SimProcess &sim, QString *lighting);
};

void tst_PlatformEndToEnd::startWithUserLighting(PlatformRig &rig, const SimProcess &sim, QString *lighting)
{
    QVERIFY(rig.start());
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
    // The start's lighting initialisations read the controller's setting into the
    // model; one still under way may take back a change made meanwhile, so the user's
    // choice is made again until the controller shows it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            rig.models.lighting.setRgbEffect(QStringLiteral("Breathing"));
            rig.models.lighting.setBrightnessLevel(60);
            return rig.models.lighting.pendingCommand().isEmpty()
                   && lightingState(sim).value(QStringLiteral("effect")).toInt() == 4;
        }(),
        kDeadlineMs);
    *lighting = userLighting(sim);
    QCOMPARE(warning(sim), 0);
}

void tst_PlatformEndToEnd::velmoraOverheats()
{
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    AirloomProcess airloom(sim);
    QVERIFY(airloom.waitForStarted());
    PlatformRig rig(standInPowerShell());
    QString lighting;
    startWithUserLighting(rig, sim, &lighting);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(sim.control(QStringLiteral("load 100")), QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("temp cpu 105")), QStringLiteral("ok"));

    QTRY_VERIFY_WITH_TIMEOUT(rig.models.cpu.isOverheated(), kOverheatDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::EmergencyId), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(warning(sim), 3, kDeadlineMs);
    QCOMPARE(userLighting(sim), lighting);

    QCOMPARE(sim.control(QStringLiteral("load 0")), QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("temp cpu 55")), QStringLiteral("ok"));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.models.cpu.isOverheated(), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::NormalId), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(warning(sim), 0, kDeadlineMs);
    QCOMPARE(userLighting(sim), lighting);
}

void tst_PlatformEndToEnd::quenbyLosesCooler()
{
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("quenby")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    PlatformRig rig(standInPowerShell());
    QString lighting;
    startWithUserLighting(rig, sim, &lighting);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(sim.control(QStringLiteral("unplug cpu-cooler")), QStringLiteral("ok"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::EmergencyId), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(warning(sim), 2, kDeadlineMs);
    QCOMPARE(userLighting(sim), lighting);

    QCOMPARE(sim.control(QStringLiteral("replug cpu-cooler")), QStringLiteral("ok"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::NormalId), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(warning(sim), 0, kDeadlineMs);
    QCOMPARE(userLighting(sim), lighting);
}

QTEST_GUILESS_MAIN(tst_PlatformEndToEnd)
#include "tst_platformendtoend.moc"
