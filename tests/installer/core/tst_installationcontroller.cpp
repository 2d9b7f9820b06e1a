// The installation controller: its pages per launch mode, the setters' rules, the folder
// choice, the language and its catalogue, and every way a state leaves or moves on, on a
// worker that only reports and a system store in a folder of the test's own.

#include "fakeinstallationprocess.h"
#include "installationcontroller.h"
#include "installingstate.h"
#include "systemregistry.h"
#include "testfiles.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// currentPage() is compared with these as whole strings, so scheme, folder and case must match
// exactly what the controller returns.
const QString kUninstallPage = QStringLiteral("qrc:/ui/Pages/UninstallPage.qml");
const QString kMaintainPage = QStringLiteral("qrc:/ui/Pages/MaintainPage.qml");
const QString kTargetPage = QStringLiteral("qrc:/ui/Pages/SelectingTargetDirPage.qml");
const QString kNoticePage = QStringLiteral("qrc:/ui/Pages/UninstallNotification.qml");
// firstPageActions() also uses this page as the sign that a row started the worker, so rows naming
// it expect one page change and one run.
const QString kInstallingPage = QStringLiteral("qrc:/ui/Pages/InstallingPage.qml");
const QString kFinishedPage = QStringLiteral("qrc:/ui/Pages/FinishedPage.qml");

// What the controller did to the world outside it.
struct Outside
{
    // Exits are counted and not carried out, so a test can go on looking at the controller
    // afterwards and tell one exit from two.
    int exits = 0;
    QStringList openedUrls;
    QStringList startedPrograms;
    QString dialogTitle;
    QString dialogStart;
};

} // namespace

// Each test builds its controller through makeController(), which attaches a fake worker and
// replaces the calls to the outside with lambdas that record into m_outside. init() lays down an
// installed product first, and cleanup() ends the worker and destroys both objects, so no row sees
// the state of the one before it. The environment variables are set once, in initTestCase(), and
// stay valid because the folder is emptied and made again under the same path.
class TestInstallationController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstPagePerMode_data();
    void firstPagePerMode();
    void targetDirForChoice_data();
    void targetDirForChoice();
    void folderDialogSetsTheTarget_data();
    void folderDialogSetsTheTarget();
    void targetDirIgnoresEmptyAndUnchanged();
    void progressOnlyGrows_data();
    void progressOnlyGrows();
    void settersSignalAsTheirRulesSay();
    void languageLoadsItsCatalogue();
    void languageComesFromTheDashboardSettings();
    void firstPageActions_data();
    void firstPageActions();
    void runEndsOnTheResultPage_data();
    void runEndsOnTheResultPage();
    void closingDuringTheRunLeavesWhenTheWorkerHasEnded();
    void finishClearsTheSettingsOnlyAfterARemoval_data();
    void finishClearsTheSettingsOnlyAfterARemoval();
    void finishRemovesLinksNotWhatTheyPointTo_data();
    void finishRemovesLinksNotWhatTheyPointTo();
    void startApplicationOpensTheDashboard();

private:
    // The mode is a plain int so that a test can pass a value the controller does not list, such
    // as 9. The returned pointer stays owned by m_controller and is valid until cleanup().
    InstallationController *makeController(int mode);
    // Runs the worker from the first page to the result page.
    void runToTheResultPage(int result);
    QString settingsFolder() const;
    QString cacheFolder() const;

    // Every path the tests write to lies below this folder, either directly or through the
    // environment variables set from it.
    QTemporaryDir m_folder;
    std::unique_ptr<InstallationController> m_controller;
    std::unique_ptr<FakeInstallationProcess> m_worker;
    Outside m_outside;
    // What the replaced folder dialog returns. Empty stands for a cancelled dialog.
    QString m_chosenFolder;
};

void TestInstallationController::initTestCase()
{
    // Without a valid folder the paths below would point somewhere else, so a failure here has to
    // stop the whole run before init() deletes or writes anything.
    QVERIFY(m_folder.isValid());
    qputenv("AppData", m_folder.filePath(QStringLiteral("appdata")).toUtf8());
    qputenv("LocalAppData", m_folder.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("PELLIX_SYSTEM_ROOT", m_folder.filePath(QStringLiteral("root")).toUtf8());
    // Set before a test creates any QSettings, so the update flags written by firstPageActions()
    // go to this folder and not to the configuration of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toUtf8());
}

void TestInstallationController::init()
{
    // One test object serves every row. Exits or URLs left from the last row would otherwise be
    // added to this row's and break the exact comparisons.
    m_outside = Outside();
    m_chosenFolder.clear();
    // This removes the folder itself along with its contents, which is why it is made again on the
    // next line. The path does not change, so the environment variables still fit.
    QDir(m_folder.path()).removeRecursively();
    QDir().mkpath(m_folder.path());
    // An installed product: its uninstall entry, the dashboard's settings and cache.
    SystemRegistry registry;
    // The uninstall string is quoted because its path holds a space. The maintenance row in
    // firstPageActions_data() expects the same path as a file URL without the quotes, and the
    // DisplayIcon path is the program expected when the dashboard is opened.
    QVERIFY(registry.setValues(SystemRegistry::uninstallKey(QStringLiteral("Pellix Dashboard")),
                               {{QStringLiteral("DisplayIcon"), QStringLiteral("/opt/Pellix Dashboard/PellixDashboard")},
                                {QStringLiteral("UninstallString"),
                                 QStringLiteral("\"/opt/Pellix Dashboard/Uninstaller\"")}}));
    // The file sits two folders deep, so the settings folder exists at the start of every test and
    // goes only if it is removed with all it contains.
    writeFile(settingsFolder() + QStringLiteral("/data/advances/Custom.xml"), "<profile/>");
    writeFile(cacheFolder() + QStringLiteral("/qmlcache/cache.bin"), "cache");
}

void TestInstallationController::cleanup()
{
    // Runs after a failed test too, when a check may have returned with the worker still held. The
    // worker is null in tests that never call makeController(), such as targetDirForChoice().
    if (m_worker)
        m_worker->finish();
    // The controller goes first because it holds the plain pointer given to attachWorker(). In the
    // other order it would for a moment point to a destroyed worker.
    m_controller.reset();
    m_worker.reset();
}

InstallationController *TestInstallationController::makeController(int mode)
{
    // Ownership of the object from instance() passes to the unique_ptr, so nothing else may delete
    // it.
    m_controller.reset(InstallationController::instance(mode));
    m_worker = std::make_unique<FakeInstallationProcess>();
    m_controller->attachWorker(m_worker.get());
    // A reference, so the assignments below change the controller's own environment and not a
    // copy. They must be made before the first action, or that action would reach the real
    // desktop.
    InstallationController::Environment &environment = m_controller->environment();
    environment.exit = [this] { ++m_outside.exits; };
    environment.openUrl = [this](const QUrl &url) {
        m_outside.openedUrls << url.toString();
        return true;
    };
    environment.startDetached = [this](const QString &program) {
        m_outside.startedPrograms << program;
        return true;
    };
    environment.chooseDirectory = [this](const QString &title, const QString &start) {
        m_outside.dialogTitle = title;
        m_outside.dialogStart = start;
        // Read when the dialog is opened and not when the lambda is made, so a test may set
        // m_chosenFolder after makeController().
        return m_chosenFolder;
    };
    return m_controller.get();
}

// A failed check returns from this helper only. The calling test is marked as failed but runs on
// from the next line.
void TestInstallationController::runToTheResultPage(int result)
{
    // Has to be set before doAction(), which starts the worker that ends with this result.
    m_worker->result = result;
    m_controller->doAction();
    // The page changes within doAction() itself, so it is compared at once. The result page needs
    // the worker's end to arrive through the event loop, which QTRY_COMPARE keeps running while it
    // waits.
    QCOMPARE(m_controller->currentPage(), kInstallingPage);
    QTRY_COMPARE(m_controller->currentPage(), kFinishedPage);
}

QString TestInstallationController::settingsFolder() const
{
    // Begins with the folder AppData is set to in initTestCase(). The two must be changed
    // together.
    return m_folder.filePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard"));
}

QString TestInstallationController::cacheFolder() const
{
    // Begins with the folder LocalAppData is set to in initTestCase().
    return m_folder.filePath(QStringLiteral("cache/PellixDashboard"));
}

void TestInstallationController::firstPagePerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("page");
    QTest::newRow("install") << 0 << kTargetPage;
    // 9 is no listed mode and falls back to the installation's first page instead of failing.
    QTest::newRow("unlisted value installs") << 9 << kTargetPage;
    QTest::newRow("maintain") << 2 << kMaintainPage;
    QTest::newRow("reinstall") << 3 << kMaintainPage;
    QTest::newRow("uninstall") << 4 << kUninstallPage;
    QTest::newRow("uninstall first") << 6 << kNoticePage;
}

void TestInstallationController::firstPagePerMode()
{
    QFETCH(int, mode);
    QFETCH(QString, page);
    InstallationController *controller = makeController(mode);
    QCOMPARE(controller->currentPage(), page);
    QCOMPARE(controller->isUninstall(), mode == InstallationController::ModeUninstall);
    // The values from here on are the same for every mode in the table. Settings are marked for
    // deletion from the start, even for an installation, which is why
    // finishClearsTheSettingsOnlyAfterARemoval() has a row where that mark must have no effect.
    QCOMPARE(controller->installingProgress(), 0.0);
    QCOMPARE(controller->isDeleteAllSettings(), true);
    QCOMPARE(controller->isCreateDesktopShortcut(), false);
    QCOMPARE(controller->finalResult(), InstallationController::ERR_NONE);
    QCOMPARE(controller->targetDir(), QString());
    QVERIFY(controller->eula().contains(QStringLiteral("Licence Agreement")));
}

void TestInstallationController::targetDirForChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("target");
    QTest::newRow("folder") << "C:\\Programs" << "\\" << "C:\\Programs\\Pellix Dashboard";
    // A drive root already ends in the separator, so none is added: "D:\" gives "D:\Pellix
    // Dashboard" and not a doubled backslash.
    QTest::newRow("drive root") << "D:\\" << "\\" << "D:\\Pellix Dashboard";
    // A folder whose last part is already the product's name is taken as it is, so choosing the
    // current install folder again does not nest a second one inside it.
    QTest::newRow("already the product's") << "E:\\Apps\\Pellix Dashboard" << "\\" << "E:\\Apps\\Pellix Dashboard";
    // The name is compared case by case, so "pellix dashboard" counts as an ordinary folder and
    // gets the product's folder below it.
    QTest::newRow("other case is another name") << "E:\\pellix dashboard" << "\\"
                                                << "E:\\pellix dashboard\\Pellix Dashboard";
    // An empty choice stays empty instead of becoming "\Pellix Dashboard", which lets the caller
    // treat it as no choice at all.
    QTest::newRow("cancelled") << "" << "\\" << "";
    QTest::newRow("linux folder") << "/opt" << "/" << "/opt/Pellix Dashboard";
    QTest::newRow("linux root") << "/" << "/" << "/Pellix Dashboard";
}

void TestInstallationController::targetDirForChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, separator);
    QFETCH(QString, target);
    // The separator is an argument, so Windows and Linux paths are both covered on either
    // platform. The call is static and needs no controller.
    QCOMPARE(InstallationController::targetDirForChoice(chosen, separator.at(0)), target);
}

void TestInstallationController::folderDialogSetsTheTarget_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("signalCount");
    // Here the one signal comes from the choice, because setting the empty "before" is ignored. In
    // the other two rows it comes from "before".
    QTest::newRow("chosen") << "" << "/srv/apps" << "/srv/apps/Pellix Dashboard" << 1;
    QTest::newRow("cancelled keeps the old target") << "/opt/Pellix Dashboard" << "" << "/opt/Pellix Dashboard" << 1;
    QTest::newRow("same target") << "/opt/Pellix Dashboard" << "/opt" << "/opt/Pellix Dashboard" << 1;
}

void TestInstallationController::folderDialogSetsTheTarget()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    QFETCH(int, signalCount);
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    // The spy is made before setTargetDir() so that the signal for "before" is part of the
    // expected count.
    QSignalSpy changed(controller, &InstallationController::targetDirChanged);
    controller->setTargetDir(before);
    m_chosenFolder = chosen;
    controller->openFileDialog();
    QCOMPARE(controller->targetDir(), after);
    // Setting "before" signals once; a cancelled or unchanged choice adds nothing.
    QCOMPARE(changed.count(), signalCount);
    QCOMPARE(m_outside.dialogTitle, QStringLiteral("Select Target Directory"));
    // The dialog opens at the current target, which is the empty text when none has been set.
    QCOMPARE(m_outside.dialogStart, before);
}

void TestInstallationController::targetDirIgnoresEmptyAndUnchanged()
{
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    QSignalSpy changed(controller, &InstallationController::targetDirChanged);
    controller->setTargetDir(QStringLiteral("/opt/Pellix Dashboard"));
    // An empty path is ignored and does not clear the target. If it did, the next line would be a
    // real change and the count would be 2 or more.
    controller->setTargetDir(QString());
    controller->setTargetDir(QStringLiteral("/opt/Pellix Dashboard"));
    QCOMPARE(controller->targetDir(), QStringLiteral("/opt/Pellix Dashboard"));
    QCOMPARE(changed.count(), 1);
}

void TestInstallationController::progressOnlyGrows_data()
{
    QTest::addColumn<QVector<double>>("updates");
    QTest::addColumn<QVector<double>>("shown");
    // 0.05 lies below the 0.1 already shown, so it is dropped. 0.2 is compared with 0.1 and
    // passes.
    QTest::newRow("a step back is dropped") << QVector<double>{0.1, 0.05, 0.2} << QVector<double>{0.1, 0.2};
    // 1.5 must neither be shown nor remembered. If it were stored, the 1.0 after it would count as
    // a step back and the bar would never show its proper end.
    QTest::newRow("past the end is dropped") << QVector<double>{0.4, 1.5, 1.0} << QVector<double>{0.4, 1.0};
    // 0.6 + 1e-15 is a larger double than 0.6, so a plain "greater than" would signal again. The
    // comparison has to allow for rounding.
    QTest::newRow("repeats are dropped") << QVector<double>{0.6, 0.6, 0.6 + 1e-15} << QVector<double>{0.6};
    // Progress starts at 0.0, so this is a repeat as well.
    QTest::newRow("zero changes nothing") << QVector<double>{0.0} << QVector<double>{};
}

void TestInstallationController::progressOnlyGrows()
{
    QFETCH(QVector<double>, updates);
    QFETCH(QVector<double>, shown);
    InstallationController *controller = makeController(InstallationController::ModeUninstall);
    QVector<double> seen;
    // The value is read inside the signal, which also shows that the controller stores it before
    // it signals.
    connect(controller, &InstallationController::installingProgressChanged, this,
            [&] { seen << controller->installingProgress(); });
    for (double update : updates)
        controller->setInstallingProgress(update);
    QCOMPARE(seen, shown);
}

void TestInstallationController::settersSignalAsTheirRulesSay()
{
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    QSignalSpy desktop(controller, &InstallationController::isCreateDesktopShortcutChanged);
    QSignalSpy startMenu(controller, &InstallationController::isCreateShortcutInStartMenuChanged);
    QSignalSpy deleteAll(controller, &InstallationController::isDeleteAllSettingsChanged);
    QSignalSpy result(controller, &InstallationController::finalResultChanged);
    QSignalSpy installState(controller, &InstallationController::installStateChanged);

    // The shortcut choice starts as false, so this call is silent and only the next one signals.
    // Deleting the settings starts as true, so for that setter it is the call with false that
    // signals.
    controller->setIsCreateDesktopShortcut(false);
    controller->setIsCreateDesktopShortcut(true);
    controller->setIsCreateShortcutInStartMenu(true);
    controller->setIsCreateShortcutInStartMenu(true);
    controller->setIsDeleteAllSettings(true);
    controller->setIsDeleteAllSettings(false);
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(startMenu.count(), 1);
    QCOMPARE(deleteAll.count(), 1);

    // The result and the maintenance state signal every time, unchanged or not.
    controller->setFinalResult(InstallationController::ERR_NONE);
    controller->setFinalResult(InstallationController::ERR_NONE);
    controller->setInstallState(InstallationController::NORMAL);
    controller->setInstallState(InstallationController::REPAIR);
    QCOMPARE(result.count(), 2);
    QCOMPARE(installState.count(), 2);
    QCOMPARE(controller->installState(), InstallationController::REPAIR);
}

void TestInstallationController::languageLoadsItsCatalogue()
{
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    // init() writes no settings document with a language, so this is the default used when none is
    // found.
    QCOMPARE(controller->currentLanguage(), QStringLiteral("en_US"));
    QCOMPARE(controller->nextBtnDisplay(), QStringLiteral("Next"));
    QSignalSpy changed(controller, &InstallationController::currentLanguageChanged);

    controller->setCurrentLanguage(QStringLiteral("de_DE"));
    QCOMPARE(changed.count(), 1);
    // The button text is fetched again after the change. It has to follow the new catalogue
    // without a new controller.
    QCOMPARE(controller->nextBtnDisplay(), QStringLiteral("Weiter"));
    QCOMPARE(controller->titleLanguagePage(), QStringLiteral("Wählen Sie die Sprache für die Installation:"));
    controller->setCurrentLanguage(QStringLiteral("de_DE"));
    QCOMPARE(changed.count(), 1);

    m_chosenFolder = QStringLiteral("/srv");
    controller->setCurrentLanguage(QStringLiteral("fr_FR"));
    controller->openFileDialog();
    // The title given to the system's dialog is translated too, not just the texts shown on the
    // pages.
    QCOMPARE(m_outside.dialogTitle, QStringLiteral("Sélectionner le dossier de destination"));

    // A language without a catalogue shows the source texts, not the last language's.
    controller->setCurrentLanguage(QStringLiteral("nl_NL"));
    // German, French and Dutch signalled once each, and the second call with German did not. The
    // missing Dutch catalogue does not stop the language from changing.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(controller->nextBtnDisplay(), QStringLiteral("Next"));
}

void TestInstallationController::languageComesFromTheDashboardSettings()
{
    // Written before makeController(), because the language is expected to be in place as soon as
    // the controller exists.
    writeFile(settingsFolder() + QStringLiteral("/config/Vorlant/PellixDashboard.xml"),
              settingsDocument({{"Language/Current", "ja_JP"}}));
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    QCOMPARE(controller->currentLanguage(), QStringLiteral("ja_JP"));
    QCOMPARE(controller->nextBtnDisplay(), QStringLiteral("次へ"));
}

void TestInstallationController::firstPageActions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("pageAfter"); // empty: the program left
    // Differs from the starting mode in one row alone: an update from the maintenance page turns 2
    // into 3, so the worker runs as a reinstallation.
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<QStringList>("openedUrls");
    QTest::addColumn<QStringList>("startedPrograms");
    QTest::addColumn<bool>("cacheCleared");

    const QStringList none;
    const QStringList dashboard{QStringLiteral("/opt/Pellix Dashboard/PellixDashboard")};
    QTest::newRow("uninstall starts the removal") << 4 << "do" << kInstallingPage << 4 << none << none << false;
    QTest::newRow("uninstall page cancelled") << 4 << "cancel" << "" << 4 << none << none << true;
    QTest::newRow("uninstall page has no update") << 4 << "update" << kUninstallPage << 4 << none << none << false;
    QTest::newRow("next starts the installation") << 0 << "do" << kInstallingPage << 0 << none << none << false;
    // Handing over to the installed uninstaller leaves the program but keeps the cache. The other
    // rows that leave clear it.
    QTest::newRow("maintain: uninstall hands over to the installed uninstaller")
        << 2 << "do" << "" << 2 << QStringList{QStringLiteral("file:///opt/Pellix Dashboard/Uninstaller")} << none
        << false;
    QTest::newRow("maintain: update reinstalls") << 2 << "update" << kInstallingPage << 3 << none << none << false;
    // On the maintenance page the cancel action is the one that opens the dashboard. It starts the
    // program and then leaves.
    QTest::newRow("maintain: open starts the dashboard") << 2 << "cancel" << "" << 2 << none << dashboard << true;
    QTest::newRow("notice cancelled") << 6 << "cancel" << "" << 6 << none << none << true;
}

void TestInstallationController::firstPageActions()
{
    QFETCH(int, mode);
    QFETCH(QString, action);
    QFETCH(QString, pageAfter);
    QFETCH(int, modeAfter);
    QFETCH(QStringList, openedUrls);
    QFETCH(QStringList, startedPrograms);
    QFETCH(bool, cacheCleared);

    // The dashboard's update flags, which a start of the worker clears.
    QSettings flags(QStringLiteral("Vorlant"), QStringLiteral("PellixDashboard"));
    flags.setValue(QStringLiteral("AutoCheckUpdate"), true);
    flags.setValue(QStringLiteral("Installing"), true);
    // A key that must survive, to show that the two flags are removed by name and not by clearing
    // the whole store.
    flags.setValue(QStringLiteral("Other"), 1);
    // Writes the flags out before the controller acts. The second sync() further down takes in
    // what was changed since.
    flags.sync();

    InstallationController *controller = makeController(mode);
    QSignalSpy pageChanged(controller, &InstallationController::currentPageChanged);
    if (action == QLatin1String("do"))
        controller->doAction();
    else if (action == QLatin1String("update"))
        controller->updateAction();
    else
        controller->cancelAction();

    const bool left = pageAfter.isEmpty();
    QCOMPARE(m_outside.exits, left ? 1 : 0);
    if (!left)
        QCOMPARE(controller->currentPage(), pageAfter);
    // Checked before the QTRY_COMPARE below runs the event loop. After that the end of the worker
    // may move the page on and add a second signal.
    QCOMPARE(pageChanged.count(), pageAfter == kInstallingPage ? 1 : 0);
    QCOMPARE(controller->mode(), modeAfter);
    QCOMPARE(m_outside.openedUrls, openedUrls);
    QCOMPARE(m_outside.startedPrograms, startedPrograms);
    QCOMPARE(QFileInfo::exists(cacheFolder()), !cacheCleared);

    const bool started = pageAfter == kInstallingPage;
    // The count is raised on the worker's side, so it is loaded atomically and waited for. Rows
    // that start nothing expect 0 and pass at once.
    QTRY_COMPARE(m_worker->runs.load(), started ? 1 : 0);
    // Next and Uninstall clear the dashboard's update flags; Update and Repair come from it.
    const bool flagsCleared = started && action == QLatin1String("do");
    flags.sync();
    QCOMPARE(flags.contains(QStringLiteral("AutoCheckUpdate")), !flagsCleared);
    QCOMPARE(flags.contains(QStringLiteral("Installing")), !flagsCleared);
    QVERIFY(flags.contains(QStringLiteral("Other")));
}

void TestInstallationController::runEndsOnTheResultPage_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("success") << 0;
    QTest::newRow("failed step") << 6;
}

void TestInstallationController::runEndsOnTheResultPage()
{
    QFETCH(int, result);
    InstallationController *controller = makeController(InstallationController::ModeUninstall);
    // The 0.1 after 0.2 is dropped by the controller's rule, so three of these four reports are
    // seen.
    m_worker->progress = {0.2, 0.1, 0.6, 1.0};
    // The worker's reports reach the controller on this thread, in their order.
    QVector<double> seen;
    QVector<QThread *> threads;
    connect(controller, &InstallationController::installingProgressChanged, this, [&] {
        seen << controller->installingProgress();
        threads << QThread::currentThread();
    });
    QSignalSpy resultChanged(controller, &InstallationController::finalResultChanged);
    runToTheResultPage(result);
    QCOMPARE(seen, (QVector<double>{0.2, 0.6, 1.0}));
    QVERIFY(std::all_of(threads.begin(), threads.end(), [this](QThread *t) { return t == thread(); }));
    // setFinalResult() signals on every call, even for the same value, so a count of 1 shows that
    // the result is set once per run.
    QCOMPARE(resultChanged.count(), 1);
    QCOMPARE(int(controller->finalResult()), result);
    // The mode must have reached the worker through its parameters, since the worker has no other
    // source for it here.
    QCOMPARE(m_worker->parameters().mode, int(InstallationController::ModeUninstall));
    QCOMPARE(m_outside.exits, 0);
    // The result page's buttons that do nothing.
    controller->updateAction();
    QCOMPARE(controller->currentPage(), kFinishedPage);
    QCOMPARE(m_outside.exits, 0);
}

void TestInstallationController::closingDuringTheRunLeavesWhenTheWorkerHasEnded()
{
    InstallationController *controller = makeController(InstallationController::ModeUninstall);
    // Has to be set before doAction(), or the worker could end before the test has pressed
    // anything.
    m_worker->holdUntilReleased = true;
    controller->doAction();
    // Full progress alone must not open the result page: the worker has reported its last value
    // but has not ended.
    QTRY_COMPARE(controller->installingProgress(), 1.0);
    controller->doAction();
    controller->cancelAction();
    // Gives a wrong early exit 50 ms of event loop in which to show itself before the count is
    // checked.
    QTest::qWait(50);
    QCOMPARE(m_outside.exits, 0);
    QCOMPARE(controller->currentPage(), kInstallingPage);

    m_worker->release();
    // Two presses were made during the run, but the program leaves once. It goes straight from the
    // installing page without showing the result, and the second doAction() started no second run.
    QTRY_COMPARE(m_outside.exits, 1);
    QCOMPARE(controller->currentPage(), kInstallingPage);
    QCOMPARE(m_worker->runs.load(), 1);
}

void TestInstallationController::finishClearsTheSettingsOnlyAfterARemoval_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("deleteAllSettings");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("removed") << 4 << 0 << true << true;
    QTest::newRow("removed, settings kept by choice") << 4 << 0 << false << false;
    // A failed removal keeps the settings although their deletion was chosen, so the product that
    // is still there keeps its configuration.
    QTest::newRow("removal failed") << 4 << 6 << true << false;
    QTest::newRow("installed") << 0 << 0 << true << false;
}

void TestInstallationController::finishClearsTheSettingsOnlyAfterARemoval()
{
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(bool, deleteAllSettings);
    QFETCH(bool, cleared);
    InstallationController *controller = makeController(mode);
    controller->setIsDeleteAllSettings(deleteAllSettings);
    runToTheResultPage(result);

    controller->cancelAction();
    QCOMPARE(m_outside.exits, 1);
    QCOMPARE(QFileInfo::exists(settingsFolder()), !cleared);
    // The cache goes in every row, whatever the mode, the result or the choice about the settings.
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QVERIFY(m_outside.startedPrograms.isEmpty());
}

void TestInstallationController::finishRemovesLinksNotWhatTheyPointTo_data()
{
    QTest::addColumn<bool>("folderIsLink");
    QTest::newRow("the settings folder is a link") << true;
    QTest::newRow("a link inside the settings folder") << false;
}

void TestInstallationController::finishRemovesLinksNotWhatTheyPointTo()
{
    QFETCH(bool, folderIsLink);
    const QString elsewhere = m_folder.filePath(QStringLiteral("documents"));
    writeFile(elsewhere + QStringLiteral("/letter.txt"), "keep me");
    if (folderIsLink) {
        // init() has made a real folder of this name, and QFile::link() fails when the name is
        // taken.
        QVERIFY(QDir(settingsFolder()).removeRecursively());
        QVERIFY(QFile::link(elsewhere, settingsFolder()));
    } else {
        // The data folder exists because init() wrote a file below it, so the link can be placed
        // there directly.
        QVERIFY(QFile::link(elsewhere, settingsFolder() + QStringLiteral("/data/documents")));
    }
    InstallationController *controller = makeController(InstallationController::ModeUninstall);
    runToTheResultPage(0);

    controller->cancelAction();
    QCOMPARE(m_outside.exits, 1);
    // exists() follows links and would report a link with a lost target as absent. isSymLink()
    // looks at the link itself, so both are needed to show that nothing is left.
    QVERIFY(!QFileInfo::exists(settingsFolder()) && !QFileInfo(settingsFolder()).isSymLink());
    QCOMPARE(readFile(elsewhere + QStringLiteral("/letter.txt")), QByteArray("keep me"));
}

void TestInstallationController::startApplicationOpensTheDashboard()
{
    InstallationController *controller = makeController(InstallationController::ModeInstall);
    runToTheResultPage(0);
    controller->doAction();
    QCOMPARE(m_outside.exits, 1);
    // The fake worker installs nothing, so this path can only be the one init() registered for the
    // installed product.
    QCOMPARE(m_outside.startedPrograms, QStringList{QStringLiteral("/opt/Pellix Dashboard/PellixDashboard")});
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QVERIFY(QFileInfo::exists(settingsFolder()));
}

QTEST_MAIN(TestInstallationController)
#include "tst_installationcontroller.moc"
