#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The lines the privileged helper writes on its standard output, one per event, each
// argument percent-encoded so that no path or text can break a line:
//   progress <0..1>
//   quit-dashboard <path>   the interface asks that dashboard to quit, then writes a
//                           line to the helper's standard input
//   problem <text>
//   result <FinalResult code>
namespace HelperProtocol {

QByteArray progressLine(double progress);
QByteArray quitDashboardLine(const QString &dashboard);
QByteArray problemLine(const QString &text);
QByteArray resultLine(int result);

struct Client
{
    std::function<void(double progress)> progress;
    std::function<void(const QString &dashboard)> quitDashboard;
    std::function<void(const QString &text)> problem;
};

// Runs the helper (command: program and arguments) and follows its lines until it
// ends, at most timeoutMs in all. Its result, or ERR_UNKNOWN when it gave none
// (not authorised, not started, ended early).
int runHelper(const QStringList &command, int timeoutMs, const Client &client);

} // namespace HelperProtocol
