/*
 * Simulates a cooling controller that answers command reports and decides which speeds its six
 * fans and the pumps should run at. Commands enter through respond, which changes the mode, stages
 * a curve, commits staged curves or builds a status report. A curve takes effect in two steps:
 * stageCurve only parks it in m_staged, and commit copies it to m_committed and turns
 * m_runUploaded on. From then on curveInForce picks the uploaded curve or a built-in preset for
 * each fan, and both targetRpm and the JSON from addState go through it.
 */
#include "simvelmora.h"

#include "simmachine.h"

#include <QJsonArray>

#include <cmath>
#include <cstdio>

using namespace SimProtocol;

namespace {

// Fan indices 0 to 2 are the GPU fans, 3 to 5 the CPU fans.
bool isGpuFan(int fanIndex)
{
    return fanIndex < 3;
}

// The speeds depend on quiet alone and the temperatures on gpu alone, so a GPU fan reaches 2100
// rpm at 85 degrees and a CPU fan only at 95.
SimFanCurve presetCurve(bool quiet, bool gpu)
{
    SimFanCurve curve;
    curve.mode = quiet ? 0 : 1;
    curve.temperatures = gpu ? std::array<uint8_t, kCurvePoints>{40, 50, 60, 70, 75, 80, 85}
                             : std::array<uint8_t, kCurvePoints>{40, 50, 60, 70, 80, 90, 95};
    curve.rpm = quiet ? std::array<uint16_t, kCurvePoints>{500, 600, 750, 950, 1250, 1700, 2100}
                      : std::array<uint16_t, kCurvePoints>{700, 850, 1050, 1300, 1600, 1900, 2100};
    curve.setupTimes.fill(1);
    curve.changeRates.fill(1);
    curve.fallingTemperatures = curve.temperatures;
    return curve;
}

// High byte first: 2100 is 0x0834 and is stored as 08 34. Clamping before the cast keeps a value
// outside 16 bits from wrapping round.
void putBigEndian(SimBytes &report, int position, double value)
{
    const auto v = static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 65535.0)));
    report[static_cast<size_t>(position)] = static_cast<uint8_t>(v >> 8);
    report[static_cast<size_t>(position) + 1] = static_cast<uint8_t>(v & 0xFF);
}

} // namespace

// Below the first point and from the last point on, the speed stays flat. In between it
// interpolates: the balanced GPU curve at 55 degrees lies halfway between 850 and 1050 rpm and
// gives 950.
double SimFanCurve::rpmAt(double temperature) const
{
    if (temperature <= temperatures.front())
        return rpm.front();
    for (int i = 1; i < kCurvePoints; ++i) {
        // The strict comparison matters because stageCurve accepts equal neighbouring
        // temperatures. A pair with a zero span can never be chosen here, so the division below
        // never gets a zero.
        if (temperature < temperatures[i]) {
            const double span = temperatures[i] - temperatures[i - 1];
            const double share = (temperature - temperatures[i - 1]) / span;
            return rpm[i - 1] + share * (rpm[i] - rpm[i - 1]);
        }
    }
    return rpm.back();
}

SimVelmora::SimVelmora(SimMachine &machine)
    : SimController(machine, "velmora", kVelmoraPid, kVelmoraUsagePage)
{
}

std::string SimVelmora::firmwareText() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u", m_firmware[0], m_firmware[1], m_firmware[2]);
    return text;
}

// The version decides through supportsHardwareProfiles whether the mode commands are answered at
// all.
bool SimVelmora::setFirmware(const std::string &version)
{
    return parseSimVersion(version, m_firmware);
}

bool SimVelmora::supportsHardwareProfiles() const
{
    // 0.5.9 fails and 0.6.0 passes; any version from 1.0.0 up passes whatever its second number.
    return m_firmware[0] > 0 || m_firmware[1] >= 6;
}

// The reference points either into m_committed, where a later commit overwrites it, or at a static
// preset.
const SimFanCurve &SimVelmora::curveInForce(int fanIndex, std::string *source) const
{
    static const SimFanCurve presets[2][2] = {{presetCurve(true, false), presetCurve(true, true)},
                                              {presetCurve(false, false), presetCurve(false, true)}};
    const size_t index = static_cast<size_t>(fanIndex);
    // A fan without a committed curve falls through to a preset even while uploaded curves run, so
    // fans can have different sources at the same time.
    if (m_runUploaded && index < m_committed.size() && m_committed[index]) {
        if (source)
            *source = "uploaded";
        return *m_committed[index];
    }
    // Mode 2 counts as balanced here, which matters for fans that have no uploaded curve.
    const bool quiet = m_mode == 0;
    if (source)
        *source = quiet ? "quiet" : "balanced";
    return presets[quiet ? 0 : 1][isGpuFan(fanIndex) ? 1 : 0];
}

double SimVelmora::targetRpm(int fanIndex, double temperature) const
{
    return curveInForce(fanIndex).rpmAt(temperature);
}

double SimVelmora::pumpTarget() const
{
    // Tested before the mode, because commit can set mode 0 or 1 together with m_runUploaded.
    if (m_runUploaded)
        return 2800;
    return m_mode == 0 ? 2000 : 2400;
}

// An empty result means that the controller stays silent, which differs from a refusal sent by
// acknowledge.
std::vector<SimBytes> SimVelmora::respond(const SimBytes &command)
{
    if (command.size() < 2 || command[0] != kVelmoraCommand)
        return {};
    switch (command[1]) {
    case kVelmoraStatus:
        return {statusReport()};
    case kVelmoraTemperatureReport:
        if (command.size() < 8)
            return {};
        m_reportedGpu = command[2];
        m_reportedCpu = command[5];
        ++m_temperatureReports;
        return {acknowledge(kVelmoraTemperatureReport, true)};
    case kVelmoraCurve:
        return {acknowledge(kVelmoraCurve, stageCurve(command))};
    case kVelmoraCommit:
        return {acknowledge(kVelmoraCommit, commit(command))};
    case kVelmoraSetMode: {
        // Firmware before 0.6.0 has no hardware profiles and does not know this command.
        if (!supportsHardwareProfiles() || command.size() <= static_cast<size_t>(kSetModeByte))
            return {};
        const int mode = command[kSetModeByte];
        if (mode > 2)
            return {acknowledge(kVelmoraSetMode, false)};
        m_mode = mode;
        // Modes 0 and 1 leave m_committed alone, so a later switch to mode 2 brings the uploaded
        // curves back without a new upload.
        m_runUploaded = mode == 2;
        SimBytes r = acknowledge(kVelmoraSetMode, true);
        r[kVelmoraModeByte] = static_cast<uint8_t>(m_mode);
        return {r};
    }
    case kVelmoraReadMode: {
        if (!supportsHardwareProfiles())
            return {};
        SimBytes r = acknowledge(kVelmoraReadMode, true);
        r[kVelmoraModeByte] = static_cast<uint8_t>(m_mode);
        return {r};
    }
    default:
        return {};
    }
}

SimBytes SimVelmora::acknowledge(uint8_t command, bool accepted) const
{
    SimBytes r = report({kVelmoraReply, command});
    r[kVelmoraResultByte] = accepted ? 0 : 1;
    return r;
}

// The curve is built in a local copy and stored at the end, so a refused command leaves the fan's
// earlier staged curve as it was.
bool SimVelmora::stageCurve(const SimBytes &command)
{
    if (command.size() < static_cast<size_t>(kCurveFallingChangeRateByte + kCurvePoints))
        return false;
    const int fan = command[kCurveFanByte];
    const int mode = command[kCurveModeByte];
    if (fan >= kFanCount || mode > 2)
        return false;
    SimFanCurve curve;
    curve.mode = static_cast<uint8_t>(mode);
    for (size_t i = 0; i < kCurvePoints; ++i) {
        curve.temperatures[i] = command[kCurveTemperaturesByte + i];
        // Speeds arrive low byte first, the reverse of the status report: 34 08 is 0x0834, or 2100
        // rpm.
        curve.rpm[i] = static_cast<uint16_t>(command[kCurveRpmByte + 2 * i]
                                             | command[kCurveRpmByte + 2 * i + 1] << 8);
        curve.setupTimes[i] = command[kCurveSetupTimeByte + i];
        curve.changeRates[i] = command[kCurveChangeRateByte + i];
        curve.fallingTemperatures[i] = command[kCurveFallingTemperaturesByte + i];
        // The firmware refuses a curve whose temperatures go down.
        if (i > 0 && curve.temperatures[i] < curve.temperatures[i - 1])
            return false;
    }
    m_staged[static_cast<size_t>(fan)] = curve;
    return true;
}

// Copies the staged curves of the fans named in the mask. With mask 0x05 and only fan 2 staged,
// fan 2 is committed, fan 0 is skipped and the commit still succeeds.
bool SimVelmora::commit(const SimBytes &command)
{
    if (command.size() < static_cast<size_t>(kCommitKeyByte + 4))
        return false;
    for (size_t i = 0; i < 4; ++i) {
        if (command[kCommitKeyByte + i] != kCommitKey[i])
            return false;
    }
    const uint8_t mask = command[kCommitMaskByte];
    int mode = -1;
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        if ((mask & (1u << fan)) == 0 || !m_staged[fan])
            continue;
        m_committed[fan] = m_staged[fan];
        // When the committed curves carry different modes, the highest fan index wins.
        mode = m_staged[fan]->mode;
    }
    // Still -1 when no fan was copied; the mode and the running curves then stay unchanged.
    if (mode < 0)
        return false;
    m_mode = mode;
    m_runUploaded = true;
    ++m_commits;
    return true;
}

SimBytes SimVelmora::statusReport() const
{
    SimBytes r = report({kVelmoraReply, kVelmoraStatus});
    r[kVelmoraReportedGpuTempByte] = static_cast<uint8_t>(m_reportedGpu);
    r[kVelmoraReportedCpuTempByte] = static_cast<uint8_t>(m_reportedCpu);
    // Ordered by fan index, GPU fans first, to agree with isGpuFan.
    const int fanBytes[kFanCount] = {kVelmoraGpuFan1Byte, kVelmoraGpuFan2Byte, kVelmoraGpuFan3Byte,
                                     kVelmoraCpuFan1Byte, kVelmoraCpuFan2Byte, kVelmoraCpuFan3Byte};
    for (int fan = 0; fan < kFanCount; ++fan) {
        const double rpm = m_machine.controllerFanRpm(fan);
        // A negative speed is not written, so those two bytes keep what report put there.
        if (rpm >= 0)
            putBigEndian(r, fanBytes[fan], rpm);
    }
    putBigEndian(r, kVelmoraGpuPumpByte, m_machine.pumpRpm(SimMachine::kGpu));
    putBigEndian(r, kVelmoraCpuPumpByte, m_machine.pumpRpm(SimMachine::kCpu));
    for (size_t i = 0; i < 3; ++i)
        r[kVelmoraFirmwareByte + i] = m_firmware[i];
    r[kVelmoraAbnormalByte] = abnormal;
    return r;
}

// The key names are the ones pellix-simctl reads for its velmora line, so both sides must change
// together.
void SimVelmora::addState(QJsonObject &state) const
{
    state.insert(QStringLiteral("mode"), m_mode);
    state.insert(QStringLiteral("runsUploadedCurves"), m_runUploaded);
    state.insert(QStringLiteral("abnormal"), abnormal);
    state.insert(QStringLiteral("commits"), m_commits);
    QJsonObject report;
    report.insert(QStringLiteral("count"), m_temperatureReports);
    report.insert(QStringLiteral("gpu"), m_reportedGpu);
    report.insert(QStringLiteral("cpu"), m_reportedCpu);
    state.insert(QStringLiteral("temperatureReport"), report);
    QJsonArray curves;
    for (int fan = 0; fan < kFanCount; ++fan) {
        std::string source;
        // Shows the curve in force, so a staged curve stays invisible until it is committed.
        const SimFanCurve &curve = curveInForce(fan, &source);
        QJsonObject entry;
        entry.insert(QStringLiteral("fan"), fan);
        entry.insert(QStringLiteral("source"), QString::fromStdString(source));
        QJsonArray points;
        for (size_t i = 0; i < kCurvePoints; ++i)
            points.append(QJsonArray{curve.temperatures[i], curve.rpm[i]});
        entry.insert(QStringLiteral("points"), points);
        curves.append(entry);
    }
    state.insert(QStringLiteral("curves"), curves);
}
