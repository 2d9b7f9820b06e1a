#pragma once

#include "core/devicetype.h"
#include "core/notificationtype.h"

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
// Threads: the setting, the detected flag and every signal belong to the interface
// thread, like everything the user interface sees; the lighting manager posts its
// readings there (setLightingReply, applyLightingReply, setDetected). The one part
// shared with the manager's device thread is the command hand-over, under
// m_commandLock: the command for the current setting, kept up to date by every change
// of the setting, the pending command and the user's change not yet sent.
// buildCommand, pendingCommand, setPendingCommand, clearPendingCommand and
// noteControllerState may be called from any thread. A status reply never produces a
// command itself; the manager clears a sent command with clearPendingCommand, which
// leaves a newer command of the user in place.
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

    // The process-wide effect table, first the controller's effects
    // (LightingController::kEffects). A name not in it has code 0; the name of a code
    // not in it is empty (and the code is added with that empty name).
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

    // The lighting command for an effect code, a brightness and a colour.
    static QString commandText(int effectCode, int brightness, const QColor &color);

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
    // Takes the controller's brightness, effect and colour from the kept status text,
    // unless a change of the user's that differs from it has not been sent yet: then
    // the status is older than that change and is dropped.
    void applyLightingReply();
    // The controller reported this status text: the command for the current setting
    // follows it at once (unless an unsent change of the user's differs from it), so a
    // buildCommand on the device thread sends the controller's own state back even
    // before applyLightingReply has run. False, and nothing changed, for a text that is
    // not eight hexadecimal bytes.
    bool noteControllerState(const QString &status);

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
    // Where a change of the setting came from: the controller's report, the detection
    // (which sends the setting again) or the user.
    enum class Change { Reported, Restored, ByUser };

    // After a change of the setting: the command for it, pending unless the controller
    // reported it, and the user's unsent change when the user made it.
    void settingChanged(Change change);
    void emitBrightnessChanged(int brightness);
    // Whether the user has no unsent change, or this command is it.
    bool agreesWithUserCommand(const QString &command) const;

    bool m_detected = false;
    QString m_rgbEffect;
    QColor m_color;
    int m_brightness;
    QColor m_backupColor;
    int m_savedBrightness;
    QString m_reply;
    std::unique_ptr<LoggingModel> m_log;

    mutable std::mutex m_commandLock;
    QString m_settingCommand;
    QString m_pendingCommand;
    // The command of the user's latest change until it has been sent.
    QString m_userCommand;
};
