#pragma once

#include <QByteArray>

// What the crashed process needs to hand a dump to crashpad_handler, prepared while the
// process is sound: after a crash nothing may allocate or take a lock.
struct HandlerLaunch
{
    QByteArray handlerPath;
    QByteArray databasePath;
    // the annotations as a JSON object, sent on the handler's standard input so that the
    // access key among them never appears on a command line
    QByteArray annotations;
    bool startUploader = true;
};

// Runs the crash handler on the dump at dumpPath and waits until it has ended.
// Async-signal-safe: made of raw system calls only.
void runCrashHandler(const HandlerLaunch &launch, const char *dumpPath);
