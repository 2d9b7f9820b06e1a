/*
 * Finds the PowerShell executable and runs one query as a blocking child process. Starting and
 * running share one time limit, and a killed process gets a second, fixed one. Failures are
 * logged, not reported to the caller, who sees only the output text.
 */
#include "sysinfo/powershellquery.h"

#include "platform/executablename.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString powerShellProgram()
{
    const QString fileName = executableFileName(QStringLiteral("powershell"));
    // applicationDirPath() needs an application object, so without one the search goes straight to
    // the path.
    if (QCoreApplication::instance()) {
        const QString besideUs = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
        if (QFileInfo(besideUs).isExecutable())
            return besideUs;
    }
    const QString onPath = QStandardPaths::findExecutable(fileName);
    // With the bare name, a missing program shows up later as a failed start.
    return onPath.isEmpty() ? fileName : onPath;
}

namespace {

// How long a killed query may take to end: bounded too, so that a query never holds
// its caller for good.
constexpr int kKillWaitMs = 5000;

} // namespace

QString runPowerShellQuery(const QStringList &arguments, const QString &program, int timeoutMs)
{
    // One deadline covers both waits: if starting takes 400 of 10000 ms, 9600 remain for the
    // query.
    const QDeadlineTimer deadline(timeoutMs);
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(int(deadline.remainingTime()))) {
        qDebug() << "PowerShell query could not start:" << program << process.errorString();
        // A start that took longer than the bound may still be under way.
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return QString();
    }
    if (!process.waitForFinished(int(deadline.remainingTime()))) {
        qDebug() << "PowerShell query ran past" << timeoutMs << "ms, ending it:" << arguments.join(QLatin1Char(' '));
        process.kill();
        // Gives the killed process time to end before QProcess is destroyed.
        process.waitForFinished(kKillWaitMs);
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qDebug() << "PowerShell query failed:" << arguments.join(QLatin1Char(' '))
                 << process.readAllStandardError().trimmed();
    }
    // Reached after a timeout or an error exit too, so partial output is still returned.
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    output.remove(QLatin1Char('\r'));
    return output;
}
