.pragma library

// Texts of the dashboard that depend on the machine's cooling mode.

function withoutExtension(name) {
    const text = name || ""
    return text.endsWith(".xml") ? text.slice(0, -4) : text
}

// A custom profile's file name as the profile box shows it: upper case, without the
// ".xml" ending in whatever case it was written.
function profileLabel(name) {
    const text = (name || "").toUpperCase()
    return text.endsWith(".XML") ? text.slice(0, -4) : text
}

// The toast after the cooling page switched the mode (0 quiet, 1 balanced, 2 a custom
// profile, named by profileName).
function modeToastText(mode, success, profileName) {
    let prefix = ""
    if (mode === 0)
        prefix = "Quiet Mode "
    else if (mode === 1)
        prefix = "Balanced Mode "
    else if (mode === 2)
        prefix = "Custom Profile " + withoutExtension(profileName).toUpperCase() + " "
    return prefix + (success ? "Active" : "failed to activate. Please try again.")
}

// The profile the cooling controller runs, from its hardware mode and preset name. A
// Velmora that keeps its profiles in hardware runs a custom profile in any other mode.
function activeProfileName(presetName, hardwareMode, isVelmora, supportsHardwareProfiles) {
    if (hardwareMode === 0)
        return "Quiet"
    if (hardwareMode === 1)
        return "Balanced"
    if (isVelmora && supportsHardwareProfiles)
        return "Custom"
    return withoutExtension(presetName)
}
