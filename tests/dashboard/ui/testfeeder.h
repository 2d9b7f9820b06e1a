#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class AppSettings;
class CoolerModel;
class DashboardScene;
class ZephManager;

// What the device managers would hand the models, on a test's word: machine kinds,
// temperatures, fan speeds, the lighting controller's presence and status. The screens
// under test read the same models and platform manager the program gives them.
class TestFeeder : public QObject
{
    Q_OBJECT
public:
    TestFeeder(ZephManager *zeph, AppSettings *settings, DashboardScene *scene, QObject *parent = nullptr);

    // "quenby", "quenby-lite", "velmora" or "velmora-lite": the platform manager's flags
    // and the coolers' thresholds of that machine.
    Q_INVOKABLE void setMachine(const QString &kind);
    // side 0 is the CPU cooler, 1 the GPU cooler.
    Q_INVOKABLE void temperature(int side, double celsius);
    Q_INVOKABLE void fans(int side, const QVariantList &rpms);
    Q_INVOKABLE void thresholds(int side, int overheat, int hot, int warm);
    Q_INVOKABLE void lumiskAnswers(bool answers);
    Q_INVOKABLE void otherGpus(bool other);
    Q_INVOKABLE void fanCurve(bool available);
    Q_INVOKABLE void hardwareMode(int mode, const QString &presetName);
    Q_INVOKABLE void lightingDetected(bool detected);
    // The lighting controller takes the pending command, if any, then reports its
    // state: eight two-digit hexadecimal fields.
    Q_INVOKABLE void lightingStatus(const QString &status);
    // Where a test saves a screenshot named name (a PNG file name): inside the folder
    // given by PELLIX_SCREENSHOT_DIR, or empty when it is not set and none is wanted.
    Q_INVOKABLE QString screenshotPath(const QString &name) const;

private:
    CoolerModel *cooler(int side) const;

    ZephManager *const m_zeph;
    AppSettings *const m_settings;
    DashboardScene *const m_scene;
};
