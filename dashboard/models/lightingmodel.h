#pragma once

#include "devicetype.h"
#include "notificationtype.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class LoggingModel;

// The user's lighting setting (effect, colour, brightness), whether the lighting
// controller answers, the command text that carries the setting to the controller and
// the controller's own state taken back from its status reply.
//
// Hand-over between threads: the lighting manager calls buildCommand, pendingCommand,
// setPendingCommand, setLightingReply, applyLightingReply and setDetected on its scan
// thread while the user interface writes the properties on the main thread. Every
// member is guarded by one mutex (m_lock); each operation changes the state as a whole
// under it and emits its signals after releasing it, in the calling thread and in the
// order given below. A status reply is applied in one step, so it never interleaves
// with a user's change and never produces a command itself. The pending command is
// handed over by value; the manager clears it with clearPendingCommand, which leaves a
// newer command of the user in place.
class LightingModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString rgbEffect READ rgbEffect WRITE setRgbEffect NOTIFY rgbEffectChanged)
    Q_PROPERTY(QColor rgbColor READ rgbColor WRITE setRgbColor NOTIFY rgbColorChanged)
    Q_PROPERTY(uint brightnessLevel READ brightnessLevel WRITE setBrightnessLevel NOTIFY brightnessLevelChanged)
    Q_PROPERTY(bool detected READ isDetected WRITE setDetected NOTIFY detectionStatusChanged)
    Q_PROPERTY(int effectiveBrightnessLevel READ getEffectiveBrightnessLevel NOTIFY effectiveBrightnessLevelChanged)
public:
    LightingModel(const QString &effect, const QColor &color, int brightness, QObject *parent = nullptr);
    ~LightingModel() override;

    // The process-wide effect table: 1 "Rainbow", 2 "Color Cycle", 3 "Static",
    // 4 "Breathing", 10 "Starry Night", 17 "Strobing". A name not in it has code 0; the
    // name of a code not in it is empty (and the code is added with that empty name).
    static int effectCode(const QString &name);
    static QString effectName(int code);

    QString rgbEffect() const;
    void setRgbEffect(const QString &effect);
    // The stored colour for "Static", neutral grey for every other effect.
    QColor rgbColor() const;
    void setRgbColor(const QColor &color);
    uint brightnessLevel() const;
    void setBrightnessLevel(uint brightness);
    bool isDetected() const;
    void setDetected(bool detected);

    Q_INVOKABLE int getRed() const;
    Q_INVOKABLE int getGreen() const;
    Q_INVOKABLE int getBlue() const;
    Q_INVOKABLE void backupColor();
    Q_INVOKABLE void restoreColor();
    // The brightness while the controller answers, 0 otherwise.
    Q_INVOKABLE int getEffectiveBrightnessLevel() const;

    // Sets the pending command to the lighting command for the current setting.
    void buildCommand();
    QString pendingCommand() const;
    void setPendingCommand(const QString &command);
    // Clears the pending command if it is still the one that was sent, in one step, so
    // a command the user made meanwhile stays pending; true when it was cleared.
    bool clearPendingCommand(const QString &sentCommand);
    // Keeps a status text (eight two-digit hexadecimal fields) for applyLightingReply.
    void setLightingReply(const QString &reply);
    QString lightingReply() const;
    // Takes the controller's brightness, effect and colour from the kept status text.
    void applyLightingReply();

    // Opens this run's lighting log in "<dataDirectory>/log" when usbDebugger is on.
    void openLightingLog(bool usbDebugger, const QString &dataDirectory);
    // The log, for its file name and clock; null until opened.
    LoggingModel *lightingLog() const;

signals:
    void rgbEffectChanged();
    void rgbColorChanged();
    void brightnessLevelChanged();
    void brightnessLevelChangedWidget(int value, NotificationType::Type type);
    // Emitted by the lighting manager; never by the model.
    void unDetected(DeviceType::Type type);
    void detected(DeviceType::Type type);
    void detectionStatusChanged();
    void effectiveBrightnessLevelChanged();

private:
    void buildCommandLocked();
    void emitBrightnessChanged(int brightness);

    mutable std::mutex m_lock;
    bool m_detected = false;
    QString m_rgbEffect;
    QColor m_color;
    int m_brightness;
    QString m_pendingCommand;
    QColor m_backupColor;
    int m_savedBrightness;
    QString m_reply;
    std::unique_ptr<LoggingModel> m_log;
};
