/*
 * Plays a lighting controller that remembers the last effect, brightness, color and warning it was
 * sent. respond() picks the action by the command's second byte: set and warning commands store
 * values and return a short acknowledgement, while status and firmware requests read the stored
 * values back. Commands that are unknown or too short get no answer.
 */
#include "simlighting.h"

#include "simprotocol.h"

using namespace SimProtocol;

SimLighting::SimLighting(SimMachine &machine, uint16_t productId)
    : SimController(machine, "lighting", productId, kLightingUsagePage)
    , m_firmware(productId == kLightingPidA ? "15.0.3" : "0.6.1")
{
}

// Refuses a version that does not parse or does not fit, and then keeps the old one. With the
// seven characters, "15.0.3" just fits after the "V", but "10.10.3" would need eight.
bool SimLighting::setFirmware(const std::string &version)
{
    uint8_t parts[3];
    if (!parseSimVersion(version, parts))
        return false;
    // The version travels as seven characters: "V" and the dotted text, zero padded.
    if (version.size() + 1 > static_cast<size_t>(kLightingFirmwareLength))
        return false;
    m_firmware = version;
    return true;
}

std::vector<SimBytes> SimLighting::respond(const SimBytes &command)
{
    if (command.size() < 2 || command[0] != kLightingCommand)
        return {};
    switch (command[1]) {
    case kLightingStatus: {
        SimBytes r = report({kLightingCommand, kLightingStatus, 0x00, 0x00, 0x00});
        r[kLightingStatusZoneByte] = 0x13;
        r[kLightingStatusEffectByte] = static_cast<uint8_t>(m_effect);
        r[kLightingStatusBrightnessByte] = static_cast<uint8_t>(m_brightness);
        r[kLightingStatusModeByte] = 0x03;
        for (int i = 0; i < 3; ++i)
            r[static_cast<size_t>(kLightingStatusRedByte + i)] = m_color[i];
        r[kLightingStatusWarningByte] = static_cast<uint8_t>(m_warning);
        return {r};
    }
    case kLightingSet:
        // Checked before anything is stored, so a command too short for its three color bytes
        // changes no setting and is not counted.
        if (command.size() < static_cast<size_t>(kLightingSetRedByte + 3))
            return {};
        m_effect = command[kLightingSetEffectByte];
        m_brightness = command[kLightingSetBrightnessByte];
        for (int i = 0; i < 3; ++i)
            m_color[i] = command[static_cast<size_t>(kLightingSetRedByte + i)];
        ++m_settings;
        return {report({kLightingCommand, kLightingSet, 0x00})};
    case kLightingFirmware: {
        SimBytes r = report({kLightingCommand, kLightingFirmware, 0x00});
        const std::string text = "V" + m_firmware;
        // Bytes after the text stay zero from report(), which gives the padding. The limit in
        // setFirmware() keeps the text inside its field.
        for (size_t i = 0; i < text.size(); ++i)
            r[kLightingFirmwareByte + i] = static_cast<uint8_t>(text[i]);
        return {r};
    }
    case kLightingWarning:
        // The code's position must be below the size for the byte to exist. Whatever code arrives
        // is stored, including ones without a name.
        if (command.size() <= static_cast<size_t>(kLightingWarningCodeByte))
            return {};
        m_warning = command[kLightingWarningCodeByte];
        return {report({kLightingCommand, kLightingWarning, 0x00})};
    default:
        return {};
    }
}

void SimLighting::addState(QJsonObject &state) const
{
    // Indexed by the warning code, so the order matters; codes above 4 are shown as "unknown".
    static const char *const warnings[] = {"none", "gpu-cooler-missing", "cpu-cooler-missing",
                                           "overheating", "both-failed"};
    state.insert(QStringLiteral("effect"), m_effect);
    state.insert(QStringLiteral("brightness"), m_brightness);
    // Each part is padded to two hex digits, so 255, 8, 0 gives "#ff0800".
    state.insert(QStringLiteral("color"), QStringLiteral("#%1%2%3")
                                              .arg(m_color[0], 2, 16, QLatin1Char('0'))
                                              .arg(m_color[1], 2, 16, QLatin1Char('0'))
                                              .arg(m_color[2], 2, 16, QLatin1Char('0')));
    state.insert(QStringLiteral("warning"), m_warning);
    state.insert(QStringLiteral("warningName"),
                 m_warning >= 0 && m_warning <= 4 ? QString::fromLatin1(warnings[m_warning])
                                                  : QStringLiteral("unknown"));
    state.insert(QStringLiteral("settingsReceived"), m_settings);
}
