#pragma once

#include <QString>
#include <QStringList>

// The PowerShell command line the setup program runs for the system facts.
inline QStringList installerSystemInfoQuery()
{
    return {QStringLiteral("-C"), QStringLiteral("systeminfo")};
}
