/*
 * Puts made-up device readings and states into the models that the dashboard's screens show, and
 * reads back what the program saved to disk. Calls go out to three objects passed in at
 * construction: the platform manager, the settings and the scene, whose models are fetched at the
 * moment of use, so the feeder keeps no copy of what it sent. Fan curve calls go through the tool
 * held by the platform manager. The methods that look at or replace profile files flush that
 * tool's files first, so that no pending write is missed or lands later.
 */
#include "testfeeder.h"

#include "app/dashboardscene.h"
#include "devices/zephmanager.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvetoolmanager.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "settings/appsettings.h"
#include "sysinfo/sectionsettingsmodel.h"

#include "fancurve/fancurvefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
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
    const QHash<QString, int> codes = {{QStringLiteral("quenby"), ZephManager::Quenby},
                                       {QStringLiteral("quenby-lite"), ZephManager::QuenbyLite},
                                       {QStringLiteral("velmora"), ZephManager::Velmora},
                                       {QStringLiteral("velmora-lite"), ZephManager::VelmoraLite}};
    // An unknown kind is not reported: value() falls back to 0, and that 0 goes on to both the
    // platform manager and the settings.
    const int code = codes.value(kind);
    m_zeph->setMachineKind(code);
    m_settings->setSystemValue(code);
    m_zeph->prepareMachine();
}

CoolerModel *TestFeeder::cooler(int side) const
{
    // Any side other than 0 picks the GPU cooler, not just 1.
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

FanCurveToolManager *TestFeeder::tool() const
{
    // The cast gives null when the platform manager holds no FanCurveToolManager. Callers use the
    // result directly, so the tool must exist before any fan curve or profile method is called.
    return qobject_cast<FanCurveToolManager *>(m_zeph->fanCurveTool());
}

QString TestFeeder::profileFolder() const
{
    return m_settings->dataDirectory() + QStringLiteral("/data/advances/");
}

void TestFeeder::hardwareMode(int mode, const QString &presetName)
{
    // The name goes in first, so the model already holds it when the mode is set.
    tool()->fanCurveModel()->setHardwarePresetName(presetName);
    tool()->fanCurveModel()->setHardwareMode(mode);
}

void TestFeeder::controllerMode(int mode)
{
    // Unlike hardwareMode, which writes to the model directly, this goes through the tool and then
    // has it synchronise its own state.
    tool()->applyHardwareMode(mode);
    tool()->syncToolState();
}

void TestFeeder::hardwareStateChange(bool changing)
{
    tool()->fanCurveModel()->setHardwareStateChange(changing);
}

QVariantMap TestFeeder::savedCurve(const QString &profile, int fanIndex) const
{
    tool()->flushFiles();
    QFile file(profileFolder() + profile);
    // A profile that cannot be opened gives an empty map, so a test finds neither list in it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file is parsed into a model of its own, which leaves the one on screen untouched.
    DeviceFanCurveModel saved;
    FanCurveFile::loadCurveDocument(file.readAll(), saved);
    QVariantList temperatures;
    QVariantList rpms;
    for (int value : saved.curveAt(fanIndex)->temperatures())
        temperatures.append(value);
    for (int value : saved.curveAt(fanIndex)->rpms())
        rpms.append(value);
    return {{QStringLiteral("temperatures"), temperatures}, {QStringLiteral("rpms"), rpms}};
}

QStringList TestFeeder::profileFiles() const
{
    tool()->flushFiles();
    // Bare file names sorted by name, so a test can compare the list directly; a folder that does
    // not exist gives an empty list.
    return QDir(profileFolder()).entryList(QDir::Files, QDir::Name);
}

bool TestFeeder::restoreProfile(const QString &profile) const
{
    tool()->flushFiles();
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/data/advances/") + profile;
    // QFile::copy refuses to overwrite an existing file, so the user's copy has to go first. The
    // result is ignored because the file may already be absent.
    QFile::remove(profileFolder() + profile);
    return QFile::copy(installed, profileFolder() + profile);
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

void TestFeeder::systemSections(const QVariantList &sections)
{
    QVector<SettingsSection> parsed;
    for (const QVariant &entry : sections) {
        const QVariantMap section = entry.toMap();
        SettingsSection next{section.value(QStringLiteral("title")).toString(), {}};
        // Missing parts become empty strings: an item given as ["Memory"] ends up with the label
        // "Memory" and an empty value.
        for (const QVariant &item : section.value(QStringLiteral("items")).toList())
            next.items.append({item.toList().value(0).toString(), item.toList().value(1).toString()});
        parsed.append(next);
    }
    m_scene->systemInformationModel()->setSections(parsed);
}

QString TestFeeder::screenshotPath(const QString &name) const
{
    const QString folder = qEnvironmentVariable("PELLIX_SCREENSHOT_DIR");
    // mkpath also succeeds when the folder already exists; a folder that cannot be created gives
    // the same empty path as an unset variable.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QDir(folder).filePath(name);
}
