/*
 * Drives the dialog inside the test process: each test shows it, clicks its buttons and reads its
 * controls, which are found by object names such as "1" for Send and "2" for Cancel. The simpler
 * tests run on an empty crash report database, so they need no server. The last one commits a real
 * report, points the dialog at a StallingServer and measures how soon Cancel ends the upload.
 * There the order matters: the server starts first, the upload must reach the wanted phase, and
 * only then is Cancel clicked.
 */
#include "crashdatabase.h"
#include "relaypostdlg.h"
#include "stallingserver.h"
#include "uploadhelper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Cancel is to end the dialog and its worker within a second; the bound leaves room for
// a loaded machine.
constexpr qint64 kCancelBoundMs = 3000;
// An upper limit and not a delay: the waits that use it return as soon as their condition holds.
constexpr int kWaitMs = 30000;
// More than the sending side of a loopback connection holds, so an add request whose
// body nobody reads stalls while sending.
constexpr int kLargeAttachmentBytes = 12 * 1024 * 1024;

// The check macros return from the function they stand in, so this has to be a void function. The
// file is closed on return, so its bytes are written before the caller passes the path on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

Q_DECLARE_METATYPE(StallingServer::Phase)

// The dialog offscreen on a crash report database of its own.
class TestRelaypostDlg : public QObject
{
    Q_OBJECT

private slots:
    void askingShowsTheTexts_data();
    void askingShowsTheTexts();
    void iconErrorReplacesTheCommentArea();
    void sendingEndsTheDialog();
    void cancelWhileAskingCloses_data();
    void cancelWhileAskingCloses();
    void cancelEndsTheDialogInEveryPhase_data();
    void cancelEndsTheDialogInEveryPhase();

private:
    // The folders lie below m_dir, which the tests share. No test that uses this helper commits a
    // report, so its database stays empty.
    std::shared_ptr<UploadHelper> helper()
    {
        return std::make_shared<UploadHelper>(m_dir.filePath(QStringLiteral("db")), m_dir.filePath(QStringLiteral("archives")),
                                              m_dir.filePath(QStringLiteral("logs")));
    }
    // Looks for a label first and takes the id for a push button otherwise, so the id has to name
    // one of the two.
    static QString text(const CRelaypostDlg &dialog, const char *id)
    {
        if (auto *label = dialog.findChild<QLabel *>(QLatin1String(id)))
            return label->text();
        return dialog.findChild<QPushButton *>(QLatin1String(id))->text();
    }
    // A widget counts as visible only when its window is shown too, so show() has to come before
    // this.
    static bool visible(const CRelaypostDlg &dialog, const char *id)
    {
        return dialog.findChild<QWidget *>(QLatin1String(id))->isVisible();
    }

    QTemporaryDir m_dir;
};

void TestRelaypostDlg::askingShowsTheTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reportId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("send");
    QTest::newRow("English, one report") << "en" << "1234" << "VORLANT: Crash Report"
                                         << "<b>Dash</b> has unexpectedly encountered a crash" << "Send Report";
    // Without a report id the heading speaks of earlier crashes and leaves out the application's
    // name.
    QTest::newRow("English, all pending") << "en" << "" << "VORLANT: Crash Report"
                                          << "Previous Crash Report Found" << "Send Report";
    QTest::newRow("German") << "de_DE" << "1234" << "VORLANT: Absturzbericht"
                            << "<b>Dash</b> ist unerwartet abgestürzt" << "Bericht senden";
    QTest::newRow("Traditional Chinese") << "zh_TW" << "" << "VORLANT：當機報告" << "找到先前的當機報告"
                                         << "傳送報告";
}

void TestRelaypostDlg::askingShowsTheTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, reportId);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(QString, send);
    RelaypostSettings settings;
    // The tags are part of the name on purpose: the expected headings contain them as written.
    settings.applicationName = QStringLiteral("<b>Dash</b>");
    settings.reportId = reportId;
    settings.languageCode = language;
    CRelaypostDlg dialog(settings, helper());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(text(dialog, "1007"), heading);
    // A name from outside is shown as it is written, never as markup.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("1007"))->textFormat(), Qt::PlainText);
    QCOMPARE(text(dialog, "1"), send);
    // The database is empty, so there is nothing to add up, even in the rows with a report id.
    QVERIFY(text(dialog, "1006").endsWith(QStringLiteral(" (0.0 KB).")));
    for (const char *id : {"1", "2", "1007", "1006", "1008", "1009", "1000", "1010", "1003"})
        QVERIFY2(visible(dialog, id), id);
    // The progress controls and the error box exist from the start and are only hidden while the
    // dialog asks.
    for (const char *id : {"1011", "1012", "1013"})
        QVERIFY2(!visible(dialog, id), id);
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Asking);
}

void TestRelaypostDlg::iconErrorReplacesTheCommentArea()
{
    RelaypostSettings settings;
    settings.iconPath = m_dir.filePath(QStringLiteral("missing.png"));
    settings.enableErrorMessages = true;
    CRelaypostDlg dialog(settings, helper());
    dialog.show();
    QVERIFY(visible(dialog, "1013"));
    // The two spaces at the end belong to the expected text; trimming them makes the comparison
    // fail.
    QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("1013"))->toPlainText(),
             QStringLiteral("The image couldn't be loaded with error  "));
    QVERIFY(!visible(dialog, "1000"));
    QVERIFY(!visible(dialog, "1009"));

    // With error messages off the same missing image is passed over in silence and the comment box
    // keeps its place.
    settings.enableErrorMessages = false;
    CRelaypostDlg quiet(settings, helper());
    quiet.show();
    QVERIFY(!visible(quiet, "1013"));
    QVERIFY(visible(quiet, "1000"));
}

void TestRelaypostDlg::sendingEndsTheDialog()
{
    CRelaypostDlg dialog(RelaypostSettings{}, helper());
    dialog.show();
    // Connected before the click, since a spy records only what is emitted after it was made.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    // These checks come straight after the click, before QTRY_COMPARE runs the event loop, so they
    // see the dialog while it is still sending.
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Sending);
    QCOMPARE(text(dialog, "1"), QStringLiteral("Sending Report..."));
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("1"))->isEnabled());
    QVERIFY(visible(dialog, "1011"));
    QCOMPARE(text(dialog, "1012"), QStringLiteral("0%"));
    for (const char *id : {"1009", "1000", "1010", "1003"})
        QVERIFY2(!visible(dialog, id), id);
    // Nothing pending: the worker ends at once and the dialog closes as sent.
    QTRY_COMPARE(finished.count(), 1);
    // The first signal's first argument is the dialog's result code.
    QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Accepted));
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Ended);
}

void TestRelaypostDlg::cancelWhileAskingCloses_data()
{
    QTest::addColumn<bool>("errorMessages");
    QTest::addColumn<QString>("message");
    QTest::newRow("quietly") << false << QString();
    // The report is not in the database, so it cannot be discarded: the user is told,
    // and the dialog still goes.
    QTest::newRow("with error messages") << true
                                         << QStringLiteral("The report that was requested could not be located.");
}

void TestRelaypostDlg::cancelWhileAskingCloses()
{
    QFETCH(bool, errorMessages);
    QFETCH(QString, message);
    RelaypostSettings settings;
    settings.reportId = QStringLiteral("0b6d3c1e-1111-4222-8333-944455556666");
    settings.enableErrorMessages = errorMessages;
    CRelaypostDlg dialog(settings, helper());
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    QString shown;
    // Answers the message box, if one comes, from inside its own event loop.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    // The timer has to run before the click, because a modal message box keeps mouseClick() from
    // returning until it is answered. It repeats every 10 ms, so a box that comes after the first
    // tick is still found.
    answer.start(10);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    QCOMPARE(shown, message);
    // No wait is needed: while the dialog asks there is no upload to stop, so it has finished by
    // the time the click returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Rejected));
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Ended);
}

void TestRelaypostDlg::cancelEndsTheDialogInEveryPhase_data()
{
    QTest::addColumn<StallingServer::Phase>("phase");
    QTest::addColumn<bool>("errorMessages");
    // Whether the report is still pending after Cancel; otherwise Cancel has discarded it.
    QTest::addColumn<bool>("kept");

    using Phase = StallingServer::Phase;
    QTest::newRow("resolving") << Phase::Resolving << false << false;
    QTest::newRow("connecting") << Phase::Connecting << false << false;
    QTest::newRow("handshake") << Phase::Handshake << false << false;
    QTest::newRow("handshake, error messages on") << Phase::Handshake << true << false;
    QTest::newRow("sending") << Phase::Sending << false << false;
    QTest::newRow("waiting for the check answer") << Phase::CheckAnswer << false << false;
    // All of it was sent: the server may have it, so it stays for the next start.
    QTest::newRow("waiting for the add answer") << Phase::AddAnswer << false << true;
}

// Against servers that never go on, with the long time-outs of slow links: only Cancel
// ends the upload, and it does so at once.
void TestRelaypostDlg::cancelEndsTheDialogInEveryPhase()
{
    QFETCH(StallingServer::Phase, phase);
    QFETCH(bool, errorMessages);
    QFETCH(bool, kept);

    // Declared before the dialog, the server and the folder outlive it even when a failed check
    // leaves the test early.
    StallingServer server(phase);
    QVERIFY(server.start());
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("db"));
    const QString attachment = dir.filePath(QStringLiteral("attachment.bin"));
    QByteArray noise(kLargeAttachmentBytes, Qt::Uninitialized);
    // Random bytes hardly compress, so packing them does not make the upload small enough to slip
    // through the Sending phase. The 12582912 bytes are 3145728 whole quint32 values, so none
    // stays uninitialized. The fixed seed gives the same bytes on each run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / int(sizeof(quint32)));
    writeBytes(attachment, noise);
    // Just the signature a minidump starts with; the bulk of the upload is the attachment.
    writeBytes(dir.filePath(QStringLiteral("crash.dmp")), "MDMP");
    // The annotations name the attachment: a count, then the paths numbered from 0.
    const QString reportId = CrashDatabase(database).commitReport(
        dir.filePath(QStringLiteral("crash.dmp")),
        {{QStringLiteral("supplementalPathCount"), QStringLiteral("1")}, {QStringLiteral("supplementalPath-0"), attachment}});
    QVERIFY(!reportId.isEmpty());

    RelaypostSettings settings;
    settings.reportId = reportId;
    settings.serverURL = server.baseUrl();
    settings.enableErrorMessages = errorMessages;
    // Held by pointer so that the test can destroy the dialog while the clock is still running.
    auto dialog = std::make_unique<CRelaypostDlg>(
        settings, std::make_shared<UploadHelper>(database, dir.filePath(QStringLiteral("archives")),
                                                 dir.filePath(QStringLiteral("logs"))));
    dialog->show();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    // Cancelling before this would test an earlier phase than the row names.
    QTRY_VERIFY_WITH_TIMEOUT(server.reached(), kWaitMs);
    // The server can have read the whole request before the dialog has shown it as sent. The
    // report is expected to stay only once everything is sent, so the dialog has to be there too.
    if (phase == StallingServer::Phase::AddAnswer)
        QTRY_COMPARE_WITH_TIMEOUT(text(*dialog, "1012"), QStringLiteral("100%"), kWaitMs);

    QElapsedTimer cancelled;
    cancelled.start();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    // With error messages on, the dialog has already gone.
    if (finished.isEmpty())
        QVERIFY(finished.wait(kWaitMs));
    // wait() sees only signals still to come, which is why it is skipped when the spy already
    // holds one. Either way there must be exactly one.
    QCOMPARE(finished.count(), 1);
    // Going, the dialog waits for its worker.
    dialog.reset();
    // Read after the dialog is destroyed, so it covers the worker's end as well as the closing.
    const qint64 elapsed = cancelled.elapsed();
    qInfo("Cancel while %s: the dialog and its worker ended %lld ms later", QTest::currentDataTag(), elapsed);
    QVERIFY2(elapsed < kCancelBoundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Rejected));
    // The database is opened anew by its path, so this checks what is stored on disk and not what
    // the dialog remembers.
    QCOMPARE(CrashDatabase(database).pendingReports(), kept ? QStringList{reportId} : QStringList{});
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestRelaypostDlg)
#include "tst_relaypostdlg.moc"
