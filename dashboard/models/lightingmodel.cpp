#include "lightingmodel.h"

#include "hidtransport.h"
#include "loggingmodel.h"
#include "replybytes.h"
#include "sharedmetatypes.h"

#include <QStringList>

#include <map>

namespace {

// Status text: reply bytes 5 to 12 of the controller's status report, as fields 0 to 7.
constexpr int kStatusFieldCount = 8;
constexpr int kStatusEffectField = 1;
constexpr int kStatusBrightnessField = 3;
constexpr int kStatusRedField = 5;   // green and blue follow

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
    std::lock_guard<std::mutex> guard(effectTableLock());
    std::map<int, QString> &table = effectTable();
    table[1] = QStringLiteral("Rainbow");
    table[2] = QStringLiteral("Color Cycle");
    table[3] = QStringLiteral("Static");
    table[4] = QStringLiteral("Breathing");
    table[10] = QStringLiteral("Starry Night");
    table[17] = QStringLiteral("Strobing");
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
    insertKnownEffects();
    m_settingCommand = commandText(effectCode(m_rgbEffect), m_brightness, m_color);
}

LightingModel::~LightingModel() = default;

int LightingModel::effectCode(const QString &name)
{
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
    emit rgbColorChanged();
}

QColor LightingModel::rgbColor() const
{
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
    settingChanged(Change::ByUser);
    emit rgbColorChanged();
}

int LightingModel::getEffectiveBrightnessLevel() const
{
    return m_detected ? m_brightness : 0;
}

QString LightingModel::commandText(int effectCode, int brightness, const QColor &color)
{
    // 16 bytes: set command, zone 0x13, effect, brightness, mode 0x03, red, green, blue.
    const QStringList bytes = {
        QStringLiteral("0x01"), QStringLiteral("0x83"), QStringLiteral("0x00"),
        QStringLiteral("0x00"), QStringLiteral("0x00"), QStringLiteral("0x13"),
        QStringLiteral("0x00"), hexByteText(static_cast<uint>(effectCode)),
        hexByteText(static_cast<uint>(brightness)), QStringLiteral("0x03"),
        hexByteText(static_cast<uint>(color.red())), hexByteText(static_cast<uint>(color.green())),
        hexByteText(static_cast<uint>(color.blue())), QStringLiteral("0x00"),
        QStringLiteral("0x00"), QStringLiteral("0x00")};
    return bytes.join(QLatin1Char(','));
}

void LightingModel::settingChanged(Change change)
{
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

// A status text that is cut short or holds something other than bytes says nothing
// reliable about the controller.
bool isStatusText(const ReplyBytes &fields)
{
    for (int field = 0; field < kStatusFieldCount; ++field) {
        if (!fields.isHexByte(field))
            return false;
    }
    return true;
}

QColor statusColor(const ReplyBytes &fields)
{
    return QColor(fields.byte(kStatusRedField), fields.byte(kStatusRedField + 1), fields.byte(kStatusRedField + 2));
}

// The effect the model shows for a status: a code not in the table has the empty name,
// whose code is then that one.
int statusEffectCode(const ReplyBytes &fields)
{
    return LightingModel::effectCode(LightingModel::effectName(fields.byte(kStatusEffectField)));
}

} // namespace

bool LightingModel::noteControllerState(const QString &status)
{
    const ReplyBytes fields(status);
    if (!isStatusText(fields))
        return false;
    const QString command =
        commandText(statusEffectCode(fields), fields.byte(kStatusBrightnessField), statusColor(fields));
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
    const ReplyBytes fields(m_reply);
    m_reply.clear();
    if (!isStatusText(fields))
        return;

    const int brightness = fields.byte(kStatusBrightnessField);
    // The status was read before a change of the user's still on its way to the
    // controller: showing it would undo the change on the screen, and a command built
    // from it on the machine.
    if (!agreesWithUserCommand(commandText(statusEffectCode(fields), brightness, statusColor(fields))))
        return;
    const bool brightnessChanged = brightness != m_brightness;
    if (brightnessChanged) {
        m_savedBrightness = brightness;
        m_brightness = brightness;
    }
    const QString effect = effectName(fields.byte(kStatusEffectField));
    const bool effectChanged = effect != m_rgbEffect;
    m_rgbEffect = effect;
    const QColor color = statusColor(fields);
    const bool colorChanged = color != m_color;
    m_color = color;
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
