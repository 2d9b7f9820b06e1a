#pragma once

#include "simcontroller.h"

// The lighting controller, variant 0D18 or 0D28. Its warning pattern is an overlay:
// the status report keeps telling the user's own setting while a warning shows.
class SimLighting : public SimController
{
public:
    SimLighting(SimMachine &machine, uint16_t productId);

    int effect() const { return m_effect; }
    int brightness() const { return m_brightness; }
    int warning() const { return m_warning; }
    const uint8_t *color() const { return m_color; }

    std::string firmwareText() const override { return m_firmware; }
    bool setFirmware(const std::string &version) override;
    // A warning pattern shows only while the controller keeps its power.
    void powerCycled() override { m_warning = 0; }

protected:
    std::vector<SimBytes> respond(const SimBytes &command) override;
    void addState(QJsonObject &state) const override;

private:
    int m_effect = 3;
    int m_brightness = 255;
    uint8_t m_color[3] = {0x80, 0x80, 0x80};
    int m_warning = 0;
    int m_settings = 0;
    std::string m_firmware;
};
