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
    std::lock_guard<std::mutex> guard(m_lock);
    return m_rgbEffect;
}

void LightingModel::setRgbEffect(const QString &effect)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_rgbEffect == effect)
            return;
        m_rgbEffect = effect;
        buildCommandLocked();
    }
    emit rgbEffectChanged();
    emit rgbColorChanged();
}

QColor LightingModel::rgbColor() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_rgbEffect == kStaticEffect ? m_color : kNeutralColor;
}

void LightingModel::setRgbColor(const QColor &color)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_color == color)
            return;
        m_color = color;
        buildCommandLocked();
    }
    emit rgbColorChanged();
}

uint LightingModel::brightnessLevel() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<uint>(m_brightness);
}

void LightingModel::setBrightnessLevel(uint brightness)
{
    const int value = static_cast<int>(brightness);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_brightness == value)
            return;
        m_brightness = value;
        m_savedBrightness = value;
        buildCommandLocked();
    }
    emitBrightnessChanged(value);
    emit effectiveBrightnessLevelChanged();
}

bool LightingModel::isDetected() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_detected;
}

void LightingModel::setDetected(bool detected)
{
    bool cameBack = false;
    int brightness = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_detected == detected)
            return;
        m_detected = detected;
        if (detected) {
            m_brightness = m_savedBrightness;
            buildCommandLocked();
            cameBack = true;
            brightness = m_brightness;
        } else {
            m_savedBrightness = m_brightness;
        }
    }
    if (cameBack)
        emitBrightnessChanged(brightness);
    emit detectionStatusChanged();
    emit effectiveBrightnessLevelChanged();
}

int LightingModel::getRed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_color.red();
}

int LightingModel::getGreen() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_color.green();
}

int LightingModel::getBlue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_color.blue();
}

void LightingModel::backupColor()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_backupColor = m_color;
}

void LightingModel::restoreColor()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_color == m_backupColor)
            return;
        m_color = m_backupColor;
        buildCommandLocked();
    }
    emit rgbColorChanged();
}

int LightingModel::getEffectiveBrightnessLevel() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_detected ? m_brightness : 0;
}

void LightingModel::buildCommand()
{
    std::lock_guard<std::mutex> guard(m_lock);
    buildCommandLocked();
}

void LightingModel::buildCommandLocked()
{
    // 16 bytes: set command, zone 0x13, effect, brightness, mode 0x03, red, green, blue.
    const QStringList bytes = {
        QStringLiteral("0x01"), QStringLiteral("0x83"), QStringLiteral("0x00"),
        QStringLiteral("0x00"), QStringLiteral("0x00"), QStringLiteral("0x13"),
        QStringLiteral("0x00"), hexByteText(static_cast<uint>(effectCode(m_rgbEffect))),
        hexByteText(static_cast<uint>(m_brightness)), QStringLiteral("0x03"),
        hexByteText(static_cast<uint>(m_color.red())), hexByteText(static_cast<uint>(m_color.green())),
        hexByteText(static_cast<uint>(m_color.blue())), QStringLiteral("0x00"),
        QStringLiteral("0x00"), QStringLiteral("0x00")};
    m_pendingCommand = bytes.join(QLatin1Char(','));
}

QString LightingModel::pendingCommand() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pendingCommand;
}

void LightingModel::setPendingCommand(const QString &command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pendingCommand = command;
}

bool LightingModel::clearPendingCommand(const QString &sentCommand)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pendingCommand != sentCommand)
        return false;
    m_pendingCommand.clear();
    return true;
}

void LightingModel::setLightingReply(const QString &reply)
{
    const QString simplified = reply.simplified();
    LoggingModel *log = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_reply = simplified;
        log = m_log.get();
    }
    if (log)
        log->writeStampedLine(simplified);
}

QString LightingModel::lightingReply() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reply;
}

void LightingModel::applyLightingReply()
{
    bool brightnessChanged = false;
    bool effectChanged = false;
    bool colorChanged = false;
    int brightness = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_reply.isEmpty())
            return;
        const ReplyBytes fields(m_reply);
        m_reply.clear();
        // A status text that is cut short or holds something other than bytes says
        // nothing reliable about the controller: the model keeps its state.
        for (int field = 0; field < kStatusFieldCount; ++field) {
            if (!fields.isHexByte(field))
                return;
        }

        brightness = fields.byte(kStatusBrightnessField);
        if (brightness != m_brightness) {
            m_savedBrightness = brightness;
            m_brightness = brightness;
            brightnessChanged = true;
        }
        const QString effect = effectName(fields.byte(kStatusEffectField));
        if (effect != m_rgbEffect) {
            m_rgbEffect = effect;
            effectChanged = true;
        }
        const QColor color(fields.byte(kStatusRedField), fields.byte(kStatusRedField + 1),
                           fields.byte(kStatusRedField + 2));
        if (color != m_color) {
            m_color = color;
            colorChanged = true;
        }
    }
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
    auto log = std::make_unique<LoggingModel>(QStringLiteral("_Lighting"));
    log->configure(true, dataDirectory);
    log->open();
    std::lock_guard<std::mutex> guard(m_lock);
    m_log = std::move(log);
}

LoggingModel *LightingModel::lightingLog() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_log.get();
}

void LightingModel::emitBrightnessChanged(int brightness)
{
    emit brightnessLevelChanged();
    emit brightnessLevelChangedWidget(brightness, NotificationType::Lighting);
}
