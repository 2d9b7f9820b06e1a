#pragma once

#include <QString>
#include <QStringList>

// The PowerShell command line the setup program runs for the system facts. Our
// PowerShell stand-in answers exactly this list, so both sides read it from here.
inline QStringList installerSystemInfoQuery()
{
    return {QStringLiteral("-C"), QStringLiteral("systeminfo")};
}
