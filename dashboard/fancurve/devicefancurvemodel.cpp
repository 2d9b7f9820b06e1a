/*
 * Holds one curve model per fan and passes their change signals on as its own dataChanged, so a
 * listener need not connect to single fans. The setters store a value and signal only when it
 * differs. Command texts are built on demand from a fan's curve and the current mode, so
 * setCurrentMode has to come first for a text to carry the new mode.
 */
#include "fancurve/devicefancurvemodel.h"

#include "fancurve/fancurvecommands.h"

DeviceFanCurveModel::DeviceFanCurveModel(QObject *parent)
    : QObject(parent)
    , m_cpuFan1(QSharedPointer<FanCurveModel>::create(3))
    , m_cpuFan2(QSharedPointer<FanCurveModel>::create(4))
    , m_cpuFan3(QSharedPointer<FanCurveModel>::create(5))
    , m_gpuFan1(QSharedPointer<FanCurveModel>::create(0))
    , m_gpuFan2(QSharedPointer<FanCurveModel>::create(1))
    , m_gpuFan3(QSharedPointer<FanCurveModel>::create(2))
{
    for (const auto &fan : {m_gpuFan1, m_gpuFan2, m_gpuFan3, m_cpuFan1, m_cpuFan2, m_cpuFan3})
        connect(fan.data(), &FanCurveModel::dataChanged, this, &DeviceFanCurveModel::dataChanged);
}

void DeviceFanCurveModel::setHardwareStateChange(bool changing)
{
    if (m_hardwareStateChange == changing)
        return;
    m_hardwareStateChange = changing;
    emit hardwareStateChanged();
}

// The name shares its signal with the hardware mode, so changing both emits hardwareModeChanged
// twice.
void DeviceFanCurveModel::setHardwarePresetName(const QString &name)
{
    if (m_hardwarePresetName == name)
        return;
    m_hardwarePresetName = name;
    emit hardwareModeChanged();
}

void DeviceFanCurveModel::setHardwareMode(int mode)
{
    if (m_hardwareMode == mode)
        return;
    m_hardwareMode = mode;
    emit hardwareModeChanged();
}

void DeviceFanCurveModel::setCurrentMode(int mode)
{
    if (m_currentMode == mode)
        return;
    m_currentMode = mode;
    emit currentModeChanged();
}

// The cases repeat the numbers the constructor gives the curves; both have to change together.
QSharedPointer<FanCurveModel> DeviceFanCurveModel::curveAt(int fanIndex) const
{
    switch (fanIndex) {
    case 0: return m_gpuFan1;
    case 1: return m_gpuFan2;
    case 2: return m_gpuFan3;
    case 3: return m_cpuFan1;
    case 4: return m_cpuFan2;
    case 5: return m_cpuFan3;
    default: return {};
    }
}

QString DeviceFanCurveModel::curveCommandText(int fanIndex, bool neutral) const
{
    const QSharedPointer<FanCurveModel> curve = curveAt(fanIndex);
    if (!curve)
        return QString();
    // Only the low byte of the mode goes out: 2 stays 2, while -1 becomes 255.
    return curve->commandText(static_cast<quint8>(m_currentMode & 0xFF), neutral);
}

QString DeviceFanCurveModel::modeCommandText() const
{
    return FanCurveCommand::text(FanCurveCommand::setModeBytes(static_cast<quint8>(m_currentMode & 0xFF)));
}
