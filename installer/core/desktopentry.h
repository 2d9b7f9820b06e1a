#pragma once

#include <QString>

// The freedesktop files that stand in for the Windows shell's pieces: a shortcut
// (".lnk") is a desktop entry, the log-on Run value has an autostart entry beside it,
// and device access is a udev rule. Each text function gives an empty text for a
// path that cannot be written into a desktop entry (a line break or control character).
namespace DesktopEntry {

// The file name of the shortcut named name ("Pellix Dashboard" gives "Pellix Dashboard.desktop").
QString shortcutFileName(const QString &name);
// A shortcut that starts executable in workingDirectory.
QString shortcutText(const QString &name, const QString &description, const QString &executable,
                     const QString &workingDirectory);
// The entry that starts executable with "--quiet" when a user logs on.
QString autostartText(const QString &name, const QString &executable);
// The rule that gives the user at the seat access to the HID controllers of the product's vendor.
QString udevRuleText();

// Writes text to path (with its folders) as a whole, replacing an earlier file.
bool writeFile(const QString &path, const QString &text, bool executable = false);

} // namespace DesktopEntry
