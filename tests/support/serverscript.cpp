/*
 * Starts a Python test server, reads its ports from the first line it prints, and kills it again;
 * the caller owns the QProcess.
 */
#include "serverscript.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 3000;

} // namespace

QJsonObject startServerScript(QProcess &process, const QString &script, const QString &folder)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("python3"), {script, QStringLiteral("serve"), folder});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Waits in steps of 100 ms, so a script that exits early ends the loop before the 30 seconds
    // are over.
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    return QJsonDocument::fromJson(process.readLine()).object();
}

void stopServerScript(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kStopTimeoutMs);
    }
}
