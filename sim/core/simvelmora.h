#pragma once

#include "simcontroller.h"
#include "simprotocol.h"

#include <array>
#include <optional>

// One fan's curve as the Velmora controller holds it.
struct SimFanCurve {
    uint8_t mode = 0;
    std::array<uint8_t, SimProtocol::kCurvePoints> temperatures{};
    std::array<uint16_t, SimProtocol::kCurvePoints> rpm{};
    std::array<uint8_t, SimProtocol::kCurvePoints> setupTimes{};
    std::array<uint8_t, SimProtocol::kCurvePoints> changeRates{};
    std::array<uint8_t, SimProtocol::kCurvePoints> fallingTemperatures{};

    // The rising curve's speed at a temperature, straight lines between the points.
    double rpmAt(double temperature) const;
};

// The central cooling controller of the Velmora machines (0D27). It runs its own
// quiet and balanced curves, or the curves uploaded and committed by the dashboard.
class SimVelmora : public SimController
{
public:
    explicit SimVelmora(SimMachine &machine);

    int mode() const { return m_mode; }
    uint8_t abnormal = 0;

    std::string firmwareText() const override;
    bool setFirmware(const std::string &version) override;
    bool supportsHardwareProfiles() const;

    // The speed the controller wants for a fan index (0 to 5) at its side's temperature.
    double targetRpm(int fanIndex, double temperature) const;
    double pumpTarget() const;

    // The curve in force for a fan and where it comes from ("quiet", "balanced", "uploaded").
    const SimFanCurve &curveInForce(int fanIndex, std::string *source = nullptr) const;

    int temperatureReports() const { return m_temperatureReports; }
    int lastReportedCpu() const { return m_reportedCpu; }
    int lastReportedGpu() const { return m_reportedGpu; }

protected:
    std::vector<SimBytes> respond(const SimBytes &command) override;
    void addState(QJsonObject &state) const override;

private:
    SimBytes statusReport() const;
    SimBytes acknowledge(uint8_t command, bool accepted) const;
    bool stageCurve(const SimBytes &command);
    bool commit(const SimBytes &command);

    uint8_t m_firmware[3] = {0, 6, 2};
    int m_mode = 1;
    bool m_runUploaded = false;
    std::array<std::optional<SimFanCurve>, SimProtocol::kFanCount> m_staged;
    std::array<std::optional<SimFanCurve>, SimProtocol::kFanCount> m_committed;
    int m_temperatureReports = 0;
    int m_reportedGpu = 0;
    int m_reportedCpu = 0;
    int m_commits = 0;
};
