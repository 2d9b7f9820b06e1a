// The uploader's daily log: file per UTC day, local times in the lines, shared appends,
// removal, and the logger that writes nothing when its folder cannot be made. Runs with
// TZ=Asia/Tokyo (UTC+9), so UTC and local dates differ.

#include "logger.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// 2026-12-31 20:00:00 UTC is 2027-01-01 05:00:00 in Tokyo.
const QDateTime kNow(QDate(2026, 12, 31), QTime(20, 0, 0), Qt::UTC);

// Each logger built with this clock sees the same instant, so file names and line stamps can be
// compared as fixed text. The lambda needs no capture, as kNow lives as long as the program.
Logger::Clock fixedClock()
{
    return [] { return kNow; };
}

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void linesGoToTheFileOfTheUtcDay();
    void reportTimeLineHoldsBothClocks();
    void removeAllDropsTheFolderUntilTheNextLine();
    void unmakeableFolderGivesALoggerThatWritesNothing();
};

// Both loggers are open on the same folder before either writes, so the second line would
// overwrite the first if they did not append. The folder lies three levels below an existing one
// and has to be made on the way.
void TestLogger::linesGoToTheFileOfTheUtcDay()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Vorlant/CrashData/logs"));
    const std::unique_ptr<Logger> first = Logger::open(folder, fixedClock());
    const std::unique_ptr<Logger> second = Logger::open(folder, fixedClock());
    first->write("Upload failed for /tmp/a.dmp\nerror: HTTP_ERROR : 500");
    second->write("second writer");

    // The name holds the UTC day, December 31, while the stamps in the lines already show January
    // 1 in Tokyo.
    QCOMPARE(first->filePath(), folder + QStringLiteral("/2026-12-31T_log.txt"));
    QCOMPARE(readFile(first->filePath()), QByteArray("[2027-01-01T05:00:00] Upload failed for /tmp/a.dmp\n"
                                                     "error: HTTP_ERROR : 500\n"
                                                     "[2027-01-01T05:00:00] second writer\n"));
}

// The report is one hour older than the clock, which tells the fields apart: the value after
// "UTC:" is the report's time, 19:00, and the two WIN32 values are the clock's, 20:00 in UTC and
// 05:00 in Tokyo.
void TestLogger::reportTimeLineHoldsBothClocks()
{
    QTemporaryDir dir;
    const std::unique_ptr<Logger> logger = Logger::open(dir.path(), fixedClock());
    // 2026-12-31 19:00:00 UTC
    logger->writeReportTime(1798743600);

    // Start and end are checked separately because the zone name between them depends on the
    // system's time zone data.
    const QByteArray line = readFile(logger->filePath());
    QVERIFY2(line.startsWith("[2027-01-01T05:00:00] "), line.constData());
    QVERIFY2(line.endsWith(", UTC: 2026-12-31T19:00:00 System WIN32: 2026-12-31T20:00:00 "
                           "Local WIN32: 2027-01-01T05:00:00 1798743600\n"),
             line.constData());
    // The time zone's name sits between the two.
    QVERIFY(line.indexOf(", UTC: ") > int(qstrlen("[2027-01-01T05:00:00] ")));
}

void TestLogger::removeAllDropsTheFolderUntilTheNextLine()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("logs"));
    const std::unique_ptr<Logger> logger = Logger::open(folder, fixedClock());
    logger->write("one");
    // A log of another day, which this logger did not write: it must go as well.
    writeFile(folder + QStringLiteral("/2026-12-30T_log.txt"), "yesterday");

    logger->removeAll();
    QVERIFY(!QFileInfo::exists(folder));
    logger->write("two");
    QCOMPARE(readFile(logger->filePath()), QByteArray("[2027-01-01T05:00:00] two\n"));
}

void TestLogger::unmakeableFolderGivesALoggerThatWritesNothing()
{
    QTemporaryDir dir;
    // A regular file stands where the parent folder would be, so making the folder fails for any
    // user, whatever the permissions.
    writeFile(dir.filePath(QStringLiteral("file")), "not a folder");
    const QString folder = dir.filePath(QStringLiteral("file/logs"));
    const std::unique_ptr<Logger> logger = Logger::open(folder, fixedClock());

    // A failed open still gives an object, not null, so callers can write to it without asking
    // first.
    QVERIFY(dynamic_cast<EmptyLogger *>(logger.get()));
    logger->write("lost");
    logger->writeReportTime(0);
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
