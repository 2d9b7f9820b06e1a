#pragma once

#include "core/devicetype.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

class FanModel;
class LoggingModel;

// The live state of one cooling side (type 0 CPU, 1 GPU): the temperature with its
// two-minute history and colour bands, the overheating decision, the pump speed and,
// through its FanModel, the fan speeds. The device managers feed it readings or raw
// controller replies to decode.
//
// Threads: like every object the user interface sees, the model lives on the
// interface thread and is read, changed and heard only there. The device managers
// work on background threads and post each finished reading to it (queued, in the
// order they were read); see ObjectLink.
class CoolerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint aioPumpRPM READ aioPumpRPM WRITE setAioPumpRPM NOTIFY aioPumpRPMChanged)
    Q_PROPERTY(int currentTempValue READ currentTempValue NOTIFY dataTempChanged)
    Q_PROPERTY(double minTempValue READ minTempValue NOTIFY dataTempChanged)
    Q_PROPERTY(double maxTempValue READ maxTempValue NOTIFY dataTempChanged)
    Q_PROPERTY(QVariant listTempValue READ listTempValue NOTIFY dataTempChanged)
    Q_PROPERTY(bool isHot READ isHot NOTIFY bandChanged)
    Q_PROPERTY(bool isWarm READ isWarm NOTIFY bandChanged)
    Q_PROPERTY(bool isNorm READ isNorm NOTIFY bandChanged)
    Q_PROPERTY(bool isDevice READ isDevice WRITE setIsDevice NOTIFY deviceChanged)
public:
    static constexpr int kHistoryLength = 120;
    // Readings at or above the overheat threshold in a row before the side overheats.
    static constexpr int kOverheatReadings = 16;

    explicit CoolerModel(int type, QObject *parent = nullptr);
    ~CoolerModel() override;

    int type() const { return m_type; }
    DeviceType::Type deviceType() const { return static_cast<DeviceType::Type>(m_type); }

    uint aioPumpRPM() const;
    int currentTempValue() const;
    double currentTemperature() const;
    double minTempValue() const;
    double maxTempValue() const;
    QVariant listTempValue() const;
    bool isHot() const;
    bool isWarm() const;
    bool isNorm() const;
    bool isDevice() const;
    void setIsDevice(bool isDevice);
    bool isOverheated() const;
    int overheatThreshold() const;
    int hotThreshold() const;
    int warmThreshold() const;

    // One temperature reading in degrees Celsius; 0 marks a failed read.
    void setTemperature(double temperature);
    // One pump reading; a non-zero speed also reports the cooler as detected.
    void setAioPumpRPM(uint rpm);
    // A failed read: temperature 0, pump 0 and every fan without a reading.
    void markReadFailure();
    // Fan i of the fan model gets speeds[i].
    void setFanSpeeds(const QVector<int> &speeds);
    void setThresholds(int overheat, int hot, int warm);
    // Neither is owned.
    void setFanModel(FanModel *fanModel);
    void setLoggingModel(LoggingModel *loggingModel);

    // Keeps a cooler status reply for parseCoolerReply.
    void setCoolerReply(const QString &reply);
    QString coolerReply() const;
    // Decodes the kept reply in the cooler format (common/protocol/cooler.md).
    void parseCoolerReply();
    // Decodes this side's pump and fan speeds from a Velmora controller status reply
    // (common/protocol/centralcontroller.md).
    void parseControllerReply(const QString &reply);

signals:
    void dataTempChanged(int temperature);
    // isHot, isWarm and isNorm may have changed: a reading or new thresholds.
    void bandChanged();
    void aioPumpRPMChanged();
    void overHeat(DeviceType::Type type);
    void noOverHeat(DeviceType::Type type);
    // Emitted by the device managers after their own failure counts; never by the model.
    void unDetected(DeviceType::Type type);
    void detected(DeviceType::Type type);
    void deviceChanged();

private:
    enum class OverheatChange { None, Raised, Released };

    void setFanRow(int row, int rpm);
    LoggingModel *activeLog() const;

    const int m_type;
    int m_hotThreshold;
    int m_warmThreshold;
    int m_overheatThreshold;
    bool m_overheated = false;
    double m_temperature = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    QVector<double> m_history;
    uint m_pumpRpm = 0;
    FanModel *m_fanModel = nullptr;
    QString m_reply;
    int m_overThresholdCount = 0;
    bool m_isDevice = false;
    LoggingModel *m_loggingModel = nullptr;
};
