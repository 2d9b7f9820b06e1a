#include "hid/hidtransport.h"

#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts a copy of sleep under the given file name and returns its pid.
pid_t startAs(const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral("/bin/sleep"), path))
        return -1;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray file = path.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(file.constData(), file.constData(), "30", static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

// The signal that ended the process, 0 when it is still running after a short wait.
int endingSignal(pid_t pid)
{
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        QThread::msleep(10);
    }
    return 0;
}

bool running(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Waits until the started copy really runs under its file name.
void waitUntilExecuted(pid_t pid, const QString &path)
{
    const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
    QTRY_VERIFY(QFile::symLinkTarget(exe).startsWith(path));
}

} // namespace

class tst_TerminateProcesses : public QObject
{
    Q_OBJECT

private slots:
    void endsExactlyTheNamedProcesses();
    void endsAProgramReplacedOnDisk();
};

void tst_TerminateProcesses::endsExactlyTheNamedProcesses()
{
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("Airloom.exe"), QStringLiteral("airloom.exe"),
                               QStringLiteral("Airloom.exe.old"), QStringLiteral("Airloom")};
    QList<pid_t> pids;
    for (const QString &name : names) {
        const pid_t pid = startAs(dir.filePath(name));
        QVERIFY(pid > 0);
        waitUntilExecuted(pid, dir.filePath(name));
        pids << pid;
    }
    // A second process of the same name ends too.
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    const pid_t twin = startAs(dir.filePath(QStringLiteral("other/Airloom.exe")));
    waitUntilExecuted(twin, dir.filePath(QStringLiteral("other/Airloom.exe")));

    terminateProcessesByName(QStringLiteral("Airloom.exe"));

    QCOMPARE(endingSignal(pids[0]), SIGKILL);
    QCOMPARE(endingSignal(twin), SIGKILL);
    for (int i = 1; i < pids.size(); ++i) {
        QVERIFY2(running(pids[i]), qPrintable(names[i]));
        kill(pids[i], SIGKILL);
        waitpid(pids[i], nullptr, 0);
    }
}

void tst_TerminateProcesses::endsAProgramReplacedOnDisk()
{
    QTemporaryDir dir;
    // A name of its own: ending "Airloom" would end a service another test is running.
    const QString path = dir.filePath(QStringLiteral("pellix-replaced-program"));
    const pid_t pid = startAs(path);
    QVERIFY(pid > 0);
    waitUntilExecuted(pid, path);
    QVERIFY(QFile::remove(path));   // an update replaced the program while it ran

    terminateProcessesByName(QStringLiteral("pellix-replaced-program"));
    QCOMPARE(endingSignal(pid), SIGKILL);
}

QTEST_GUILESS_MAIN(tst_TerminateProcesses)
#include "tst_terminateprocesses.moc"
