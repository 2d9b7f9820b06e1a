// The process list on a fake /proc, and on this machine's own.

#include "platform/runningprocesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_RunningProcesses : public QObject
{
    Q_OBJECT

private slots:
    void readsEachProcess_data();
    void readsEachProcess();
    void listsOnlyNumberedFolders();
    void listsThisProcess();
};

void tst_RunningProcesses::readsEachProcess_data()
{
    QTest::addColumn<QString>("exeLink");   // empty: none
    QTest::addColumn<QByteArray>("comm");   // empty: no file
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("executable") << "/opt/Vorlant/Pellix Dashboard/Airloom" << QByteArray("Airloom\n")
                                << "/opt/Vorlant/Pellix Dashboard/Airloom" << QByteArray("Airloom");
    // The kernel's command name is cut to 15 bytes; the executable's name is whole.
    QTest::newRow("long name") << "/opt/x/PellixDashboardLite" << QByteArray("PellixDashboard\n")
                               << "/opt/x/PellixDashboardLite" << QByteArray("PellixDashboardLite");
    // The kernel appends " (deleted)" to the link target of a removed executable; both the path
    // and the name must come back without it.
    QTest::newRow("replaced on disk") << "/opt/x/Airloom (deleted)" << QByteArray("Airloom\n")
                                      << "/opt/x/Airloom" << QByteArray("Airloom");
    QTest::newRow("another user's: its command name") << "" << QByteArray("Airloom\n") << "" << QByteArray("Airloom");
    // The slash belongs to this name. Cutting at the last slash, as for an executable's path,
    // would leave "0:1-events".
    QTest::newRow("kernel thread") << "" << QByteArray("kworker/0:1-events\n") << "" << QByteArray("kworker/0:1-events");
    // The process is still listed, with its pid and two empty fields.
    QTest::newRow("nothing readable") << "" << QByteArray() << "" << QByteArray();
}

void tst_RunningProcesses::readsEachProcess()
{
    QFETCH(QString, exeLink);
    QFETCH(QByteArray, comm);
    QFETCH(QString, executable);
    QFETCH(QByteArray, name);

    QTemporaryDir proc;
    QVERIFY(proc.isValid());
    QVERIFY(QDir(proc.path()).mkdir(QStringLiteral("4711")));
    const QString folder = proc.filePath(QStringLiteral("4711"));
    // A link to a file that is not there, as /proc's are for a removed executable.
    if (!exeLink.isEmpty())
        QCOMPARE(::symlink(QFile::encodeName(exeLink).constData(), QFile::encodeName(folder + "/exe").constData()), 0);
    // The block ends the file's life before the scan: its destructor flushes and closes it, so the
    // buffered name is on disk when runningProcesses() reads it.
    if (!comm.isEmpty()) {
        QFile file(folder + "/comm");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(comm);
    }

    const QList<RunningProcess> processes = runningProcesses(proc.path());
    // The count comes first, because first() needs a list that is not empty.
    QCOMPARE(processes.size(), 1);
    QCOMPARE(processes.first().pid, qint64(4711));
    QCOMPARE(processes.first().executable, executable);
    QCOMPARE(processes.first().name, name);
}

void tst_RunningProcesses::listsOnlyNumberedFolders()
{
    QTemporaryDir proc;
    QVERIFY(proc.isValid());
    // "12x" starts with digits, so the whole folder name has to be a number, not just its
    // beginning.
    for (const char *entry : {"1", "self", "sys", "12x", "300"})
        QVERIFY(QDir(proc.path()).mkdir(QString::fromLatin1(entry)));
    QFile file(proc.filePath(QStringLiteral("42")));   // a file, no folder
    QVERIFY(file.open(QIODevice::WriteOnly));

    QList<qint64> pids;
    for (const RunningProcess &process : runningProcesses(proc.path()))
        pids << process.pid;
    // Sorting keeps the test independent of the order in which folders are listed.
    std::sort(pids.begin(), pids.end());
    QCOMPARE(pids, QList<qint64>({1, 300}));
}

void tst_RunningProcesses::listsThisProcess()
{
    const QList<RunningProcess> processes = runningProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(), [](const RunningProcess &process) {
        return process.pid == QCoreApplication::applicationPid();
    });
    QVERIFY(self != processes.end());
    QCOMPARE(self->executable, QCoreApplication::applicationFilePath());
    QCOMPARE(self->name, QFile::encodeName(QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1)));
    // Needs a /proc that shows at least one process besides this one.
    QVERIFY(processes.size() > 1);
}

// Creates the QCoreApplication that applicationFilePath() in listsThisProcess() depends on,
// without needing a display.
QTEST_GUILESS_MAIN(tst_RunningProcesses)
#include "tst_runningprocesses.moc"
