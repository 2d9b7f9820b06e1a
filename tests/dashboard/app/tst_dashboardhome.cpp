// The home page of the dashboard's window as the user gets it, on virtual machines of
// each kind: the temperatures and fans the machine reports, in their colours, and the
// lighting the user sets there reaching the machine's lighting controller. Any QML
// warning fails the test. Screenshots go to the build folder (home-<machine>.png,
// home-effects.png, home-colour.png).

#include "machinescene.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "notifications/notificationmanager.h"
#include "warningrecorder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QColor kHot(0xFF, 0x3D, 0x41);

} // namespace

class TestDashboardHome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void homePageOnEachMachine_data();
    void homePageOnEachMachine();
    void loadTurnsTheTemperatureRed();
    void lightingSetOnTheHomePageReachesTheController();

private:
    // Starts the machine, the window on it and the platform manager.
    bool startOn(const QString &machine);
    QObject *popup(const QString &objectName) const;
    // A click on the item of that name inside the item of the other name.
    void clickInside(const QString &parentName, const QString &childName);
    QString textOf(const QString &parentName, const QString &childName) const;
    // How many pixels of the window, inside item, are within 0x30 per channel of colour.
    int pixelsOf(QQuickItem *item, const QColor &colour) const;
    void screenshot(const QString &name) const;

    std::unique_ptr<WarningRecorder> m_warnings;
    QTemporaryDir m_dataFolder;
    MachineScene m_scene;
};

void TestDashboardHome::initTestCase()
{
    m_warnings = std::make_unique<WarningRecorder>();
    // The notification windows are built once per process on the settings of AppData.
    qputenv("AppData", m_dataFolder.filePath(QStringLiteral("appdata")).toUtf8());
    DashboardScene::loadFonts();
}

void TestDashboardHome::cleanup()
{
    m_scene.stop();
    QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    m_warnings->clear();
}

bool TestDashboardHome::startOn(const QString &machine)
{
    return m_scene.start(machine, m_dataFolder.filePath(machine), QStringLiteral(POWERSHELL_PATH));
}

QObject *TestDashboardHome::popup(const QString &objectName) const
{
    return m_scene.rig()->window()->findChild<QObject *>(objectName);
}

void TestDashboardHome::clickInside(const QString &parentName, const QString &childName)
{
    QQuickItem *parent = m_scene.rig()->item(parentName);
    QQuickItem *child = parent ? findItem(parent, childName) : nullptr;
    QVERIFY2(child, qPrintable(QStringLiteral("no %1 in %2").arg(childName, parentName)));
    m_scene.rig()->click(child);
}

QString TestDashboardHome::textOf(const QString &parentName, const QString &childName) const
{
    QQuickItem *parent = m_scene.rig()->item(parentName);
    QQuickItem *child = parent ? findItem(parent, childName) : nullptr;
    return child ? child->property("text").toString() : QStringLiteral("<no %1 in %2>").arg(childName, parentName);
}

int TestDashboardHome::pixelsOf(QQuickItem *item, const QColor &colour) const
{
    const QImage shot = m_scene.rig()->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect area = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect().intersected(shot.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) <= 0x30 && qAbs(pixel.green() - colour.green()) <= 0x30
                && qAbs(pixel.blue() - colour.blue()) <= 0x30)
                ++count;
        }
    }
    return count;
}

void TestDashboardHome::screenshot(const QString &name) const
{
    QVERIFY(!m_scene.screenshot(QStringLiteral(SCREENSHOT_DIR), name).isEmpty());
}

void TestDashboardHome::homePageOnEachMachine_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("cpuTitle");
    QTest::addColumn<QString>("gpuTitle");
    QTest::addColumn<qreal>("gpuFansHeight");
    // A Velmora's temperatures come from the Airloom service, which this test does not run.
    QTest::addColumn<bool>("temperatures");

    QTest::newRow("Quenby") << "quenby" << "CPU COOLANT" << "GPU COOLANT" << qreal(213) << true;
    QTest::newRow("Quenby Lite") << "quenby-lite" << "CPU COOLANT" << "GPU TEMPERATURE" << qreal(135) << true;
    QTest::newRow("Velmora") << "velmora" << "CPU TEMPERATURE" << "GPU TEMPERATURE" << qreal(213) << false;
}

// What the machine reports shows, each value from its model.
void TestDashboardHome::homePageOnEachMachine()
{
    QFETCH(QString, machine);
    QFETCH(QString, cpuTitle);
    QFETCH(QString, gpuTitle);
    QFETCH(qreal, gpuFansHeight);
    QFETCH(bool, temperatures);

    QVERIFY(startOn(machine));
    CoolerModel *cpu = m_scene.rig()->scene()->cpuCooler();
    if (temperatures) {
        QTRY_VERIFY_WITH_TIMEOUT(cpu->currentTempValue() > 0, 15000);
        QCOMPARE(textOf(QStringLiteral("cpuMonitor"), QStringLiteral("value")), QString::number(cpu->currentTempValue()));
    }
    QTRY_COMPARE(textOf(QStringLiteral("cpuMonitor"), QStringLiteral("title")), cpuTitle);
    QCOMPARE(textOf(QStringLiteral("gpuMonitor"), QStringLiteral("title")), gpuTitle);
    QTRY_COMPARE_WITH_TIMEOUT(m_scene.rig()->item(QStringLiteral("gpuFans"))->height(), gpuFansHeight, 5000);
    QVERIFY(m_scene.rig()->item(QStringLiteral("dashboardLoader"))->property("active").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(textOf(QStringLiteral("cpuFans"), QStringLiteral("value")).toInt() > 0, 15000);
    // Each CPU fan's speed, behind SHOW ALL.
    clickInside(QStringLiteral("cpuFans"), QStringLiteral("showAll"));
    QTRY_VERIFY(m_scene.rig()->item(QStringLiteral("cpuFans"))->height() > 213);
    QVERIFY(textOf(QStringLiteral("fanRow0"), QStringLiteral("value")).toInt() > 0);
    // Let the chart gather a few readings for the picture.
    QTest::qWait(4000);
    screenshot(QStringLiteral("home-") + machine);
}

// The machine heats up under load: the CPU value is the model's and turns red.
void TestDashboardHome::loadTurnsTheTemperatureRed()
{
    QVERIFY(startOn(QStringLiteral("quenby")));
    CoolerModel *cpu = m_scene.rig()->scene()->cpuCooler();
    QTRY_VERIFY_WITH_TIMEOUT(cpu->currentTempValue() > 0, 15000);
    QQuickItem *value = findItem(m_scene.rig()->item(QStringLiteral("cpuMonitor")), QStringLiteral("value"));
    QVERIFY(value);
    QVERIFY(!cpu->isHot());
    QCOMPARE(pixelsOf(value, kHot), 0);

    QCOMPARE(m_scene.machine()->control(QStringLiteral("load 100 100")), QStringLiteral("ok"));
    QCOMPARE(m_scene.machine()->control(QStringLiteral("advance 600")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(cpu->isHot(), 15000);
    QCOMPARE(value->property("text").toString(), QString::number(cpu->currentTempValue()));
    QTRY_VERIFY(pixelsOf(value, kHot) > 20);
}

// The user picks Rainbow in the effect pop-up and dims the lighting: the lighting
// controller of the machine takes both.
void TestDashboardHome::lightingSetOnTheHomePageReachesTheController()
{
    QVERIFY(startOn(QStringLiteral("quenby")));
    LightingModel *lighting = m_scene.rig()->scene()->lightingModel();
    QTRY_VERIFY_WITH_TIMEOUT(lighting->isDetected(), 15000);
    QObject *effects = popup(QStringLiteral("effectPopup"));
    QObject *colours = popup(QStringLiteral("colorPopup"));
    QVERIFY(effects && colours);

    clickInside(QStringLiteral("effectBox"), QStringLiteral("pictureArea"));
    QTRY_VERIFY(effects->property("opened").toBool());
    screenshot(QStringLiteral("home-effects"));
    // A notification window opening sends the keyboard into the open pop-up's body.
    QQuickItem *effectsBody = m_scene.rig()->item(QStringLiteral("effectsBody"));
    QVERIFY(effectsBody);
    m_scene.rig()->item(QStringLiteral("effectTile3"))->forceActiveFocus(Qt::TabFocusReason);
    emit NotificationManager::instance()->showNotification();
    QTRY_VERIFY(effectsBody->hasActiveFocus());
    clickInside(QStringLiteral("effectTile0"), QStringLiteral("effectPicture"));
    QTRY_VERIFY(!effects->property("visible").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("effect")).toInt(), 1, 10000);
    QCOMPARE(textOf(QStringLiteral("effectBox"), QStringLiteral("bodyText")), QStringLiteral("RAINBOW"));

    // 90 % by the dimming icon, then 80 % by the keyboard on the slider.
    clickInside(QStringLiteral("brightnessBox"), QStringLiteral("decreaseIcon"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("brightness")).toInt(), 230, 10000);
    m_scene.rig()->item(QStringLiteral("brightnessSlider"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_scene.rig()->window(), Qt::Key_Left);
    QTRY_COMPARE_WITH_TIMEOUT(m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("brightness")).toInt(), 204, 10000);
    QCOMPARE(textOf(QStringLiteral("brightnessSlider"), QStringLiteral("brightnessText")), QStringLiteral("80%"));

    // The colour pop-up opens for the static effect only; Escape leaves the colour alone.
    clickInside(QStringLiteral("colorBox"), QStringLiteral("pictureArea"));
    QTest::qWait(300);
    QVERIFY(!colours->property("visible").toBool());
    clickInside(QStringLiteral("effectBox"), QStringLiteral("pictureArea"));
    QTRY_VERIFY(effects->property("opened").toBool());
    clickInside(QStringLiteral("effectTile2"), QStringLiteral("effectPicture"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("effect")).toInt(), 3, 10000);
    clickInside(QStringLiteral("colorBox"), QStringLiteral("pictureArea"));
    QTRY_VERIFY(colours->property("opened").toBool());
    screenshot(QStringLiteral("home-colour"));
    const QString colour = m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("color")).toString();
    QTest::keyClick(m_scene.rig()->window(), Qt::Key_Escape);
    QTRY_VERIFY(!colours->property("visible").toBool());
    QCOMPARE(m_scene.controller(QStringLiteral("lighting")).value(QStringLiteral("color")).toString(), colour);
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestDashboardHome test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboardhome.moc"
