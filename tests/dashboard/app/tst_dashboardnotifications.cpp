// The notification windows of the built PellixDashboard on a real X display, brought up
// by the virtual machine as the hardware would: an overheating cooler, a cooler that
// stops answering, the Velmora's abnormal-cooling flag, a brightness change made at the
// lighting controller, and an unsupported machine. Each window must appear at its size
// and place and go when its reason does. Screenshots of each are written beside the test.

#include "dashboardrig.h"
#include "simprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

// The virtual display is 1280 × 800 and has no panels: the whole screen is available.
// The warning is placed as a 521 × 400 window, then takes its card's height: 328 on
// machines other than the Velmora.
const QRect kWarningWindow(640 - 260, 400 - 200, 521, 328);
const QRect kLightingToast(1280 - 292, 16, 276, 50);
const QRect kUndetectedWindow(640 - 242, 400 - 161, 484, 322);
const QRect kInstallWindow(640 - 275, 400 - 150, 550, 300);
const QRect kAbnormalWindow(640 - 257, 400 - 178, 515, 356);

// Overheating needs 16 hot readings in a row, one a second, after the temperature has
// risen past the threshold.
constexpr int kOverheatMs = 45000;
constexpr int kDetectionMs = 30000;

} // namespace

class TestDashboardNotifications : public QObject
{
    Q_OBJECT
private slots:
    void overheatingShowsTheWarningUntilItCools();
    void unansweringCoolerShowsUndetectedDevice();
    void abnormalCoolingFlagShowsItsWindow();
    void brightnessChangeShowsTheToastForAWhile();
    void unsupportedMachineShowsTheInstallAlert();

private:
    // A virtual machine and a dashboard on it, its main window hidden so that only
    // notification windows show; false when either did not start.
    bool startOn(const QString &machine);
    int lightingCommands() const;
    bool windowShown(const QRect &geometry) const;
    void screenshot(const QString &name) const;

    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<DashboardRig> m_rig;
    QProcess *m_dashboard = nullptr;
};

bool TestDashboardNotifications::startOn(const QString &machine)
{
    m_rig.reset();
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), machine});
    if (!m_machine->start()) {
        qWarning("%s", qPrintable(m_machine->error()));
        return false;
    }
    m_rig = std::make_unique<DashboardRig>(*m_machine);
    m_dashboard = m_rig->start({QStringLiteral("--quiet")});
    // The platform has started once it talks to the lighting controller.
    return m_dashboard && m_rig->waitUntilListening()
        && DashboardRig::waitFor([&] { return lightingCommands() > 0; }, DashboardRig::kStartMs);
}

int TestDashboardNotifications::lightingCommands() const
{
    const QJsonObject state = QJsonDocument::fromJson(m_machine->state()).object();
    return state.value(QStringLiteral("controllers")).toObject().value(QStringLiteral("lighting")).toObject()
        .value(QStringLiteral("commands")).toInt();
}

bool TestDashboardNotifications::windowShown(const QRect &geometry) const
{
    return DashboardRig::visibleWindowGeometries(m_dashboard->processId()).contains(geometry);
}

void TestDashboardNotifications::screenshot(const QString &name) const
{
    // A window is mapped before its first frame is drawn.
    QTest::qWait(1000);
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png"));
    DashboardRig::tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    qInfo("Screenshot: %s", qPrintable(path));
}

void TestDashboardNotifications::overheatingShowsTheWarningUntilItCools()
{
    QVERIFY(startOn(QStringLiteral("quenby")));
    m_machine->control(QStringLiteral("temp cpu 99"));
    QTest::qWait(6000);
    QVERIFY2(!windowShown(kWarningWindow), "the warning came before 16 hot readings");
    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kWarningWindow); }, kOverheatMs));
    screenshot(QStringLiteral("notification-warning"));

    m_machine->control(QStringLiteral("temp cpu 45"));
    QVERIFY2(DashboardRig::waitFor([&] { return !windowShown(kWarningWindow); }, kDetectionMs),
             "the warning stayed after the cooler cooled down");
}

void TestDashboardNotifications::unansweringCoolerShowsUndetectedDevice()
{
    QVERIFY(startOn(QStringLiteral("quenby")));
    QTest::qWait(3000);
    m_machine->control(QStringLiteral("unplug gpu-cooler"));
    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kUndetectedWindow); }, kDetectionMs));
    screenshot(QStringLiteral("notification-undetected"));

    m_machine->control(QStringLiteral("replug gpu-cooler"));
    QVERIFY2(DashboardRig::waitFor([&] { return !windowShown(kUndetectedWindow); }, kDetectionMs),
             "the window stayed after the cooler came back");
}

void TestDashboardNotifications::abnormalCoolingFlagShowsItsWindow()
{
    QVERIFY(startOn(QStringLiteral("velmora")));
    QTest::qWait(3000);
    m_machine->control(QStringLiteral("abnormal 01"));
    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kAbnormalWindow); }, kDetectionMs));
    screenshot(QStringLiteral("notification-abnormal"));

    m_machine->control(QStringLiteral("abnormal 00"));
    QVERIFY2(DashboardRig::waitFor([&] { return !windowShown(kAbnormalWindow); }, kDetectionMs),
             "the window stayed after the flag cleared");
}

void TestDashboardNotifications::brightnessChangeShowsTheToastForAWhile()
{
    QVERIFY(startOn(QStringLiteral("velmora")));
    // The lighting controller's first answer shows the toast once; let it go.
    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kLightingToast); }, DashboardRig::kStartMs));
    QVERIFY(DashboardRig::waitFor([&] { return !windowShown(kLightingToast); }, 10000));

    // Another program sets brightness 0x40 at the controller; the dashboard reads it back.
    QProcess send;
    send.setProcessEnvironment(m_rig->environment());
    send.start(SimProcess::binDir() + QStringLiteral("/pellix-hidsend"),
               {QStringLiteral("7C3A/0D18"), QStringLiteral("FF1B"),
                QStringLiteral("0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x03,0x40,0x03,0x80,0x80,0x80,0x00,0x00,0x00")});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);

    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kLightingToast); }, 10000));
    screenshot(QStringLiteral("notification-lighting"));
    QElapsedTimer shown;
    shown.start();
    QVERIFY(DashboardRig::waitFor([&] { return !windowShown(kLightingToast); }, 10000));
    QVERIFY2(shown.elapsed() > 1500, "the toast went long before its 3 s");
}

void TestDashboardNotifications::unsupportedMachineShowsTheInstallAlert()
{
    QVERIFY(startOn(QStringLiteral("unsupported")));
    QVERIFY(DashboardRig::waitFor([&] { return windowShown(kInstallWindow); }, kDetectionMs));
    screenshot(QStringLiteral("notification-install"));
}

QTEST_GUILESS_MAIN(TestDashboardNotifications)
#include "tst_dashboardnotifications.moc"
