// The low-end platform manager: the GPU side of a Quenby Lite fed from the service's
// datagrams, its thresholds and the Quenby Lite flag.

#include "devicefixture.h"
#include "devices/airloommanager.h"
#include "devices/zephlowendmanager.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>

using SettingsValues = QMap<QString, QString>;

namespace {

// Real-time limit for a datagram to arrive. The QTRY macros return as soon as their condition
// holds, so a long limit costs time only when a test fails.
constexpr int kDeadlineMs = 5000;

} // namespace

// Each test sends a datagram to the manager's service link, waits until the link holds it, and
// then calls readServiceData() itself, so the moment of a read is the test's choice. The results
// are checked in the cooler model, its fan model and the signal isReadCPUIDGPUFan.
class tst_ZephLowEndManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void feedsTheGpuModel_data();
    void feedsTheGpuModel();
    void noFreshDataHidesTheFans();
    void nothingWithoutAModel();
    void thresholds_data();
    void thresholds();
    void quenbyLiteFlagSignalsOnChange();

private:
    void setUp(const SettingsValues &settings = {});

    // Milliseconds returned by the clock callback given to the manager. The time stands still
    // unless a test adds to it, so data stay fresh however long a wait takes. One test object
    // serves all tests, so an advance is kept for the tests after it.
    std::atomic<qint64> m_clock{1'000'000};
    std::unique_ptr<TestSettings> m_settings;
    std::unique_ptr<CoolerModel> m_gpu;
    std::unique_ptr<FanModel> m_fans;
    std::unique_ptr<ZephLowEndManager> m_manager;
};

void tst_ZephLowEndManager::init()
{
    setUp();
}

void tst_ZephLowEndManager::cleanup()
{
    // The manager goes first because it was given pointers to the GPU model and the settings; the
    // model goes before the fan model it points to.
    m_manager.reset();
    m_gpu.reset();
    m_fans.reset();
    m_settings.reset();
}

void tst_ZephLowEndManager::setUp(const SettingsValues &settings)
{
    // thresholds() calls this a second time after init(). The old manager has to be gone before
    // the settings and models it points to are replaced below.
    m_manager.reset();
    m_settings = std::make_unique<TestSettings>(settings);
    m_gpu = std::make_unique<CoolerModel>(DeviceType::GpuCooler);
    m_fans = std::make_unique<FanModel>();
    m_fans->init();
    m_gpu->setFanModel(m_fans.get());
    m_manager = std::make_unique<ZephLowEndManager>(m_settings->get(), [this] { return m_clock.load(); });
    m_manager->setModel(m_gpu.get());
}

void tst_ZephLowEndManager::feedsTheGpuModel_data()
{
    QTest::addColumn<bool>("otherGpus");
    QTest::addColumn<int>("temperature");
    // Both rows send the same 66 degrees; the flag alone decides whether the model shows 66 or
    // stays at 0.
    QTest::newRow("recognised card") << false << 66;
    QTest::newRow("other card: the temperature stays 0") << true << 0;
}

void tst_ZephLowEndManager::feedsTheGpuModel()
{
    QFETCH(bool, otherGpus);
    QFETCH(int, temperature);
    // Set on the settings the manager already holds, so the flag has to take effect without
    // building the manager again.
    m_settings->get()->setIsOtherGpus(otherGpus);
    QSignalSpy readSpy(m_manager.get(), &ZephLowEndManager::isReadCPUIDGPUFan);
    sendToServiceLink(sensorDatagram(45, 66, 1700, 1800, 1900));
    int fans[3] = {};
    // The datagram arrives some time after it was sent. Reading before the link has it would
    // report false and leave the fans without speeds.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->serviceLink()->gpuFanSpeeds(fans[0], fans[1], fans[2]), kDeadlineMs);

    m_manager->readServiceData();
    QCOMPARE(readSpy.count(), 1);
    QCOMPARE(readSpy.at(0).at(0).toBool(), true);
    QCOMPARE((QList<int>{m_fans->rpm(0), m_fans->rpm(1), m_fans->rpm(2)}), (QList<int>{1700, 1800, 1900}));
    QCOMPARE(m_gpu->currentTempValue(), temperature);
}

void tst_ZephLowEndManager::noFreshDataHidesTheFans()
{
    QSignalSpy readSpy(m_manager.get(), &ZephLowEndManager::isReadCPUIDGPUFan);
    sendToServiceLink(sensorDatagram(45, 66, 1700, 1800, 1900));
    float cpu = 0;
    float gpu = 0;
    // Whole numbers of this size are exact in a float, so comparing with == is reliable here.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->serviceLink()->temperatures(cpu, gpu) && gpu == 66.0F, kDeadlineMs);
    m_manager->readServiceData();
    QCOMPARE(m_gpu->currentTempValue(), 66);

    // The service stops: the first tick after 7 s of silence hides the fans and keeps
    // the last temperature shown.
    m_clock += 7001;
    m_manager->readServiceData();
    QCOMPARE(readSpy.last().at(0).toBool(), false);
    // A hidden fan reads -1, where 1700, 1800 and 1900 stood before the silence.
    QCOMPARE((QList<int>{m_fans->rpm(0), m_fans->rpm(1), m_fans->rpm(2)}), (QList<int>{-1, -1, -1}));
    QCOMPARE(m_gpu->currentTempValue(), 66);

    // Fans the service does not know are hidden the same way while data are fresh.
    sendToServiceLink(sensorDatagram(47, 68, -1, -1, -1));
    // The clock stays at its advanced time, and the new datagram still counts as fresh. Waiting
    // for 68 tells it from the first one, which carried 66.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->serviceLink()->temperatures(cpu, gpu) && gpu == 68.0F, kDeadlineMs);
    m_manager->readServiceData();
    QCOMPARE(readSpy.last().at(0).toBool(), false);
    QCOMPARE(m_fans->rpm(0), -1);
    QCOMPARE(m_gpu->currentTempValue(), 68);
}

void tst_ZephLowEndManager::nothingWithoutAModel()
{
    // Takes away the model that setUp() attached; both calls below must then return without a
    // signal.
    m_manager->setModel(nullptr);
    QSignalSpy readSpy(m_manager.get(), &ZephLowEndManager::isReadCPUIDGPUFan);
    m_manager->readServiceData();
    m_manager->applyThresholds();
    QVERIFY(readSpy.isEmpty());
}

void tst_ZephLowEndManager::thresholds_data()
{
    QTest::addColumn<SettingsValues>("settings");
    QTest::addColumn<QList<int>>("gpu");   // overheat, hot, warm
    const SettingsValues overrides = {{"UsbDebugger", "true"},
                                      {"GPU_OverHeating", "85"},
                                      {"GPU_RedColor", "80"},
                                      {"GPU_YellowColor", "70"}};
    SettingsValues withoutDebugger = overrides;
    withoutDebugger.remove("UsbDebugger");
    // The thresholds are not in falling order: by default hot (105) lies above overheat, and warm
    // equals overheat at 90.
    QTest::newRow("defaults") << SettingsValues() << QList<int>{90, 105, 90};
    QTest::newRow("overrides") << overrides << QList<int>{85, 80, 70};
    QTest::newRow("overrides need the USB debugger") << withoutDebugger << QList<int>{90, 105, 90};
}

void tst_ZephLowEndManager::thresholds()
{
    QFETCH(SettingsValues, settings);
    QFETCH(QList<int>, gpu);
    // Replaces what init() built with empty settings, so that the manager works on the row's
    // values.
    setUp(settings);
    m_manager->applyThresholds();
    QCOMPARE((QList<int>{m_gpu->overheatThreshold(), m_gpu->hotThreshold(), m_gpu->warmThreshold()}), gpu);
}

void tst_ZephLowEndManager::quenbyLiteFlagSignalsOnChange()
{
    QSignalSpy spy(m_manager.get(), &ZephLowEndManager::quenbyLiteChanged);
    m_manager->setQuenbyLite(true);
    m_manager->setQuenbyLite(true);
    // The second call with true changes nothing, so the count stays at 1; going back to false
    // makes it 2.
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_manager->isQuenbyLite());
    m_manager->setQuenbyLite(false);
    QCOMPARE(spy.count(), 2);
}

QTEST_GUILESS_MAIN(tst_ZephLowEndManager)
#include "tst_zephlowendmanager.moc"
