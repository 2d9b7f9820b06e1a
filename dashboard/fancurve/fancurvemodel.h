#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "devices/machineprofile.h"

// One point of a fan curve. The setup time and the change rate are controller
// parameters that the dashboard carries from the profile file to the device unchanged.
struct FanCurveItem {
    int rpm = 0;
    int temperature = 0;  // °C
    int setupTime = 0;
    int changeRate = 0;
};

// A curve, ascending in temperature. Copies of a curve share their points.
using FanCurve = QVector<QSharedPointer<FanCurveItem>>;

// Every curve the dashboard reads from a file or sends has this many points.
constexpr int kFanCurvePoints = 7;

// The values a curve point may take and the editor's spacing rule, as the machine
// profile gives them.
constexpr int kMaxCurveTemperature = kCurveLimits.maxTemperature;
constexpr int kMaxCurveRpm = kCurveLimits.maxRpm;
constexpr int kMaxCurveParameter = kCurveLimits.maxParameter;
constexpr int kMinPointSpacing = kCurveLimits.minPointSpacing;

// The rising and falling curves of one fan (fan index 0 to 5: GPU fans 1 to 3, then
// CPU fans 1 to 3).
class FanCurveModel : public QObject
{
    Q_OBJECT
public:
    explicit FanCurveModel(int fanId, QObject *parent = nullptr);

    int fanId() const { return m_fanId; }

    const FanCurve &rising() const { return m_rising; }
    const FanCurve &falling() const { return m_falling; }
    void setRising(const FanCurve &points) { m_rising = points; }
    void setFalling(const FanCurve &points) { m_falling = points; }

    QVector<int> temperatures(bool falling = false) const;
    QVector<int> rpms(bool falling = false) const;
    QVector<int> setupTimes(bool falling = false) const;
    QVector<int> changeRates(bool falling = false) const;

    // Moves one point of both curves, unless it would come closer than
    // kMinPointSpacing to a neighbour or leave the allowed values; a refused move
    // emits dataChanged and then rejectNewTemp.
    void setCurvePoint(int index, int temperature, int rpm);
    // Seven points (x temperature, y RPM) replace the temperatures and speeds of the
    // rising curve and the temperatures of the falling one. A fan without points gets
    // seven new ones (setup time and change rate 1, as the neutral curve has).
    void resetCurvePoints(const QVector<QPoint> &points);

    // True when both curves have seven points in rising temperature order and every
    // value is allowed: only such a curve is turned into a controller command.
    bool isSendable() const;

    // The controller's curve command for this fan with the given mode byte.
    QByteArray commandBytes(quint8 mode) const;
    // The same with the neutral curve, for fans the machine does not drive.
    QByteArray defaultCommandBytes(quint8 mode) const;
    QString commandText(quint8 mode, bool neutral) const;

signals:
    void dataChanged();
    void rejectNewTemp();

private:
    const int m_fanId;
    FanCurve m_rising;
    FanCurve m_falling;
};

// Seven points in rising temperature order whose values are all allowed; with
// hasRpm the speeds are checked too.
bool isValidCurve(const FanCurve &curve, bool hasRpm);
