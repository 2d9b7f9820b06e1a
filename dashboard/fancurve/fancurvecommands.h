#pragma once

#include <QByteArray>
#include <QString>

#include "fancurve/fancurvemodel.h"
#include "protocol/centralcontroller.h"

// The fan curve commands of the Velmora controller, for the fan curve models. Byte
// layouts are in common/protocol/centralcontroller.md.
namespace FanCurveCommand {

constexpr quint8 kCommand = CentralController::kCommandByte;
constexpr quint8 kCurve = CentralController::kCurve;
constexpr quint8 kCommit = CentralController::kCommit;
constexpr quint8 kSetMode = CentralController::kSetMode;

// Header, mode byte, then the rising block (temperatures, RPM low byte first, setup
// times, change rates) and the falling block (temperatures, setup times, change rates).
QByteArray curveBytes(int fanIndex, quint8 mode, const FanCurve &rising, const FanCurve &falling);
// Seven points of temperature 0, RPM 0, setup time 1 and change rate 1.
FanCurve neutralCurve();
QByteArray setModeBytes(quint8 mode);
QByteArray commitBytes(quint8 fanMask, const QByteArray &confirmationKey);

// Every byte as "0x" and two upper-case digits followed by ",", then "0x00".
QString text(const QByteArray &bytes);

} // namespace FanCurveCommand
