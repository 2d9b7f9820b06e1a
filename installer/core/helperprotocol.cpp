/*
 * Defines the helper's line protocol and runs the client side of it. The line functions build
 * messages of a word, a blank and an argument; runHelper starts the command, reads its standard
 * output and hands progress, problems and quit requests to the client's callbacks. One deadline
 * runs from the start and includes the time spent in callbacks. The outcome comes from a "result"
 * line, not from the exit code.
 */
#include "helperprotocol.h"

#include "installationcontroller.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QUrl>

namespace HelperProtocol {

namespace {

constexpr int kKillWaitMs = 5000;

// Percent encoding keeps blanks and line breaks out of the argument, so one message stays one
// line: "/opt/My App" is sent as "%2Fopt%2FMy%20App".
QByteArray line(const QByteArray &word, const QString &argument)
{
    return word + ' ' + QUrl::toPercentEncoding(argument) + '\n';
}

QString argumentOf(const QByteArray &line, const QByteArray &word)
{
    return QUrl::fromPercentEncoding(line.mid(word.size() + 1));
}

} // namespace

QByteArray progressLine(double progress)
{
    return "progress " + QByteArray::number(progress) + '\n';
}

QByteArray quitDashboardLine(const QString &dashboard)
{
    return line("quit-dashboard", dashboard);
}

QByteArray problemLine(const QString &text)
{
    return line("problem", text);
}

QByteArray resultLine(int result)
{
    return "result " + QByteArray::number(result) + '\n';
}

int runHelper(const QStringList &command, int timeoutMs, const Client &client)
{
    const QDeadlineTimer deadline(timeoutMs);
    if (command.isEmpty())
        return InstallationController::ERR_UNKNOWN;
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(command.first(), command.mid(1));
    if (!helper.waitForStarted(int(deadline.remainingTime()))) {
        client.problem(QStringLiteral("the privileged helper could not be started: %1").arg(helper.errorString()));
        return InstallationController::ERR_UNKNOWN;
    }

    bool haveResult = false;
    int result = InstallationController::ERR_UNKNOWN;
    for (;;) {
        // Buffered lines are drained before the state is tested, so a result printed just before
        // the helper ended is still read.
        while (helper.canReadLine()) {
            const QByteArray text = helper.readLine().trimmed();
            if (text.startsWith("progress ")) {
                client.progress(text.mid(9).toDouble());
            } else if (text.startsWith("quit-dashboard ")) {
                // The reply is written after the callback returns, so "done" tells the helper that
                // the client has finished with the request.
                client.quitDashboard(argumentOf(text, "quit-dashboard"));
                helper.write("done\n");
                helper.waitForBytesWritten(int(deadline.remainingTime()));
            } else if (text.startsWith("problem ")) {
                client.problem(argumentOf(text, "problem"));
            } else if (text.startsWith("result ")) {
                bool isNumber = false;
                // A code that is not a number is ignored; of several valid results the last one
                // counts.
                const int code = text.mid(7).toInt(&isNumber);
                if (isNumber) {
                    haveResult = true;
                    result = code;
                }
            }
        }
        if (helper.state() == QProcess::NotRunning || deadline.hasExpired())
            break;
        helper.waitForReadyRead(int(deadline.remainingTime()));
    }
    // A helper still running at the deadline gives ERR_UNKNOWN even if it has already sent a
    // result.
    if (helper.state() != QProcess::NotRunning) {
        client.problem(QStringLiteral("the privileged helper ran past %1 ms and was ended").arg(timeoutMs));
        helper.kill();
        helper.waitForFinished(kKillWaitMs);
        return InstallationController::ERR_UNKNOWN;
    }
    if (!haveResult) {
        client.problem(QStringLiteral("the privileged helper ended without a result (exit code %1): "
                                      "the removal was not authorised or did not finish")
                           .arg(helper.exitCode()));
        return InstallationController::ERR_UNKNOWN;
    }
    return result;
}

} // namespace HelperProtocol
