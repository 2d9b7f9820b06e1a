// The Linux side of the service kit: systemd and its unit files.

#include "qtservicesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kCommandTimeoutMs = 30000;

int runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The kit prints its own texts; systemctl's are not passed on.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(kCommandTimeoutMs))
        return -1;
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void print(FILE *stream, const QByteArray &text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
    std::fflush(stream);
}

} // namespace

QtServiceSystem::QtServiceSystem()
    : run(runProgram)
    , executablePath(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))
    , sleep([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); })
    // systemd gives every process it starts for a unit its invocation id.
    , startedByServiceManager(!qEnvironmentVariableIsEmpty("INVOCATION_ID"))
    , printOut([](const QByteArray &text) { print(stdout, text); })
    , printError([](const QByteArray &text) { print(stderr, text); })
{
    const QString root = qEnvironmentVariableIsEmpty("PELLIX_SYSTEM_ROOT")
        ? QStringLiteral("/")
        : qEnvironmentVariable("PELLIX_SYSTEM_ROOT");
    unitDirectory = QDir(root).filePath(QStringLiteral("etc/systemd/system"));
}
