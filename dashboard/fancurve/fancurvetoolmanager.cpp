/*
 * Keeps the fan curves, their files and the controller in step. A change of mode or profile
 * refills the curves in loadCurves, an edit writes the profile, and applySettings copies what an
 * upload sends into one Upload object and posts it to a worker thread. There runUpload sends the
 * commands and queues each step's outcome back to takeUploadReports, which records what the
 * hardware now runs and ends the upload. A non-null m_upload marks an upload under way and refuses
 * a second one. The hardwareStateChange flag may outlive it, until applyHardwareMode or a timer
 * clears it.
 */
#include "fancurve/fancurvetoolmanager.h"

#include "core/atomicfile.h"
#include "core/boundedread.h"
#include "devices/lumiskmanager.h"
#include "fancurve/curvepointmodel.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancollections.h"
#include "fancurve/fancurvecommands.h"
#include "fancurve/fancurvefile.h"
#include "models/fanmodel.h"
#include "settings/appsettings.h"

#include "devices/machineprofile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QVector>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

const QString kQuietPreset = QStringLiteral("quietmode.xml");
const QString kBalancedPreset = QStringLiteral("balancemode.xml");

// Milliseconds waited after each curve, after the commit and after the mode command. With the
// default pause, six curves take at least 600 ms and the commit another 500 before the curves step
// is reported.
constexpr int kCurvePause = 100;
constexpr int kCommitPause = 500;
constexpr int kModePause = 100;
constexpr int kResetRpm = 2100;

// A profile is a file of the profile folder: a name that leads elsewhere is refused.
bool isPlainFileName(const QString &name)
{
    // Both separators are refused on every platform. An empty name, a dot or two dots would lead
    // to a folder and not to a file in it.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Seven points 5 degrees apart at one speed: a first temperature of 50 gives 50, 55, 60, 65, 70,
// 75 and 80, each at 2100 rpm.
QVector<QPoint> resetPoints(int firstTemperature)
{
    QVector<QPoint> points;
    for (int i = 0; i < kFanCurvePoints; ++i)
        points.append(QPoint(firstTemperature + 5 * i, kResetRpm));
    return points;
}

} // namespace

// What one upload sends, taken on the interface thread when it starts, and its
// cancellation, shared with the upload thread.
struct FanCurveToolManager::Upload {
    // Not owned. It has to stay valid until setDevice has cancelled the upload; no send uses it
    // after that.
    LumiskManager *device = nullptr;
    int mode = DeviceFanCurveModel::BalancedMode;
    QString profile;
    QString firmware;
    bool curves = false;     // the six curves and the commit (older firmware, or custom mode)
    bool setMode = false;    // the set-mode command (firmware with hardware profiles)
    QStringList curveCommands;
    QString commitCommand;
    QString modeCommand;

    struct Report {
        UploadStep step;
        StepOutcome outcome;
    };

    // Held while a command is sent, so that cancel() returns only after the command in
    // flight; it also guards the fields below.
    std::mutex lock;
    // Ends the default pause when the upload is cancelled.
    std::condition_variable changed;
    bool cancelled = false;
    // Step outcomes not yet taken by the interface thread.
    QVector<Report> reports;

    void cancel()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            cancelled = true;
        }
        // Notified after the lock is released, so that the pause it wakes can take the lock at
        // once.
        changed.notify_all();
    }

    // Nothing when the upload was cancelled first; otherwise whether the controller answered.
    std::optional<bool> send(const QString &command)
    {
        // The check and the transfer share one hold of the lock. With the check outside it,
        // cancel() could return between the two and the command would still go to a device that
        // may already be deleted.
        std::lock_guard<std::mutex> guard(lock);
        if (cancelled)
            return std::nullopt;
        return device->sendCommand(command);
    }
};

FanCurveToolManager::FanCurveToolManager(AppSettings *settings, const QString &applicationDirectory,
                                         Pause pause, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_applicationDirectory(applicationDirectory)
    , m_pause(std::move(pause))
    , m_fanCurveModel(QSharedPointer<DeviceFanCurveModel>::create())
    , m_selectedDeviceIndex(MachineProfile::forCode(settings->systemValue()).firstDrivenFan)
    , m_dataDirectory(settings->dataDirectory())
    , m_pointModel(new CurvePointModel(this))
    , m_fanCollections(new FanCollections(this))
    , m_ixenLEFanModels(new FanModel(this))
    , m_ixenLEFanModelsCPUGroup(new FanModel(this))
    , m_ixenLEFanModelsGPUGroup(new FanModel(this))
    , m_uploadThread(QStringLiteral("Fan curve upload"))
{
    // The folders and the profile list come first, because loadToolState looks the stored profile
    // up in m_profiles.
    setupDataDirectory();
    m_modeReadBack.setSingleShot(true);
    m_modeReadBack.setInterval(kModeReadBackMs);
    connect(&m_modeReadBack, &QTimer::timeout, this, &FanCurveToolManager::modeReadBackMissed);

    DeviceFanCurveModel *model = m_fanCurveModel.data();
    // The order of these connections matters: Qt calls directly connected slots in the order they
    // were connected, so loadCurves has refilled the curves before refreshPointModel reads them.
    // The same holds for the currentProfileChanged pair below.
    connect(model, &DeviceFanCurveModel::currentModeChanged, this, &FanCurveToolManager::loadCurves);
    connect(model, &DeviceFanCurveModel::currentModeChanged, this, &FanCurveToolManager::refreshPointModel);
    connect(model, &DeviceFanCurveModel::currentModeChanged, this, &FanCurveToolManager::saveToolState);
    connect(this, &FanCurveToolManager::selectedDeviceIndexChanged, this, &FanCurveToolManager::refreshPointModel);
    connect(model, &DeviceFanCurveModel::dataChanged, this, &FanCurveToolManager::saveProfile);
    connect(this, &FanCurveToolManager::currentProfileChanged, this, &FanCurveToolManager::loadCurves);
    connect(this, &FanCurveToolManager::currentProfileChanged, this, &FanCurveToolManager::refreshPointModel);
    connect(this, &FanCurveToolManager::currentProfileChanged, this, &FanCurveToolManager::lastActiveProfileChanged);
    connect(model, &DeviceFanCurveModel::currentModeChanged, this, &FanCurveToolManager::lastActiveProfileChanged);
    connect(settings, &AppSettings::systemValueChanged, this, &FanCurveToolManager::isIxenLowEndChanged);
    connect(&m_files, &FanCurveFileWriter::profileSaved, this,
            [this](const QString &path, bool saved) { emit profileSaved(QFileInfo(path).fileName(), saved); });

    // Runs after the connections, so that a stored mode other than the initial one loads its
    // curves through currentModeChanged.
    loadToolState();
    // A stored mode equal to the initial one loads nothing through the setter, yet an
    // upload needs the curves of the mode in force.
    if (!m_curvesLoaded)
        loadCurves();
}

FanCurveToolManager::~FanCurveToolManager()
{
    // A command in flight ends; the rest of the upload is dropped.
    if (m_upload)
        m_upload->cancel();
    // The upload is cancelled first so that its remaining pauses need not be sat out. The thread
    // is stopped here, before the members are destroyed, because runUpload still uses m_pause and
    // this object.
    m_uploadThread.stop();
}

void FanCurveToolManager::setSelectedDeviceIndex(int index)
{
    if (m_selectedDeviceIndex == index)
        return;
    // The index is taken as it is; refreshPointModel leaves the point model alone when no curve
    // belongs to it.
    m_selectedDeviceIndex = index;
    emit selectedDeviceIndexChanged();
}

void FanCurveToolManager::setCurrentProfile(const QString &profile)
{
    if (m_currentProfile == profile)
        return;
    // Comes before the name changes and before the signal makes loadCurves refill the model, while
    // the pending writes still concern the profile being left.
    m_files.submitPending();
    m_currentProfile = profile;
    emit currentProfileChanged();
}

QString FanCurveToolManager::lastActiveProfile() const
{
    // The profile last recorded as applied, which can differ from currentProfile, the one chosen
    // on screen.
    return m_fanCurveModel->hardwarePresetName();
}

bool FanCurveToolManager::isIxenLowEnd() const
{
    return MachineProfile::forCode(m_settings->systemValue()).compactFanLayout;
}

QObject *FanCurveToolManager::pointModelObject() const
{
    return m_pointModel;
}

QObject *FanCurveToolManager::fanCollectionsObject() const
{
    return m_fanCollections;
}

QObject *FanCurveToolManager::ixenLEFanModels() const
{
    return m_ixenLEFanModels;
}

QObject *FanCurveToolManager::ixenLEFanModelsCPUGroup() const
{
    return m_ixenLEFanModelsCPUGroup;
}

QObject *FanCurveToolManager::ixenLEFanModelsGPUGroup() const
{
    return m_ixenLEFanModelsGPUGroup;
}

QString FanCurveToolManager::defaultsDirectory() const
{
    return m_dataDirectory + QStringLiteral("/data/defaults/");
}

QString FanCurveToolManager::advancesDirectory() const
{
    return m_dataDirectory + QStringLiteral("/data/advances/");
}

QString FanCurveToolManager::toolStatePath() const
{
    return m_dataDirectory + QStringLiteral("/fancurvetool.xml");
}

QString FanCurveToolManager::installedPresetDirectory() const
{
    // An installation keeps the presets beside the program's folder; a build beside the program.
    const QString beside = m_applicationDirectory + QStringLiteral("/../data/defaults/");
    if (QFileInfo(beside).isDir())
        return beside;
    return m_applicationDirectory + QStringLiteral("/data/defaults/");
}

void FanCurveToolManager::setupDataDirectory()
{
    QDir().mkpath(defaultsDirectory());
    const QString installed = installedPresetDirectory();
    // Each preset is replaced whole: a start cut short leaves the old one or the new one.
    for (const QString &preset : {kQuietPreset, kBalancedPreset}) {
        QFile source(installed + preset);
        // A copy that cannot be refreshed is removed, so that an old preset does not pass for the
        // current one; loadCurves then returns false for that mode.
        if (!source.open(QIODevice::ReadOnly) || !writeFileAtomically(defaultsDirectory() + preset, source.readAll()))
            QFile::remove(defaultsDirectory() + preset);
    }

    // Seeded once, so that the user's edits survive restarts and reinstallations. The
    // seeds are gathered aside and the folder appears with all of them, so a start cut
    // short seeds again next time instead of leaving some out for good.
    const QString advances = advancesDirectory();
    if (!QFileInfo(advances).isDir()) {
        QDir gathering(m_dataDirectory + QStringLiteral("/data/advances.new"));
        // Leftovers of a start cut short go first: QFile::copy does not overwrite an existing
        // file, so a half-copied seed would otherwise stay.
        gathering.removeRecursively();
        QDir().mkpath(gathering.path());
        const QDir seeds(m_applicationDirectory + QStringLiteral("/data/advances/"));
        for (const QString &name : seeds.entryList(QDir::Files))
            QFile::copy(seeds.filePath(name), gathering.filePath(name));
        // cleanPath drops the slash that advancesDirectory ends with. When the rename fails the
        // folder is still created, so that profiles have a place to be written.
        if (!QDir().rename(gathering.path(), QDir::cleanPath(advances)))
            QDir().mkpath(advances);
    }
    loadProfileList();
}

void FanCurveToolManager::loadProfileList()
{
    m_profiles = QDir(advancesDirectory())
                     .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The first profile stands in until loadToolState has run. It is set without a signal, as the
    // constructor has connected nothing yet. The index counts in the sorted order above, and -1
    // stands for an empty list.
    m_currentProfile = m_profiles.isEmpty() ? QString() : m_profiles.first();
    m_currentProfileIndex = m_profiles.isEmpty() ? -1 : 0;
}

void FanCurveToolManager::loadToolState()
{
    FanCurveFile::ToolState state;
    // Without a readable state file the first profile and the model's initial mode stay in force.
    if (!FanCurveFile::readToolState(toolStatePath(), &state))
        return;
    QString name;
    if (state.hasLastActiveProfile) {
        const int found = m_profiles.indexOf(state.lastActiveProfile);
        // A stored profile that no longer exists gives way to the first one. With an empty list
        // the index becomes 0, which is not below the size 0, so the name stays empty.
        m_currentProfileIndex = found < 0 ? 0 : found;
        if (m_currentProfileIndex < m_profiles.size())
            name = m_profiles.at(m_currentProfileIndex);
    }
    // A state file that names no last active profile ends up here with an empty name, which
    // replaces the first profile picked by loadProfileList.
    m_currentProfile = name;
    m_fanCurveModel->setHardwarePresetName(m_currentProfile);
    m_fanCurveModel->setHardwareMode(state.mode);
    // Set last: its signal runs loadCurves and saveToolState, which read the profile, the hardware
    // mode and the preset name assigned just above.
    m_fanCurveModel->setCurrentMode(state.mode);
}

// Refills the shared curve model for the current mode, the quiet preset first and the chosen file
// over it. The result tells whether the file the mode calls for was opened, or was still waiting
// to be written, not whether it was complete.
bool FanCurveToolManager::loadCurves()
{
    m_curvesLoaded = true;
    // The quiet curves stand in for any fan that the chosen file does not describe.
    const bool quietOpened = FanCurveFile::loadCurveFile(defaultsDirectory() + kQuietPreset, *m_fanCurveModel).opened;

    const int mode = m_fanCurveModel->currentMode();
    const bool custom = mode == DeviceFanCurveModel::CustomMode && isPlainFileName(m_currentProfile);
    if (mode == DeviceFanCurveModel::QuietMode)
        return quietOpened;
    if (mode == DeviceFanCurveModel::BalancedMode) {
        const QString path = defaultsDirectory() + kBalancedPreset;
        return QFileInfo::exists(path) && FanCurveFile::loadCurveFile(path, *m_fanCurveModel).opened;
    }
    // Custom mode with an empty or refused name, like any mode not handled above, keeps the quiet
    // curves.
    if (!custom)
        return false;

    const QString path = profilePath(m_currentProfile);
    // A profile still being written is read from the document it is written with.
    if (const std::optional<QByteArray> pending = m_files.pendingDocument(path)) {
        FanCurveFile::loadCurveDocument(*pending, *m_fanCurveModel);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray contents;
    // When the bounded read fails the contents are not parsed at all, so the quiet curves loaded
    // above stay for all fans.
    const bool complete = readBounded(file, FanCurveFile::kMaxFileBytes, &contents)
                          && FanCurveFile::loadCurveDocument(contents, *m_fanCurveModel).complete;
    if (!complete)
        qWarning() << "Fan curve profile" << path << "could not be read completely; missing curves follow the quiet preset";
    m_files.profileRead(path, contents, !complete);
    // An incomplete profile still counts as loaded: the file was opened, and the quiet preset
    // fills what it lacks.
    return true;
}

void FanCurveToolManager::refreshPointModel()
{
    // The editable points follow the curves in custom mode only; under a preset they keep what
    // they held.
    if (m_fanCurveModel->currentMode() != DeviceFanCurveModel::CustomMode)
        return;
    const QSharedPointer<FanCurveModel> curve = m_fanCurveModel->curveAt(m_selectedDeviceIndex);
    if (curve)
        m_pointModel->loadFromCurve(curve);
}

QString FanCurveToolManager::profilePath(const QString &profile) const
{
    return advancesDirectory() + profile;
}

void FanCurveToolManager::saveProfile()
{
    // The document is built here on the interface thread, so the writer gets finished contents and
    // need not read the model while the user edits it.
    if (isPlainFileName(m_currentProfile))
        m_files.saveProfile(profilePath(m_currentProfile), FanCurveFile::profileDocument(*m_fanCurveModel));
}

void FanCurveToolManager::saveToolState()
{
    // Stores the hardware mode and preset name, not currentMode and m_currentProfile, so a choice
    // that was not applied is not what gets stored.
    m_files.saveToolState(toolStatePath(), FanCurveFile::toolStateDocument(m_fanCurveModel->hardwareMode(),
                                                                           m_fanCurveModel->hardwarePresetName()));
}

void FanCurveToolManager::flushFiles()
{
    m_files.flush();
}

void FanCurveToolManager::setDevice(LumiskManager *device)
{
    // Setting the same device again lets a running upload go on. A cancelled one stays in m_upload
    // until its last report is handled, and applySettings keeps refusing until then.
    if (m_upload && device != m_device)
        m_upload->cancel();
    m_device = device;
    if (device)
        device->setFanCurveModel(m_fanCurveModel.data());
}

void FanCurveToolManager::preparePlatform()
{
    // Written past the setter, so no signal goes out and the point model is not refreshed by this.
    m_selectedDeviceIndex = m_fanCollections->setupFanCollections(isIxenLowEnd());
}

bool FanCurveToolManager::applySettings()
{
    if (!m_device || m_upload)
        return false;
    DeviceFanCurveModel *model = m_fanCurveModel.data();
    const int mode = model->currentMode();
    if (mode < DeviceFanCurveModel::QuietMode || mode > DeviceFanCurveModel::CustomMode) {
        qWarning() << "No cooling mode chosen; nothing sent";
        return false;
    }

    // What the worker sends is copied now, so an edit, a profile switch or a mode change made
    // later does not alter the running upload. runUpload takes its commands from this object and
    // not from the models.
    auto upload = std::make_shared<Upload>();
    upload->device = m_device;
    upload->mode = mode;
    upload->profile = m_currentProfile;
    upload->firmware = m_device->firmwareVersion();
    // The same decision as the Lumisk manager's, which reads the mode back.
    upload->setMode = m_device->isSupportHwProfile();
    // Three cases follow. Without hardware profiles the curves and the commit are sent and no mode
    // command. With them, quiet or balanced sends the mode command alone, and custom sends the
    // curves, the commit and then the mode.
    upload->curves = !upload->setMode || mode == DeviceFanCurveModel::CustomMode;
    if (upload->curves) {
        // The fans the machine does not drive get the neutral curve.
        const MachineProfile &profile = MachineProfile::forCode(m_settings->systemValue());
        for (int fan = 0; fan < DeviceFanCurveModel::kFanCount; ++fan) {
            // With firstDrivenFan 1, fan 0 gets the neutral curve and skips the check, while fans
            // 1 to 5 must each be sendable.
            const bool neutral = fan < profile.firstDrivenFan;
            if (!neutral && !model->curveAt(fan)->isSendable()) {
                qWarning() << "Fan" << FanCurveFile::fanNameOf(fan) << "has no valid curve; nothing is uploaded";
                // Nothing has to be undone here: m_upload and the model's flag are set only after
                // the last check.
                return false;
            }
            upload->curveCommands.append(model->curveCommandText(fan, neutral));
        }
        upload->commitCommand = FanCurveCommand::text(
            FanCurveCommand::commitBytes(profile.commitFanMask, m_settings->fanCurveCommitKey()));
    }
    if (upload->setMode)
        upload->modeCommand = model->modeCommandText();

    m_upload = upload;
    // The timer may still run from an earlier upload and would clear hardwareStateChange in the
    // middle of this one.
    m_modeReadBack.stop();
    model->setHardwareStateChange(true);
    emit applyingChanged();
    // The job holds its own shared pointer, so the Upload stays alive on the worker even after
    // finishUpload has reset m_upload. Its reports are queued calls, handled only once control is
    // back in the event loop.
    m_uploadThread.post([this, upload] { runUpload(upload); });
    return true;
}

void FanCurveToolManager::pause(Upload &upload, int milliseconds) const
{
    // A pause given to the constructor runs without the lock and is not cut short by cancel(); the
    // cancellation is then noticed at the next send.
    if (m_pause) {
        m_pause(milliseconds);
        return;
    }
    std::unique_lock<std::mutex> guard(upload.lock);
    // wait_for gives up the lock while it waits, so cancel() can get in. The condition returns at
    // once when the upload is already cancelled and keeps a spurious wake-up from ending the pause
    // early.
    upload.changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&upload] { return upload.cancelled; });
}

// Sends the curves, the commit and the mode command in that order. A curves step that fails or is
// cancelled ends the run, so no mode command follows it. applySettings sets at least one of the
// two flags, so at least one report is made, and at most one for each step.
void FanCurveToolManager::runUpload(const std::shared_ptr<Upload> &upload)
{
    const auto report = [this, &upload](UploadStep step, StepOutcome outcome) {
        {
            std::lock_guard<std::mutex> guard(upload->lock);
            upload->reports.append({step, outcome});
        }
        // The outcome crosses over under the lock; the queued call carries nothing.
        QMetaObject::invokeMethod(this, "takeUploadReports", Qt::QueuedConnection);
    };
    const auto outcomeOf = [](bool succeeded) { return succeeded ? StepOutcome::Succeeded : StepOutcome::Failed; };

    if (upload->curves) {
        bool allSent = true;
        for (const QString &command : qAsConst(upload->curveCommands)) {
            const std::optional<bool> sent = upload->send(command);
            if (!sent)
                return report(UploadStep::Curves, StepOutcome::Cancelled);
            // A curve that was not taken does not stop the loop: the others are still sent, and
            // the failure is remembered until after it.
            allSent = *sent && allSent;
            pause(*upload, kCurvePause);
        }
        // A curve the controller did not take suppresses the commit.
        if (!allSent)
            return report(UploadStep::Curves, StepOutcome::Failed);
        const std::optional<bool> committed = upload->send(upload->commitCommand);
        if (!committed)
            return report(UploadStep::Curves, StepOutcome::Cancelled);
        // The wait comes before the report, so the curves count as sent only once the controller
        // has had its time. A cancel during it does not take the commit back: the curves are still
        // reported by the commit's answer, and a mode step that follows reports Cancelled.
        pause(*upload, kCommitPause);
        report(UploadStep::Curves, outcomeOf(*committed));
        if (!*committed)
            return;
    }
    if (upload->setMode) {
        const std::optional<bool> modeSet = upload->send(upload->modeCommand);
        if (!modeSet)
            return report(UploadStep::Mode, StepOutcome::Cancelled);
        pause(*upload, kModePause);
        report(UploadStep::Mode, outcomeOf(*modeSet));
    }
}

void FanCurveToolManager::takeUploadReports()
{
    // An earlier call may have taken the reports and ended the upload.
    const std::shared_ptr<Upload> upload = m_upload;
    if (!upload)
        return;
    QVector<Upload::Report> reports;
    {
        std::lock_guard<std::mutex> guard(upload->lock);
        // Swapped out so that the lock is free while the handlers run. They emit signals, and a
        // slot that calls setDevice could need the same lock in cancel().
        reports.swap(upload->reports);
    }
    // Both steps may be waiting by now and are handled in the order they were sent. The local
    // pointer keeps the upload alive for the whole loop, although finishUpload resets m_upload.
    for (const Upload::Report &report : qAsConst(reports)) {
        if (report.step == UploadStep::Curves)
            curvesSent(*upload, report.outcome);
        else
            modeSent(*upload, report.outcome);
    }
}

void FanCurveToolManager::curvesSent(const Upload &upload, StepOutcome outcome)
{
    const bool sent = outcome == StepOutcome::Succeeded;
    qDebug() << "Send Fan Curve software profile"
             << (sent ? "successfully" : outcome == StepOutcome::Failed ? "failed" : "cancelled");
    if (!sent) {
        // The controller runs what it ran before; the hardware mode and the active
        // profile keep saying so.
        m_fanCurveModel->setHardwareStateChange(false);
        finishUpload(false);
        return;
    }
    // Taken from the upload's own copies, because the mode and profile on screen may have changed
    // while it ran.
    recordHardwareState(upload.mode, upload.profile);
    // With a mode command still to come the upload stays open, and modeSent ends it.
    if (!upload.setMode) {
        m_fanCurveModel->setHardwareStateChange(false);
        finishUpload(true);
    }
}

void FanCurveToolManager::modeSent(const Upload &upload, StepOutcome outcome)
{
    const bool custom = upload.mode == DeviceFanCurveModel::CustomMode;
    const bool modeSet = outcome == StepOutcome::Succeeded;
    // A custom upload runs once committed and was recorded then, even when the mode
    // command goes unanswered.
    if (modeSet && !custom)
        recordHardwareState(upload.mode, upload.profile);
    else if (!custom)
        m_fanCurveModel->setHardwareStateChange(false);
    qDebug() << "Firmware Version:" << upload.firmware << ", setFanCurveModeCommand =" << upload.modeCommand
             << ", Result =" << modeSet;
    // The device reads the controller's mode back, which ends hardwareStateChange; a
    // device detached meanwhile reads nothing back.
    if (m_device && m_device == upload.device) {
        m_device->setModePendingFlag(true);
        // The wait starts only while the flag is still up. For quiet or balanced, a failed or
        // cancelled mode command has already cleared it.
        if (m_fanCurveModel->hardwareStateChange())
            m_modeReadBack.start();
    } else {
        m_fanCurveModel->setHardwareStateChange(false);
    }
    // With a mode command that failed, custom still finishes with true because its curves were
    // committed, while quiet or balanced finishes with false.
    finishUpload(custom || modeSet);
}

void FanCurveToolManager::finishUpload(bool result)
{
    // Reset before the signals, so that applying already reads false in their slots and one of
    // them can call applySettings again.
    m_upload.reset();
    emit applyingChanged();
    emit applySettingsFinished(result);
}

void FanCurveToolManager::syncToolState()
{
    // Records the mode and profile chosen on screen as the hardware's, without sending anything.
    recordHardwareState(m_fanCurveModel->currentMode(), m_currentProfile);
}

// Notes what the controller runs and stores it. Only the custom branch sets the preset name, so
// after quiet or balanced lastActiveProfile can still name the custom profile applied before.
void FanCurveToolManager::recordHardwareState(int mode, const QString &profile)
{
    DeviceFanCurveModel *model = m_fanCurveModel.data();
    switch (mode) {
    case DeviceFanCurveModel::QuietMode:
        model->setHardwareMode(DeviceFanCurveModel::QuietMode);
        break;
    case DeviceFanCurveModel::BalancedMode:
        model->setHardwareMode(DeviceFanCurveModel::BalancedMode);
        break;
    default:
        model->setHardwareMode(DeviceFanCurveModel::CustomMode);
        model->setHardwarePresetName(profile);
        // Becomes -1 when the name is not in the list, as with an empty name.
        m_currentProfileIndex = m_profiles.indexOf(profile);
        emit currentProfileIndexChanged();
        break;
    }
    emit lastActiveProfileChanged();
    saveToolState();
}

void FanCurveToolManager::modeReadBackMissed()
{
    qWarning() << "The cooling controller did not report its mode; the cooling modes can be chosen again";
    // Only the waiting state ends here; the recorded hardware mode stays as modeSent left it.
    m_fanCurveModel->setHardwareStateChange(false);
}

// Ends the wait that modeSent began; the timer is stopped so that it does not warn about a report
// that has arrived. Both modes take the reported value, so a different choice on screen gives way
// and the curves are reloaded through currentModeChanged.
void FanCurveToolManager::applyHardwareMode(int mode)
{
    m_modeReadBack.stop();
    m_fanCurveModel->setCurrentMode(mode);
    m_fanCurveModel->setHardwareMode(mode);
    m_fanCurveModel->setHardwareStateChange(false);
}

bool FanCurveToolManager::resetProfile()
{
    if (m_currentProfile.isEmpty())
        return false;
    // Fans 0 to 2 go to 50 up to 80 degrees and the others to 65 up to 95, all at 2100 rpm.
    // resetCurvePoints emits no dataChanged, so saveProfile is not triggered for each fan, and the
    // refresh further down has to be called by hand.
    for (int fan = 0; fan < DeviceFanCurveModel::kFanCount; ++fan)
        m_fanCurveModel->curveAt(fan)->resetCurvePoints(resetPoints(fan <= 2 ? 50 : 65));
    // The result tells whether the reset reached the file: this one save is waited for.
    const bool saved = isPlainFileName(m_currentProfile)
                       && m_files.saveProfileAndWait(profilePath(m_currentProfile),
                                                     FanCurveFile::profileDocument(*m_fanCurveModel));
    refreshPointModel();
    return saved;
}

QVariant FanCurveToolManager::getBaseLine(int deviceIndex) const
{
    // Any index outside 0 to 2, a negative one included, gets the second line. Both lines climb
    // from 500 to 2100 rpm over 50 degrees and then stay level up to 100; the second climbs 15
    // degrees later, from 45 to 95 instead of 30 to 80.
    const bool gpu = deviceIndex >= 0 && deviceIndex <= 2;
    const QVariantList line = gpu ? QVariantList{QPoint(0, 0), QPoint(30, 500), QPoint(80, 2100), QPoint(100, 2100)}
                                  : QVariantList{QPoint(0, 0), QPoint(45, 500), QPoint(95, 2100), QPoint(100, 2100)};
    return line;
}

QStringList FanCurveToolManager::fanLabels() const
{
    return MachineProfile::forCode(m_settings->systemValue()).fanCurveLabels;
}
