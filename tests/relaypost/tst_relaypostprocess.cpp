// Relaypost as a user meets it after a crash, on a real X display: the built dashboard
// dies with "--testcrash", its crash handler starts the built uploader, and the dialog is
// driven by clicks and typing against a local crash server.

#include "crashdatabase.h"
#include "crashhandlerfolder.h"
#include "crashserver.h"
#include "relaypostlanguage.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The dialog's size in dialog units, in which its controls are placed.
constexpr double kDialogUnitsWide = 420;
// Clicks are computed from these two sizes, so they must change together with the dialog's layout,
// as must the rectangles below.
constexpr double kDialogUnitsHigh = 185;
// Centres of controls of the English layout, in dialog units.
const QPointF kCommentBox(68 + 334 / 2.0, 80 + 54 / 2.0);
// Left edge plus half the width, top edge plus half the height: 248 + 44.5 = 292.5 and 155 + 8 =
// 163.
const QPointF kSendButton(248 + 89 / 2.0, 155 + 16 / 2.0);
const QPointF kCancelButton(340 + 62 / 2.0, 155 + 16 / 2.0);
// The error box's area in dialog units.
const QRectF kErrorBox(68, 75, 334, 58);
// The dialog's background: a mapped window shows it once it is drawn.
const QColor kDialogBackground(46, 54, 70);

// Runs the tool to its end, for at most 10 seconds, and returns what it printed. A tool that
// cannot be started or finds nothing gives an empty text, which the callers take as "not found".
QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The visible window of that exact title, or an empty text.
QString findWindow(const QString &title)
{
    // The search takes a regular expression, so the title is escaped and anchored at both ends;
    // otherwise a longer title containing it would match too. If several windows match, the first
    // line of the output is taken.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
        .section(QLatin1Char('\n'), 0, 0);
}

// What the window shows now, without a file.
QImage windowImage(const QString &window)
{
    QProcess process;
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    process.waitForFinished(10000);
    // Without usable output this is a null image. The callers can take that: its pixel is not the
    // dialog's background, and it has no red pixels.
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

// Reads the tool's text output: "Position: 430,297" and "Geometry: 840x370" become a rectangle at
// (430, 297), 840 wide and 370 high. A position may be negative. If either part is missing the
// rectangle is invalid, which the tests check before they click.
QRect windowGeometry(const QString &window)
{
    const QString text = xdotool({QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch position = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(text);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(text);
    if (!position.hasMatch() || !size.hasMatch())
        return {};
    return QRect(position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
                 size.captured(2).toInt());
}

// Scales dialog units to the window's real size, so clicks hit at any font size or resolution. For
// a window of 840 by 370 pixels the Send button's centre (292.5, 163) lies 292.5 * 840 / 420 = 585
// pixels right of and 163 * 370 / 185 = 326 pixels below the top left corner. A rectangle at the
// origin gives points relative to the window.
QPoint screenPoint(const QRect &dialog, const QPointF &units)
{
    return dialog.topLeft()
           + QPoint(qRound(units.x() * dialog.width() / kDialogUnitsWide),
                    qRound(units.y() * dialog.height() / kDialogUnitsHigh));
}

// Moves and clicks in one call, with the left button and in screen coordinates.
void clickAt(const QPoint &point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. The test for a positive
    // pid comes first because kill() takes 0 and negative numbers as process groups, and an empty
    // answer from xdotool turns into 0. A child that has ended but was not waited for still counts
    // as alive.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// How many pixels of that area are drawn in the error box's red.
int redPixels(const QImage &image, const QRect &area)
{
    // An image that could not be taken has no pixels.
    const QRect inside = area & image.rect();
    // The bounds of a QRect are inclusive, hence <= in both loops; for an empty rectangle they do
    // not run at all.
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            // Adds 1 for a match and 0 otherwise. The dialog's background has a red of 46, far
            // below 180, so it never counts.
            count += color.red() > 180 && color.green() < 100 && color.blue() < 100;
        }
    }
    return count;
}

// Every dump file left below a folder.
QStringList dumpsBelow(const QString &folder)
{
    // Subfolders are searched too, so the result does not depend on where in the folder a dump was
    // stored.
    QStringList dumps;
    QDirIterator files(folder, {QStringLiteral("*.dmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        dumps << files.next();
    return dumps;
}

} // namespace

// Each test gets a home folder of its own from init() and crashes the dashboard in it to obtain a
// report. The uploader then runs as a separate process, so the tests reach it only through its
// window, its process id, the server's requests and the database on disk.
class TestRelaypostProcess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sendDeliversTheCommentAndTheReportLeavesTheDisk();
    void failedUploadShowsTheErrorAndCancelKeepsTheReport();
    void dialogInThreeLanguages_data();
    void dialogInThreeLanguages();

private:
    // Makes a crash report with the built dashboard's "--testcrash", in a folder holding
    // the crash handler and that uploader (the fake one for an empty path); its id.
    QString crashDashboard(const CrashHandlerFolder &folder, const QString &serverUrl);
    // Starts the built uploader for the report with those extra arguments.
    QProcess *startUploader(const CrashHandlerFolder &folder, const QString &reportId, const QStringList &arguments);
    // The visible dialog of that title, waited for; empty if none came.
    QString waitForDialog(const QString &title);
    // Saves the picture as a PNG in the screenshot folder and returns it read back from there; the
    // name comes without its ending.
    QImage grab(const QString &window, const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_environment;
    // Set only by startUploader(); an uploader started by the crash handler is not a child of this
    // test.
    std::unique_ptr<QProcess> m_uploader;
    // The window found by waitForDialog(). A test whose dialog has closed must clear it, or
    // cleanup() would look up a window that is gone.
    QString m_dialog;
};

// Qt Test calls this before each test function and each data row, so no settings or reports carry
// over from one to the next.
void TestRelaypostProcess::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    const QString runtime = m_home->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // A runtime directory has to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), m_home->path());
    // crashDashboard() writes the dashboard's settings file below this folder.
    m_environment.insert(QStringLiteral("AppData"), m_home->filePath(QStringLiteral("appdata")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
}

// Runs after a failed test too, so no uploader is left on the display for the next one to find by
// its title.
void TestRelaypostProcess::cleanup()
{
    // A dialog the test left open goes with it.
    if (!m_dialog.isEmpty()) {
        // The process is found through its window, since the one started by the crash handler is
        // known here in no other way.
        const qint64 pid = xdotool({QStringLiteral("getwindowpid"), m_dialog}).toLongLong();
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
        m_dialog.clear();
    }
    if (m_uploader) {
        m_uploader->kill();
        m_uploader->waitForFinished(5000);
        m_uploader.reset();
    }
    // The folder goes last, when the processes that use it have been ended.
    m_home.reset();
}

QString TestRelaypostProcess::crashDashboard(const CrashHandlerFolder &folder, const QString &serverUrl)
{
    const QString dashboard = folder.filePath(QStringLiteral("PellixDashboard"));
    // QFile::copy() does not overwrite, so this works once for each folder.
    if (!QFile::copy(QStringLiteral(DASHBOARD_PATH), dashboard))
        return {};
    // Written before the start, so the dashboard already finds the server's URL when it crashes.
    writeFile(m_home->filePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard/config/PellixDashboard.xml")),
              settingsDocument({{"CrashReport/ServerUrl", serverUrl.toUtf8()}}));
    QProcess crashing;
    crashing.setProcessEnvironment(folder.environment(m_environment));
    crashing.setProcessChannelMode(QProcess::ForwardedChannels);
    crashing.start(dashboard, {QStringLiteral("--testcrash")});
    // Only a death by signal counts: a dashboard that exits normally has not crashed, and the
    // empty id makes the test fail.
    if (!crashing.waitForFinished(20000) || crashing.exitStatus() != QProcess::CrashExit)
        return {};
    // Read right after the dashboard's death, so the report has to be in the database by then.
    // With none or more than one there is no telling which is meant, and the id stays empty.
    const QStringList reports = CrashDatabase(folder.databasePath()).pendingReports();
    return reports.size() == 1 ? reports.constFirst() : QString();
}

// The process stays owned by m_uploader and is ended in cleanup(), so callers must not delete it.
// The result is null if it did not start within 5 seconds.
QProcess *TestRelaypostProcess::startUploader(const CrashHandlerFolder &folder, const QString &reportId,
                                              const QStringList &arguments)
{
    m_uploader = std::make_unique<QProcess>();
    m_uploader->setProcessEnvironment(folder.environment(m_environment));
    m_uploader->setProcessChannelMode(QProcess::ForwardedChannels);
    m_uploader->start(QStringLiteral(RELAYPOST_PATH), QStringList{QStringLiteral("--d"), folder.databasePath(),
                                                                  QStringLiteral("--i"), reportId}
                                                          + arguments);
    return m_uploader->waitForStarted(5000) ? m_uploader.get() : nullptr;
}

QString TestRelaypostProcess::waitForDialog(const QString &title)
{
    // One deadline of 15 seconds covers both loops: finding the window and waiting until it is
    // drawn.
    QDeadlineTimer deadline(15000);
    while (m_dialog.isEmpty() && !deadline.hasExpired()) {
        // Kept in the member and not in a local variable, so that cleanup() can close the dialog
        // if a later check fails.
        m_dialog = findWindow(title);
        if (m_dialog.isEmpty())
            QTest::qWait(100);
    }
    // Mapped is not yet drawn: wait for the dialog's background.
    while (!m_dialog.isEmpty() && !deadline.hasExpired()
           && windowImage(m_dialog).pixelColor(2, 2) != kDialogBackground)
        QTest::qWait(100);
    // If time ran out while waiting for the background, the window's id is returned all the same;
    // the result is empty only when no window was found.
    return m_dialog;
}

QImage TestRelaypostProcess::grab(const QString &window, const QString &name) const
{
    const QString path = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png"));
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), window, path});
    qInfo("Screenshot: %s", qPrintable(path));
    return QImage(path);
}

void TestRelaypostProcess::sendDeliversTheCommentAndTheReportLeavesTheDisk()
{
    // Started first, because its URL goes into the dashboard's settings before the crash.
    CrashServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    // With the built uploader in the folder the crash handler starts the real dialog; the other
    // tests leave it out and start the uploader themselves.
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH),
                                    QStringLiteral(RELAYPOST_PATH));
    QVERIFY(folder.isValid());
    const QString reportId = crashDashboard(folder, server.baseUrl(CrashServer::Http));
    QVERIFY(!reportId.isEmpty());

    // The crash handler started the uploader, which asks in the dashboard's language.
    const QString dialog = waitForDialog(relaypostTexts(RelaypostLanguage::English).caption);
    QVERIFY2(!dialog.isEmpty(), "no crash report dialog after the crash");
    // Asked for while the window still exists. Once it has closed, the pid is the only way to see
    // that the uploader ended.
    const qint64 pid = xdotool({QStringLiteral("getwindowpid"), dialog}).toLongLong();
    const QRect geometry = windowGeometry(dialog);
    QVERIFY(geometry.isValid());
    grab(dialog, QStringLiteral("relaypost-asking"));

    // Umlauts, a dash and Cyrillic letters show that text beyond ASCII arrives unchanged.
    const QString comment = QStringLiteral("Grüße: über Nacht abgestürzt, ça arrive — Ошибка");
    clickAt(screenPoint(geometry, kCommentBox));
    // The click before gave the box the keyboard focus. 48 characters at 120 ms take about 5.8
    // seconds, within the 10 that xdotool() waits; a much longer comment would be cut off.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), comment});
    clickAt(screenPoint(geometry, kSendButton));

    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 30000);
    m_dialog.clear();
    const QVector<CrashServer::Request> requests = server.requests();
    // One question whether the server wants the report, then the report itself, in that order.
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[0].path.endsWith(QLatin1String("api/crash/check")));
    QVERIFY(requests[1].path.endsWith(QLatin1String("api/crash/add")));
    QCOMPARE(requests[1].part(QStringLiteral("comment")).data, comment.toUtf8());
    QCOMPARE(requests[1].part(QStringLiteral("DumpFile")).fileName, QStringLiteral("dump.zip"));
    // Both must hold: the report is no longer listed as pending, and no dump file is left anywhere
    // below the folder.
    QVERIFY(CrashDatabase(folder.databasePath()).pendingReports().isEmpty());
    QCOMPARE(dumpsBelow(folder.path()), QStringList());
}

void TestRelaypostProcess::failedUploadShowsTheErrorAndCancelKeepsTheReport()
{
    CrashServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    // Only the add request is made to fail, so the upload gets past the check and breaks at the
    // report itself.
    server.setScenario({{QStringLiteral("add"), QJsonObject{{QStringLiteral("status"), 500}}}});
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH));
    QVERIFY(folder.isValid());
    const QString reportId = crashDashboard(folder, server.baseUrl(CrashServer::Http));
    QVERIFY(!reportId.isEmpty());

    // The id together with --t keeps the uploader on its command line's settings, so --u counts;
    // --e makes it show errors.
    QProcess *uploader = startUploader(folder, reportId,
                                       {QStringLiteral("--t"), QStringLiteral("Pellix Dashboard"), QStringLiteral("--u"),
                                        server.baseUrl(CrashServer::Http), QStringLiteral("--e"), QStringLiteral("on")});
    QVERIFY(uploader);
    const QString dialog = waitForDialog(relaypostTexts(RelaypostLanguage::English).caption);
    QVERIFY2(!dialog.isEmpty(), "the uploader showed no dialog");
    const QRect geometry = windowGeometry(dialog);
    QVERIFY(geometry.isValid());
    // Relative to the window and not to the screen, since the screenshot starts at the window's
    // corner. In a window of 840 by 370 pixels the box reaches from (136, 150) to (804, 266).
    const QRect errorBox(screenPoint(QRect(QPoint(), geometry.size()), kErrorBox.topLeft()),
                         screenPoint(QRect(QPoint(), geometry.size()), kErrorBox.bottomRight()));
    // No red beforehand proves that the red found later comes from the failure.
    QCOMPARE(redPixels(grab(dialog, QStringLiteral("relaypost-before-failure")), errorBox), 0);

    clickAt(screenPoint(geometry, kSendButton));
    // Both requests having arrived does not mean the answer is on display yet, so the next line
    // waits for that separately.
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 2, 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(redPixels(windowImage(dialog), errorBox) > 50, "the error box shows no error", 10000);
    grab(dialog, QStringLiteral("relaypost-failed"));
    // A failed upload leaves the dialog open and the report pending, so the user can read the
    // error.
    QCOMPARE(uploader->state(), QProcess::Running);
    QCOMPARE(CrashDatabase(folder.databasePath()).pendingReports(), QStringList{reportId});

    // Cancel closes the failed dialog and keeps the report for the next start.
    clickAt(screenPoint(geometry, kCancelButton));
    QVERIFY(uploader->waitForFinished(10000));
    m_dialog.clear();
    QCOMPARE(uploader->exitStatus(), QProcess::NormalExit);
    QCOMPARE(CrashDatabase(folder.databasePath()).pendingReports(), QStringList{reportId});
    // The dump file itself is still on disk, not just its entry in the database.
    QCOMPARE(dumpsBelow(folder.path()).size(), 1);
}

void TestRelaypostProcess::dialogInThreeLanguages_data()
{
    QTest::addColumn<QString>("code");
    // Passed as a number because the enum is not declared as a metatype in this file.
    QTest::addColumn<int>("language");
    QTest::newRow("English") << QStringLiteral("en") << int(RelaypostLanguage::English);
    QTest::newRow("German") << QStringLiteral("de") << int(RelaypostLanguage::German);
    QTest::newRow("French") << QStringLiteral("fr") << int(RelaypostLanguage::French);
}

void TestRelaypostProcess::dialogInThreeLanguages()
{
    QFETCH(QString, code);
    QFETCH(int, language);
    const CrashHandlerFolder folder(QStringLiteral(VEXHOLD_PATH), QStringLiteral(HANDLER_PATH));
    QVERIFY(folder.isValid());
    // No server is started here: the dialog is only looked at and nothing is sent.
    const QString reportId = crashDashboard(folder, QStringLiteral("http://127.0.0.1:1/"));
    QVERIFY(!reportId.isEmpty());

    QVERIFY(startUploader(folder, reportId,
                          {QStringLiteral("--t"), QStringLiteral("Pellix Dashboard"), QStringLiteral("--l"), code}));
    // The wait is itself the language check, as only a window with exactly that language's caption
    // is found.
    const QString dialog = waitForDialog(relaypostTexts(RelaypostLanguage(language)).caption);
    QVERIFY2(!dialog.isEmpty(), "no dialog with the language's caption");
    const QImage shot = grab(dialog, QStringLiteral("relaypost-") + code);
    // An equal size shows that the picture was taken and covers the whole window. The dialog is
    // left open for cleanup() to end.
    QCOMPARE(shot.size(), windowGeometry(dialog).size());
}

// The test opens no window itself; the tools and the programs it starts connect to the display.
QTEST_GUILESS_MAIN(TestRelaypostProcess)
#include "tst_relaypostprocess.moc"
