/*
 * Turns the readings of one cooling side into the state the interface shows. setCoolerReply keeps
 * a cooler reply until parseCoolerReply decodes it, while parseControllerReply decodes its
 * argument at once. Both pass pump and fan speeds to the same setters that take direct readings,
 * but only the cooler reply brings a temperature. setTemperature updates the history, the extremes
 * and the overheating decision together, and fan speeds go on to the fan model.
 */
#include "models/coolermodel.h"

#include "core/sharedmetatypes.h"
#include "models/fanmodel.h"
#include "models/loggingmodel.h"

#include "protocol/centralcontroller.h"
#include "protocol/cooler.h"

#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool isGpuSide(int type)
{
    return type == DeviceType::GpuCooler;
}

// A cooler starts with the thresholds of a machine not yet identified.
const Thresholds &startingThresholds(int type)
{
    const MachineProfile &profile = MachineProfile::forCode(MachineIdentity::NotIdentified);
    return isGpuSide(type) ? profile.gpu.thresholds : profile.cpu.thresholds;
}

// Nearest integer, halves rounded up; 0 for a value that is no temperature at all.
int roundedTemperature(double temperature)
{
    // The cast to int below is undefined for NaN, infinity and values outside the range of int,
    // hence this test and the clamp.
    if (!std::isfinite(temperature))
        return 0;
    // 45.5 gives floor(46.0) = 46, and -2.5 gives floor(-2.0) = -2, where std::round would give
    // -3.
    const double rounded = std::floor(temperature + 0.5);
    return static_cast<int>(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

} // namespace

// The history starts with 120 zeros, so setTemperature can drop one entry before it adds one and
// the length stays constant.
CoolerModel::CoolerModel(int type, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_hotThreshold(startingThresholds(type).hot)
    , m_warmThreshold(startingThresholds(type).warm)
    , m_overheatThreshold(startingThresholds(type).overheat)
    , m_history(kHistoryLength, 0.0)
{
    registerSharedMetaTypes();
}

CoolerModel::~CoolerModel() = default;

uint CoolerModel::aioPumpRPM() const
{
    return m_pumpRpm;
}

int CoolerModel::currentTempValue() const
{
    return roundedTemperature(currentTemperature());
}

double CoolerModel::currentTemperature() const
{
    return m_temperature;
}

double CoolerModel::minTempValue() const
{
    return m_minimum;
}

double CoolerModel::maxTempValue() const
{
    return m_maximum;
}

QVariant CoolerModel::listTempValue() const
{
    QVariantList list;
    list.reserve(m_history.size());
    for (double value : m_history)
        list.append(value);
    return list;
}

// With warm at or below hot, the three bands meet without a gap: for warm 60 and hot 80, 59.9 is
// normal, 60 is warm and 80 is hot. They test the unrounded temperature, so 79.6 is still warm
// although currentTempValue gives 80.
bool CoolerModel::isHot() const
{
    return m_temperature >= m_hotThreshold;
}

bool CoolerModel::isWarm() const
{
    return m_temperature >= m_warmThreshold && m_temperature < m_hotThreshold;
}

bool CoolerModel::isNorm() const
{
    return m_temperature < m_warmThreshold;
}

bool CoolerModel::isDevice() const
{
    return m_isDevice;
}

void CoolerModel::setIsDevice(bool isDevice)
{
    if (m_isDevice == isDevice)
        return;
    m_isDevice = isDevice;
    emit deviceChanged();
}

bool CoolerModel::isOverheated() const
{
    return m_overheated;
}

int CoolerModel::overheatThreshold() const
{
    return m_overheatThreshold;
}

int CoolerModel::hotThreshold() const
{
    return m_hotThreshold;
}

int CoolerModel::warmThreshold() const
{
    return m_warmThreshold;
}

void CoolerModel::setTemperature(double temperature)
{
    m_history.removeFirst();
    m_history.append(temperature);
    m_temperature = temperature;
    m_maximum = std::max(m_maximum, temperature);
    m_minimum = std::min(m_minimum, temperature);
    // History, current value and extremes are already updated here, so a slot that reads them back
    // sees the new reading.
    emit dataTempChanged(roundedTemperature(temperature));
    emit bandChanged();

    // A zero reading marks a failed read: it neither counts nor breaks a run.
    if (temperature == 0)
        return;
    // The count stops at 16 however long the heat lasts. Fifteen readings over the threshold, a 0
    // and one more over it reach 16 and raise overHeat; a single non-zero reading below it resets
    // the count and releases the state at once.
    if (temperature >= m_overheatThreshold)
        m_overThresholdCount = std::min(m_overThresholdCount + 1, kOverheatReadings);
    else
        m_overThresholdCount = 0;
    const bool overheated = m_overThresholdCount >= kOverheatReadings;
    // Only a change is signalled, so a side that stays overheated emits overHeat once.
    if (overheated == m_overheated)
        return;
    m_overheated = overheated;
    if (overheated)
        emit overHeat(deviceType());
    else
        emit noOverHeat(deviceType());
}

void CoolerModel::setAioPumpRPM(uint rpm)
{
    const bool changed = m_pumpRpm != rpm;
    m_pumpRpm = rpm;
    if (rpm != 0)
        emit detected(deviceType());
    if (changed)
        emit aioPumpRPMChanged();
}

void CoolerModel::markReadFailure()
{
    // The zero enters the history and becomes the current temperature, but leaves the overheating
    // state and its count as they were.
    setTemperature(0);
    setAioPumpRPM(0);
    // Without a reading the last fan speeds would pass for live ones.
    for (int row = 0; row < 3; ++row)
        setFanRow(row, FanModel::kNoReading);
}

void CoolerModel::setFanSpeeds(const QVector<int> &speeds)
{
    // Rows beyond the end of speeds keep their last value; speeds beyond the last row of the fan
    // model are ignored by its setRpm.
    for (int row = 0; row < speeds.size(); ++row)
        setFanRow(row, speeds.at(row));
}

void CoolerModel::setThresholds(int overheat, int hot, int warm)
{
    // The overheating state is not decided anew here: the new limit first takes effect with the
    // next non-zero reading.
    m_overheatThreshold = overheat;
    m_hotThreshold = hot;
    m_warmThreshold = warm;
    emit bandChanged();
}

void CoolerModel::setFanModel(FanModel *fanModel)
{
    m_fanModel = fanModel;
}

void CoolerModel::setLoggingModel(LoggingModel *loggingModel)
{
    m_loggingModel = loggingModel;
}

void CoolerModel::setCoolerReply(const QString &reply)
{
    // simplified() trims the ends and turns each run of white space into one space, so the reply
    // fills a single log line.
    m_reply = reply.simplified();
    if (LoggingModel *log = activeLog()) {
        log->writeTimestamp();
        log->writeLine(m_reply);
    }
}

QString CoolerModel::coolerReply() const
{
    return m_reply;
}

void CoolerModel::parseCoolerReply()
{
    const std::optional<Cooler::Status> status = Cooler::decodeStatus(m_reply);
    if (!status) {
        markReadFailure();
        return;
    }
    setTemperature(status->temperature);
    setAioPumpRPM(static_cast<uint>(status->pumpRpm));
    setFanRow(0, status->fanRpm[0]);
    setFanRow(1, status->fanRpm[1]);
    // Only the GPU cooler has a third fan.
    if (isGpuSide(m_type))
        setFanRow(2, status->fanRpm[2]);
    // A decoded reply is dropped so that a later call cannot take it for a new reading.
    m_reply.clear();
}

void CoolerModel::parseControllerReply(const QString &reply)
{
    const CentralController::Status status = CentralController::decodeStatus(reply);
    const std::optional<CentralController::SideSpeeds> &side = isGpuSide(m_type) ? status.gpu : status.cpu;
    if (!side) {
        // A reply without this side sets pump and fans to 0, not to kNoReading, and writes nothing
        // to the log.
        setAioPumpRPM(0);
        for (int row = 0; row < 3; ++row)
            setFanRow(row, 0);
        return;
    }
    const int pump = side->pumpRpm;
    const int *fans = side->fanRpm;

    setAioPumpRPM(static_cast<uint>(pump));
    for (int row = 0; row < 3; ++row)
        setFanRow(row, fans[row]);

    if (LoggingModel *log = activeLog()) {
        const QString prefix = isGpuSide(m_type) ? QStringLiteral("GPU") : QStringLiteral("CPU");
        log->writeTimestamp();
        log->writeLine(prefix + QStringLiteral(" Pump: ") + QString::number(pump));
        log->writeLine(prefix + QStringLiteral(" Fan: ") + QString::number(fans[0])
                       + QStringLiteral(", ") + QString::number(fans[1]) + QStringLiteral(", ")
                       + QString::number(fans[2]));
    }
}

void CoolerModel::setFanRow(int row, int rpm)
{
    if (m_fanModel)
        m_fanModel->setRpm(row, rpm);
}

LoggingModel *CoolerModel::activeLog() const
{
    // Null stands for both no log and a disabled one, so callers need a single test.
    return m_loggingModel && m_loggingModel->isEnabled() ? m_loggingModel : nullptr;
}
