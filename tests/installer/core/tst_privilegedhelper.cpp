// The removal's root part in the privileged helper: the interface follows its lines,
// asks the dashboard to quit on its behalf, and survives a helper that fails or dies.

#include "helperprotocol.h"
#include "installerrig.h"
#include "privilegedhelper.h"

#include <memory>

#include <sys/stat.h>

using Controller = InstallationController;

// Runs the removal with its root part in a separate process and checks what is left on disk, in
// the registry and in the logs of fake programs. Some tests let a TestWorker start the helper,
// others start it directly with QProcess to see its exit code and output, and one puts a script
// that speaks the protocol in its place. Each test gets its own rig from init(), and
// installProduct() has to run before anything that expects an installed dashboard.
class TestPrivilegedHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void removalThroughTheHelper();
    void helperRefusesALocationOthersCouldChange();
    void helperTakesNothingFromItsCaller_data();
    void helperTakesNothingFromItsCaller();
    void helperThatGivesNoResult();
    void helperRunsOnlyWithRights();
    void removalAgainAfterTheHelperWasKilled();
    void protocolLinesKeepPathsWhole();

private:
    void installProduct();
    QStringList helperCommand() const { return {QStringLiteral(HELPER_DRIVER), QString::fromLatin1(kPrivilegedHelperOption)}; }

    std::unique_ptr<InstallerRig> m_rig;
};

void TestPrivilegedHelper::init()
{
    m_rig = std::make_unique<InstallerRig>();
    m_rig->setUp();
    QVERIFY(QDir().mkpath(m_rig->path("tmp")));
    // Child processes inherit this, so the temporary uninstall folders land below the rig, where
    // the tests can count them.
    qputenv("TMPDIR", QFile::encodeName(m_rig->path("tmp")));
}

void TestPrivilegedHelper::cleanup()
{
    m_rig.reset();
}

void TestPrivilegedHelper::installProduct()
{
    TestWorker worker(*m_rig, Controller::ModeInstall);
    QCOMPARE(worker.run(), int(Controller::ERR_NONE));
    // Later checks compare whole logs, so the installation's own calls must not be in them.
    m_rig->clearLogs();
    // The dashboard becomes a script that logs its arguments and its parent's process id: started
    // with --quit by process 4711 it writes "--quit 4711", which tells who asked.
    InstallerRig::writeProgram(m_rig->target() + "/PellixDashboard", "echo \"$* $PPID\" >> \"$FAKE_DIR/dashboard.log\"\n");
}

void TestPrivilegedHelper::removalThroughTheHelper()
{
    installProduct();
    TestWorker worker(*m_rig, Controller::ModeUninstall);
    worker.process.alwaysUseHelper = true;
    worker.process.helperCommand = helperCommand();

    QCOMPARE(worker.run(), int(Controller::ERR_NONE));
    // The repeated 1.0 is expected in this list, while the controller's progress signal drops a
    // second one.
    QCOMPARE(worker.progress, QVector<double>({0.1, 0.2, 0.4, 0.6, 1.0, 1.0}));
    // The dashboard was asked by this process, the interface, not by the helper.
    QCOMPARE(m_rig->log("dashboard"), QStringList({"--quit " + QString::number(QCoreApplication::applicationPid())}));
    QCOMPARE(m_rig->log("systemctl"), QStringList({"disable Airloom.service", "daemon-reload"}));
    QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
    QVERIFY(!QFileInfo::exists(m_rig->desktopShortcut()));
    QVERIFY(!QFileInfo::exists(m_rig->startMenuShortcut()));
    QVERIFY(!SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));
    // The uninstaller stays until the interface has ended; the script waiting for it
    // sits in a folder only its owner may enter.
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()), QStringList({"Uninstaller"}));
    const QStringList scripts = QDir(m_rig->path("tmp")).entryList({"pellix-uninstall-*"}, QDir::Dirs);
    QCOMPARE(scripts.size(), 1);
    const QFileInfo scriptFolder(m_rig->path("tmp/" + scripts.first()));
    struct stat folderStatus;
    QCOMPARE(::stat(QFile::encodeName(scriptFolder.filePath()).constData(), &folderStatus), 0);
    // The mask removes the file type but keeps the special bits: mode 040700 gives 0700, while a
    // sticky bit would give 01700 and fail.
    QCOMPARE(folderStatus.st_mode & 07777, mode_t(0700));
    QVERIFY(QFileInfo::exists(scriptFolder.filePath() + "/Uninstall.sh"));
}

void TestPrivilegedHelper::helperRefusesALocationOthersCouldChange()
{
    if (::geteuid() != 0)
        QSKIP("Giving a folder to another user needs root");
    installProduct();
    // The owner of the folder above could swap the install folder for a link meanwhile.
    const QString parent = QFileInfo(m_rig->target()).path();
    // Only the parent changes hands, and only after the installation, so the refusal has to come
    // from looking above the install folder.
    QCOMPARE(::chown(QFile::encodeName(parent).constData(), 65534, 65534), 0);
    const QStringList installed = InstallerRig::filesBelow(m_rig->target());
    TestWorker worker(*m_rig, Controller::ModeUninstall);
    worker.process.alwaysUseHelper = true;
    worker.process.helperCommand = helperCommand();

    QCOMPARE(worker.run(), int(Controller::ERR_PATH_NOT_FOUND));
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()), installed);
    // A refusal must have no side effects: the dashboard is not asked to quit and no uninstall
    // folder is prepared.
    QCOMPARE(m_rig->log("dashboard"), QStringList());
    QCOMPARE(QDir(m_rig->path("tmp")).entryList({"pellix-uninstall-*"}, QDir::Dirs), QStringList());
}

void TestPrivilegedHelper::helperTakesNothingFromItsCaller_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no option") << QStringList();
    QTest::newRow("another option") << QStringList({"--update"});
    // The right option is there but not alone, so the helper must reject the extra argument and
    // not take it as a location.
    QTest::newRow("a path after the option") << QStringList({kPrivilegedHelperOption, "/"});
}

void TestPrivilegedHelper::helperTakesNothingFromItsCaller()
{
    QFETCH(QStringList, arguments);
    installProduct();
    QProcess helper;
    helper.start(QStringLiteral(HELPER_DRIVER), arguments);
    QVERIFY(helper.waitForFinished(10000));
    // A wrong call ends with 2 and no protocol line; a helper that lacks rights ends with 1 and
    // still writes a result.
    QCOMPARE(helper.exitCode(), 2);
    QCOMPARE(helper.readAllStandardOutput(), QByteArray());
    QVERIFY(QFileInfo::exists(m_rig->unitFile()));
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()).size(), 5);
}

void TestPrivilegedHelper::helperThatGivesNoResult()
{
    installProduct();
    TestWorker worker(*m_rig, Controller::ModeUninstall);
    worker.process.alwaysUseHelper = true;
    // /bin/false fails at once and prints nothing, so there is no result line to read and the
    // interface has to settle on ERR_UNKNOWN itself.
    worker.process.helperCommand = QStringList{QStringLiteral("/bin/false")};
    QCOMPARE(worker.run(), int(Controller::ERR_UNKNOWN));
    QCOMPARE(worker.progress.last(), 1.0);
    // The interface's own part still ran; the root part did not.
    QVERIFY(!QFileInfo::exists(m_rig->desktopShortcut()));
    QVERIFY(QFileInfo::exists(m_rig->unitFile()));

    TestWorker again(*m_rig, Controller::ModeUninstall);
    again.process.alwaysUseHelper = true;
    // This command cannot even be started, which must end in the same error as a silent helper.
    again.process.helperCommand = QStringList{m_rig->path("no-such-helper")};
    QCOMPARE(again.run(), int(Controller::ERR_UNKNOWN));
}

void TestPrivilegedHelper::helperRunsOnlyWithRights()
{
    if (geteuid() == 0)
        QSKIP("Running as root: without a system root of its own the helper would change this machine's system");
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PELLIX_SYSTEM_ROOT");
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(HELPER_DRIVER), {kPrivilegedHelperOption});
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 1);
    QVERIFY(helper.readAllStandardOutput().endsWith("result 65535\n"));
}

void TestPrivilegedHelper::removalAgainAfterTheHelperWasKilled()
{
    installProduct();
    QProcess helper;
    helper.start(QStringLiteral(HELPER_DRIVER), {kPrivilegedHelperOption});
    QByteArray lines;
    QDeadlineTimer deadline(20000);
    // A line may arrive in pieces, so output is collected until the marker is in it. The test
    // takes the interface's place but sends no answer, which catches the helper after the service
    // went and before files are deleted.
    while (!lines.contains("quit-dashboard ") && !deadline.hasExpired())
        if (helper.waitForReadyRead(1000))
            lines += helper.readAllStandardOutput();
    QVERIFY2(lines.contains("quit-dashboard "), lines.constData());
    helper.kill();
    QVERIFY(helper.waitForFinished(5000));

    // Stopped half-way: the service went, the installation is still whole and registered.
    QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()).size(), 5);
    QVERIFY(SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));

    // The second run has to cope with the unit file already gone and finish the rest.
    TestWorker again(*m_rig, Controller::ModeUninstall);
    QCOMPARE(again.run(), int(Controller::ERR_NONE));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_rig->target()), 10000);
    QVERIFY(!SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));
    QVERIFY(!QFileInfo::exists(m_rig->startMenuShortcut()));
}

void TestPrivilegedHelper::protocolLinesKeepPathsWhole()
{
    const QString path = QStringLiteral("/opt/odd\nname %/Pellix Dashboard/PellixDashboard");
    const QByteArray line = HelperProtocol::quitDashboardLine(path);
    // The path holds a line break of its own, so a count of 1 shows that it was encoded and only
    // the line's end remains.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.endsWith('\n'));

    // A helper that speaks the lines, driven through the interface's side.
    const QString script = m_rig->path("bin/fakehelper");
    // The lines are an argument to '%s', so percent signs in them are not read as a format. The
    // shell quoting holds only if the quote in "it's" was encoded too. The script then blocks in
    // read until the interface answers the quit line, and only then gives its result.
    InstallerRig::writeProgram(script, "printf '%s' '" + HelperProtocol::progressLine(0.2) + HelperProtocol::problemLine("it's\nbroken")
                                           + line + "'\nread answer\nprintf 'result 6\\n'\n");
    QStringList quits, problems;
    QVector<double> progress;
    // The callbacks go by position: progress, quit, problem. The 6 is taken from the result line,
    // as the script's own exit status is 0.
    const int result = HelperProtocol::runHelper({script}, 10000,
                                                 {[&](double value) { progress << value; },
                                                  [&](const QString &dashboard) { quits << dashboard; },
                                                  [&](const QString &text) { problems << text; }});
    QCOMPARE(result, 6);
    QCOMPARE(progress, QVector<double>({0.2}));
    QCOMPARE(quits, QStringList({path}));
    QCOMPARE(problems, QStringList({"it's\nbroken"}));
}

QTEST_GUILESS_MAIN(TestPrivilegedHelper)
#include "tst_privilegedhelper.moc"
