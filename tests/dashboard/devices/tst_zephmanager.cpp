// The platform manager's state machine, device events, watchdog and shutdown, on
// in-process virtual machines with a clock the test moves.

#include "devices/coolermanager.h"
#include "devices/corestate.h"
#include "devices/devicesequencer.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/lumiskmanager.h"
#include "fancurve/devicefancurvemodel.h"
#include "fakecontrollers.h"
#include "fancurve/fancurvetoolmanager.h"
#include "inprocessmachine.h"
#include "platformfixture.h"
#include "simcooler.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

namespace {

// Limit in real time for one wait, also where the manager runs on a FakeClock. Waits that span
// several missed polls use a multiple of it.
constexpr int kDeadlineMs = 5000;

// The text the faked adapter query returns, line end included. Some Quenby rows use it too, where
// the card plays no part in what is checked.
const QString kFullVelmoraCard = QStringLiteral("NVIDIA GeForce RTX 5080\n");

// Reads the counter inside withMachine(), on the server's own machine object. A name that is no
// SimCooler gives -1 instead of a null access, so a wait for at least 1 then runs into its
// deadline.
int coolerInitialisations(InProcessMachine &machine, const char *cooler)
{
    return machine.server().withMachine([cooler](SimMachine &m) {
        const auto *simCooler = dynamic_cast<const SimCooler *>(m.controller(cooler));
        return simCooler ? simCooler->initialisations() : -1;
    });
}

// Adds up the commands of all four controller names, whichever of them the machine has. Two equal
// sums taken some time apart show that nothing was sent in between.
quint64 allCommands(InProcessMachine &machine)
{
    quint64 total = 0;
    for (const char *controller : {"cpu-cooler", "gpu-cooler", "lighting", "velmora"})
        total += machine.commandCount(controller);
    return total;
}

// Waits until the watchdog has re-initialised what the first polls found (they count
// as devices coming back) and has gone round twice more, so counts stay put.
void settle(ZephManager &manager, FakeClock &clock)
{
    // When a wait in here fails, the macro returns from settle() alone; the calling test goes on,
    // already marked as failed.
    QTRY_VERIFY_WITH_TIMEOUT(!manager.cpuCoolerManager()->reinitPending() && !manager.gpuCoolerManager()->reinitPending()
                                 && !manager.lightingManager()->reinitPending(),
                             kDeadlineMs);
    // Measured on the fake clock, which moves on as the watchdog pauses. The lighting delay is
    // added to the two periods because a round that re-initialises the lighting takes that much
    // longer.
    const qint64 now = clock.now();
    QTRY_VERIFY_WITH_TIMEOUT(clock.now() > now + 2 * DeviceSequencer::kWatchdogPeriodMs + DeviceSequencer::kLightingReinitDelayMs,
                             kDeadlineMs);
}

} // namespace

// Lets the test data columns below carry the enum. The macro has to stand outside every namespace,
// and before the first use of the type in a column.
Q_DECLARE_METATYPE(SimMachine::Kind)

class tst_ZephManager : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row.
    void transitions_data();
    void transitions();
    void startReachesNormalState_data();
    void startReachesNormalState();
    void unsupportedMachineStaysInitial();
    void reenteringInitialStartsNoSecondWatchdog();
    void hardwareProfileSupportFollowsTheFirmware();
    void malformedRepliesLeaveTheFanModeAlone();
    void deviceEvents_data();
    void deviceEvents();
    void modelEventsReachTheManager();
    void abnormalCoolingShowsBothFailed();
    void resumeFromSleepReinitialisesFiveTimes();
    void noResumeWithoutGap();
    void watchdogReinitialisesWhatCameBack_data();
    void watchdogReinitialisesWhatCameBack();
    void shutdownEndsEverything_data();
    void shutdownEndsEverything();
    void eventsQueuedBeforeShutdownAreDropped();
    void oneTransportReachesEveryController();
};

void tst_ZephManager::transitions_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("allowed");

    // The numbers are state ids: 0 startup, 1 initial, 2 normal, 3 emergency, 4 shutdown. Startup
    // has to pass through initial to get to normal.
    QTest::newRow("startup") << int(CoreState::StartupId) << QList<int>{1, 4};
    // Emergency is missing here, which is why an overheating report cannot move an unsupported
    // machine out of its initial state.
    QTest::newRow("initial") << int(CoreState::InitialId) << QList<int>{2, 4};
    QTest::newRow("normal") << int(CoreState::NormalId) << QList<int>{1, 3, 4};
    QTest::newRow("emergency") << int(CoreState::EmergencyId) << QList<int>{2, 4};
    // Nothing follows shutdown, so its list is empty.
    QTest::newRow("shutdown") << int(CoreState::ShutdownId) << QList<int>{};
}

void tst_ZephManager::transitions()
{
    QFETCH(int, from);
    QFETCH(QList<int>, allowed);

    // The row's id is used as the index into this array, so the order must follow the ids. The
    // comparison of state.id() with from catches a state put in the wrong place.
    const std::unique_ptr<CoreState::ZephStateBase> states[] = {
        std::make_unique<CoreState::StartupState>(), std::make_unique<CoreState::InitialState>(),
        std::make_unique<CoreState::NormalState>(), std::make_unique<CoreState::EmergencyState>(),
        std::make_unique<CoreState::ShutdownState>()};
    const CoreState::ZephStateBase &state = *states[from];
    QCOMPARE(state.id(), from);
    // The loop tries every target including the state itself. No row lists its own id, so a switch
    // to the current state has to be refused everywhere.
    for (int target = 0; target <= CoreState::ShutdownId; ++target)
        QCOMPARE(state.canTransitionTo(target), allowed.contains(target));
}

void tst_ZephManager::startReachesNormalState_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    QTest::addColumn<QString>("card");
    // The number the start leaves in the settings as systemValue(), and after it the controllers
    // whose command counts must keep growing.
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("polled");
    // The cooler models' thresholds (overheat, hot, warm) once started, and the CPU and
    // GPU fans the screens show.
    QTest::addColumn<QList<int>>("cpuThresholds");
    QTest::addColumn<QList<int>>("gpuThresholds");
    QTest::addColumn<QList<int>>("fans");

    using K = SimMachine::Kind;
    QTest::newRow("Quenby") << K::Quenby << "NVIDIA GeForce RTX 4080\n" << 1
                            << QStringList{"cpu-cooler", "gpu-cooler", "lighting"} << QList<int>{68, 68, 50}
                            << QList<int>{73, 73, 55} << QList<int>{2, 3};
    // No GPU cooler is polled on this machine. Its GPU thresholds 90, 105 and 90 are the defaults
    // of the low-end manager, not those of a GPU cooler as in the row above.
    QTest::newRow("Quenby Lite") << K::QuenbyLite << "NVIDIA GeForce RTX 4060 Ti\n" << 2
                                 << QStringList{"cpu-cooler", "lighting"} << QList<int>{68, 68, 50}
                                 << QList<int>{90, 105, 90} << QList<int>{2, 3};
    QTest::newRow("Velmora") << K::Velmora << kFullVelmoraCard << 3 << QStringList{"velmora", "lighting"}
                             << QList<int>{100, 92, 76} << QList<int>{90, 87, 71} << QList<int>{2, 3};
    // The fan counts are swapped against the other machines: three for the CPU and two for the
    // GPU. The GPU thresholds differ from the full Velmora too, while the CPU ones are the same.
    QTest::newRow("Velmora Lite") << K::VelmoraLite << "NVIDIA GeForce RTX 4070 SUPER\n" << 4
                                  << QStringList{"velmora", "lighting"} << QList<int>{100, 92, 76}
                                  << QList<int>{101, 101, 90} << QList<int>{3, 2};
}

void tst_ZephManager::startReachesNormalState()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(QString, card);
    QFETCH(int, code);
    QFETCH(QStringList, polled);
    QFETCH(QList<int>, cpuThresholds);
    QFETCH(QList<int>, gpuThresholds);
    QFETCH(QList<int>, fans);

    InProcessMachine machine(kind);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{card}.runner());
    // The spy has to exist before the start, since the one change of the profile it counts is made
    // during the start.
    QSignalSpy profileChanged(&rig.manager, &ZephManager::machineProfileChanged);

    QVERIFY(rig.start());

    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
    QCOMPARE(rig.settings.get()->systemValue(), code);
    QVERIFY(rig.manager.isSupported());
    const CoolerModel &cpu = rig.models.cpu;
    const CoolerModel &gpu = rig.models.gpu;
    QCOMPARE((QList<int>{cpu.overheatThreshold(), cpu.hotThreshold(), cpu.warmThreshold()}), cpuThresholds);
    QCOMPARE((QList<int>{gpu.overheatThreshold(), gpu.hotThreshold(), gpu.warmThreshold()}), gpuThresholds);
    // One signal for the whole start: the profile is to be announced once, not once for each part
    // of it.
    QCOMPARE(profileChanged.count(), 1);
    const QVariantMap profile = rig.manager.machineProfile();
    QCOMPARE((QList<int>{profile.value("cpu").toMap().value("fans").toInt(),
                         profile.value("gpu").toMap().value("fans").toInt()}),
             fans);
    // Every controller of the machine is polled by the scans.
    QMap<QString, quint64> before;
    // All counts are taken before the first wait, so the controllers are measured from about the
    // same moment.
    for (const QString &controller : polled)
        before[controller] = machine.commandCount(qPrintable(controller));
    for (const QString &controller : polled) {
        // Two further commands are asked for, because a single one might belong to a transaction
        // already under way. From a count of 7, for example, the controller has to reach 9.
        QTRY_VERIFY_WITH_TIMEOUT(machine.commandCount(qPrintable(controller)) >= before[controller] + 2,
                                 kDeadlineMs);
    }
}

void tst_ZephManager::unsupportedMachineStaysInitial()
{
    InProcessMachine machine(SimMachine::Kind::Unsupported);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters().runner());
    QSignalSpy install(&rig.manager, &ZephManager::installFullSystem);
    // Counted with the machine already serving but before the manager starts, so the machine's own
    // threads are part of the base.
    const int threads = threadCount();

    QVERIFY(rig.start());

    QCOMPARE(rig.manager.stateId(), int(CoreState::InitialId));
    QCOMPARE(install.count(), 1);
    // The signal's argument is a list, here with the message as its one entry.
    QCOMPARE(install.at(0).at(0).toList(), QVariantList{MachineIdentity::kUnsupportedSystemMessage});
    // The manager starts no thread; the machine's serving of the identification's
    // connections may take a moment to wind down. A connection served when the count was
    // taken may have ended since, so the count may also fall.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, kDeadlineMs);
    // An overheating report is recorded, but the state stays.
    emit rig.models.cpu.overHeat(DeviceType::CpuCooler);
    // The model's signal is emitted on the manager's own thread, so it has been handled when emit
    // returns and no wait is needed.
    QCOMPARE(rig.manager.emergencyManager()->status(), int(EmergencyManager::Overheat));
    QCOMPARE(rig.manager.stateId(), int(CoreState::InitialId));
    // Nothing polls the lighting controller, the only one there is.
    const quint64 commands = machine.commandCount("lighting");
    // Two scan intervals leave room for at least one poll, had a scan been running.
    QTest::qWait(2 * DeviceSequencer::kScanIntervalMs);
    QCOMPARE(machine.commandCount("lighting"), commands);
}

void tst_ZephManager::reenteringInitialStartsNoSecondWatchdog()
{
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    const auto clock = std::make_shared<FakeClock>();
    PlatformRig rig(FakeGraphicsAdapters{QStringLiteral("NVIDIA GeForce RTX 4080\n")}.runner(), clock);
    QVERIFY(rig.start());
    settle(rig.manager, *clock);
    // Counted after settling, so threads that the start needed for a short time do not raise the
    // limit the second count is held against.
    const int threads = threadCount();

    // NormalState lets InitialState in again, whose initialisation leads back to NormalState.
    rig.manager.switchState(CoreState::InitialId);
    // The way through InitialState and back is complete when switchState() returns, so the state
    // can be compared at once.
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
    settle(rig.manager, *clock);
    // The watchdog runs until shutdown, so a second one would keep the count above the limit and
    // the wait would run out.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, kDeadlineMs);
}

void tst_ZephManager::hardwareProfileSupportFollowsTheFirmware()
{
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner());
    QSignalSpy changed(&rig.manager, &ZephManager::isSupportHwProfileChanged);
    // Before the start no firmware is known, and the answer is no. This gives the first change
    // signal its direction, from false to true.
    QVERIFY(!rig.manager.isSupportHwProfile());

    // The firmware is read at start, on the device thread, after the window may show.
    QVERIFY(rig.start());
    // Compared without a wait, so the firmware read must have ended by the time rig.start()
    // returns.
    QVERIFY(rig.manager.isSupportHwProfile());
    QCOMPARE(changed.count(), 1);

    // The machine answers a command it refuses with a text starting with "error". Checked here, a
    // refused version does not show up later as a missing signal.
    QVERIFY(!machine.control(QStringLiteral("firmware velmora 0.5.9")).startsWith(QLatin1String("error")));
    rig.manager.detectPlatform();
    // detectPlatform() leads to another firmware read whose result comes later, so the signal is
    // waited for. The count goes from 1 to 2 because the older version turns the support off.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, kDeadlineMs);
    QVERIFY(!rig.manager.isSupportHwProfile());
}

void tst_ZephManager::malformedRepliesLeaveTheFanModeAlone()
{
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    const auto clock = std::make_shared<FakeClock>();
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner(), clock);
    QVERIFY(rig.start());
    settle(rig.manager, *clock);
    auto *tool = qobject_cast<FanCurveToolManager *>(rig.manager.fanCurveTool());
    QVERIFY(tool);
    // The mode the controller runs has been read back and recorded.
    QFile toolState(rig.settings.dataDirectory() + QStringLiteral("/fancurvetool.xml"));
    // The file appears some time after the start, once the mode read from the controller has been
    // stored. Its bytes and the mode are then the base for the comparisons at the end.
    QTRY_VERIFY_WITH_TIMEOUT(toolState.exists(), kDeadlineMs);
    const int mode = tool->fanCurveModel()->currentMode();
    QVERIFY(toolState.open(QIODevice::ReadOnly));
    const QByteArray state = toolState.readAll();
    toolState.close();
    // Created after settling, so the mode reported during the start is not counted and the
    // expected number is 0.
    QSignalSpy modes(rig.manager.lumiskManager(), &LumiskManager::hardwareModeChanged);

    // The controller comes back answering nothing but noise.
    machine.control(QStringLiteral("fault velmora malformed"));
    // The fault is set before the controller goes away, so its first reply after the return is
    // already malformed; the other order would let a good reply through.
    machine.control(QStringLiteral("unplug velmora"));
    machine.control(QStringLiteral("replug velmora"));
    // The connection counts as lost after several polls without a usable answer, not after the
    // first, hence the longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.manager.lumiskConncted(), 3 * kDeadlineMs);
    // Asked for its mode, as the watchdog asks after a return, it tells none.
    std::thread([&rig] { rig.manager.lumiskManager()->readHardwareMode(); }).join();
    // The read above has ended with join(). Settling also gives the watchdog its rounds, so a
    // wrong mode from its side would show in the checks below as well.
    settle(rig.manager, *clock);

    QCOMPARE(modes.count(), 0);
    QCOMPARE(tool->fanCurveModel()->currentMode(), mode);
    QCOMPARE(tool->fanCurveModel()->hardwareMode(), mode);
    QVERIFY(toolState.open(QIODevice::ReadOnly));
    // Comparing the bytes also catches a rewrite of the file that leaves the mode in memory as it
    // was.
    QCOMPARE(toolState.readAll(), state);
}

void tst_ZephManager::deviceEvents_data()
{
    QTest::addColumn<QStringList>("events");
    // The state expected after each event, one entry for each, and then the pattern the lighting
    // has to end up with: 0 none, 2 with the CPU cooler missing, 3 overheating, 4 both coolers
    // missing.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("warning");

    QTest::newRow("overheat") << QStringList{"overheat"} << QList<int>{3} << 3;
    QTest::newRow("overheat and back") << QStringList{"overheat", "cool"} << QList<int>{3, 2} << 0;
    QTest::newRow("overheat twice") << QStringList{"overheat", "overheat", "cool"} << QList<int>{3, 3, 2} << 0;
    // The end of the overheating does not lead back to normal while the cooler is still missing:
    // the state stays 3 and the warning falls from 3 to 2.
    QTest::newRow("cooling down with a cooler missing")
        << QStringList{"cpu-missing", "overheat", "cool"} << QList<int>{3, 3, 3} << 2;
    QTest::newRow("missing cooler comes back")
        << QStringList{"gpu-missing", "gpu-back"} << QList<int>{3, 2} << 0;
    // A detection with nothing missing before it must neither change the state nor raise a
    // warning.
    QTest::newRow("detection in normal state") << QStringList{"cpu-back"} << QList<int>{2} << 0;
    QTest::newRow("both coolers missing")
        << QStringList{"cpu-missing", "gpu-missing"} << QList<int>{3, 3} << 4;
    // After cpu-back the GPU cooler is still missing, so the state stays 3; gpu-back, the last
    // event, brings it to 2.
    QTest::newRow("both back") << QStringList{"cpu-missing", "gpu-missing", "cpu-back", "gpu-back"}
                               << QList<int>{3, 3, 3, 2} << 0;
}

void tst_ZephManager::deviceEvents()
{
    QFETCH(QStringList, events);
    QFETCH(QList<int>, states);
    QFETCH(int, warning);

    // A Velmora machine without cooler models: its scans feed no model, so the events
    // below are the only ones.
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner(), std::make_shared<FakeClock>(), {}, false);
    QVERIFY(rig.start());
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));

    for (int i = 0; i < events.size(); ++i) {
        const QString &event = events.at(i);
        if (event == QLatin1String("overheat"))
            rig.manager.onOverHeat(DeviceType::CpuCooler);
        else if (event == QLatin1String("cool"))
            rig.manager.onNoOverHeat(DeviceType::CpuCooler);
        else if (event == QLatin1String("cpu-missing"))
            rig.manager.onUnDetected(DeviceType::CpuCooler);
        else if (event == QLatin1String("gpu-missing"))
            rig.manager.onUnDetected(DeviceType::GpuCooler);
        else if (event == QLatin1String("cpu-back"))
            rig.manager.onDetected(DeviceType::CpuCooler);
        else if (event == QLatin1String("gpu-back"))
            rig.manager.onDetected(DeviceType::GpuCooler);
        // The handlers are called directly on the manager's thread, so the state is final when
        // each call returns. The message names the event after which a row went wrong.
        QVERIFY2(rig.manager.stateId() == states.at(i), qPrintable(QStringLiteral("after %1: state %2")
                                                                      .arg(event)
                                                                      .arg(rig.manager.stateId())));
    }
    // The lighting command is carried out later than the state change, so it is waited for. Only
    // the last pattern of a row is compared, not those in between.
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), warning, kDeadlineMs);
}

void tst_ZephManager::modelEventsReachTheManager()
{
    // The models emit on the scan threads; the manager takes the events on its own.
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner());
    QVERIFY(rig.start());
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));

    // The thread has ended before the wait starts. Its signal is queued for the manager's thread
    // and is delivered when the wait below runs the event loop.
    std::thread([&rig] { emit rig.models.gpu.overHeat(DeviceType::GpuCooler); }).join();
    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::EmergencyId), kDeadlineMs);
    // Seeing 3 first gives the 0 at the end its meaning: without it, that check could pass on a
    // warning that was never shown.
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 3, kDeadlineMs);
    std::thread([&rig] { emit rig.models.gpu.noOverHeat(DeviceType::GpuCooler); }).join();
    QTRY_COMPARE_WITH_TIMEOUT(rig.manager.stateId(), int(CoreState::NormalId), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 0, kDeadlineMs);
}

void tst_ZephManager::abnormalCoolingShowsBothFailed()
{
    // The Velmora controller's abnormal-cooling flag, read by the platform manager's
    // scan, reaches the emergency manager through the manager's connections: the
    // lighting shows the both-failed pattern while the flag is raised.
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    const auto clock = std::make_shared<FakeClock>();
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner(), clock);
    QVERIFY(rig.start());
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
    // Lets the re-initialisations after the start run out first, so that the warning compared next
    // is at rest.
    settle(rig.manager, *clock);
    QCOMPARE(machine.lightingWarning(), 0);

    QCOMPARE(machine.control(QStringLiteral("abnormal 80")), QStringLiteral("ok"));
    // The same pattern 4 as with both coolers missing in deviceEvents_data(), reached here by one
    // flag of one controller.
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 4, kDeadlineMs);
    QCOMPARE(machine.control(QStringLiteral("abnormal 00")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 0, kDeadlineMs);
}

void tst_ZephManager::resumeFromSleepReinitialisesFiveTimes()
{
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    const auto clock = std::make_shared<FakeClock>();
    PlatformRig rig(FakeGraphicsAdapters().runner(), clock);
    // Emitted on the watchdog thread, counted on this one.
    int resumed = 0;
    QObject receiver;
    // The receiver lives on this thread, so the lambda is queued to it and a plain int is enough
    // for the count. It goes up only while this thread processes events, which the QTRY waits do.
    connect(&rig.manager, &ZephManager::resumeFromSleep, &receiver, [&resumed] { ++resumed; });
    QVERIFY(rig.start());
    // The start's own initialisation runs at the speed of the transactions, not of the clock.
    QTRY_VERIFY_WITH_TIMEOUT(coolerInitialisations(machine, "cpu-cooler") >= 1
                                 && coolerInitialisations(machine, "gpu-cooler") >= 1,
                             kDeadlineMs);
    settle(rig.manager, *clock);
    // Taken after settling, so the initialisations of the start are not mistaken for those of the
    // resume.
    const int cpuInitialisations = coolerInitialisations(machine, "cpu-cooler");
    const int gpuInitialisations = coolerInitialisations(machine, "gpu-cooler");
    QCOMPARE(resumed, 0);

    // Real spacing between the five initialisations, so that they do not all compete for
    // the transport at once as instant pauses would make them.
    clock->setRealPause(DeviceSequencer::kResumeInitialisationSpacingMs, 500);
    // One second more than the gap that counts as sleep, so the watchdog's next look at the clock
    // is clearly past the limit.
    clock->jump(DeviceSequencer::kResumeGapMs + 1000);

    QTRY_COMPARE_WITH_TIMEOUT(resumed, 1, kDeadlineMs);
    // Five initialisations 2 s apart. A poll that lost the transport to one of them may
    // make the watchdog initialise that cooler once more, so the counts are minimums.
    QTRY_COMPARE_WITH_TIMEOUT(clock->pauseCount(DeviceSequencer::kResumeInitialisationSpacingMs), 5, kDeadlineMs);
    // With 2 initialisations before the jump, for example, at least 7 are needed.
    QTRY_VERIFY_WITH_TIMEOUT(coolerInitialisations(machine, "cpu-cooler") >= cpuInitialisations + 5, kDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(coolerInitialisations(machine, "gpu-cooler") >= gpuInitialisations + 5, kDeadlineMs);
    // Then the watchdog's usual pace without another resume.
    const qint64 resumedAt = clock->now();
    // Four more rounds in which the watchdog could take the same gap for a second sleep.
    QTRY_VERIFY_WITH_TIMEOUT(clock->now() > resumedAt + 4 * DeviceSequencer::kWatchdogPeriodMs, kDeadlineMs);
    // Delivers a resume signal that may still be queued, which would otherwise escape the final
    // count.
    QCoreApplication::processEvents();
    QCOMPARE(resumed, 1);
    // The pauses can be compared exactly where the initialisations cannot: an extra initialisation
    // by the watchdog does not use this spacing.
    QCOMPARE(clock->pauseCount(DeviceSequencer::kResumeInitialisationSpacingMs), 5);
}

void tst_ZephManager::noResumeWithoutGap()
{
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    const auto clock = std::make_shared<FakeClock>();
    PlatformRig rig(FakeGraphicsAdapters().runner(), clock);
    int resumed = 0;
    QObject receiver;
    connect(&rig.manager, &ZephManager::resumeFromSleep, &receiver, [&resumed] { ++resumed; });
    QVERIFY(rig.start());

    const qint64 started = clock->now();
    // The fake clock advances in ordinary watchdog pauses here, without a jump. Over ten of them
    // no step may be taken for a sleep.
    QTRY_VERIFY_WITH_TIMEOUT(clock->now() > started + 10 * DeviceSequencer::kWatchdogPeriodMs, kDeadlineMs);
    QCoreApplication::processEvents();
    QCOMPARE(resumed, 0);
}

void tst_ZephManager::watchdogReinitialisesWhatCameBack_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    // The name is used twice: in the unplug and replug commands, and to choose the branch of
    // checks in the test.
    QTest::addColumn<QString>("device");

    QTest::newRow("Quenby CPU cooler") << SimMachine::Kind::Quenby << "cpu-cooler";
    QTest::newRow("Quenby GPU cooler") << SimMachine::Kind::Quenby << "gpu-cooler";
    QTest::newRow("Quenby lighting") << SimMachine::Kind::Quenby << "lighting";
    QTest::newRow("Velmora controller") << SimMachine::Kind::Velmora << "velmora";
    QTest::newRow("Velmora lighting") << SimMachine::Kind::Velmora << "lighting";
}

void tst_ZephManager::watchdogReinitialisesWhatCameBack()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(QString, device);

    InProcessMachine machine(kind);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner());
    QVERIFY(rig.start());
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));

    // The device goes away long enough to be missed, and comes back.
    machine.control(QStringLiteral("unplug ") + device);
    if (device == QLatin1String("cpu-cooler") || device == QLatin1String("gpu-cooler")) {
        CoolerManager *cooler = device == QLatin1String("cpu-cooler") ? rig.manager.cpuCoolerManager()
                                                                      : rig.manager.gpuCoolerManager();
        // The loss must be noticed before the cooler is plugged in again; a shorter absence would
        // not count as a return, and no initialisation would follow.
        QTRY_VERIFY_WITH_TIMEOUT(!cooler->isDetected(), kDeadlineMs);
        // An unplugged cooler receives no initialisation, so this number stands still until the
        // replug.
        const int initialisations = coolerInitialisations(machine, qPrintable(device));
        machine.control(QStringLiteral("replug ") + device);
        // Exactly one more is expected: a return is answered once, and the pending flag is down
        // afterwards so that the next round does not repeat it.
        QTRY_COMPARE_WITH_TIMEOUT(coolerInitialisations(machine, qPrintable(device)), initialisations + 1,
                                  kDeadlineMs);
        QVERIFY(!cooler->reinitPending());
    } else if (device == QLatin1String("lighting")) {
        LightingManager *lighting = rig.manager.lightingManager();
        QTRY_VERIFY_WITH_TIMEOUT(!lighting->isDetected(), kDeadlineMs);
        // A warning showing before the controller went away shows again after it came back.
        rig.manager.onOverHeat(DeviceType::CpuCooler);
        // The overheat was reported while the controller was unplugged, so the 3 awaited below can
        // reach it only after this replug.
        machine.control(QStringLiteral("replug lighting"));
        QTRY_VERIFY_WITH_TIMEOUT(lighting->isDetected(), kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 3, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(!lighting->reinitPending(), kDeadlineMs);
    } else {
        LumiskManager *lumisk = rig.manager.lumiskManager();
        // The mode reads are reported on the reading thread and counted on this one.
        int modeReads = 0;
        QObject receiver;
        connect(lumisk, &LumiskManager::hardwareModeChanged, &receiver, [&modeReads] { ++modeReads; });
        QTRY_VERIFY_WITH_TIMEOUT(!lumisk->isDetected(), kDeadlineMs);
        // Reported lost at the fifth poll without an answer.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.manager.lumiskConncted(), 2 * kDeadlineMs);
        // Brings in mode reports still queued from before the loss, so they are not counted as
        // answers to the replug.
        QCoreApplication::processEvents();
        const int readsBefore = modeReads;
        machine.control(QStringLiteral("replug velmora"));
        // Any further report will do, since what matters is that the mode was asked for again
        // after the return.
        QTRY_VERIFY_WITH_TIMEOUT(modeReads > readsBefore, kDeadlineMs);
        QVERIFY(!lumisk->modePendingFlag());
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager.lumiskConncted(), kDeadlineMs);
    }
}

void tst_ZephManager::shutdownEndsEverything_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    // Says what is going on when shutdown() is called. "scanning" and "system-clock" share the
    // last branch of the test and differ in the clock the manager gets.
    QTest::addColumn<QString>("moment");

    QTest::newRow("scanning") << SimMachine::Kind::Quenby << "scanning";
    QTest::newRow("both coolers missing") << SimMachine::Kind::Quenby << "both-missing";
    QTest::newRow("device initialisation stalled") << SimMachine::Kind::Quenby << "stalled-init";
    QTest::newRow("watchdog resuming") << SimMachine::Kind::Velmora << "resuming";
    QTest::newRow("watchdog in its pause, system clock") << SimMachine::Kind::Velmora << "system-clock";
}

void tst_ZephManager::shutdownEndsEverything()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(QString, moment);

    InProcessMachine machine(kind);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    // Taken before the manager exists and compared after it has been destroyed, so a thread left
    // behind by shutdown() or the destructor shows.
    const int threads = threadCount();
    const auto fakeClock = std::make_shared<FakeClock>();
    // The fake clock exists in every row, but settle() and jump() use it in the resuming row
    // alone, where the manager runs on it. With the system clock the watchdog's pause lasts its
    // real time.
    const std::shared_ptr<ZephClock> clock =
        moment == QLatin1String("system-clock") ? std::make_shared<ZephClock>() : fakeClock;
    {
        PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner(), clock);
        QVERIFY(rig.start());
        QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));

        if (moment == QLatin1String("both-missing")) {
            machine.control(QStringLiteral("unplug cpu-cooler"));
            machine.control(QStringLiteral("unplug gpu-cooler"));
            // Missed at the fifth poll without an answer.
            QTRY_COMPARE_WITH_TIMEOUT(machine.lightingWarning(), 4, 2 * kDeadlineMs);
        } else if (moment == QLatin1String("stalled-init")) {
            // The initialisation started next meets a GPU cooler that holds its answer back for
            // 300 ms, so shutdown() has to cope with a transaction under way.
            machine.control(QStringLiteral("stall gpu-cooler 300"));
            rig.manager.startDeviceInitThread();
        } else if (moment == QLatin1String("resuming")) {
            int resumed = 0;
            QObject receiver;
            connect(&rig.manager, &ZephManager::resumeFromSleep, &receiver, [&resumed] { ++resumed; });
            settle(rig.manager, *fakeClock);
            fakeClock->jump(DeviceSequencer::kResumeGapMs + 1000);
            // Makes sure the watchdog has taken the jump for a sleep before shutdown() is called;
            // without the wait the row could pass with no resume at all.
            QTRY_COMPARE_WITH_TIMEOUT(resumed, 1, kDeadlineMs);
        } else {
            QTest::qWait(2 * DeviceSequencer::kScanIntervalMs);
        }

        QElapsedTimer elapsed;
        elapsed.start();
        rig.manager.shutdown();
        // Well under the watchdog's 5 s pause: nothing waits a pause out.
        QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
        // -1 stands for no state at all, which differs from the id 4 of the shutdown state.
        QCOMPARE(rig.manager.stateId(), -1);
        // Compared without a wait: a warning that was showing, such as the 4 of the both-missing
        // row, must be cleared before shutdown() returns.
        QCOMPARE(machine.lightingWarning(), 0);
        QVERIFY(rig.manager.devicesModel() == nullptr);

        // A scan or watchdog still alive would send something within two scan intervals and raise
        // the sum.
        const quint64 commands = allCommands(machine);
        QTest::qWait(2 * DeviceSequencer::kScanIntervalMs);
        QCOMPARE(allCommands(machine), commands);
    }
    // The rig went out of scope with the block above. The wait is for the machine's connection
    // threads, which may take a moment to end.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, kDeadlineMs);
}

void tst_ZephManager::eventsQueuedBeforeShutdownAreDropped()
{
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{kFullVelmoraCard}.runner());
    QVERIFY(rig.start());

    // Queued on the main thread, not yet delivered when shutdown runs.
    std::thread([&rig] {
        emit rig.models.cpu.overHeat(DeviceType::CpuCooler);
        emit rig.models.gpu.unDetected(DeviceType::GpuCooler);
        emit rig.models.lighting.detected(DeviceType::Lighting);
    }).join();
    // Queued even though it is called on the manager's own thread, so it waits in the same event
    // queue as the three signals above. The slot is found by its name at run time, so renaming it
    // needs a change here too.
    QMetaObject::invokeMethod(&rig.manager, "onHardwareModeChanged", Qt::QueuedConnection, Q_ARG(int, 0));
    rig.manager.shutdown();
    // The first chance for the queued events to be delivered. An overheat handled now would raise
    // a warning on a manager that has already shut down.
    QCoreApplication::processEvents();

    // Still without a state and without a warning: the late events have changed nothing.
    QCOMPARE(rig.manager.stateId(), -1);
    QCOMPARE(machine.lightingWarning(), 0);
}

void tst_ZephManager::oneTransportReachesEveryController()
{
    // A Quenby whose coolers answer; nothing else does.
    FakeControllers controllers;
    controllers.answer("7C3A/0D16", "", fakeReport({0x01, 0x3F}));
    controllers.answer("7C3A/0D17", "", fakeReport({0x01, 0x3F}));
    TestSettings settings;
    DashboardModels models;
    // The command runner returns an empty text, so no graphics card is reported, and the platform
    // has to be told from the controllers that answer.
    ZephManager manager(settings.get(), dashboardBuildDirectory(), [](const QStringList &) { return QString(); },
                        std::make_shared<FakeClock>(), controllers.link());
    manager.setModels(&models.lighting, &models.cpu, &models.gpu);

    // Two answering coolers are enough for Quenby, even with the other controllers silent.
    QCOMPARE(manager.detectPlatform(), int(ZephManager::Quenby));
    QVERIFY(!manager.probeLightingController());
    // No variant is known yet: the one asked, then the other.
    QCOMPARE(manager.lightingManager()->sendLightingCommand(QStringLiteral("0D28"), QString()), QString());

    // The platform manager's own firmware query and each manager it built went through
    // the transport it was given.
    QMap<QByteArray, QStringList> sent;
    // Groups the recorded commands by device and selector in the order they were sent, so each
    // check below looks up one such pair. A pair that was never used gives an empty list.
    for (const FakeControllers::Sent &report : controllers.sent())
        sent[report.device + '|' + report.selector] << QString::fromLatin1(report.command);
    // The firmware query was sent without a selector, so its key ends at the bar.
    QCOMPARE(sent.value("7C3A/0D27|"), QStringList{"0x20,0x01"});
    QCOMPARE(sent.value("7C3A/0D16|FF00"), QStringList{"0x01,0x3F"});
    QCOMPARE(sent.value("7C3A/0D17|FF00"), QStringList{"0x01,0x3F"});
    // Neither lighting address answers, so both are tried each time and end up with the same two
    // commands in the same order.
    QCOMPARE(sent.value("7C3A/0D18|FF1B"), (QStringList{"0x01,0x86", "0x01,0x81"}));
    QCOMPARE(sent.value("7C3A/0D28|FF1B"), (QStringList{"0x01,0x86", "0x01,0x81"}));
    // Five pairs and no more: a command to some other device or selector would add a sixth, even
    // if all the lists above were right.
    QCOMPARE(sent.size(), 5);
}

QTEST_GUILESS_MAIN(tst_ZephManager)
#include "tst_zephmanager.moc"
