// The emergency manager with a lighting manager and a faked lighting controller: reason
// priorities, the command each leaves on the controller, the both-failed mode on its own
// thread, abnormal cooling, reapplying and clean-up.

#include "core/workerthread.h"
#include "devicefixture.h"
#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "fakecontrollers.h"
#include "models/lightingmodel.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

constexpr int kDeadlineMs = 5000;

const QByteArray kLighting = QByteArrayLiteral("7C3A/0D18");
const QVector<int> kWarningPrefix = {0x01, 0x8F, 0x00, 0x00, 0x00, 0x02, 0x02};

// The warning pattern of a warning command (the end command is pattern 0), or -1 for
// any other command.
int warningPattern(const QByteArray &command)
{
    if (command.count(',') != kWarningPrefix.size())
        return -1;
    for (int k = 0; k < kWarningPrefix.size(); ++k) {
        if (fakeCommandByte(command, k) != kWarningPrefix.at(k))
            return -1;
    }
    return fakeCommandByte(command, kWarningPrefix.size());
}

} // namespace

class tst_EmergencyManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reasonsByPriority_data();
    void reasonsByPriority();
    void bothCoolersMissing();
    void abnormalCoolingAndItsEnd();
    void sameAbnormalReportTwiceEvaluatesOnce();
    void reapplyResendsTheWarningOnShow_data();
    void reapplyResendsTheWarningOnShow();
    void unansweredCommandIsSentAgain_data();
    void unansweredCommandIsSentAgain();
    void withoutALightingManagerOnlyDecides();
    void failedModeLeavesNoThreadBehind();
    void commandsGoThroughTheDeviceThreadInOrder();

private:
    // The pattern of each warning command sent to the controller, in order.
    QList<int> warningsSent() const;

    std::unique_ptr<FakeControllers> m_controllers;
    // The warning pattern the controller shows: set by each warning command it answers.
    std::atomic<int> m_shownWarning{0};
    // While set, the controller answers no command and a warning command is lost.
    std::atomic<bool> m_losing{false};
    std::unique_ptr<LightingModel> m_model;
    std::unique_ptr<LightingManager> m_lighting;
    std::unique_ptr<EmergencyManager> m_emergency;
};

void tst_EmergencyManager::init()
{
    m_shownWarning = 0;
    m_losing = false;
    m_controllers = std::make_unique<FakeControllers>();
    m_controllers->unplug("7C3A/0D28");
    m_controllers->script(kLighting, "", [this](const QByteArray &command) {
        if (m_losing)
            return QString();
        const int pattern = warningPattern(command);
        if (pattern >= 0)
            m_shownWarning = pattern;
        return fakeEcho(command);
    });
    m_model = std::make_unique<LightingModel>(QStringLiteral("Static"), QColor(10, 20, 30), 100);
    m_lighting = std::make_unique<LightingManager>(m_controllers->link());
    m_lighting->setModel(m_model.get());
    m_lighting->initLighting();
    m_emergency = std::make_unique<EmergencyManager>();
    m_emergency->setLightingManager(m_lighting.get());
}

void tst_EmergencyManager::cleanup()
{
    m_emergency.reset();
    m_lighting.reset();
    m_model.reset();
    m_controllers.reset();
}

QList<int> tst_EmergencyManager::warningsSent() const
{
    QList<int> patterns;
    for (const FakeControllers::Sent &report : m_controllers->sent()) {
        const int pattern = warningPattern(report.command);
        if (report.device == kLighting && pattern >= 0)
            patterns << pattern;
    }
    return patterns;
}

void tst_EmergencyManager::reasonsByPriority_data()
{
    // Events: "cpu+" CPU cooler missing, "cpu-" back; "gpu+", "gpu-"; "heat+", "heat-".
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("sent");   // patterns sent, in order
    QTest::newRow("overheating") << QStringList{"heat+"} << 2 << QList<int>{3};
    QTest::newRow("overheating reported twice") << QStringList{"heat+", "heat+"} << 2 << QList<int>{3};
    QTest::newRow("overheating ends") << QStringList{"heat+", "heat-"} << 4 << QList<int>{3, 0};
    QTest::newRow("GPU cooler before overheating") << QStringList{"gpu+", "heat+"} << 1 << QList<int>{1};
    QTest::newRow("GPU cooler back, overheating left")
        << QStringList{"gpu+", "heat+", "gpu-"} << 2 << QList<int>{1, 3};
    QTest::newRow("CPU cooler replaces overheating") << QStringList{"heat+", "cpu+"} << 0 << QList<int>{3, 2};
    QTest::newRow("CPU cooler missing alone") << QStringList{"cpu+"} << 0 << QList<int>{2};
    QTest::newRow("CPU cooler back") << QStringList{"cpu+", "cpu-"} << 4 << QList<int>{2, 0};
    QTest::newRow("all clear twice sends one end") << QStringList{"gpu+", "gpu-", "gpu-"} << 4 << QList<int>{1, 0};
    QTest::newRow("nothing wrong") << QStringList{"gpu-", "heat-"} << 4 << QList<int>{};
}

void tst_EmergencyManager::reasonsByPriority()
{
    QFETCH(QStringList, events);
    QFETCH(int, status);
    QFETCH(QList<int>, sent);
    for (const QString &event : events) {
        const bool on = event.endsWith(QLatin1Char('+'));
        if (event.startsWith(QLatin1String("cpu")))
            m_emergency->setCpuUndetected(on);
        else if (event.startsWith(QLatin1String("gpu")))
            m_emergency->setGpuUndetected(on);
        else
            m_emergency->setOverheat(on);
    }
    QCOMPARE(m_emergency->status(), status);
    QCOMPARE(warningsSent(), sent);
    QCOMPARE(m_shownWarning.load(), sent.isEmpty() ? 0 : sent.last());
    QCOMPARE(m_emergency->isActive(), status != EmergencyManager::kNoReason);
}

void tst_EmergencyManager::bothCoolersMissing()
{
    m_emergency->setGpuUndetected(true);
    m_emergency->setCpuUndetected(true);
    QCOMPARE(m_emergency->mode(), EmergencyManager::kBothFailedMode);
    QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), 4, kDeadlineMs);
    m_emergency->evaluate();
    m_emergency->setOverheat(true);
    QCOMPARE(m_emergency->status(), 1);   // not changed while both have failed

    // One cooler back: the thread ends, the warning is ended and the other cooler shows.
    m_emergency->setGpuUndetected(false);
    QCOMPARE(m_emergency->mode(), EmergencyManager::kNormalMode);
    QCOMPARE(warningsSent(), (QList<int>{1, 4, 0, 2}));
    QCOMPARE(m_emergency->status(), 0);

    m_emergency->setCpuUndetected(false);
    m_emergency->setOverheat(false);
    QCOMPARE(m_shownWarning.load(), 0);
}

void tst_EmergencyManager::abnormalCoolingAndItsEnd()
{
    m_emergency->onAbnormal(true);
    QCOMPARE(m_emergency->mode(), EmergencyManager::kBothFailedMode);
    QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), 4, kDeadlineMs);
    QCOMPARE(m_emergency->status(), EmergencyManager::kNoReason);

    m_emergency->onAbnormal(false);
    QCOMPARE(m_emergency->mode(), EmergencyManager::kNormalMode);
    QCOMPARE(m_shownWarning.load(), 0);
    QCOMPARE(warningsSent(), (QList<int>{4, 0}));
}

void tst_EmergencyManager::sameAbnormalReportTwiceEvaluatesOnce()
{
    m_emergency->onAbnormal(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), 4, kDeadlineMs);
    m_emergency->onAbnormal(true);
    QCOMPARE(warningsSent(), QList<int>{4});

    // A cleared report that comes twice ends the warning once.
    m_emergency->onAbnormal(false);
    m_emergency->onAbnormal(false);
    QCOMPARE(warningsSent(), (QList<int>{4, 0}));
}

void tst_EmergencyManager::reapplyResendsTheWarningOnShow_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("pattern");   // -1: nothing to resend
    QTest::newRow("overheating") << QStringLiteral("heat") << 3;
    QTest::newRow("both failed") << QStringLiteral("abnormal") << 4;
    QTest::newRow("nothing wrong") << QString() << -1;
}

void tst_EmergencyManager::reapplyResendsTheWarningOnShow()
{
    QFETCH(QString, cause);
    QFETCH(int, pattern);
    if (cause == QLatin1String("heat"))
        m_emergency->setOverheat(true);
    else if (cause == QLatin1String("abnormal"))
        m_emergency->onAbnormal(true);
    if (pattern >= 0)
        QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), pattern, kDeadlineMs);

    // The controller was away and lost the pattern; it comes back and is set up again.
    m_shownWarning = 0;
    const int sentBefore = warningsSent().size();
    m_emergency->reapply();
    QCOMPARE(m_shownWarning.load(), pattern < 0 ? 0 : pattern);
    QCOMPARE(warningsSent().size(), sentBefore + (pattern < 0 ? 0 : 1));
}

void tst_EmergencyManager::unansweredCommandIsSentAgain_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("causeGone");   // the cause is gone while the controller is silent
    QTest::addColumn<int>("pattern");
    QTest::newRow("warning") << QStringLiteral("heat") << false << 3;
    QTest::newRow("end of a warning") << QStringLiteral("heat") << true << 0;
    QTest::newRow("both failed") << QStringLiteral("abnormal") << false << 4;
    QTest::newRow("end of both failed") << QStringLiteral("abnormal") << true << 0;
}

void tst_EmergencyManager::unansweredCommandIsSentAgain()
{
    QFETCH(QString, cause);
    QFETCH(bool, causeGone);
    QFETCH(int, pattern);
    auto setCause = [&](bool on) {
        if (cause == QLatin1String("heat"))
            m_emergency->setOverheat(on);
        else
            m_emergency->onAbnormal(on);
    };
    if (causeGone) {
        setCause(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_shownWarning.load() != 0, kDeadlineMs);
    }

    // The command reaches the controller but is lost: no answer, nothing shown.
    m_losing = true;
    m_shownWarning = 7;
    const int taken = m_controllers->count(kLighting);
    setCause(!causeGone);
    QTRY_VERIFY_WITH_TIMEOUT(m_controllers->count(kLighting) > taken, kDeadlineMs);
    m_losing = false;
    QCOMPARE(m_shownWarning.load(), 7);

    // The next evaluation, whatever caused it, sends the command again.
    m_emergency->evaluate();
    QCOMPARE(m_shownWarning.load(), pattern);
    QCOMPARE(warningsSent().last(), pattern);
    const int sent = m_controllers->count(kLighting);
    m_emergency->evaluate();
    QCOMPARE(m_controllers->count(kLighting), sent);
}

void tst_EmergencyManager::withoutALightingManagerOnlyDecides()
{
    EmergencyManager emergency;
    emergency.setOverheat(true);
    QCOMPARE(emergency.status(), 2);
    QVERIFY(emergency.isActive());
    QCOMPARE(m_shownWarning.load(), 0);

    // Given a lighting manager later, the end of the warning still goes out.
    m_lighting->runEmergency(EmergencyManager::warningCommand(EmergencyManager::Overheat));
    emergency.setLightingManager(m_lighting.get());
    emergency.stop();
    QCOMPARE(m_shownWarning.load(), 0);
    QVERIFY(!emergency.isActive());
}

void tst_EmergencyManager::failedModeLeavesNoThreadBehind()
{
    // Warm up, so that threads Qt keeps for itself already exist.
    m_emergency->onAbnormal(true);
    m_emergency->onAbnormal(false);
    const int threads = threadCount();

    for (int i = 0; i < 20; ++i) {
        m_emergency->setCpuUndetected(true);
        m_emergency->setGpuUndetected(true);
        if (i % 2 == 0)
            QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), 4, kDeadlineMs);
        m_emergency->setCpuUndetected(false);
        m_emergency->setGpuUndetected(false);
        QCOMPARE(m_emergency->mode(), EmergencyManager::kNormalMode);
    }
    QCOMPARE(m_shownWarning.load(), 0);
    // A joined thread may still take a moment to leave the process.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, kDeadlineMs);

    // Destroyed in the middle of a both-failed mode: its thread is joined.
    m_emergency->onAbnormal(true);
    m_emergency.reset();
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, kDeadlineMs);
}

void tst_EmergencyManager::commandsGoThroughTheDeviceThreadInOrder()
{
    WorkerThread device(QStringLiteral("device"));
    m_emergency->setLightingManager(m_lighting.get(), &device);
    std::thread::id deviceThread;
    device.post([&deviceThread] { deviceThread = std::this_thread::get_id(); });
    // The device thread is busy: the decisions are made without waiting for it.
    std::atomic<bool> busy{true};
    device.post([&busy] {
        while (busy)
            QThread::msleep(1);
    });
    m_emergency->setOverheat(true);
    m_emergency->setGpuUndetected(true);
    m_emergency->setGpuUndetected(false);
    m_emergency->setOverheat(false);
    QCOMPARE(m_emergency->status(), int(EmergencyManager::kNoReason));
    QVERIFY(!m_emergency->isActive());
    QCOMPARE(warningsSent(), QList<int>{});

    busy = false;
    QTRY_COMPARE_WITH_TIMEOUT(warningsSent(), (QList<int>{3, 1, 3, 0}), kDeadlineMs);
    device.stop();
    for (const FakeControllers::Sent &report : m_controllers->sent()) {
        if (warningPattern(report.command) >= 0)
            QVERIFY(report.thread == deviceThread);
    }

    // A command the controller did not answer is known as such back on this thread and
    // is sent again at the next evaluation.
    WorkerThread again(QStringLiteral("device"));
    m_emergency->setLightingManager(m_lighting.get(), &again);
    m_controllers->unplug(kLighting);
    m_emergency->setOverheat(true);
    // Once a later job has run, the command has been tried and its outcome posted back.
    std::atomic<bool> tried{false};
    again.post([&tried] { tried = true; });
    QTRY_VERIFY_WITH_TIMEOUT(tried, kDeadlineMs);
    QCoreApplication::processEvents();
    QCOMPARE(m_shownWarning.load(), 0);
    m_controllers->replug(kLighting);
    m_emergency->setOverheat(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_shownWarning.load(), 3, kDeadlineMs);
    again.stop();
    // The manager outlives this device thread: its last command, at its end, must not be
    // posted to a thread that is gone.
    m_emergency->setLightingManager(m_lighting.get());
}

QTEST_GUILESS_MAIN(tst_EmergencyManager)
#include "tst_emergencymanager.moc"
