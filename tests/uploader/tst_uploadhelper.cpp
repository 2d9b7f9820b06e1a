// UploadHelper against the local crash server (tests/support/crashserver.py) with real
// minidumps of a crashed program in a real crash report database: what the two requests
// carry, and that a report is only ever removed once the server has taken it.

#include "crashdatabase.h"
#include "crashserver.h"
#include "packedreaders.h"
#include "reportarchive.h"
#include "testfiles.h"
#include "testresolver.h"
#include "uploadhelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// The paths of the three helper programs are set by the build as macros, so the tests do not
// depend on the working directory.
const QString kCrashProgram = QStringLiteral(PELLIX_CRASH_PROGRAM);
const QString kUploadRunner = QStringLiteral(PELLIX_UPLOAD_RUNNER);
const QString kStackwalk = QStringLiteral(PELLIX_MINIDUMP_STACKWALK);
// Long enough for any answer of the local server, short enough for a stall test.
constexpr std::chrono::seconds kStallTimeout{2};
// An upper bound for steps that normally end much sooner. It only decides how long a broken run
// takes to fail.
constexpr int kWaitMs = 20000;
// A cancel must end even a stalled request within this, not after a time-out.
constexpr int kCancelMs = 5000;

// Order and case count, as the received part names are compared as a list.
const QStringList kCheckFields{"applicationVersion", "osName", "exceptionCode", "stackTrace", "Architecture",
                               "CompressionLibrary", "CompressionLibraryVersion", "Compressed"};
// The fields that are always sent. The names of the file parts are appended where a test expects
// them.
const QStringList kAddFields{"applicationVersion", "OSName", "OSBuildNumber", "ExceptionCode", "Stacktrace",
                             "Timestamp", "comment", "Architecture", "CompressionLibrary",
                             "CompressionLibraryVersion", "Compressed", "InstallationIdentifier", "Platform"};

// Scenarios have the form {endpoint: {how to answer}}, so one built here changes the answer of a
// single endpoint. An empty scenario brings back the normal answers.
QJsonObject answer(const QString &endpoint, const QJsonObject &how)
{
    return QJsonObject{{endpoint, how}};
}

// The default body is a null string, which leaves the body out of the scenario. An empty but
// non-null string would be passed on as a body, so the test has to be isNull() and not isEmpty().
QJsonObject status(const QString &endpoint, int code, const QString &body = QString())
{
    QJsonObject how{{QStringLiteral("status"), code}};
    if (!body.isNull())
        how.insert(QStringLiteral("body"), body);
    return answer(endpoint, how);
}

// For behaviour that is only switched on, such as "close", "stall" or "endless".
QJsonObject flag(const QString &endpoint, const char *name)
{
    return answer(endpoint, QJsonObject{{QLatin1String(name), true}});
}

} // namespace

// The server and the real minidump are made once and shared by all tests, as they are slow to get.
// Database, archives and logs lie in m_dir, which init() replaces for each case.
class TestUploadHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void uploadSendsTheReportInTwoRequests();
    void failingAnswersKeepTheReport_data();
    void failingAnswersKeepTheReport();
    void answersThatTakeTheReport_data();
    void answersThatTakeTheReport();
    void killedUploadLosesNothing();
    void firstFailingReportStaysSecondIsSent();
    void cancelEndsAStalledRequestPromptly_data();
    void cancelEndsAStalledRequestPromptly();
    void unknownReportIdsNameNoFile_data();
    void unknownReportIdsNameNoFile();
    void busyReportIsLeftAlone();
    void discardRemovesReportsArchivesAndLog();
    void preparingAllReusesOnlyCompletePairs();
    void annotationsCarryTheClientId();
    void refusedArchiveFolderKeepsTheReport_data();
    void refusedArchiveFolderKeepsTheReport();

private:
    QString databasePath() const { return m_dir->filePath(QStringLiteral("db")); }
    QString archiveFolder() const { return m_dir->filePath(QStringLiteral("archives")); }
    QString logFolder() const { return m_dir->filePath(QStringLiteral("logs")); }
    QString addReport(const CrashReport::Annotations &annotations = {});
    QString dumpPathOf(const QString &reportId) const;
    // Opens the database anew on each call, so the tests see what is on disk and not what an
    // object remembers.
    QStringList pending() const { return CrashDatabase(databasePath()).pendingReports(); }
    std::unique_ptr<UploadHelper> helper(const QString &serverUrl,
                                         std::chrono::seconds stallTimeout = kStallTimeout) const;
    std::unique_ptr<UploadHelper> helper(CrashServer::Listener listener = CrashServer::Https) const;
    // Checks that the report is pending with its dump unchanged, and that a later run sends it.
    void verifyKeptAndSentLater(const QString &reportId);
    QVector<ZipTestEntry> zipPart(const CrashServer::Request &request, const QString &name) const;

    CrashServer m_server;
    // Holds the original dump for the whole run, apart from m_dir, which is deleted between cases.
    QTemporaryDir m_dumps;
    QString m_dumpPath;
    QByteArray m_dump;
    // Each line is preceded by a line break, the form in which the uploader sends a computed
    // trace, so the two can be compared directly.
    QByteArray m_referenceTrace;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest runs this once before everything else and skips all the tests when it fails, so they can
// rely on the server, the dump and the reference trace.
void TestUploadHelper::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));

    QProcess crash;
    crash.start(kCrashProgram, {m_dumps.path()});
    // Only the end of the program is waited for; its exit state is not checked, since it is meant
    // to crash. It prints the path of the dump it wrote.
    QVERIFY(crash.waitForFinished(kWaitMs));
    m_dumpPath = QString::fromLocal8Bit(crash.readAllStandardOutput()).trimmed();
    m_dump = readFile(m_dumpPath);
    // Every minidump begins with these four letters. An empty path or an unreadable file is caught
    // here as well, before any test uses the dump.
    QVERIFY2(m_dump.startsWith("MDMP"), qPrintable(m_dumpPath));

    // The reference: the crashing thread's frames as Breakpad's own stack walker prints them.
    QProcess stackwalk;
    stackwalk.start(kStackwalk, {QStringLiteral("-m"), m_dumpPath});
    QVERIFY(stackwalk.waitForFinished(kWaitMs));
    const QList<QByteArray> lines = stackwalk.readAllStandardOutput().split('\n');
    // The last field of the "Crash|" line is the number of the crashing thread. With the bar
    // added, thread 1 gives "1|", which does not match the lines of thread 10.
    QByteArray crashingThread;
    for (const QByteArray &line : lines) {
        if (line.startsWith("Crash|"))
            crashingThread = line.split('|').last() + '|';
    }
    QVERIFY(!crashingThread.isEmpty());
    // A second pass over the same lines, so it does not matter where the "Crash|" line stands in
    // the output.
    for (const QByteArray &line : lines) {
        if (line.startsWith(crashingThread))
            m_referenceTrace += '\n' + line;
    }
    // One line break per frame: at least two frames are wanted, so that comparing the traces also
    // says something about their order and joining.
    QVERIFY(m_referenceTrace.count('\n') >= 2);
}

// The server outlives the single case, so its scenario and its request log have to be reset here.
// Otherwise the request counts would include those of the case before.
void TestUploadHelper::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server.setScenario({});
    m_server.clearRequests();
}

QString TestUploadHelper::addReport(const CrashReport::Annotations &annotations)
{
    // Static, so each copy in the run gets a file name of its own, also when one test adds several
    // reports.
    static int count = 0;
    const QString copy = m_dir->filePath(QStringLiteral("incoming/%1.dmp").arg(++count));
    QDir().mkpath(QFileInfo(copy).path());
    // The database gets a copy, because the original is needed again by later tests and as the
    // reference in m_dump.
    QFile::copy(m_dumpPath, copy);
    return CrashDatabase(databasePath()).commitReport(copy, annotations);
}

// The report is locked only for the moment of asking. Holding it longer would make the uploader
// under test find it busy.
QString TestUploadHelper::dumpPathOf(const QString &reportId) const
{
    return CrashDatabase(databasePath()).lockReport(reportId).dumpPath();
}

std::unique_ptr<UploadHelper> TestUploadHelper::helper(const QString &serverUrl,
                                                       std::chrono::seconds stallTimeout) const
{
    // Each call builds a new helper on the same folders, as a new start of the program would.
    // Whatever one helper leaves for the next has to be on disk.
    auto uploadHelper = std::make_unique<UploadHelper>(databasePath(), archiveFolder(), logFolder());
    uploadHelper->setServerUrl(serverUrl);
    TransportSettings settings;
    settings.stallTimeout = stallTimeout;
    // The test server's certificate is not signed by an authority the system knows, so https only
    // works with this file. The checks stay on, as the row with the wrong host name shows.
    settings.caFile = m_server.caFile();
    uploadHelper->setTransportSettings(settings);
    return uploadHelper;
}

std::unique_ptr<UploadHelper> TestUploadHelper::helper(CrashServer::Listener listener) const
{
    return helper(m_server.baseUrl(listener));
}

QVector<ZipTestEntry> TestUploadHelper::zipPart(const CrashServer::Request &request, const QString &name) const
{
    // The reader takes a file and not bytes, so the received part is written out first. The file
    // of an earlier call with the same name is removed before that.
    const QString path = m_dir->filePath(QStringLiteral("received-") + name + QStringLiteral(".zip"));
    QFile::remove(path);
    writeFile(path, request.part(name).data);
    return readZip(path);
}

// Expects the report to be the only one pending. Call it last in a test: a failed check returns
// from here only, and the calling test would go on. It also resets the server's scenario and
// request log.
void TestUploadHelper::verifyKeptAndSentLater(const QString &reportId)
{
    QCOMPARE(pending(), QStringList{reportId});
    QCOMPARE(readFile(dumpPathOf(reportId)), m_dump);

    m_server.setScenario({});
    m_server.clearRequests();
    // A new helper, so nothing the failed one kept in memory can help.
    const std::unique_ptr<UploadHelper> later = helper();
    QVERIFY(later->prepareAllPending() > 0);
    // The return value says only that the report was found and could be locked. It is 0 for a
    // failed upload too, so the result has to be asked for separately.
    QCOMPARE(later->uploadReport(reportId), 0);
    QVERIFY2(later->lastUploadSucceeded(), later->lastError().constData());
    const QVector<CrashServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    const QVector<ZipTestEntry> dump = zipPart(requests[1], QStringLiteral("DumpFile"));
    QCOMPARE(dump.size(), 1);
    QCOMPARE(dump[0].data, m_dump);
    QVERIFY(pending().isEmpty());
}

void TestUploadHelper::uploadSendsTheReportInTwoRequests()
{
    writeFile(m_dir->filePath(QStringLiteral("attached/settings.ini")), "[cooling]\nmode=quiet\n");
    writeFile(m_dir->filePath(QStringLiteral("attached/logs/a.log")), "log line\n");
    // The attached paths are given as a count and one numbered key for each, starting at 0. The
    // line break in the access key is there on purpose and is checked in the headers below.
    const QString id = addReport({{"version", "3.4.0"},
                                  {"ApplicationAccessKey", "key-1\r\nX-Injected: 1"},
                                  {"Platform", "Velmora"},
                                  {"productName", "Pellix Dashboard"},
                                  {"supplementalPathCount", "1"},
                                  {"supplementalPath-0", m_dir->filePath(QStringLiteral("attached"))}});
    QVERIFY(!id.isEmpty());
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    uploadHelper->setComment(QStringLiteral("Grüße 日本"));

    const ReportArchivePaths archives = reportArchivePaths(archiveFolder(), id);
    // Returns the bytes of both archives together, and creates the archive folder on the way.
    const quint64 size = uploadHelper->prepareReport(id);
    QCOMPARE(size, quint64(QFileInfo(archives.dump).size() + QFileInfo(archives.supplemental).size()));
    // Owner read, write and enter; nothing for group and others.
    QCOMPARE(int(QFileInfo(archiveFolder()).permissions() & 0x7077), 0x7000);
    QCOMPARE(uploadHelper->uploadReport(id), 0);
    QVERIFY2(uploadHelper->lastUploadSucceeded(), uploadHelper->lastError().constData());

    const QVector<CrashServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    const CrashServer::Request &check = requests[0];
    const CrashServer::Request &add = requests[1];
    QCOMPARE(check.path, QStringLiteral("/crashes/api/crash/check"));
    QCOMPARE(add.path, QStringLiteral("/crashes/api/crash/add"));
    for (const CrashServer::Request &request : requests) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        // Chunked means that no total length is announced before the form is sent.
        QVERIFY(request.chunked);
        QVERIFY(request.headers.value(QStringLiteral("content-type")).startsWith("multipart/form-data; boundary="));
        // Line breaks are taken out of the key, so it cannot add a header of its own.
        QCOMPARE(request.headers.value(QStringLiteral("applicationaccesskey")), QStringLiteral("key-1X-Injected: 1"));
        QVERIFY(!request.headers.contains(QStringLiteral("x-injected")));
    }

    QCOMPARE(check.partNames(), kCheckFields);
    QCOMPARE(check.part("applicationVersion").data, QByteArray("3.4.0"));
    QCOMPARE(check.part("osName").data, QByteArray("linux"));
    // SIGSEGV, as the Linux minidump writer records it.
    QCOMPARE(check.part("exceptionCode").data, QByteArray("0xB"));
    QCOMPARE(check.part("Architecture").data, QByteArray("amd64"));
    QCOMPARE(check.part("CompressionLibrary").data, QByteArray("Zlib"));
    QCOMPARE(check.part("Compressed").data, QByteArray("1"));
    // An independent tool walked the same dump, so this checks the uploader's stack walking and
    // its compression together.
    QCOMPARE(inflated(check.part("stackTrace").data), m_referenceTrace);

    QCOMPARE(add.partNames(), kAddFields + QStringList({"DumpFile", "AttachedFile"}));
    // Equal to the last packed byte: the server gets the same trace in both requests.
    QCOMPARE(add.part("Stacktrace").data, check.part("stackTrace").data);
    QCOMPARE(add.part("OSName").data, QByteArray("linux"));
    // The value depends on the machine that runs the test, so only its presence is checked. The
    // timestamp below is likewise checked by its form alone.
    QVERIFY(!add.part("OSBuildNumber").data.isEmpty());
    QCOMPARE(add.part("ExceptionCode").data, QByteArray("0xB"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                .match(QString::fromLatin1(add.part("Timestamp").data))
                .hasMatch());
    QCOMPARE(add.part("comment").data, QStringLiteral("Grüße 日本").toUtf8());
    // The report has no userId of its own, so the database's client id is sent.
    QCOMPARE(add.part("InstallationIdentifier").data, CrashDatabase(databasePath()).clientId().toUtf8());
    QCOMPARE(add.part("Platform").data, QByteArray("Velmora"));
    QCOMPARE(add.part("DumpFile").fileName, QStringLiteral("dump.zip"));
    QCOMPARE(add.part("DumpFile").contentType, QStringLiteral("application/octet-stream"));
    QCOMPARE(add.part("AttachedFile").fileName, QStringLiteral("upload.zip"));

    const QVector<ZipTestEntry> dump = zipPart(add, QStringLiteral("DumpFile"));
    // Inside the archive the dump has the name of its report, while the form part is always called
    // dump.zip.
    QCOMPARE(zipNames(dump), QStringList{id + QStringLiteral(".dmp")});
    QCOMPARE(dump[0].data, m_dump);
    const QVector<ZipTestEntry> attached = zipPart(add, QStringLiteral("AttachedFile"));
    // The common folder is the one above the attached folder, so the folder's own name stays in
    // the entries. They are sorted, which puts settings.ini at index 1.
    QCOMPARE(zipNames(attached), QStringList({"attached/logs/a.log", "attached/settings.ini"}));
    QCOMPARE(attached[1].data, QByteArray("[cooling]\nmode=quiet\n"));

    // Sent: the report, its dump and its archives are gone.
    QVERIFY(pending().isEmpty());
    // An empty pending list alone would also fit a report that was only moved to another state.
    // Here it has to be gone from the database altogether.
    QCOMPARE(CrashDatabase(databasePath()).lockReport(id).status(), CrashDbStatus::ReportNotFound);
    QVERIFY(QDir(archiveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Each row names the scenario, the address, the end of the error text and the number of requests
// the server should have seen. Seven kinds of failure are tried on both endpoints, and four more
// concern the address itself.
void TestUploadHelper::failingAnswersKeepTheReport_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("requestCount");

    const QString https = m_server.baseUrl(CrashServer::Https);
    // The text for every failure without an HTTP answer. It names the full address of the request
    // that failed, so the endpoint is part of it.
    const auto unreachable = [](const QString &base, const char *endpoint) {
        return "Connection could not be established with " + base.toUtf8() + "/api/crash/" + endpoint;
    };
    for (const QString &endpoint : {QStringLiteral("check"), QStringLiteral("add")}) {
        // The add request is made only after a usable check answer. A failing check therefore
        // leaves one request in the server's log, and a failing add two.
        const int requests = endpoint == QLatin1String("check") ? 1 : 2;
        const QByteArray url = endpoint.toUtf8();
        // 204 belongs to the success codes but counts as a failure here, unlike the 201 and 203 in
        // the rows of answersThatTakeTheReport.
        for (const int code : {500, 503, 204, 404}) {
            QTest::addRow("%s answers %d", url.constData(), code)
                << status(endpoint, code) << https << "HTTP_ERROR : " + QByteArray::number(code) + "\n" << requests;
        }
        // A closed connection and a stall give the same error text, since no answer comes in
        // either case. The stall ends only when the helper's time-out of two seconds runs out.
        QTest::addRow("%s closes the connection", url.constData())
            << flag(endpoint, "close") << https << unreachable(https, url.constData()) << requests;
        QTest::addRow("%s stalls", url.constData())
            << flag(endpoint, "stall") << https << unreachable(https, url.constData()) << requests;
        // Not followed: the server would log the request on its plain listener.
        QTest::addRow("%s redirects", url.constData())
            << answer(endpoint, {{"redirect", m_server.baseUrl(CrashServer::Http) + "/api/crash/" + endpoint}})
            << https << QByteArray("HTTP_ERROR : 302\n") << requests;
    }
    const QString closed = m_server.baseUrl(CrashServer::Closed);
    // In this and the following rows no request may reach the server, so a count above 0 means
    // that something was sent to an address it should not go to.
    QTest::newRow("no listener") << QJsonObject() << closed << unreachable(closed, "check") << 0;
    const QString wrongHost = m_server.baseUrl(CrashServer::WrongHost);
    QTest::newRow("certificate for another host") << QJsonObject() << wrongHost << unreachable(wrongHost, "check") << 0;
    const QString ftp = QStringLiteral("ftp://127.0.0.1:21/crashes");
    QTest::newRow("not a web address") << QJsonObject() << ftp << unreachable(ftp, "check") << 0;
    // The key and the dump never cross a network in clear: plain http goes to this
    // machine only, and the server's name here is that of another machine.
    const QString plain = QStringLiteral("http://%1:%2/crashes")
                              .arg(QLatin1String(TestResolver::kLocalName))
                              .arg(QUrl(m_server.baseUrl(CrashServer::Http)).port());
    QTest::newRow("plain http to another machine") << QJsonObject() << plain << unreachable(plain, "check") << 0;
}

void TestUploadHelper::failingAnswersKeepTheReport()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(QString, serverUrl);
    QFETCH(QByteArray, error);
    QFETCH(int, requestCount);

    const QString id = addReport({{"version", "3.4.0"}});
    const std::unique_ptr<UploadHelper> uploadHelper = helper(serverUrl);
    // The archives are packed before the scenario is set, so what fails afterwards is the sending
    // and not the preparing.
    QVERIFY(uploadHelper->prepareReport(id) > 0);
    m_server.setScenario(scenario);

    // 0 although the upload fails: the code is about the report's state, the outcome is in
    // lastUploadSucceeded() and lastError().
    QCOMPARE(uploadHelper->uploadReport(id), 0);
    QVERIFY(!uploadHelper->lastUploadSucceeded());
    // The dump's path can be asked for only because the report is still in the database and no
    // longer locked by the upload.
    const QByteArray lastError = "Upload failed for " + QFile::encodeName(dumpPathOf(id)) + "\nerror: " + error;
    QCOMPARE(uploadHelper->lastError(), lastError);
    QCOMPARE(m_server.requests().size(), requestCount);
    // The same text has to be in the log. value(0) gives an empty name when there is no log file,
    // where indexing would go out of range.
    QVERIFY(readFile(QDir(logFolder()).filePath(QDir(logFolder()).entryList(QDir::Files).value(0))).contains(lastError));
    verifyKeptAndSentLater(id);
}

void TestUploadHelper::answersThatTakeTheReport_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QStringList>("fileParts");

    const QStringList both{"DumpFile", "AttachedFile"};
    // Any of these answers means that the server has the report, although the status is not a
    // plain 200.
    QTest::newRow("add answers 203") << status(QStringLiteral("add"), 203) << both;
    QTest::newRow("check answers 201") << status(QStringLiteral("check"), 201) << both;
    // The message at the very start of the check answer leaves the archives out, but the add
    // request is still made and the report still counts as sent.
    QTest::newRow("check says the dump was not found")
        << status(QStringLiteral("check"), 200, QStringLiteral("{\"message\":\"Crash dump has not been found\"}"))
        << QStringList{};
    // Read no further than a bounded length; the status decides.
    QTest::newRow("check answers without end") << flag(QStringLiteral("check"), "endless") << both;
    QTest::newRow("add answers without end") << flag(QStringLiteral("add"), "endless") << both;
    // Another field in front of the message is enough to make it an ordinary answer, so the
    // archives go along.
    QTest::newRow("check says so later in its body")
        << status(QStringLiteral("check"), 200, QStringLiteral("{\"id\":1,\"message\":\"Crash dump has not been found\"}"))
        << both;
}

void TestUploadHelper::answersThatTakeTheReport()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(QStringList, fileParts);

    writeFile(m_dir->filePath(QStringLiteral("attached.txt")), "attached");
    const QString id = addReport({{"supplementalPathCount", "1"},
                                  {"supplementalPath-0", m_dir->filePath(QStringLiteral("attached.txt"))}});
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QVERIFY(uploadHelper->prepareReport(id) > 0);
    // The scenario concerns only one of the two endpoints; the other one answers normally, so both
    // requests are made in each row.
    m_server.setScenario(scenario);

    QCOMPARE(uploadHelper->uploadReport(id), 0);
    QVERIFY2(uploadHelper->lastUploadSucceeded(), uploadHelper->lastError().constData());
    const QVector<CrashServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].partNames(), kAddFields + fileParts);
    // Once the upload has succeeded the report is removed, also when its archives were not
    // attached.
    QVERIFY(pending().isEmpty());
}

// The upload runs in a process of its own, so that it can be killed at the worst moment, with
// everything sent and no answer received, while the test lives on to look at what is left.
void TestUploadHelper::killedUploadLosesNothing()
{
    const QString id = addReport({{"version", "3.4.0"}});
    QVERIFY(helper()->prepareReport(id) > 0);
    const ReportArchivePaths archives = reportArchivePaths(archiveFolder(), id);
    // The archive's bytes before the upload, to show afterwards that the killed process did not
    // touch it.
    const QByteArray archive = readFile(archives.dump);
    m_server.setScenario(flag(QStringLiteral("add"), "stall"));

    QProcess runner;
    runner.start(kUploadRunner, {databasePath(), archiveFolder(), logFolder(), m_server.baseUrl(), m_server.caFile(), id});
    // The add request has arrived whole; the server holds its answer back.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 2, kWaitMs);
    // On Unix this is SIGKILL, which cannot be caught: no destructor and no clean-up code of the
    // runner gets to run.
    runner.kill();
    QVERIFY(runner.waitForFinished(kWaitMs));

    QCOMPARE(readFile(archives.dump), archive);
    // Also shows that the dead process left no lock that still counts, since the later upload
    // would then return 4 and not 0.
    verifyKeptAndSentLater(id);
}

void TestUploadHelper::firstFailingReportStaysSecondIsSent()
{
    addReport({{"version", "1"}});
    addReport({{"version", "2"}});
    // The order of the database's own list is what uploadAllPending() goes by, and it need not be
    // the order in which the reports were added.
    const QStringList reports = pending();
    QCOMPARE(reports.size(), 2);
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QVERIFY(uploadHelper->prepareAllPending() > 0);
    // "times" limits the failure to one add request, so the first report fails and the second gets
    // the normal answer.
    m_server.setScenario(answer(QStringLiteral("add"), {{"status", 500}, {"times", 1}}));

    QCOMPARE(uploadHelper->uploadAllPending(), 0);
    // The success of the second report does not hide the failure of the first.
    QVERIFY(!uploadHelper->lastUploadSucceeded());
    // In the message for all reports the second line begins with a space, which the message for a
    // single report does not have.
    QCOMPARE(uploadHelper->lastError(),
             "Upload failed for " + QFile::encodeName(dumpPathOf(reports[0])) + "\n error: HTTP_ERROR : 500\n");
    // Two requests for each of the two reports: the failure of the first does not end the run.
    QCOMPARE(m_server.requests().size(), 4);
    // Its first check wants exactly this one report to be pending, which also proves that the
    // second one is gone.
    verifyKeptAndSentLater(reports[0]);
}

void TestUploadHelper::cancelEndsAStalledRequestPromptly_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("requestCount");

    // The request count tells the test when the stalled request has arrived: it is the first one
    // for check, and the second for add, after a check that was answered.
    QTest::newRow("check") << QStringLiteral("check") << 1;
    QTest::newRow("add") << QStringLiteral("add") << 2;
}

void TestUploadHelper::cancelEndsAStalledRequestPromptly()
{
    QFETCH(QString, endpoint);
    QFETCH(int, requestCount);

    const QString id = addReport();
    // The long time-outs of slow links stay: only the cancel ends the request.
    const std::unique_ptr<UploadHelper> uploadHelper = helper(m_server.baseUrl(), std::chrono::seconds(10000));
    QVERIFY(uploadHelper->prepareReport(id) > 0);
    // Atomic, because the test's thread sets it while the callback reads it during the upload on
    // the worker thread.
    std::atomic<bool> cancel{false};
    // As the dialog answers: a different count asks the request to stop.
    const ProgressCallback callback = [&cancel](quint64 count) { return cancel ? count + 1 : count; };
    // The two requests report to separate callbacks. Setting both lets the cancel work whichever
    // of them is stalled.
    uploadHelper->setProgressCallback(callback);
    uploadHelper->setCheckProgressCallback(callback);
    m_server.setScenario(flag(endpoint, "stall"));

    std::atomic<bool> finished{false};
    // uploadReport() returns only when the upload has ended, so it needs its own thread for the
    // test to be able to cancel it meanwhile.
    std::thread worker([&] {
        uploadHelper->uploadReport(id);
        finished = true;
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), requestCount, kWaitMs);
    // Set only once the server holds the request, so it is a running request that is ended and not
    // one that had yet to start.
    cancel = true;
    QElapsedTimer cancelled;
    cancelled.start();
    // The wait ends after kCancelMs even if the upload is still running, so a late end is seen as
    // such and not as a time-out of the wait.
    QTRY_VERIFY_WITH_TIMEOUT(finished || cancelled.elapsed() > kCancelMs, kWaitMs);
    // Noted before the join, because after it finished is true in any case, however long the
    // upload took.
    const bool endedInTime = finished;
    worker.join();

    QVERIFY(endedInTime);
    QVERIFY(!uploadHelper->lastUploadSucceeded());
    // A cancelled request is reported like a failed connection; there is no text of its own for
    // it.
    QVERIFY(uploadHelper->lastError().contains("Connection could not be established with "));
    QCOMPARE(pending(), QStringList{id});
}

// None of these ids belongs to a report. The first two would lead to other files if an id were
// simply put into a path.
void TestUploadHelper::unknownReportIdsNameNoFile_data()
{
    QTest::addColumn<QString>("reportId");

    QTest::newRow("path") << "../../../etc/passwd";
    QTest::newRow("relative report file") << "../pending/x";
    QTest::newRow("empty") << "";
    // QUuid itself accepts this spelling, so an id check that relied on its parser alone would let
    // it through.
    QTest::newRow("braces") << "{0b6c1c34-3f5e-4d7a-9a51-6f1f2b7d9e10}";
    // Well formed, so it passes any check of the form and has to fail at the lookup in the
    // database.
    QTest::newRow("unknown uuid") << "0b6c1c34-3f5e-4d7a-9a51-6f1f2b7d9e10";
}

void TestUploadHelper::unknownReportIdsNameNoFile()
{
    QFETCH(QString, reportId);

    // A real report lies beside the wrong ids, to show at the end that none of the calls hit it by
    // mistake.
    const QString id = addReport();
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QCOMPARE(uploadHelper->prepareReport(reportId), quint64(0));
    QVERIFY(uploadHelper->readAnnotations(reportId).isEmpty());
    // 1 is the code for a report that does not exist, for uploading and discarding alike.
    QCOMPARE(uploadHelper->uploadReport(reportId), 1);
    QVERIFY(!uploadHelper->lastUploadSucceeded());
    QCOMPARE(uploadHelper->discardReport(reportId), 1);
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(pending(), QStringList{id});
}

void TestUploadHelper::busyReportIsLeftAlone()
{
    const QString id = addReport();
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QVERIFY(uploadHelper->prepareReport(id) > 0);
    // The lock is held by this object until the end of the test. It is taken after preparing,
    // because the helper needs the report for that.
    const CrashReport heldElsewhere = CrashDatabase(databasePath()).lockReport(id);
    QVERIFY(heldElsewhere.isLocked());

    // 4 is the code for a report that someone else has locked, as opposed to 1 for an unknown one.
    QCOMPARE(uploadHelper->uploadReport(id), 4);
    QCOMPARE(uploadHelper->discardReport(id), 4);
    // Uploading everything passes over a busy report and still returns 0, whereas discarding
    // everything returns the 4, as something it was asked to remove is still there.
    QCOMPARE(uploadHelper->uploadAllPending(), 0);
    QCOMPARE(uploadHelper->discardAllPending(), 4);
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(pending(), QStringList{id});
}

void TestUploadHelper::discardRemovesReportsArchivesAndLog()
{
    const QString first = addReport();
    const QString second = addReport();
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QVERIFY(uploadHelper->prepareAllPending() > 0);
    // Makes sure that there is a log before the discard. Otherwise its absence further down would
    // prove nothing.
    QVERIFY(QFileInfo::exists(logFolder()));

    QCOMPARE(uploadHelper->discardReport(first), 0);
    QCOMPARE(pending(), QStringList{second});
    QVERIFY(!QFileInfo::exists(reportArchivePaths(archiveFolder(), first).dump));
    QVERIFY(QFileInfo::exists(reportArchivePaths(archiveFolder(), second).dump));
    // The whole log goes with the first discarded report, although another one is still pending.
    QVERIFY(!QFileInfo::exists(logFolder()));

    QCOMPARE(uploadHelper->discardAllPending(), 0);
    QVERIFY(pending().isEmpty());
    // Hidden files are counted too, so no half-written archive may be left behind either.
    QVERIFY(QDir(archiveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(m_server.requests().isEmpty());
}

// The two reports differ in one point: only the first declares an extra file and so gets a pair of
// archives.
void TestUploadHelper::preparingAllReusesOnlyCompletePairs()
{
    writeFile(m_dir->filePath(QStringLiteral("attached.txt")), "attached");
    const QString withExtras = addReport({{"supplementalPathCount", "1"},
                                          {"supplementalPath-0", m_dir->filePath(QStringLiteral("attached.txt"))}});
    const QString plain = addReport();
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    const ReportArchivePaths extrasArchives = reportArchivePaths(archiveFolder(), withExtras);
    const ReportArchivePaths plainArchives = reportArchivePaths(archiveFolder(), plain);

    const quint64 total = uploadHelper->prepareAllPending();
    // The total covers all pending reports and counts the supplemental archive where there is one.
    QCOMPARE(total, quint64(QFileInfo(extrasArchives.dump).size() + QFileInfo(extrasArchives.supplemental).size()
                            + QFileInfo(plainArchives.dump).size()));
    QVERIFY(!QFileInfo::exists(plainArchives.supplemental));

    // A complete pair is sent as it is; a dump archive alone is packed anew.
    writeFile(extrasArchives.dump, "kept pair");
    // The texts serve as marks: if one is still there after the second run, the archive was
    // reused; if not, it was written again.
    writeFile(plainArchives.dump, "packed anew");
    uploadHelper->prepareAllPending();
    // The mark is no zip data and is kept all the same: for reuse it counts that both files are
    // there, not what they hold.
    QCOMPARE(readFile(extrasArchives.dump), QByteArray("kept pair"));
    // The mark has been replaced by a real archive that holds the dump under its report's name.
    QCOMPARE(zipNames(readZip(plainArchives.dump)), QStringList{plain + QStringLiteral(".dmp")});
}

void TestUploadHelper::annotationsCarryTheClientId()
{
    const QString id = addReport({{"applicationName", "Pellix Dashboard"}, {"errorMessage", ""}});
    const UploadHelper::Annotations annotations = helper()->readAnnotations(id);

    QCOMPARE(annotations.value(QStringLiteral("applicationName")), QStringLiteral("Pellix Dashboard"));
    // contains() and not value(), which would give an empty string for a missing key too: an
    // annotation with an empty value has to be passed on.
    QVERIFY(annotations.contains(QStringLiteral("errorMessage")));
    // The report was added without a guid; reading its annotations adds the client id of the
    // database under this key.
    QCOMPARE(annotations.value(QStringLiteral("guid")), CrashDatabase(databasePath()).clientId());
}

void TestUploadHelper::refusedArchiveFolderKeepsTheReport_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("reason");
    QTest::newRow("open to others") << false << QStringLiteral("its mode is 0755, not 0700");
    // The folder behind the link has the right mode, 0700, so the link alone is the reason for
    // refusing it.
    QTest::newRow("a link to a private folder") << true << QStringLiteral("it is a link");
}

void TestUploadHelper::refusedArchiveFolderKeepsTheReport()
{
    QFETCH(bool, link);
    QFETCH(QString, reason);

    const QString id = addReport({{"version", "3.4.0"}});
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    // The mode is set explicitly, because what mkdir() gives a folder depends on the umask of
    // whoever runs the test.
    QVERIFY(QDir().mkdir(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
    if (link)
        QVERIFY(QFile::link(elsewhere, archiveFolder()));
    else
        QVERIFY(QDir().mkdir(archiveFolder()) && ::chmod(QFile::encodeName(archiveFolder()).constData(), 0755) == 0);

    // Has to be announced before the helper gets to the folder. QtTest then expects the warning
    // and fails the test if it never comes, so the wording and the reason are checked as well.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Refusing %1 as a private folder, nothing is written there: %2")
                                                      .arg(archiveFolder(), reason)));
    const std::unique_ptr<UploadHelper> uploadHelper = helper();
    QCOMPARE(uploadHelper->prepareReport(id), quint64(0));
    QCOMPARE(uploadHelper->prepareAllPending(), quint64(0));
    // As with a failing server, 0 means only that the report was there and free; the refusal shows
    // in the error text.
    QCOMPARE(uploadHelper->uploadReport(id), 0);
    QVERIFY(!uploadHelper->lastUploadSucceeded());
    QCOMPARE(uploadHelper->lastError(), "Upload failed for " + QFile::encodeName(dumpPathOf(id))
                                            + "\nerror: The archive folder is not private to this user: "
                                            + QFile::encodeName(archiveFolder()));
    QVERIFY(m_server.requests().isEmpty());
    // Hidden and system entries count as well, so that neither a dot file nor a broken link is
    // overlooked. The two entries that each folder has for itself and its parent are left out.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // In the row with the link this is the folder it leads to, so nothing may have been written
    // through the link.
    QVERIFY(QDir(elsewhere).isEmpty(everything));
    QVERIFY(QDir(archiveFolder()).isEmpty(everything));

    // Once the folder is the user's alone again, the report goes as it is.
    QVERIFY(link ? QFile::remove(archiveFolder()) : QDir().rmdir(archiveFolder()));
    // The refusal is not permanent: a new helper makes the folder itself, packs the report and
    // sends it.
    verifyKeptAndSentLater(id);
}

QTEST_GUILESS_MAIN(TestUploadHelper)
#include "tst_uploadhelper.moc"
