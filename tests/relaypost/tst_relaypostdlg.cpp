#include "relaypostdlg.h"
#include "uploadhelper.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The dialog offscreen on an empty crash report database of its own.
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

private:
    std::shared_ptr<UploadHelper> helper()
    {
        return std::make_shared<UploadHelper>(m_dir.filePath(QStringLiteral("db")), m_dir.filePath(QStringLiteral("archives")),
                                              m_dir.filePath(QStringLiteral("logs")));
    }
    static QString text(const CRelaypostDlg &dialog, const char *id)
    {
        if (auto *label = dialog.findChild<QLabel *>(QLatin1String(id)))
            return label->text();
        return dialog.findChild<QPushButton *>(QLatin1String(id))->text();
    }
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
    QVERIFY(text(dialog, "1006").endsWith(QStringLiteral(" (0.0 KB).")));
    for (const char *id : {"1", "2", "1007", "1006", "1008", "1009", "1000", "1010", "1003"})
        QVERIFY2(visible(dialog, id), id);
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
    QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("1013"))->toPlainText(),
             QStringLiteral("The image couldn't be loaded with error  "));
    QVERIFY(!visible(dialog, "1000"));
    QVERIFY(!visible(dialog, "1009"));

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
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Sending);
    QCOMPARE(text(dialog, "1"), QStringLiteral("Sending Report..."));
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("1"))->isEnabled());
    QVERIFY(visible(dialog, "1011"));
    QCOMPARE(text(dialog, "1012"), QStringLiteral("0%"));
    for (const char *id : {"1009", "1000", "1010", "1003"})
        QVERIFY2(!visible(dialog, id), id);
    // Nothing pending: the worker ends at once and the dialog closes as sent.
    QTRY_COMPARE(finished.count(), 1);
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
    answer.start(10);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    QCOMPARE(shown, message);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Rejected));
    QCOMPARE(dialog.state(), CRelaypostDlg::State::Ended);
}

QTEST_MAIN(TestRelaypostDlg)
#include "tst_relaypostdlg.moc"
