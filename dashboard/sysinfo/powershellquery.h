#pragma once

#include <QString>
#include <QStringList>

// How long one PowerShell query may run before its output is taken as it is.
constexpr int kPowerShellTimeoutMs = 10000;

// The PowerShell program: the one installed next to the running executable when
// there is one, else the one on the search path, else its bare file name.
QString powerShellProgram();

// Runs program with arguments, waits at most timeoutMs for it to end and returns its
// standard output as UTF-8 with every carriage return removed. A program that cannot
// be started, fails or runs too long gives the output it wrote until then, possibly
// nothing; one still running is killed. Safe to call from any thread.
QString runPowerShellQuery(const QStringList &arguments, const QString &program = powerShellProgram(),
                           int timeoutMs = kPowerShellTimeoutMs);
