#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class AppSettings;
class CoolerModel;
class DashboardScene;
class FanCurveToolManager;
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
    // and the coolers' thresholds of that machine, its platform code and the cooling
    // page's fan selector.
    Q_INVOKABLE void setMachine(const QString &kind);
    // side 0 is the CPU cooler, 1 the GPU cooler.
    Q_INVOKABLE void temperature(int side, double celsius);
    Q_INVOKABLE void fans(int side, const QVariantList &rpms);
    Q_INVOKABLE void thresholds(int side, int overheat, int hot, int warm);
    Q_INVOKABLE void lumiskAnswers(bool answers);
    Q_INVOKABLE void otherGpus(bool other);
    Q_INVOKABLE void fanCurve(bool available);
    Q_INVOKABLE void hardwareMode(int mode, const QString &presetName);
    // The controller reported its mode, as the platform manager hands it to the tool.
    Q_INVOKABLE void controllerMode(int mode);
    // An activation is under way (true) or over (false).
    Q_INVOKABLE void hardwareStateChange(bool changing);
    // A custom profile's file as saved: the rising curve of a fan, {temperatures, rpms},
    // after every pending write reached the disk.
    Q_INVOKABLE QVariantMap savedCurve(const QString &profile, int fanIndex) const;
    // The files of the custom profile folder.
    Q_INVOKABLE QStringList profileFiles() const;
    // Puts the installed profile of that name back over the user's copy.
    Q_INVOKABLE bool restoreProfile(const QString &profile) const;
    Q_INVOKABLE void lightingDetected(bool detected);
    // The lighting controller takes the pending command, if any, then reports its
    // state: eight two-digit hexadecimal fields.
    Q_INVOKABLE void lightingStatus(const QString &status);
    // The system information page's sections: {title, items: [[label, value], ...]}.
    Q_INVOKABLE void systemSections(const QVariantList &sections);
    // Where a test saves a screenshot named name (a PNG file name): inside the folder
    // given by PELLIX_SCREENSHOT_DIR, or empty when it is not set and none is wanted.
    Q_INVOKABLE QString screenshotPath(const QString &name) const;

private:
    CoolerModel *cooler(int side) const;
    FanCurveToolManager *tool() const;
    QString profileFolder() const;

    ZephManager *const m_zeph;
    AppSettings *const m_settings;
    DashboardScene *const m_scene;
};
