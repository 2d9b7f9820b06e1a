#include "fancurvetoolmanager.h"

#include "appsettings.h"
#include "curvepointmodel.h"
#include "devicefancurvemodel.h"
#include "fancollections.h"
#include "fancurvecommands.h"
#include "fancurvefile.h"
#include "fanmodel.h"
#include "lumiskmanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QThread>

#include <optional>

namespace {

const QString kQuietPreset = QStringLiteral("quietmode.xml");
const QString kBalancedPreset = QStringLiteral("balancemode.xml");

constexpr int kCurvePause = 100;
constexpr int kCommitPause = 500;
constexpr int kModePause = 100;
constexpr int kResetRpm = 2100;

// A profile is a file of the profile folder: a name that leads elsewhere is refused.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QVector<QPoint> resetPoints(int firstTemperature)
{
    QVector<QPoint> points;
    for (int i = 0; i < kFanCurvePoints; ++i)
        points.append(QPoint(firstTemperature + 5 * i, kResetRpm));
    return points;
}

} // namespace

FanCurveToolManager::FanCurveToolManager(AppSettings *settings, const QString &applicationDirectory,
                                         Pause pause, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_applicationDirectory(applicationDirectory)
    , m_pause(std::move(pause))
    , m_fanCurveModel(QSharedPointer<DeviceFanCurveModel>::create())
    , m_selectedDeviceIndex(settings->systemValue() == kVelmoraLiteCode ? 3 : 0)
    , m_dataDirectory(settings->dataDirectory())
    , m_pointModel(new CurvePointModel(this))
    , m_fanCollections(new FanCollections(this))
    , m_ixenLEFanModels(new FanModel(this))
    , m_ixenLEFanModelsCPUGroup(new FanModel(this))
    , m_ixenLEFanModelsGPUGroup(new FanModel(this))
{
    setupDataDirectory();

    DeviceFanCurveModel *model = m_fanCurveModel.data();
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

    loadToolState();
    // A stored mode equal to the initial one loads nothing through the setter, yet an
    // upload needs the curves of the mode in force.
    if (!m_curvesLoaded)
        loadCurves();
}

FanCurveToolManager::~FanCurveToolManager() = default;

FanCurveToolManager::Pause FanCurveToolManager::defaultPause()
{
    return [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
}

void FanCurveToolManager::setSelectedDeviceIndex(int index)
{
    if (m_selectedDeviceIndex == index)
        return;
    m_selectedDeviceIndex = index;
    emit selectedDeviceIndexChanged();
}

void FanCurveToolManager::setCurrentProfile(const QString &profile)
{
    if (m_currentProfile == profile)
        return;
    m_files.submitPending();
    m_currentProfile = profile;
    emit currentProfileChanged();
}

QString FanCurveToolManager::lastActiveProfile() const
{
    return m_fanCurveModel->hardwarePresetName();
}

bool FanCurveToolManager::isIxenLowEnd() const
{
    return m_settings->systemValue() == kVelmoraLiteCode;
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
    for (const QString &preset : {kQuietPreset, kBalancedPreset}) {
        QFile::remove(defaultsDirectory() + preset);
        QFile::copy(installed + preset, defaultsDirectory() + preset);
    }

    // Seeded once, so that the user's edits survive restarts and reinstallations.
    if (!QFileInfo(advancesDirectory()).isDir()) {
        QDir().mkpath(advancesDirectory());
        const QDir seeds(m_applicationDirectory + QStringLiteral("/data/advances/"));
        for (const QString &name : seeds.entryList(QDir::Files))
            QFile::copy(seeds.filePath(name), advancesDirectory() + name);
    }
    loadProfileList();
}

void FanCurveToolManager::loadProfileList()
{
    m_profiles = QDir(advancesDirectory())
                     .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_currentProfile = m_profiles.isEmpty() ? QString() : m_profiles.first();
    m_currentProfileIndex = m_profiles.isEmpty() ? -1 : 0;
}

void FanCurveToolManager::loadToolState()
{
    FanCurveFile::ToolState state;
    if (!FanCurveFile::readToolState(toolStatePath(), &state))
        return;
    QString name;
    if (state.hasLastActiveProfile) {
        const int found = m_profiles.indexOf(state.lastActiveProfile);
        m_currentProfileIndex = found < 0 ? 0 : found;
        if (m_currentProfileIndex < m_profiles.size())
            name = m_profiles.at(m_currentProfileIndex);
    }
    m_currentProfile = name;
    m_fanCurveModel->setHardwarePresetName(m_currentProfile);
    m_fanCurveModel->setHardwareMode(state.mode);
    m_fanCurveModel->setCurrentMode(state.mode);
}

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
    const QByteArray contents = file.readAll();
    const bool complete = FanCurveFile::loadCurveDocument(contents, *m_fanCurveModel).complete;
    if (!complete)
        qWarning() << "Fan curve profile" << path << "could not be read completely; missing curves follow the quiet preset";
    m_files.profileRead(path, contents, !complete);
    return true;
}

void FanCurveToolManager::refreshPointModel()
{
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
    if (isPlainFileName(m_currentProfile))
        m_files.saveProfile(profilePath(m_currentProfile), FanCurveFile::profileDocument(*m_fanCurveModel));
}

void FanCurveToolManager::saveToolState()
{
    m_files.saveToolState(toolStatePath(), FanCurveFile::toolStateDocument(m_fanCurveModel->hardwareMode(),
                                                                           m_fanCurveModel->hardwarePresetName()));
}

void FanCurveToolManager::flushFiles()
{
    m_files.flush();
}

void FanCurveToolManager::setDevice(LumiskManager *device)
{
    m_device = device;
    if (device)
        device->setFanCurveModel(m_fanCurveModel.data());
}

void FanCurveToolManager::preparePlatform()
{
    m_selectedDeviceIndex = m_fanCollections->setupFanCollections(isIxenLowEnd());
}

bool FanCurveToolManager::send(const QString &commandText)
{
    return m_device->sendCommand(commandText);
}

bool FanCurveToolManager::applySettings()
{
    if (!m_device)
        return false;
    DeviceFanCurveModel *model = m_fanCurveModel.data();
    const int mode = model->currentMode();
    if (mode < DeviceFanCurveModel::QuietMode || mode > DeviceFanCurveModel::CustomMode) {
        qWarning() << "No cooling mode chosen; nothing sent";
        return false;
    }
    model->setHardwareStateChange(true);

    const QString firmware = m_device->firmwareVersion();
    // The same decision as the Lumisk manager's, which reads the mode back.
    const bool hardwareSupport = m_device->isSupportHwProfile();
    const bool custom = mode == DeviceFanCurveModel::CustomMode;

    bool result = true;
    if (!hardwareSupport || custom) {
        result = sendSoftwareProfile();
        qDebug() << "Send Fan Curve software profile" << (result ? "successfully" : "failed");
        if (!result) {
            // The controller runs what it ran before; the hardware mode and the active
            // profile keep saying so.
            model->setHardwareStateChange(false);
            return false;
        }
        syncToolState();
    }

    if (hardwareSupport) {
        const QString command = model->modeCommandText();
        const bool modeSet = send(command);
        result = result && modeSet;
        m_pause(kModePause);
        // A custom upload runs once committed and was recorded above, even when the
        // mode command goes unanswered.
        if (modeSet && !custom)
            syncToolState();
        else if (!custom)
            model->setHardwareStateChange(false);
        qDebug() << "Firmware Version:" << firmware << ", setFanCurveModeCommand =" << command
                 << ", Result =" << result;
        m_device->setModePendingFlag(true);
        return custom ? true : result;
    }

    model->setHardwareStateChange(false);
    return result;
}

bool FanCurveToolManager::sendSoftwareProfile()
{
    // The Velmora Lite drives no GPU fans: they get the neutral curve.
    const bool velmoraLite = isIxenLowEnd();
    const auto neutral = [velmoraLite](int fan) { return velmoraLite && fan <= 2; };
    for (int fan = 0; fan < DeviceFanCurveModel::kFanCount; ++fan) {
        if (!neutral(fan) && !m_fanCurveModel->curveAt(fan)->isSendable()) {
            qWarning() << "Fan" << FanCurveFile::fanNameOf(fan) << "has no valid curve; nothing is uploaded";
            return false;
        }
    }
    bool allSent = true;
    for (int fan = 0; fan < DeviceFanCurveModel::kFanCount; ++fan) {
        allSent = send(m_fanCurveModel->curveCommandText(fan, neutral(fan))) && allSent;
        m_pause(kCurvePause);
    }
    if (!allSent)
        return false;
    const QByteArray commit = FanCurveCommand::commitBytes(FanCurveCommand::commitFanMask(m_settings->systemValue()),
                                                           m_settings->fanCurveCommitKey());
    const bool committed = send(FanCurveCommand::text(commit));
    m_pause(kCommitPause);
    return committed;
}

void FanCurveToolManager::syncToolState()
{
    DeviceFanCurveModel *model = m_fanCurveModel.data();
    switch (model->currentMode()) {
    case DeviceFanCurveModel::QuietMode:
        model->setHardwareMode(DeviceFanCurveModel::QuietMode);
        break;
    case DeviceFanCurveModel::BalancedMode:
        model->setHardwareMode(DeviceFanCurveModel::BalancedMode);
        break;
    default:
        model->setHardwareMode(DeviceFanCurveModel::CustomMode);
        model->setHardwarePresetName(m_currentProfile);
        m_currentProfileIndex = m_profiles.indexOf(m_currentProfile);
        emit currentProfileIndexChanged();
        break;
    }
    emit lastActiveProfileChanged();
    saveToolState();
}

void FanCurveToolManager::applyHardwareMode(int mode)
{
    m_fanCurveModel->setCurrentMode(mode);
    m_fanCurveModel->setHardwareMode(mode);
    m_fanCurveModel->setHardwareStateChange(false);
}

bool FanCurveToolManager::resetProfile()
{
    if (m_currentProfile.isEmpty())
        return false;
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
    const bool gpu = deviceIndex >= 0 && deviceIndex <= 2;
    const QVariantList line = gpu ? QVariantList{QPoint(0, 0), QPoint(30, 500), QPoint(80, 2100), QPoint(100, 2100)}
                                  : QVariantList{QPoint(0, 0), QPoint(45, 500), QPoint(95, 2100), QPoint(100, 2100)};
    return line;
}

QStringList FanCurveToolManager::fanLabels() const
{
    if (isIxenLowEnd())
        return {QStringLiteral("CPU 1"), QStringLiteral("CPU 2"), QStringLiteral("SYS FAN")};
    return {QStringLiteral("GPU 1"), QStringLiteral("GPU 2"), QStringLiteral("CPU 1"), QStringLiteral("CPU 2"),
            QStringLiteral("GPU 3")};
}
