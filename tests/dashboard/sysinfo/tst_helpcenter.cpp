/*
 * Checks the entries that the help center and social models offer by role, and which program the
 * help center manager starts for a given path. The model tests compare literal role numbers, names
 * and texts row by row, so a change to a model's entries has to be repeated here. The manager is
 * built with callbacks in place of real launching and URL opening: one records each requested
 * launch in a list, the other just returns true. Its programs are small files created in a
 * temporary folder, new for each row.
 */
#include "sysinfo/helpcentermanager.h"
#include "sysinfo/helpcentermodel.h"
#include "sysinfo/socialmodel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString makeProgram(const QTemporaryDir &dir, const QString &relativePath)
{
    const QString path = dir.filePath(relativePath);
    // QFile does not create missing folders, so the parent path has to exist before the file is
    // opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\nexit 0\n");
    return path;
}

// What the manager asked to start and where. QCOMPARE on a list of these needs the equality
// operator, and both fields must match.
struct Launch {
    QString program;
    QString workingDirectory;
    bool operator==(const Launch &other) const
    {
        return program == other.program && workingDirectory == other.workingDirectory;
    }
};

} // namespace

namespace QTest {
// Lets QCOMPARE print a launch when lists differ, for example "/tmp/d/tool in /tmp/d". The text is
// copied with qstrdup because Qt Test frees the result with delete[], and the buffer behind
// qPrintable is gone after this statement.
template <>
char *toString(const Launch &launch)
{
    return qstrdup(qPrintable(launch.program + QStringLiteral(" in ") + launch.workingDirectory));
}
} // namespace QTest

// Each slot ending in _data fills the table for the slot it is named after, which then runs once
// per row. The two slots without a table run once.
class TestHelpCenter : public QObject
{
    Q_OBJECT
private slots:
    void helpCenterEntries_data();
    void helpCenterEntries();
    void socialEntries_data();
    void socialEntries();
    void modelsAnswerNothingOutOfRange();
    void programPathsFollowThePlatform();
    void openShortCut_data();
    void openShortCut();
};

void TestHelpCenter::helpCenterEntries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("accessibleRole");

    // The link is the same address that helpCenterEntries passes to the model's constructor.
    QTest::newRow("guide") << 0 << "QUICK START GUIDE" << "Learn how to set up your Pellix quickly and easily."
                           << "qrc:/asset/book-01.svg" << "https://www.vorlant.com/pellix-dashboard"
                           << "Click to open QUICK START GUIDE web page";
    QTest::newRow("contact") << 1 << "CONTACT VORLANT"
                             << "Get help with your product or software. Our support team is ready to assist you."
                             << "qrc:/asset/Chat.svg" << "https://www.vorlant.com/support/contact"
                             << "Click to open CONTACT VORLANT web page";
    // The three escaped bytes are the UTF-8 form of the curly apostrophe U+2019; a straight
    // apostrophe in the model's text would fail this row.
    QTest::newRow("software") << 2 << "VORLANT AI SOFTWARE STACK"
                              << QString::fromUtf8("Install and manage AI-related software to enhance your "
                                                   "system\xe2\x80\x99s intelligent features.")
                              << "qrc:/asset/Vector.svg" << "https://www.vorlant.com/ai-software-stack"
                              << "Click to open VORLANT AI SOFTWARE STACK web page";
    QTest::newRow("drivers") << 3 << "DRIVERS AND BIOS" << "Download and update the latest drivers and BIOS."
                             << "qrc:/asset/Vector_1.svg" << "https://www.vorlant.com/support/downloads"
                             << "Click to open DRIVERS AND BIOS web page";
    // Here the link is the path of a local program, not a web address, while the accessible text
    // keeps the same pattern as the other rows.
    QTest::newRow("diagnostics") << 4 << "VORLANT DIAGNOSTIC"
                                 << "Run system diagnostics to check hardware status and troubleshoot issues."
                                 << "qrc:/asset/settings.svg"
                                 << "/opt/Vorlant/Vorlant Diagnostics/Vorlant Diagnostics"
                                 << "Click to open VORLANT DIAGNOSTIC web page";
}

void TestHelpCenter::helpCenterEntries()
{
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    QFETCH(QString, link);
    QFETCH(QString, accessibleRole);

    HelpCenterModel model(QStringLiteral("https://www.vorlant.com/pellix-dashboard"));
    // Runs Qt's own consistency checks on the model and reports violations as failures of this
    // test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 5);
    const QHash<int, QByteArray> roles = model.roleNames();
    // Custom roles start just above Qt::UserRole, which is 256, so the first is 257. The whole
    // table is compared: adding, renaming or renumbering a role fails here.
    QCOMPARE(roles, (QHash<int, QByteArray>{{257, "title"}, {258, "description"}, {259, "icon"}, {260, "link"},
                                            {261, "accessibleRole"}}));
    const QModelIndex index = model.index(row);
    QCOMPARE(model.data(index, 257).toString(), title);
    QCOMPARE(model.data(index, 258).toString(), description);
    QCOMPARE(model.data(index, 259).toString(), icon);
    QCOMPARE(model.data(index, 260).toString(), link);
    QCOMPARE(model.data(index, 261).toString(), accessibleRole);
}

void TestHelpCenter::socialEntries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("name");

    QTest::newRow("X") << 0 << "qrc:/asset/X.svg" << "Click to open Vorlant Page on X" << "X";
    // Names are compared with case, and they can differ from the accessible text: "Tiktok" here
    // against "TikTok", and "facebook" in the next row.
    QTest::newRow("TikTok") << 1 << "qrc:/asset/Tiktok.svg" << "Click to open Vorlant Page on TikTok" << "Tiktok";
    QTest::newRow("Facebook") << 2 << "qrc:/asset/Facebook.svg" << "Click to open Vorlant Page on Facebook"
                              << "facebook";
    QTest::newRow("Instagram") << 3 << "qrc:/asset/Instagram.svg" << "Click to open Vorlant Page on Instagram"
                               << "Instagram";
    QTest::newRow("Youtube") << 4 << "qrc:/asset/Youtube.svg" << "Click to open Vorlant Page on Youtube"
                             << "Youtube";
    QTest::newRow("Twitch") << 5 << "qrc:/asset/Twitch.svg" << "Click to open Vorlant Page on Twitch" << "Twitch";
}

void TestHelpCenter::socialEntries()
{
    QFETCH(int, row);
    QFETCH(QString, icon);
    QFETCH(QString, accessibleName);
    QFETCH(QString, name);

    SocialModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 6);
    // The numbers overlap with those of HelpCenterModel but mean other things: 257 is the icon
    // here and the title there. A role number is thus only valid together with its model.
    QCOMPARE(model.roleNames(),
             (QHash<int, QByteArray>{{257, "icon"}, {258, "link"}, {259, "accessibleName"}, {260, "name"}}));
    const QModelIndex index = model.index(row);
    QCOMPARE(model.data(index, 257).toString(), icon);
    QVERIFY(model.data(index, 258).toString().startsWith(QLatin1String("https://")));
    QCOMPARE(model.data(index, 259).toString(), accessibleName);
    QCOMPARE(model.data(index, 260).toString(), name);
}

void TestHelpCenter::modelsAnswerNothingOutOfRange()
{
    // Braces are needed, as parentheses around QString() would declare a function instead of an
    // object.
    HelpCenterModel help{QString()};
    SocialModel social;
    // The casts give both pointers one common type, without which the list in the loop could not
    // be deduced.
    for (const QAbstractListModel *model : {static_cast<QAbstractListModel *>(&help),
                                            static_cast<QAbstractListModel *>(&social)}) {
        QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
        // 262 is one past the last help center role, 261, and two past the last social role, 260.
        QVERIFY(!model->data(model->index(0), 262).isValid());
        // Row rowCount() is the first one past the end: 5 for the help center and 6 for the social
        // model.
        QVERIFY(!model->data(model->index(0).sibling(model->rowCount(), 0), 257).isValid());
        // A default index has row -1, so a model that checked only the upper bound would reach
        // before its first entry.
        QVERIFY(!model->data(QModelIndex(), 257).isValid());
    }
}

void TestHelpCenter::programPathsFollowThePlatform()
{
    QCOMPARE(HelpCenterManager::defaultFallbackProgram(), QStringLiteral("/opt/OCCT Diagnostic/OCCT Diagnostic"));
}

void TestHelpCenter::openShortCut_data()
{
    QTest::addColumn<QString>("path");  // relative to the test folder; "" stays empty
    QTest::addColumn<bool>("diagnosticsInstalled");
    QTest::addColumn<bool>("fallbackInstalled");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("started");  // relative to the test folder; "" for none

    // Folder and program share a name, and both contain spaces, so the path has to reach the
    // launcher as one unsplit string.
    const QString diagnostics = QStringLiteral("Vorlant/Vorlant Diagnostics/Vorlant Diagnostics");
    const QString occt = QStringLiteral("OCCT Diagnostic/OCCT Diagnostic");
    // With both programs present the requested one wins; the fallback is used only when the path
    // does not lead to a program.
    QTest::newRow("diagnostics installed") << diagnostics << true << true << true << diagnostics;
    QTest::newRow("only diagnostics installed") << diagnostics << true << false << true << diagnostics;
    QTest::newRow("diagnostics missing, OCCT installed") << diagnostics << false << true << true << occt;
    QTest::newRow("empty path, OCCT installed") << "" << false << true << true << occt;
    // The Vorlant folder exists because makeProgram created it for the diagnostics file. Mere
    // existence is therefore not enough, and the manager has to move on to the fallback.
    QTest::newRow("a folder is no program") << "Vorlant" << true << true << true << occt;
    // With neither program present the call must return false and start nothing.
    QTest::newRow("nothing installed") << diagnostics << false << false << false << "";
    QTest::newRow("empty path, nothing installed") << "" << false << false << false << "";
}

void TestHelpCenter::openShortCut()
{
    QFETCH(QString, path);
    QFETCH(bool, diagnosticsInstalled);
    QFETCH(bool, fallbackInstalled);
    QFETCH(bool, result);
    QFETCH(QString, started);

    QTemporaryDir dir;
    if (diagnosticsInstalled)
        makeProgram(dir, QStringLiteral("Vorlant/Vorlant Diagnostics/Vorlant Diagnostics"));
    if (fallbackInstalled)
        makeProgram(dir, QStringLiteral("OCCT Diagnostic/OCCT Diagnostic"));

    // Declared before the manager, so the list that the callback captures by reference outlives
    // it.
    QList<Launch> launches;
    HelpCenterManager manager(dir.filePath(QStringLiteral("OCCT Diagnostic/OCCT Diagnostic")),
                              [&launches](const QString &program, const QString &workingDirectory) {
                                  launches.append({program, workingDirectory});
                              },
                              [](const QUrl &) { return true; });
    // An empty path is passed on as it is, because dir.filePath would turn it into the temporary
    // folder itself.
    QCOMPARE(manager.openShortCut(path.isEmpty() ? QString() : dir.filePath(path)), result);

    // A program is expected to start in its own folder: "OCCT Diagnostic/OCCT Diagnostic" runs in
    // "OCCT Diagnostic", both below the temporary folder. Comparing whole lists also catches a
    // second launch, or one made when the result is false.
    QList<Launch> expected;
    if (!started.isEmpty())
        expected.append({dir.filePath(started), QFileInfo(dir.filePath(started)).path()});
    QCOMPARE(launches, expected);
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestHelpCenter)
#include "tst_helpcenter.moc"
