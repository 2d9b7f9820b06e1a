#pragma once

#include "core/workerthread.h"
#include "fancurve/fancurvefilewriter.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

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
// Threads: everything QML sees here lives on the interface thread and changes only
// there, which never waits for the controller, nor for the disk but in resetProfile().
// - applySettings() checks and takes what an upload sends on the interface thread and
//   returns; the commands and the pauses the controller needs run on a worker thread of
//   the manager. Each step's outcome waits under the upload's lock (which
//   ThreadSanitizer sees) until a queued call takes it back; `applying` is true until
//   applySettingsFinished. setDevice() and the destructor cancel the upload: no
//   command is sent once they return, they wait for a command in flight (one HID
//   transaction), and the default pause ends at once.
// - The profiles and the tool state are written by a FanCurveFileWriter on a second
//   thread, so that a profile reset, which waits for its write, never waits behind an
//   upload's pauses.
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
    Q_PROPERTY(bool applying READ applying NOTIFY applyingChanged)
public:
    // Waits on the upload thread for the given number of milliseconds.
    using Pause = std::function<void(int milliseconds)>;

    // How long the screens stay locked waiting for the controller to report the mode it
    // was given: a little over two rounds of the platform manager's watchdog, which
    // reads it back.
    static constexpr int kModeReadBackMs = 12000;

    // Uses the settings store's data folder and platform code; the installed presets
    // and seed profiles are looked up from applicationDirectory. Without a pause the
    // upload waits on its own cancellation, so that cancelling cuts a pause short.
    FanCurveToolManager(AppSettings *settings, const QString &applicationDirectory,
                        Pause pause = Pause(), QObject *parent = nullptr);
    // Cancels an upload and writes the files still pending.
    ~FanCurveToolManager() override;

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
    bool applying() const { return m_upload != nullptr; }

    // Starts sending the current mode (and, where needed, the curves) to the
    // controller: false, with nothing changed, without a device, a valid mode or
    // sendable curves, or while an upload runs. applySettingsFinished tells the result.
    // Where the mode was set, the screens stay locked (hardwareStateChange) until the
    // controller reports its mode, or kModeReadBackMs at most.
    Q_INVOKABLE bool applySettings();
    // Resets the current profile's curves and waits for the profile's write: true when
    // it was written.
    Q_INVOKABLE bool resetProfile();
    Q_INVOKABLE QVariant getBaseLine(int deviceIndex) const;
    Q_INVOKABLE QStringList fanLabels() const;
    Q_INVOKABLE QObject *ixenLEFanModels() const;
    Q_INVOKABLE QObject *ixenLEFanModelsCPUGroup() const;
    Q_INVOKABLE QObject *ixenLEFanModelsGPUGroup() const;

    // For the platform manager. Cancels an upload to the previous device: once this
    // returns, the previous device may be deleted.
    void setDevice(LumiskManager *device);
    // Fills the fan selector for the machine and selects its first fan, silently.
    void preparePlatform();
    // The controller reported its active mode.
    void applyHardwareMode(int mode);
    void syncToolState();
    // Tests shorten the wait for the controller's mode.
    void setModeReadBackTimeout(int milliseconds) { m_modeReadBack.setInterval(milliseconds); }
    // Writes the pending files now and waits until they are written (shutdown, tests).
    void flushFiles();

signals:
    void selectedDeviceIndexChanged();
    void currentProfileChanged();
    void currentProfileIndexChanged();
    void lastActiveProfileChanged();
    void isIxenLowEndChanged();
    void applyingChanged();
    // The end of an upload started by applySettings: true when the controller took it.
    void applySettingsFinished(bool result);
    // A write of a custom profile (file name) ended; false when the file kept its old contents.
    void profileSaved(const QString &profile, bool saved);

private slots:
    // Called queued by the upload thread after each step.
    void takeUploadReports();

private:
    struct Upload;
    enum class UploadStep { Curves, Mode };
    enum class StepOutcome { Succeeded, Failed, Cancelled };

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
    void recordHardwareState(int mode, const QString &profile);

    // On the upload thread.
    void runUpload(const std::shared_ptr<Upload> &upload);
    void pause(Upload &upload, int milliseconds) const;
    // Back on the interface thread, after each step.
    void curvesSent(const Upload &upload, StepOutcome outcome);
    void modeSent(const Upload &upload, StepOutcome outcome);
    void finishUpload(bool result);
    // The controller never reported its mode: the screens are unlocked.
    void modeReadBackMissed();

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
    // The upload under way, null when none is.
    std::shared_ptr<Upload> m_upload;
    // Runs from the end of an upload that set the mode until the mode is read back.
    QTimer m_modeReadBack;
    WorkerThread m_uploadThread;
    FanCurveFileWriter m_files;
};
