#pragma once

// The built PellixDashboard started as a user starts it, for the tests of the program:
// a home of its own (data folder, private runtime folder) on a virtual machine, the
// dashboards it started, and the X tools that find and measure their windows.

#include "simprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class DashboardRig
{
public:
    static constexpr int kStartMs = 20000;

    explicit DashboardRig(const SimProcess &machine)
    {
        const QString runtime = m_home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = machine.childEnvironment();
        m_environment.insert(QStringLiteral("AppData"), m_home.filePath(QStringLiteral("appdata")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        // The dashboard checks the update server at start: only in the tests that ask for it.
        setAutoCheckUpdate(false);
    }

    ~DashboardRig()
    {
        for (QProcess *process : qAsConst(m_processes)) {
            ::kill(pid_t(process->processId()), SIGCONT);
            process->kill();
            process->waitForFinished(5000);
        }
        qDeleteAll(m_processes);
    }

    DashboardRig(const DashboardRig &) = delete;
    DashboardRig &operator=(const DashboardRig &) = delete;

    QString homePath(const QString &relative) const { return m_home.filePath(relative); }
    // The automatic update check at start, in the dashboard's native store.
    void setAutoCheckUpdate(bool on) const
    {
        QDir().mkpath(homePath(QStringLiteral(".config/Vorlant")));
        QSettings native(homePath(QStringLiteral(".config/Vorlant/PellixDashboard.conf")), QSettings::IniFormat);
        native.setValue(QStringLiteral("AutoCheckUpdate"), on);
    }
    QString settingsFile() const
    {
        return homePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard/config/PellixDashboard.xml"));
    }
    QProcessEnvironment &environment() { return m_environment; }

    // Starts a dashboard that stays running; nullptr on failure. The rig ends it.
    QProcess *start(const QStringList &arguments = {})
    {
        QProcess *process = adopt(new QProcess);
        process->setProcessEnvironment(m_environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(DASHBOARD_PATH), arguments);
        return process->waitForStarted(5000) ? process : nullptr;
    }

    // Runs a start that ends by itself; its exit code, -1 for a crash, -2 when it did not end.
    int run(const QStringList &arguments, int timeoutMs = 15000) { return run(arguments, m_environment, timeoutMs); }
    static int run(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs = 15000)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(DASHBOARD_PATH), arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -2;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A process the rig ends with the others.
    QProcess *adopt(QProcess *process)
    {
        m_processes.append(process);
        return process;
    }

    // Waits until a dashboard listens for a second start: its socket in the runtime folder.
    bool waitUntilListening(int timeoutMs = kStartMs) const
    {
        const QDir runtime(m_environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
        return waitFor([&] { return !runtime.entryList(QDir::System | QDir::Hidden).isEmpty(); }, timeoutMs);
    }

    // Xvfb may refuse a client that connects while it closes another, as the window
    // lookups do many times a second: the dashboard makes its connection first.
    bool waitForMainWindow(int timeoutMs = kStartMs) const
    {
        return waitUntilListening(timeoutMs) && waitFor([] { return !visibleMainWindows().isEmpty(); }, timeoutMs);
    }

    template<typename Condition>
    static bool waitFor(Condition condition, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (condition())
                return true;
            QTest::qWait(100);
        }
        return condition();
    }

    // Runs a tool to its end and gives its standard output, trimmed.
    static QString tool(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The visible windows titled "Pellix Dashboard".
    static QStringList visibleMainWindows()
    {
        return lines(tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--name"), QStringLiteral("^Pellix Dashboard$")}));
    }

    // Where each visible window of a process is on the screen.
    static QList<QRect> visibleWindowGeometries(qint64 pid)
    {
        QList<QRect> geometries;
        const QStringList windows = lines(tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                           QStringLiteral("--pid"), QString::number(pid)}));
        static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
        static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
        for (const QString &window : windows) {
            const QString text = tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
            const auto at = position.match(text);
            const auto extent = size.match(text);
            if (at.hasMatch() && extent.hasMatch())
                geometries.append(QRect(at.captured(1).toInt(), at.captured(2).toInt(), extent.captured(1).toInt(),
                                        extent.captured(2).toInt()));
        }
        return geometries;
    }

private:
    static QStringList lines(const QString &text) { return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')); }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QList<QProcess *> m_processes;
};
