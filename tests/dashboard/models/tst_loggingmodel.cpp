/*
 * Checks a text log that writes into a log folder below a data directory, under a name made of the
 * opening time and a suffix. The tests cover the exact file content, the disabled state and a
 * folder that cannot be created. Each uses its own temporary directory, and the first replaces the
 * clock to make names and stamps predictable.
 */
#include "models/loggingmodel.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLoggingModel : public QObject
{
    Q_OBJECT

private slots:
    void writesNamedTimeStampedFile();
    void writesNothingWhileDisabled();
    void unwritableFolderStaysSilent();
};

void TestLoggingModel::writesNamedTimeStampedFile()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    QDateTime now(QDate(2026, 2, 9), QTime(9, 5, 1));
    LoggingModel log(QStringLiteral("_cpuid"));
    // The clock reads the local variable by reference, so changing it moves the log's time. It is
    // set before anything is written, because the file name carries the time too.
    log.setClock([&now] { return now; });
    log.configure(true, dataDir.path());
    QVERIFY(log.isEnabled());

    log.writeTimestamp();
    log.writeLine(QStringLiteral("CPU temp: 41.5"));
    // 09:05:01 plus 61 seconds is 09:06:02: the next stamp moves on, while the file keeps its
    // 090501 name.
    now = now.addSecs(61);
    log.writeStampedLine(QStringLiteral("GPU fan: 1200, 1300, -1"));

    QFile file(dataDir.filePath(QStringLiteral("log/20260209_090501_cpuid.log")));
    QCOMPARE(log.filePath(), file.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("\n2026-02-09 09:05:01 ---- \nCPU temp: 41.5\n"
                            "2026-02-09 09:06:02 ---- GPU fan: 1200, 1300, -1\n"));
}

void TestLoggingModel::writesNothingWhileDisabled()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    LoggingModel log(QStringLiteral("_Lumisk_data"));
    log.writeLine(QStringLiteral("before configure"));
    log.configure(false, dataDir.path());
    log.writeTimestamp();
    log.writeLine(QStringLiteral("while off"));

    // While disabled, open() must fail as well and leave no folder behind.
    QVERIFY(!log.open());
    QVERIFY(log.filePath().isEmpty());
    QVERIFY(QDir(dataDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestLoggingModel::unwritableFolderStaysSilent()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    // A file where the log folder should be: the log cannot be opened.
    QFile blocker(dataDir.filePath(QStringLiteral("log")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LoggingModel log(QStringLiteral("_cpuid"));
    log.configure(true, dataDir.path());
    QVERIFY(!log.open());
    log.writeLine(QStringLiteral("lost quietly"));
    // The blocking file must not receive the line either.
    QCOMPARE(QFileInfo(blocker.fileName()).size(), 0);
}

QTEST_GUILESS_MAIN(TestLoggingModel)
#include "tst_loggingmodel.moc"
