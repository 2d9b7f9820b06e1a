#pragma once

#include <QString>

// The file name of one of the product's programs on this platform, for code that
// starts, finds or ends it by name: "Airloom" becomes "Airloom.exe" on Windows and
// stays "Airloom" everywhere else.
inline QString executableFileName(const QString &programName)
{
#ifdef Q_OS_WIN
    return programName + QStringLiteral(".exe");
#else
    return programName;
#endif
}

// The file name of a library the product loads at run time: "Vexhold" becomes
// "Vexhold.dll" on Windows and "libVexhold.so" everywhere else.
inline QString sharedLibraryFileName(const QString &libraryName)
{
#ifdef Q_OS_WIN
    return libraryName + QStringLiteral(".dll");
#else
    return QStringLiteral("lib") + libraryName + QStringLiteral(".so");
#endif
}
