#pragma once

#include "fancurve/fancurvemodel.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

// The curves of the six fans and the cooling modes: the current mode is what the
// screens show and edit, the hardware mode what was last applied to the controller.
// Lives on the main thread.
class DeviceFanCurveModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hardwareStateChange READ hardwareStateChange NOTIFY hardwareStateChanged)
    Q_PROPERTY(QString hardwarePresetName READ hardwarePresetName WRITE setHardwarePresetName
                   NOTIFY hardwareModeChanged)
    Q_PROPERTY(int hardwareMode READ hardwareMode WRITE setHardwareMode NOTIFY hardwareModeChanged)
    Q_PROPERTY(int currentMode READ currentMode WRITE setCurrentMode NOTIFY currentModeChanged)
public:
    // The modes hold plain ints: -1 (no mode known) is kept as it comes.
    enum FanMode { QuietMode = 0, BalancedMode = 1, CustomMode = 2 };
    Q_ENUM(FanMode)

    static constexpr int kFanCount = 6;

    explicit DeviceFanCurveModel(QObject *parent = nullptr);

    bool hardwareStateChange() const { return m_hardwareStateChange; }
    void setHardwareStateChange(bool changing);
    QString hardwarePresetName() const { return m_hardwarePresetName; }
    void setHardwarePresetName(const QString &name);
    int hardwareMode() const { return m_hardwareMode; }
    void setHardwareMode(int mode);
    int currentMode() const { return m_currentMode; }
    void setCurrentMode(int mode);

    // The curves of a fan index (0 to 2 GPU fans 1 to 3, 3 to 5 CPU fans 1 to 3),
    // null for any other index.
    QSharedPointer<FanCurveModel> curveAt(int fanIndex) const;
    // The fan's curve command with the current mode as mode byte; empty for an index
    // without curves.
    QString curveCommandText(int fanIndex, bool neutral) const;
    QString modeCommandText() const;

signals:
    void hardwareModeChanged();
    void currentModeChanged();
    void hardwareStateChanged();
    void dataChanged();

private:
    QSharedPointer<FanCurveModel> m_cpuFan1;
    QSharedPointer<FanCurveModel> m_cpuFan2;
    QSharedPointer<FanCurveModel> m_cpuFan3;
    QSharedPointer<FanCurveModel> m_gpuFan1;
    QSharedPointer<FanCurveModel> m_gpuFan2;
    QSharedPointer<FanCurveModel> m_gpuFan3;
    int m_hardwareMode = BalancedMode;
    QString m_hardwarePresetName = QStringLiteral("BALANCED");
    int m_currentMode = BalancedMode;
    bool m_hardwareStateChange = false;
};
