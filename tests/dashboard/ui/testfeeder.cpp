#include "testfeeder.h"

#include "appsettings.h"
#include "coolermodel.h"
#include "dashboardscene.h"
#include "devicefancurvemodel.h"
#include "fancurvetoolmanager.h"
#include "lightingmodel.h"
#include "lumiskmanager.h"
#include "zephlowendmanager.h"
#include "zephmanager.h"

#include <QDir>
#include <QVector>

TestFeeder::TestFeeder(ZephManager *zeph, AppSettings *settings, DashboardScene *scene, QObject *parent)
    : QObject(parent)
    , m_zeph(zeph)
    , m_settings(settings)
    , m_scene(scene)
{
}

void TestFeeder::setMachine(const QString &kind)
{
    const bool velmora = kind.startsWith(QLatin1String("velmora"));
    m_zeph->setIsVelmora(velmora);
    m_zeph->lumiskManager()->setVelmoraLite(kind == QLatin1String("velmora-lite"));
    m_zeph->lowEndManager()->setQuenbyLite(kind == QLatin1String("quenby-lite"));
    if (velmora)
        m_zeph->lumiskManager()->applyThresholds();
    else if (kind == QLatin1String("quenby-lite"))
        m_zeph->lowEndManager()->applyThresholds();
}

CoolerModel *TestFeeder::cooler(int side) const
{
    return side == 0 ? m_scene->cpuCooler() : m_scene->gpuCooler();
}

void TestFeeder::temperature(int side, double celsius)
{
    cooler(side)->setTemperature(celsius);
}

void TestFeeder::fans(int side, const QVariantList &rpms)
{
    QVector<int> speeds;
    for (const QVariant &rpm : rpms)
        speeds.append(rpm.toInt());
    cooler(side)->setFanSpeeds(speeds);
}

void TestFeeder::thresholds(int side, int overheat, int hot, int warm)
{
    cooler(side)->setThresholds(overheat, hot, warm);
}

void TestFeeder::lumiskAnswers(bool answers)
{
    m_zeph->setLumiskConncted(answers);
}

void TestFeeder::otherGpus(bool other)
{
    m_settings->setIsOtherGpus(other);
}

void TestFeeder::fanCurve(bool available)
{
    m_zeph->setIsFanCurve(available);
}

void TestFeeder::hardwareMode(int mode, const QString &presetName)
{
    auto *tool = qobject_cast<FanCurveToolManager *>(m_zeph->fanCurveTool());
    tool->fanCurveModel()->setHardwarePresetName(presetName);
    tool->fanCurveModel()->setHardwareMode(mode);
}

void TestFeeder::lightingDetected(bool detected)
{
    m_scene->lightingModel()->setDetected(detected);
}

void TestFeeder::lightingStatus(const QString &status)
{
    LightingModel *model = m_scene->lightingModel();
    // As the lighting manager does, what is pending goes out before the status is read.
    model->clearPendingCommand(model->pendingCommand());
    model->setLightingReply(status);
    model->applyLightingReply();
}

QString TestFeeder::screenshotPath(const QString &name) const
{
    const QString folder = qEnvironmentVariable("PELLIX_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QDir(folder).filePath(name);
}
