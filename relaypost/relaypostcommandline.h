#pragma once

#include "crashreport.h"

#include <QMap>
#include <QString>

// What Relaypost was started for: from its command line, or from the report's own
// annotations when the handler named only the report.
struct RelaypostSettings
{
    QString applicationName;
    QString iconPath;
    QString databasePath;
    QString reportId;
    QString serverURL;
    QString languageCode;
    bool enableErrorMessages = false;
};

// Splits the text after the program name into options by letter ("d", "e", "i", "l",
// "p", "t", "u"): each option is "--", its letter, one character and its value, which
// runs up to the next "--" and is trimmed. Shorter tokens and unknown letters are
// skipped; the first occurrence of a letter wins, so "--e" needs a value to count.
QMap<QString, QString> parseCommandLine(const QString &text);

// The settings the options give; enableErrorMessages is on for any value of "e".
RelaypostSettings settingsFromOptions(const QMap<QString, QString> &options);

// Whether the report's annotations replace the settings (a report named without an
// application name), and that replacement: a missing annotation empties its setting,
// and the key "errorMessage" switches error messages on whatever its value.
bool takesSettingsFromAnnotations(const RelaypostSettings &settings);
void applyAnnotations(RelaypostSettings &settings, const CrashReport::Annotations &annotations);
