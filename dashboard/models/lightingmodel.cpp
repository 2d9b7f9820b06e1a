/*
 * Keeps the lighting setting the interface shows and the command text that carries it to the
 * controller. A user's change goes through settingChanged, which queues a command; the sender
 * reads it with pendingCommand and confirms it with clearPendingCommand. In the other direction,
 * setLightingReply stores a status and applyLightingReply shows it, unless a user's change is
 * still unsent. The commands and the effect table have locks, while the shown values and the kept
 * reply are used without one.
 */
#include "models/lightingmodel.h"

#include "core/sharedmetatypes.h"
#include "models/loggingmodel.h"

#include "protocol/lightingcontroller.h"

#include <map>

namespace {

const QColor kNeutralColor(128, 128, 128, 255);
const QString kStaticEffect = QStringLiteral("Static");

// The effect table is shared by every model of the process and may grow (a status reply
// with an unknown code adds it), so it has a lock of its own.
std::mutex &effectTableLock()
{
    static std::mutex lock;
    return lock;
}

std::map<int, QString> &effectTable()
{
    static std::map<int, QString> table;
    return table;
}

void insertKnownEffects()
{
    // Each new model writes the same names again; codes added in the meantime stay in the table.
    std::lock_guard<std::mutex> guard(effectTableLock());
    std::map<int, QString> &table = effectTable();
    for (const LightingController::Effect &effect : LightingController::kEffects)
        table[effect.code] = QString::fromLatin1(effect.name);
}

} // namespace

LightingModel::LightingModel(const QString &effect, const QColor &color, int brightness, QObject *parent)
    : QObject(parent)
    , m_rgbEffect(effect)
    , m_color(color)
    , m_brightness(brightness)
    , m_backupColor(color)
    , m_savedBrightness(brightness)
{
    registerSharedMetaTypes();
    // The table must be filled before effectCode looks up the name, or the command would be built
    // with code 0. The starting setting is recorded directly instead of through settingChanged, so
    // it is not queued for sending.
    insertKnownEffects();
    m_settingCommand = commandText(effectCode(m_rgbEffect), m_brightness, m_color);
}

LightingModel::~LightingModel() = default;

int LightingModel::effectCode(const QString &name)
{
    // The search runs in ascending code order, so the lowest code wins if two share a name; a name
    // not in the table gives 0.
    std::lock_guard<std::mutex> guard(effectTableLock());
    for (const auto &entry : effectTable()) {
        if (entry.second == name)
            return entry.first;
    }
    return 0;
}

QString LightingModel::effectName(int code)
{
    std::lock_guard<std::mutex> guard(effectTableLock());
    // operator[] adds a missing code with an empty name, so this lookup can write to the table and
    // needs the lock. The name is returned as a copy made while the lock is held.
    return effectTable()[code];
}

QString LightingModel::rgbEffect() const
{
    return m_rgbEffect;
}

void LightingModel::setRgbEffect(const QString &effect)
{
    if (m_rgbEffect == effect)
        return;
    m_rgbEffect = effect;
    settingChanged(Change::ByUser);
    emit rgbEffectChanged();
    // rgbColor depends on the effect as well, so its readers must be told even though the stored
    // colour is the same.
    emit rgbColorChanged();
}

QColor LightingModel::rgbColor() const
{
    // Effects other than Static show a neutral grey; the chosen colour stays in m_color, goes into
    // the command and reappears when Static returns.
    return m_rgbEffect == kStaticEffect ? m_color : kNeutralColor;
}

void LightingModel::setRgbColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    settingChanged(Change::ByUser);
    emit rgbColorChanged();
}

uint LightingModel::brightnessLevel() const
{
    return static_cast<uint>(m_brightness);
}

void LightingModel::setBrightnessLevel(uint brightness)
{
    const int value = static_cast<int>(brightness);
    if (m_brightness == value)
        return;
    m_brightness = value;
    m_savedBrightness = value;
    settingChanged(Change::ByUser);
    emitBrightnessChanged(value);
    emit effectiveBrightnessLevelChanged();
}

bool LightingModel::isDetected() const
{
    return m_detected;
}

void LightingModel::setDetected(bool detected)
{
    if (m_detected == detected)
        return;
    m_detected = detected;
    if (detected) {
        // A controller that comes back gets the setting again: Change::Restored queues the command
        // without marking it as a user's change. With brightness 3, the effective level is 0 while
        // undetected and 3 again afterwards.
        m_brightness = m_savedBrightness;
        settingChanged(Change::Restored);
        emitBrightnessChanged(m_brightness);
    } else {
        m_savedBrightness = m_brightness;
    }
    emit detectionStatusChanged();
    emit effectiveBrightnessLevelChanged();
}

int LightingModel::getRed() const
{
    return m_color.red();
}

int LightingModel::getGreen() const
{
    return m_color.green();
}

int LightingModel::getBlue() const
{
    return m_color.blue();
}

void LightingModel::backupColor()
{
    m_backupColor = m_color;
}

void LightingModel::restoreColor()
{
    if (m_color == m_backupColor)
        return;
    m_color = m_backupColor;
    // Restoring counts as a user's change, so the old colour is also queued for the controller.
    settingChanged(Change::ByUser);
    emit rgbColorChanged();
}

int LightingModel::getEffectiveBrightnessLevel() const
{
    return m_detected ? m_brightness : 0;
}

QString LightingModel::commandText(int effectCode, int brightness, const QColor &color)
{
    return LightingController::lightingCommand(static_cast<uint>(effectCode), static_cast<uint>(brightness),
                                               static_cast<uint>(color.red()), static_cast<uint>(color.green()),
                                               static_cast<uint>(color.blue()));
}

// The kind of change decides how far the command goes. Reported updates only the setting command,
// as the controller already has that state; Restored also queues it; ByUser queues it and
// remembers it in m_userCommand, which holds off older status replies until it is sent.
void LightingModel::settingChanged(Change change)
{
    // The text is built before m_commandLock is taken, because effectCode takes the table's lock;
    // the two are thus not held together.
    const QString command = commandText(effectCode(m_rgbEffect), m_brightness, m_color);
    std::lock_guard<std::mutex> guard(m_commandLock);
    m_settingCommand = command;
    if (change != Change::Reported)
        m_pendingCommand = command;
    if (change == Change::ByUser)
        m_userCommand = command;
}

void LightingModel::buildCommand()
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    // Queues the current setting again even if nothing has changed since it was last sent.
    m_pendingCommand = m_settingCommand;
}

QString LightingModel::pendingCommand() const
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    return m_pendingCommand;
}

void LightingModel::setPendingCommand(const QString &command)
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    m_pendingCommand = command;
}

bool LightingModel::clearPendingCommand(const QString &sentCommand)
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    // The setting may change while a command is being sent. If A was sent and B has been queued
    // since, the texts differ, so B stays pending and the caller gets false.
    if (m_pendingCommand != sentCommand)
        return false;
    // Every pending command carries the user's latest change, which has gone out with it.
    m_pendingCommand.clear();
    m_userCommand.clear();
    return true;
}

void LightingModel::setLightingReply(const QString &reply)
{
    m_reply = reply.simplified();
    if (m_log)
        m_log->writeStampedLine(m_reply);
}

QString LightingModel::lightingReply() const
{
    return m_reply;
}

namespace {

QColor statusColor(const LightingController::State &state)
{
    return QColor(state.red, state.green, state.blue);
}

// The effect the model shows for a status: a code not in the table has the empty name,
// whose code is then that one.
int statusEffectCode(const LightingController::State &state)
{
    return LightingModel::effectCode(LightingModel::effectName(state.effectCode));
}

} // namespace

// Takes over the reported state for the next buildCommand only; the shown values and their signals
// are left to applyLightingReply. It returns true for every status that decodes, even when a
// user's change keeps the state from being taken over.
bool LightingModel::noteControllerState(const QString &status)
{
    const std::optional<LightingController::State> state = LightingController::decodeState(status);
    if (!state)
        return false;
    const QString command = commandText(statusEffectCode(*state), state->brightness, statusColor(*state));
    std::lock_guard<std::mutex> guard(m_commandLock);
    // A change of the user's still on its way to the controller is newer than what it reports.
    if (m_userCommand.isEmpty() || m_userCommand == command)
        m_settingCommand = command;
    return true;
}

bool LightingModel::agreesWithUserCommand(const QString &command) const
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    return m_userCommand.isEmpty() || m_userCommand == command;
}

void LightingModel::applyLightingReply()
{
    if (m_reply.isEmpty())
        return;
    const std::optional<LightingController::State> state = LightingController::decodeState(m_reply);
    // Cleared before the result is checked, so each reply is used at most once, whether or not it
    // decodes.
    m_reply.clear();
    if (!state)
        return;

    const int brightness = state->brightness;
    // The status was read before a change of the user's still on its way to the
    // controller: showing it would undo the change on the screen, and a command built
    // from it on the machine.
    if (!agreesWithUserCommand(commandText(statusEffectCode(*state), brightness, statusColor(*state))))
        return;
    const bool brightnessChanged = brightness != m_brightness;
    if (brightnessChanged) {
        m_savedBrightness = brightness;
        m_brightness = brightness;
    }
    const QString effect = effectName(state->effectCode);
    const bool effectChanged = effect != m_rgbEffect;
    m_rgbEffect = effect;
    const QColor color = statusColor(*state);
    const bool colorChanged = color != m_color;
    m_color = color;
    // All values are in place before the first signal below, so a slot sees the complete new
    // state. Reported keeps the controller's own state from being queued back to it.
    settingChanged(Change::Reported);

    if (brightnessChanged) {
        emitBrightnessChanged(brightness);
        emit effectiveBrightnessLevelChanged();
    }
    if (effectChanged) {
        emit rgbEffectChanged();
        emit rgbColorChanged();
    }
    if (colorChanged)
        emit rgbColorChanged();
}

void LightingModel::openLightingLog(bool usbDebugger, const QString &dataDirectory)
{
    if (!usbDebugger)
        return;
    // Without usbDebugger no log is created, and setLightingReply then skips writing. Opening
    // again replaces the previous log, so a pointer obtained earlier from lightingLog is no longer
    // valid.
    m_log = std::make_unique<LoggingModel>(QStringLiteral("_Lighting"));
    m_log->configure(true, dataDirectory);
    m_log->open();
}

LoggingModel *LightingModel::lightingLog() const
{
    return m_log.get();
}

void LightingModel::emitBrightnessChanged(int brightness)
{
    emit brightnessLevelChanged();
    emit brightnessLevelChangedWidget(brightness, NotificationType::Lighting);
}
