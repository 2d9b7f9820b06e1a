#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the Breakpad processor reads from a minidump, as the requests send it.
struct DumpAnalysis
{
    // The operating system family ("Linux", "Windows NT"), its short name ("linux",
    // "windows") and version text.
    QByteArray os;
    QByteArray osShort;
    QByteArray osVersion;
    // "amd64", "x86", "arm64", ...
    QByteArray cpu;
    // The exception code of the exception stream (a signal number on Linux).
    quint32 exceptionCode = 0;
    // The stack of the crashing thread, or of every thread when none crashed, one frame
    // a line in the processor's machine-readable form:
    // "<thread>|<frame>|<module>|<function>|<source file>|<line>|<offset>".
    QList<QByteArray> stackLines;
};

// Processes the minidump at path without symbols; empty values when it cannot be read.
DumpAnalysis analyseDump(const QString &path);
