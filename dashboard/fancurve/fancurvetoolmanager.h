#pragma once

#include "fancurvefilewriter.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class AppSettings;
class CurvePointModel;
class DeviceFanCurveModel;
class FanCollections;
class FanModel;
class LumiskManager;

// The object behind the cooling screens: the fan curves of the six fans and the
// cooling modes, the custom profiles and the editable points of the selected fan. It
// keeps the preset, profile and tool state files of the data folder in step with the
// user's actions and turns a mode or custom profile into commands for the Velmora
// controller, sent through the Lumisk manager.
//
// Files, under the data folder D and the program's folder A:
//   D/data/defaults/quietmode.xml, balancemode.xml  presets, refreshed at every start
//                                                   from A/../data/defaults/ or A/data/defaults/
//   D/data/advances/<name>.xml                       custom profiles, seeded once from A/data/advances/
//   D/fancurvetool.xml                               the mode and profile last applied
//
// Main thread only; applySettings blocks it for the pauses the controller needs. The
// profiles and the tool state are written by a FanCurveFileWriter on a thread of its own.
class FanCurveToolManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DeviceFanCurveModel *fanCurveModel READ fanCurveModel CONSTANT)
    Q_PROPERTY(QObject *pointModel READ pointModelObject CONSTANT)
    Q_PROPERTY(QStringList profiles READ profiles CONSTANT)
    Q_PROPERTY(int selectedDeviceIndex READ selectedDeviceIndex WRITE setSelectedDeviceIndex
                   NOTIFY selectedDeviceIndexChanged)
    Q_PROPERTY(QString currentProfile READ currentProfile WRITE setCurrentProfile NOTIFY currentProfileChanged)
    Q_PROPERTY(int currentProfileIndex READ currentProfileIndex NOTIFY currentProfileIndexChanged)
    Q_PROPERTY(QObject *fanCollections READ fanCollectionsObject CONSTANT)
    Q_PROPERTY(QString lastActiveProfile READ lastActiveProfile NOTIFY lastActiveProfileChanged)
    Q_PROPERTY(QObject *ixenLEFanModels READ ixenLEFanModels CONSTANT)
    Q_PROPERTY(QObject *ixenLEFanModelsCPUGroup READ ixenLEFanModelsCPUGroup CONSTANT)
    Q_PROPERTY(QObject *ixenLEFanModelsGPUGroup READ ixenLEFanModelsGPUGroup CONSTANT)
    Q_PROPERTY(bool isIxenLowEnd READ isIxenLowEnd NOTIFY isIxenLowEndChanged)
public:
    // Blocks the calling thread for the given number of milliseconds.
    using Pause = std::function<void(int milliseconds)>;

    static constexpr int kVelmoraLiteCode = 4;

    // Uses the settings store's data folder and platform code; the installed presets
    // and seed profiles are looked up from applicationDirectory.
    FanCurveToolManager(AppSettings *settings, const QString &applicationDirectory,
                        Pause pause = defaultPause(), QObject *parent = nullptr);
    ~FanCurveToolManager() override;

    static Pause defaultPause();

    DeviceFanCurveModel *fanCurveModel() const { return m_fanCurveModel.data(); }
    CurvePointModel *pointModel() const { return m_pointModel; }
    FanCollections *fanCollections() const { return m_fanCollections; }
    QStringList profiles() const { return m_profiles; }
    int selectedDeviceIndex() const { return m_selectedDeviceIndex; }
    void setSelectedDeviceIndex(int index);
    QString currentProfile() const { return m_currentProfile; }
    void setCurrentProfile(const QString &profile);
    int currentProfileIndex() const { return m_currentProfileIndex; }
    QString lastActiveProfile() const;
    bool isIxenLowEnd() const;

    Q_INVOKABLE bool applySettings();
    // Resets the current profile's curves and waits for the profile's write: true when
    // it was written.
    Q_INVOKABLE bool resetProfile();
    Q_INVOKABLE QVariant getBaseLine(int deviceIndex) const;
    Q_INVOKABLE QStringList fanLabels() const;
    Q_INVOKABLE QObject *ixenLEFanModels() const;
    Q_INVOKABLE QObject *ixenLEFanModelsCPUGroup() const;
    Q_INVOKABLE QObject *ixenLEFanModelsGPUGroup() const;

    // For the platform manager.
    void setDevice(LumiskManager *device);
    // Fills the fan selector for the machine and selects its first fan, silently.
    void preparePlatform();
    // The controller reported its active mode.
    void applyHardwareMode(int mode);
    void syncToolState();
    // Writes the pending files now and waits until they are written (shutdown, tests).
    void flushFiles();

signals:
    void selectedDeviceIndexChanged();
    void currentProfileChanged();
    void currentProfileIndexChanged();
    void lastActiveProfileChanged();
    void isIxenLowEndChanged();
    // A write of a custom profile (file name) ended; false when the file kept its old contents.
    void profileSaved(const QString &profile, bool saved);

private:
    QObject *pointModelObject() const;
    QObject *fanCollectionsObject() const;

    QString defaultsDirectory() const;
    QString advancesDirectory() const;
    QString toolStatePath() const;
    QString installedPresetDirectory() const;

    void setupDataDirectory();
    void loadProfileList();
    void loadToolState();
    bool loadCurves();
    void refreshPointModel();
    QString profilePath(const QString &profile) const;
    void saveProfile();
    void saveToolState();
    bool sendSoftwareProfile();
    bool send(const QString &commandText);

    AppSettings *const m_settings;
    const QString m_applicationDirectory;
    const Pause m_pause;
    QSharedPointer<DeviceFanCurveModel> m_fanCurveModel;
    LumiskManager *m_device = nullptr;
    int m_selectedDeviceIndex = 0;
    QString m_dataDirectory;
    CurvePointModel *m_pointModel = nullptr;
    QStringList m_profiles;
    QString m_currentProfile;
    int m_currentProfileIndex = 0;
    FanCollections *m_fanCollections = nullptr;
    FanModel *m_ixenLEFanModels = nullptr;
    FanModel *m_ixenLEFanModelsCPUGroup = nullptr;
    FanModel *m_ixenLEFanModelsGPUGroup = nullptr;
    bool m_curvesLoaded = false;
    FanCurveFileWriter m_files;
};
