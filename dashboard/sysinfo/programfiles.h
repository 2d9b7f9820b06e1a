#pragma once

#include <QString>

// Where an installed program of another maker lives. folder is the path below the
// system's programs folder ("Vorlant/Vorlant Diagnostics"), programName the
// executable's name without suffix ("Vorlant Diagnostics"). Here the programs folder
// is /opt, so that example gives "/opt/Vorlant/Vorlant Diagnostics/Vorlant Diagnostics".
QString installedProgramPath(const QString &folder, const QString &programName);
