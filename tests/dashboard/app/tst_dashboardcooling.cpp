// The cooling page of the dashboard's window as the user gets it, on a virtual Velmora:
// the presets and a custom curve chosen there by clicks and drags reach the Velmora
// controller, whose fans then follow them, and the window says so. Any QML warning
// fails the test. Screenshots go to the build folder (cooling-*.png).

#include "../fancurve/curvefixture.h"
#include "devices/devicesequencer.h"
#include "devices/lumiskmanager.h"
#include "fancurve/curvepointmodel.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvetoolmanager.h"
#include "machinescene.h"
#include "warningrecorder.h"

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kControllerMs = 15000;

} // namespace

class TestDashboardCooling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void presetsReachTheController();
    void customCurveReachesTheController();

private:
    // Starts the Velmora and the window on it, and opens the cooling page.
    bool openCoolingPage();
    FanCurveToolManager *tool() const;
    QQuickItem *item(const QString &objectName) const;
    QQuickItem *itemIn(const QString &parentName, const QString &childName) const;
    void click(const QString &objectName);
    // Clicks ACTIVATE and waits for the toast of the outcome.
    void activate(const QString &toast);
    QJsonObject velmora() const { return m_scene.controller(QStringLiteral("velmora")); }
    // The points of a fan's curve that the controller runs, and where it has them from.
    QPair<QVector<QPoint>, QString> curveInForce(int fanIndex) const;
    // The speed of a fan of the machine, by its index.
    int fanRpm(int fanIndex) const;
    void control(const QString &command);
    void screenshot(const QString &name) const;

    std::unique_ptr<WarningRecorder> m_warnings;
    QTemporaryDir m_dataFolder;
    MachineScene m_scene;
};

void TestDashboardCooling::initTestCase()
{
    m_warnings = std::make_unique<WarningRecorder>();
    // The notification windows are built once per process on the settings of AppData.
    qputenv("AppData", m_dataFolder.filePath(QStringLiteral("appdata")).toUtf8());
    DashboardScene::loadFonts();
}

void TestDashboardCooling::cleanup()
{
    m_scene.stop();
    QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    m_warnings->clear();
}

bool TestDashboardCooling::openCoolingPage()
{
    const QString folder = m_dataFolder.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    if (!m_scene.start(QStringLiteral("velmora"), folder, QStringLiteral(POWERSHELL_PATH)))
        return false;
    // The tabs show once the machine is known to run fan curves.
    QQuickItem *tab = item(QStringLiteral("tabCOOLING"));
    if (!tab || !QTest::qWaitFor([tab] { return tab->isVisible(); }, kControllerMs))
        return false;
    // The controller's mode is read at start and once more after its first answer; each
    // reading moves the page to that mode, so the test's clicks come after both.
    QSignalSpy modeRead(m_scene.rig()->zeph()->lumiskManager(), &LumiskManager::hardwareModeChanged);
    if (!QTest::qWaitFor([&modeRead] { return modeRead.count() >= 1; }, kControllerMs))
        return false;
    for (int before = -1; before != modeRead.count();) {
        before = modeRead.count();
        QTest::qWait(DeviceSequencer::kWatchdogPeriodMs + 1000);
    }
    m_scene.rig()->click(tab);
    return QTest::qWaitFor([this] { return item(QStringLiteral("presetMode")) != nullptr; }, 5000);
}

FanCurveToolManager *TestDashboardCooling::tool() const
{
    return qobject_cast<FanCurveToolManager *>(m_scene.rig()->zeph()->fanCurveTool());
}

QQuickItem *TestDashboardCooling::item(const QString &objectName) const
{
    return m_scene.rig()->item(objectName);
}

QQuickItem *TestDashboardCooling::itemIn(const QString &parentName, const QString &childName) const
{
    QQuickItem *parent = item(parentName);
    return parent ? findItem(parent, childName) : nullptr;
}

void TestDashboardCooling::click(const QString &objectName)
{
    QQuickItem *target = item(objectName);
    QVERIFY2(target, qPrintable(QStringLiteral("no %1").arg(objectName)));
    m_scene.rig()->click(target);
}

void TestDashboardCooling::activate(const QString &toast)
{
    QQuickItem *button = item(QStringLiteral("activate"));
    QVERIFY(button);
    QTRY_VERIFY(button->isEnabled());
    m_scene.rig()->click(button);
    QQuickItem *shown = item(QStringLiteral("toast"));
    QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), kControllerMs);
    QCOMPARE(shown->property("text").toString(), toast);
}

QPair<QVector<QPoint>, QString> TestDashboardCooling::curveInForce(int fanIndex) const
{
    for (const QJsonValue &entry : velmora().value(QStringLiteral("curves")).toArray()) {
        const QJsonObject curve = entry.toObject();
        if (curve.value(QStringLiteral("fan")).toInt() != fanIndex)
            continue;
        QVector<QPoint> points;
        for (const QJsonValue &point : curve.value(QStringLiteral("points")).toArray())
            points.append(QPoint(point.toArray().at(0).toInt(), point.toArray().at(1).toInt()));
        return {points, curve.value(QStringLiteral("source")).toString()};
    }
    return {};
}

int TestDashboardCooling::fanRpm(int fanIndex) const
{
    for (const QJsonValue &fan : m_scene.state().value(QStringLiteral("fans")).toArray()) {
        if (fan.toObject().value(QStringLiteral("index")).toInt() == fanIndex)
            return fan.toObject().value(QStringLiteral("rpm")).toInt();
    }
    return -1;
}

void TestDashboardCooling::control(const QString &command)
{
    QCOMPARE(m_scene.machine()->control(command), QStringLiteral("ok"));
}

void TestDashboardCooling::screenshot(const QString &name) const
{
    QVERIFY(!m_scene.screenshot(QStringLiteral(SCREENSHOT_DIR), name).isEmpty());
}

// Quiet, then Balanced: the controller takes each preset and runs its own curves, the
// page follows the mode it reports back, and its fans show the controller's speeds.
void TestDashboardCooling::presetsReachTheController()
{
    QVERIFY(openCoolingPage());
    DeviceFanCurveModel *curves = tool()->fanCurveModel();
    QCOMPARE(curves->hardwareMode(), int(DeviceFanCurveModel::BalancedMode));
    QVERIFY(item(QStringLiteral("cpuCooling"))->isVisible());
    QVERIFY(!item(QStringLiteral("activate"))->isEnabled());
    screenshot(QStringLiteral("cooling-balanced"));

    click(QStringLiteral("radio0"));
    QCOMPARE(curves->currentMode(), int(DeviceFanCurveModel::QuietMode));
    activate(QStringLiteral("Quiet Mode Active"));
    QCOMPARE(velmora().value(QStringLiteral("mode")).toInt(), 0);
    QCOMPARE(curveInForce(0).second, QStringLiteral("quiet"));
    // The controller's mode is read back within a round of the watchdog; until then the
    // choice is locked.
    QTRY_VERIFY_WITH_TIMEOUT(!curves->hardwareStateChange(), kControllerMs);
    QVERIFY(item(QStringLiteral("radio1"))->isEnabled());
    QVERIFY(!item(QStringLiteral("activate"))->isEnabled());
    screenshot(QStringLiteral("cooling-quiet"));

    click(QStringLiteral("radio1"));
    activate(QStringLiteral("Balanced Mode Active"));
    QCOMPARE(velmora().value(QStringLiteral("mode")).toInt(), 1);
    const auto balanced = curveInForce(0);
    QCOMPARE(balanced.second, QStringLiteral("balanced"));

    // The GPU fans turn at the balanced curve's speed for the GPU side's temperature,
    // and the page shows the speeds the controller reports.
    control(QStringLiteral("temp gpu 66"));
    control(QStringLiteral("advance 60"));
    QVector<QPair<int, int>> points;
    for (const QPoint &point : balanced.first)
        points.append({point.x(), point.y()});
    FanCurveModel expected(0);
    expected.setRising(makeCurve(points));
    QVERIFY2(qAbs(fanRpm(0) - rpmAt(expected, 66)) <= 30,
             qPrintable(QStringLiteral("%1 RPM, curve %2 RPM").arg(fanRpm(0)).arg(rpmAt(expected, 66))));
    QQuickItem *speed = findItem(itemIn(QStringLiteral("gpuFanMonitor"), QStringLiteral("fanPanel0")),
                                 QStringLiteral("value"));
    QVERIFY(speed);
    QTRY_COMPARE_WITH_TIMEOUT(speed->property("text").toString(), QString::number(fanRpm(0)), kControllerMs);
}

// In custom mode the user raises a point of GPU fan 1's curve and activates the
// profile: the controller runs that curve, and the fan follows it.
void TestDashboardCooling::customCurveReachesTheController()
{
    QVERIFY(openCoolingPage());
    DeviceFanCurveModel *curves = tool()->fanCurveModel();
    click(QStringLiteral("radio2"));
    QTRY_VERIFY(item(QStringLiteral("fanSettings"))->isVisible());
    QCOMPARE(tool()->selectedDeviceIndex(), 0);
    screenshot(QStringLiteral("cooling-custom"));

    // Point 3 goes up by a third of the graph; the points after it rise with it.
    QQuickItem *handle = itemIn(QStringLiteral("curveEditor"), QStringLiteral("handle3"));
    QQuickItem *editor = item(QStringLiteral("curveEditor"));
    QVERIFY(handle && editor);
    const QPoint from = handle->mapToScene(QPointF(8, 8)).toPoint();
    const QPoint to = from - QPoint(0, int((editor->height() - 57) / 3));
    QTest::mousePress(m_scene.rig()->window(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(m_scene.rig()->window(), (from + to) / 2);
    QTest::mouseMove(m_scene.rig()->window(), to);
    QTest::mouseRelease(m_scene.rig()->window(), Qt::LeftButton, Qt::NoModifier, to);
    const QVector<PointData> edited = tool()->pointModel()->points();
    QVERIFY2(edited.at(3).y > 1300 + 600, qPrintable(QString::number(edited.at(3).y)));
    QCOMPARE(edited.at(4).y, edited.at(3).y);

    activate(QStringLiteral("Custom Profile CUSTOM Active"));
    QCOMPARE(velmora().value(QStringLiteral("mode")).toInt(), 2);
    const QSharedPointer<FanCurveModel> sent = curves->curveAt(0);
    const auto running = curveInForce(0);
    QCOMPARE(running.second, QStringLiteral("uploaded"));
    QVector<QPoint> expected;
    for (int i = 0; i < sent->temperatures().size(); ++i)
        expected.append(QPoint(sent->temperatures().at(i), sent->rpms().at(i)));
    QCOMPARE(running.first, expected);
    QCOMPARE(expected.at(3), QPoint(65, qRound(edited.at(3).y)));

    control(QStringLiteral("temp gpu 66"));
    control(QStringLiteral("advance 60"));
    QVERIFY2(qAbs(fanRpm(0) - rpmAt(*sent, 66)) <= 30,
             qPrintable(QStringLiteral("%1 RPM, curve %2 RPM").arg(fanRpm(0)).arg(rpmAt(*sent, 66))));
    QQuickItem *cell = findItem(itemIn(QStringLiteral("sensors"), QStringLiteral("gpuGrid")), QStringLiteral("speed"));
    QVERIFY(cell);
    QTRY_COMPARE_WITH_TIMEOUT(cell->property("text").toString(), QString::number(fanRpm(0)), kControllerMs);

    // The editor as the user sees it while pointing at a handle, and the profile list.
    QTest::mouseMove(m_scene.rig()->window(), handle->mapToScene(QPointF(8, 8)).toPoint());
    QObject *toolTip = handle->findChild<QObject *>(QStringLiteral("pointToolTip"));
    QVERIFY(toolTip);
    QTRY_VERIFY(toolTip->property("opened").toBool());
    QCOMPARE(toolTip->property("text").toString(),
             QStringLiteral("65 °C<br>%1 RPM").arg(qRound(edited.at(3).y)));
    screenshot(QStringLiteral("cooling-editor"));
    click(QStringLiteral("profileBox"));
    QTest::qWait(400);
    screenshot(QStringLiteral("cooling-profiles"));
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestDashboardCooling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboardcooling.moc"
