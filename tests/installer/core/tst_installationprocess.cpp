// The worker's installation, repair and removal on a system of its own (a temporary
// system root and home, a fake systemctl), and the failures each must survive.

#include "dataminingmgr.h"
#include "desktopentry.h"
#include "folderremoval.h"
#include "installerrig.h"
#include "selfdeletescripts.h"

#include <QRegularExpression>

#include <memory>
#include <pwd.h>
#include <sys/stat.h>

using Controller = InstallationController;

namespace {

// The keys use forward slashes, so that they can also serve as QSettings groups when removal()
// reads the store directly.
const QString kUninstallKey = QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/Pellix Dashboard");
const QString kRunKey = QStringLiteral("SOFTWARE/Microsoft/Windows/CurrentVersion/Run");
const QString kPrivacyKey = QStringLiteral("SOFTWARE/Vorlant/Pellix Dashboard/Privacy");

// Root ignores permission bits and may give files away, so locking a file and several rows need a
// different method, or have to be skipped, depending on this.
bool isRoot()
{
    return geteuid() == 0;
}

// Makes path impossible to delete or replace: immutable as root, else its folder
// loses its write permission. False when this system allows neither (root without
// CAP_LINUX_IMMUTABLE, or a file system without the flag).
bool lockAgainstChange(const QString &path)
{
    if (isRoot())
        return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    // Deleting or replacing a file needs write permission on its folder, not on the file. The
    // folder becomes read and enter only for its owner, which also affects every other file in it.
    const QString folder = QFileInfo(path).path();
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
}

// Undoes lockAgainstChange() by the same branch. Without it the temporary folder could not be
// deleted at the end of the test.
void unlock(const QString &path)
{
    if (isRoot())
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    else
        QFile::setPermissions(QFileInfo(path).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Returns an empty text when the entry is valid, else the tool's output or the reason it did not
// run, ready to be shown in the failed check.
QString desktopFileValidation(const QString &file)
{
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {file});
    // Also false when the program is not installed, so a missing tool fails the test instead of
    // passing for a valid entry.
    if (!validate.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString output = QString::fromUtf8(validate.readAll());
    // Output that mentions an error counts as a problem even with exit code 0. Mere hints and
    // warnings do not.
    return validate.exitCode() == 0 && !output.contains(QLatin1String("error")) ? QString() : output;
}

// A user that is neither root nor whoever runs the tests.
constexpr uid_t kOtherUser = 65534;

// Writes a gzip-compressed tar archive at path with these members, each
// "kind|name|content or link target|octal mode|owner" (kind: file, dir, symlink,
// hardlink); tar itself would not write most of the odd ones.
bool writeArchive(const QString &path, const QStringList &members)
{
    // Members are split at "|" into exactly five fields, so no name or content may contain that
    // character. One owner number serves as both user and group. Only files carry data, and for
    // links the third field becomes the target.
    static const char script[] = "import io, sys, tarfile\n"
                                 "kinds = {'file': tarfile.REGTYPE, 'dir': tarfile.DIRTYPE,\n"
                                 "         'symlink': tarfile.SYMTYPE, 'hardlink': tarfile.LNKTYPE}\n"
                                 "with tarfile.open(sys.argv[1], 'w:gz', format=tarfile.GNU_FORMAT) as archive:\n"
                                 "    for member in sys.argv[2:]:\n"
                                 "        kind, name, extra, mode, owner = member.split('|')\n"
                                 "        info = tarfile.TarInfo(name)\n"
                                 "        info.type = kinds[kind]\n"
                                 "        info.mode, info.uid, info.gid = int(mode, 8), int(owner), int(owner)\n"
                                 "        data = extra.encode() if kind == 'file' else b''\n"
                                 "        if kind in ('symlink', 'hardlink'):\n"
                                 "            info.linkname = extra\n"
                                 "        info.size = len(data)\n"
                                 "        archive.addfile(info, io.BytesIO(data))\n";
    // The members are passed as separate arguments without a shell, so line breaks and quotes in a
    // file's content arrive unchanged.
    return QProcess::execute(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script), path} + members)
        == 0;
}

struct stat statOf(const QString &path)
{
    // lstat describes a link itself and not its target. The structure starts zeroed and a failure
    // is not reported, so the path must be known to exist.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

// Each test runs a real worker on an InstallerRig, a private system root and home with fake
// outside programs that log how they were called. Tests of repair and removal begin with
// installProduct(), then change the rig or the worker's timeouts, run a second TestWorker and
// compare result, files, store and logs. The install folder may outlive the worker for a moment
// because a separate script deletes it, so checks on it wait while the others are immediate.
class TestInstallationProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void install();
    void entriesForOddTargets_data();
    void entriesForOddTargets();
    void installFailures_data();
    void installFailures();
    void repairRewritesTheEntryAndKeepsTheRest();
    void liteEditionGoesBeforeInstalling_data();
    void liteEditionGoesBeforeInstalling();
    void removal();
    void removalFailures_data();
    void removalFailures();
    void removalAfterOneStoppedHalfWay();
    void packageMembers_data();
    void packageMembers();
    void installRefusedBelowAFolderOthersCanChange_data();
    void installRefusedBelowAFolderOthersCanChange();
    void dashboardQuitsAsTheUserWhoAsked_data();
    void dashboardQuitsAsTheUserWhoAsked();

private:
    // A failed check in here does not stop the calling test, which then goes on without a proper
    // installation.
    void installProduct();
    // Leaves the install folder out because the self-delete script may still be at work on it when
    // this runs.
    void verifyRemovedExceptInstallFolder();

    std::unique_ptr<InstallerRig> m_rig;
    // Files made unchangeable by the running test. A test adds a path once the lock has worked,
    // and cleanup() unlocks them.
    QStringList m_locked;
};

void TestInstallationProcess::init()
{
    m_rig = std::make_unique<InstallerRig>();
    m_rig->setUp();
    // The manager is one shared object that outlives the rig, so what install() sets in it has to
    // be put back before every test.
    DataMiningMgr::instance()->setDataSharingEnabled(false);
    // 254 fill characters and nothing else, the same length as the value install() sets.
    DataMiningMgr::instance()->setMpid(QString(254, QLatin1Char('?')));
}

void TestInstallationProcess::cleanup()
{
    // Must come before the rig is reset, because locked files would keep its folder from being
    // deleted.
    for (const QString &path : qAsConst(m_locked))
        unlock(path);
    m_locked.clear();
    m_rig.reset();
}

void TestInstallationProcess::installProduct()
{
    TestWorker worker(*m_rig, Controller::ModeInstall);
    QCOMPARE(worker.run(), int(Controller::ERR_NONE));
    // Empties the logs of the fake programs, so a test compares only the calls made by its own
    // worker.
    m_rig->clearLogs();
}

void TestInstallationProcess::install()
{
    DataMiningMgr::instance()->setDataSharingEnabled(true);
    // Read before the run. The store must later hold this same time, so the worker has to copy the
    // moment of consent and not record the moment of installation.
    const qint64 consentTime = DataMiningMgr::instance()->dataSharingTimestamp();
    // 4 digits and 250 fill characters make 254 again. The fill must be cut off before storing, so
    // that just "8529" is left in the store.
    DataMiningMgr::instance()->setMpid(QStringLiteral("8529") + QString(250, QLatin1Char('?')));

    TestWorker worker(*m_rig, Controller::ModeInstall);
    QCOMPARE(worker.run(), int(Controller::ERR_NONE));
    QCOMPARE(worker.progress.first(), 0.1);
    QCOMPARE(worker.progress.last(), 1.0);

    const QString target = m_rig->target();
    QCOMPARE(InstallerRig::filesBelow(target),
             QStringList({"Airloom", "PellixDashboard", "Uninstaller", "data/defaults/quietmode.xml", "libQt5Core.so.5"}));
    // The five files listed above, and the two folders data and data/defaults. The install folder
    // itself is not counted.
    QCOMPARE(worker.process.fileCount, quint64(5));
    QCOMPARE(worker.process.folderCount, quint64(2));

    const QVector<QPair<QString, QVariant>> entry{
        {"DisplayIcon", target + "/PellixDashboard"},
        {"DisplayName", "Pellix Dashboard"},
        {"DisplayVersion", "3.2.0"},
        {"ExecutableName", "PellixDashboard"},
        {"InstallLocation", target},
        {"UninstallString", "\"" + target + "/Uninstaller\""},
        {"NoModify", 1},
        {"NoRepair", 1},
        {"Publisher", "Vorlant"},
        {"Contact", "Vorlant<" PELLIX_SUPPORT_EMAIL ">"},
        {"VersionMajor", 3},
        {"VersionMinor", 2},
    };
    // Compared as text because the store is an INI file, where the number 1 and the text "1" read
    // back alike.
    for (const auto &value : entry)
        QCOMPARE(m_rig->registryValue(kUninstallKey, value.first).toString(), value.second.toString());
    // The quotes enclose the path alone, since it contains spaces. The option stays outside them
    // as an argument of its own.
    QCOMPARE(m_rig->registryValue(kRunKey, "Pellix Dashboard").toString(), "\"" + target + "/PellixDashboard\" --quiet");
    QCOMPARE(m_rig->registryValue(kPrivacyKey, "DataSharingEnabled").toString(), QStringLiteral("true"));
    QCOMPARE(m_rig->registryValue(kPrivacyKey, "DataSharingEnabledTimestamp").toLongLong(), consentTime);
    QCOMPARE(m_rig->registryValue(kPrivacyKey, "mpid").toString(), QStringLiteral("8529"));

    const QByteArray unit = readFile(m_rig->unitFile());
    QVERIFY2(unit.contains("ExecStart=\"" + QFile::encodeName(target) + "/Airloom\"\n"), unit.constData());
    QVERIFY(unit.contains("Restart=always\nRestartSec=5\n"));
    // The order matters: systemd must reload its units before it can enable the new one, and the
    // start comes last.
    QCOMPARE(m_rig->log("systemctl"), QStringList({"daemon-reload", "enable Airloom.service", "start Airloom.service"}));

    QCOMPARE(QString::fromUtf8(readFile(m_rig->root() + "/etc/xdg/autostart/pellix-dashboard.desktop")),
             QStringLiteral("[Desktop Entry]\nType=Application\nName=Pellix Dashboard\n"
                            "Exec=\"%1/PellixDashboard\" --quiet\nTerminal=false\nNoDisplay=true\n")
                 .arg(target));
    // The expected texts show what was meant to be written. The validator shows in addition that a
    // desktop would accept the entries.
    for (const QString &entryFile : {m_rig->desktopShortcut(), m_rig->startMenuShortcut(),
                                     m_rig->root() + "/etc/xdg/autostart/pellix-dashboard.desktop"}) {
        QVERIFY2(QFileInfo::exists(entryFile), qPrintable(entryFile));
        const QString problems = desktopFileValidation(entryFile);
        QVERIFY2(problems.isEmpty(), qPrintable(entryFile + ": " + problems));
    }
    const QByteArray shortcut = readFile(m_rig->startMenuShortcut());
    QVERIFY(shortcut.contains("Exec=\"" + QFile::encodeName(target) + "/PellixDashboard\"\n"));
    // Path takes the folder as it is, without the quotes that Exec needs around a path with
    // spaces.
    QVERIFY(shortcut.contains("Path=" + QFile::encodeName(target) + "\n"));
    QVERIFY(shortcut.contains("Comment=Shortcut Description\n"));
    // Many desktops refuse to launch an entry lying on the desktop unless its file is executable.
    QVERIFY(QFileInfo(m_rig->desktopShortcut()).isExecutable());

    QCOMPARE(readFile(m_rig->root() + "/etc/udev/rules.d/70-pellix-controllers.rules"),
             DesktopEntry::udevRuleText().toUtf8());
    // The comparison above uses the same function that writes the rule and would accept any text
    // it returns. This line ties down the rule itself.
    QVERIFY(readFile(m_rig->root() + "/etc/udev/rules.d/70-pellix-controllers.rules")
                .contains("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"7c3a\", TAG+=\"uaccess\"\n"));
    const QByteArray policy = readFile(m_rig->root() + "/usr/share/polkit-1/actions/com.vorlant.pellix.uninstall.policy");
    // pkexec chooses the action by the program's full path, so the policy has to name the
    // uninstaller in the folder actually installed into.
    QVERIFY(policy.contains("<annotate key=\"org.freedesktop.policykit.exec.path\">" + QFile::encodeName(target)
                            + "/Uninstaller</annotate>"));
    // Every removal asks for the password again: nothing in the session may reuse it.
    QVERIFY(policy.contains("<allow_active>auth_admin</allow_active>"));
    QVERIFY(!policy.contains("auth_admin_keep"));
}

void TestInstallationProcess::entriesForOddTargets_data()
{
    QTest::addColumn<QString>("target");
    // These characters have a meaning of their own inside a quoted Exec value and need escaping
    // there, while Path holds the same folder without such quoting.
    QTest::newRow("quote and dollar") << "/opt/it's \"$HOME\"";
    // Two escapes meet here: the backslash must survive the entry's own escapes as well as the
    // quoting, and a single percent sign would start a field code.
    QTest::newRow("backslash and percent") << "/opt/back\\slash 100%";
    QTest::newRow("backtick and star") << "/opt/`id` *";
}

void TestInstallationProcess::entriesForOddTargets()
{
    QFETCH(QString, target);
    const QString dashboard = target + "/PellixDashboard";
    const QString shortcut = m_rig->path("odd/shortcut.desktop");
    const QString autostart = m_rig->path("odd/autostart.desktop");
    // The odd folder is never created. Only the text of the entry is tested, so characters that
    // would be awkward on disk do no harm.
    QVERIFY(DesktopEntry::writeFile(shortcut, DesktopEntry::shortcutText("Pellix Dashboard", "Shortcut Description",
                                                                          dashboard, target)));
    QVERIFY(DesktopEntry::writeFile(autostart, DesktopEntry::autostartText("Pellix Dashboard", dashboard)));
    QCOMPARE(desktopFileValidation(shortcut), QString());
    QCOMPARE(desktopFileValidation(autostart), QString());
    // A path with a line break cannot be written into an entry at all.
    QVERIFY(DesktopEntry::shortcutText("Pellix Dashboard", "d", "/opt/a\nb", "/opt").isEmpty());
}

void TestInstallationProcess::installFailures_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<bool>("registered");

    // The limit counts whole mebibytes and must be exceeded: 150 is too little, 151 is enough.
    QTest::newRow("150 MiB free") << "space 150" << int(Controller::ERR_NOT_ENOUGH_SPACE) << false << false;
    QTest::newRow("151 MiB free") << "space 151" << int(Controller::ERR_NONE) << true << true;
    QTest::newRow("no package") << "no package" << int(Controller::ERR_COMPRESS_FAILED) << false << false;
    QTest::newRow("tar fails on a broken package") << "broken package" << int(Controller::ERR_COMPRESS_FAILED) << false
                                                  << false;
    // The package is unpacked before the store is written, so the files are there but the product
    // is not registered.
    QTest::newRow("system store cannot be written") << "store locked" << int(Controller::ERR_REG_KEY_FAILED) << true
                                                   << false;
    // A failing service call is reported but stops nothing: the files and the uninstall entry are
    // both in place at the end.
    QTest::newRow("systemctl fails") << "systemctl fails" << int(Controller::ERR_UNKNOWN) << true << true;
}

void TestInstallationProcess::installFailures()
{
    QFETCH(QString, situation);
    QFETCH(int, result);
    QFETCH(bool, unpacked);
    QFETCH(bool, registered);

    TestWorker worker(*m_rig, Controller::ModeInstall);
    if (situation.startsWith("space")) {
        const qint64 mebibytes = situation.section(' ', 1).toLongLong();
        // One byte short of the next mebibyte. For 150 this gives 158334975 bytes, just below 151
        // MiB, so the row fails if the worker rounds up or compares with a fraction.
        worker.process.freeSpace = [mebibytes] { return (mebibytes << 20) + (1 << 20) - 1; };
    } else if (situation == "no package") {
        worker.process.packagePath = m_rig->path("missing.tar.gz");
    } else if (situation == "broken package") {
        // A thousand letters are no gzip data, so unpacking fails although the file exists and can
        // be read.
        writeFile(m_rig->path("broken.tar.gz"), QByteArray(1000, 'x'));
        worker.process.packagePath = m_rig->path("broken.tar.gz");
    } else if (situation == "store locked") {
        // The store must exist before it can be locked, and with nothing installed yet there is no
        // file.
        writeFile(m_rig->registryFile(), "[SOFTWARE]\n");
        if (!lockAgainstChange(m_rig->registryFile()))
            QSKIP("This system can make no file unchangeable (chattr +i needs CAP_LINUX_IMMUTABLE)");
        m_locked << m_rig->registryFile();
    } else if (situation == "systemctl fails") {
        m_rig->setFake("systemctl-fails", true);
    }

    QCOMPARE(worker.run(), result);
    // Progress reaches the end on failure too, so the pages are not left waiting on a half-filled
    // bar.
    QCOMPARE(worker.progress.last(), 1.0);
    QCOMPARE(QFileInfo::exists(m_rig->target() + "/Uninstaller"), unpacked);
    QCOMPARE(m_rig->registryValue(kUninstallKey, "InstallLocation").toString().isEmpty(), !registered);
    // The service unit is written after the store, so its absence shows that the run stopped at
    // the failed step.
    if (situation == "store locked")
        QVERIFY2(!QFileInfo::exists(m_rig->unitFile()), "later steps are skipped");
}

// Each piece of the installation is altered beforehand, so what is back to normal afterwards was
// rewritten and what still shows the change was left alone.
void TestInstallationProcess::repairRewritesTheEntryAndKeepsTheRest()
{
    installProduct();
    const QString target = m_rig->target();
    SystemRegistry registry(m_rig->registryFile());
    QVERIFY(registry.setValues(kUninstallKey, {{"DisplayVersion", "3.1.0"}, {"Publisher", "someone"}}));
    // The autostart command belongs to the part that a repair keeps, so even a path pointing
    // elsewhere has to survive.
    QVERIFY(registry.setValues(kRunKey, {{"Pellix Dashboard", "\"/elsewhere/PellixDashboard\" --quiet"}}));
    writeFile(target + "/PellixDashboard", "damaged");
    writeFile(target + "/user-added.txt", "kept");
    // The added line does no harm to the unit and serves as a mark: if the repair wrote the file
    // again, it would be gone.
    writeFile(m_rig->unitFile(), readFile(m_rig->unitFile()) + "# edited\n");

    TestWorker repair(*m_rig, Controller::ModeReinstall);
    QCOMPARE(repair.run(), int(Controller::ERR_NONE));

    // The programs in the rig's package are shell scripts, so this beginning shows that the
    // damaged file was replaced from the package.
    QVERIFY(readFile(target + "/PellixDashboard").startsWith("#!/bin/sh"));
    QCOMPARE(readFile(target + "/user-added.txt"), QByteArray("kept"));
    QCOMPARE(m_rig->registryValue(kUninstallKey, "DisplayVersion").toString(), QStringLiteral("3.2.0"));
    QCOMPARE(m_rig->registryValue(kUninstallKey, "Publisher").toString(), QStringLiteral("Vorlant"));
    QCOMPARE(m_rig->registryValue(kRunKey, "Pellix Dashboard").toString(),
             QStringLiteral("\"/elsewhere/PellixDashboard\" --quiet"));
    QVERIFY(readFile(m_rig->unitFile()).endsWith("# edited\n"));
    // No reload and no enable, in contrast to an installation, because the unit file did not
    // change.
    QCOMPARE(m_rig->log("systemctl"), QStringList({"start Airloom.service"}));
}

void TestInstallationProcess::liteEditionGoesBeforeInstalling_data()
{
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("Lite edition in a folder of its own") << false;
    QTest::newRow("Lite edition in the folder installed into") << true;
}

void TestInstallationProcess::liteEditionGoesBeforeInstalling()
{
    QFETCH(bool, sameFolder);
    // In the second row the Lite edition occupies the very folder the new product goes to, so
    // clearing it and unpacking must not get in each other's way.
    const QString lite = sameFolder ? m_rig->target() : m_rig->root() + "/opt/Vorlant/Pellix Dashboard Lite";
    InstallerRig::writeProgram(lite + "/Uninstaller", "");
    // Records the arguments it is started with, which later shows that it was asked to quit, once
    // and with no other call.
    InstallerRig::writeProgram(lite + "/PellixDashboardLite", "echo \"lite $*\" >> \"$FAKE_DIR/dashboard.log\"\n");
    writeFile(lite + "/old.dat", "old");
    SystemRegistry registry(m_rig->registryFile());
    const QString liteKey = SystemRegistry::uninstallKey("Pellix Dashboard Lite");
    QVERIFY(registry.setValues(liteKey, {{"InstallLocation", lite}}));
    QVERIFY(registry.setValues(kRunKey, {{"Pellix Dashboard Lite", "\"" + lite + "/PellixDashboardLite\" --quiet"}}));
    writeFile(m_rig->appData() + "/Vorlant/Pellix Dashboard Lite/config/PellixDashboard.xml", "<settings/>");
    writeFile(m_rig->localAppData() + "/PellixDashboardLite/cache.bin", "c");
    // Another program's cache, which must still be there when the Lite edition's cache has gone.
    writeFile(m_rig->localAppData() + "/Other/cache.bin", "c");

    TestWorker worker(*m_rig, Controller::ModeInstall);
    QCOMPARE(worker.run(), int(Controller::ERR_NONE));

    QCOMPARE(m_rig->log("dashboard"), QStringList({"lite --quit"}));
    QVERIFY(!registry.hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard Lite"));
    QVERIFY(!registry.contains(kRunKey, "Pellix Dashboard Lite"));
    QVERIFY(!QFileInfo::exists(m_rig->appData() + "/Vorlant/Pellix Dashboard Lite"));
    QVERIFY(!QFileInfo::exists(m_rig->localAppData() + "/PellixDashboardLite"));
    QVERIFY(QFileInfo::exists(m_rig->localAppData() + "/Other/cache.bin"));
    // Holds for the shared folder too: it is emptied before unpacking, and files of the old
    // edition do not mix with the new ones.
    QVERIFY(!QFileInfo::exists(lite + "/old.dat"));
    if (!sameFolder)
        QVERIFY(!QFileInfo::exists(lite));
    // Nothing removes the new installation once the worker has ended: no script started
    // by it is left to run.
    QTRY_VERIFY_WITH_TIMEOUT(selfDeleteScriptsBelow(m_rig->dir.path()).isEmpty(), 10000);
    // The same five files that install() lists. Counted after the wait above, so a script that ran
    // late and deleted something would show up here.
    QCOMPARE(InstallerRig::filesBelow(m_rig->target()).size(), 5);
}

void TestInstallationProcess::verifyRemovedExceptInstallFolder()
{
    QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
    QVERIFY(!QFileInfo::exists(m_rig->desktopShortcut()));
    QVERIFY(!QFileInfo::exists(m_rig->startMenuShortcut()));
    // The folder that held the start menu entry goes as well, so no empty group is left in the
    // menu.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_rig->startMenuShortcut()).path()));
    QVERIFY(!QFileInfo::exists(m_rig->root() + "/etc/xdg/autostart/pellix-dashboard.desktop"));
    QVERIFY(!QFileInfo::exists(m_rig->root() + "/etc/udev/rules.d/70-pellix-controllers.rules"));
    QVERIFY(!QFileInfo::exists(m_rig->root() + "/usr/share/polkit-1/actions/com.vorlant.pellix.uninstall.policy"));
    QVERIFY(!SystemRegistry(m_rig->registryFile()).contains(kRunKey, "Pellix Dashboard"));
    // The consent stays.
    QVERIFY(!m_rig->registryValue(kPrivacyKey, "DataSharingEnabled").toString().isEmpty());
}

void TestInstallationProcess::removal()
{
    installProduct();
    writeFile(m_rig->appData() + "/Vorlant/Pellix Dashboard/config/PellixDashboard.xml", "<settings/>");
    // Three caches that belong to the product's programs and one that does not.
    // removeCacheFolders() at the end must tell them apart.
    for (const char *cache : {"PellixDashboard", "PellixInstaller", "Uninstaller", "Unrelated"})
        writeFile(m_rig->localAppData() + "/" + cache + "/file", "c");
    // A link out of the install folder: removal takes the link, never what it points to.
    writeFile(m_rig->path("outside/precious.txt"), "keep");
    // Placed inside the install folder, where a removal that followed links would delete the file
    // outside.
    QVERIFY(QFile::link(m_rig->path("outside"), m_rig->target() + "/data/outside"));

    // The values are read straight from the file as text, before the removal, so the comparison
    // afterwards does not depend on SystemRegistry.
    QSettings before(m_rig->registryFile(), QSettings::IniFormat);
    before.beginGroup(kPrivacyKey);
    const QStringList consent{before.value("DataSharingEnabled").toString(),
                              before.value("DataSharingEnabledTimestamp").toString(), before.value("mpid").toString()};
    // init() switched sharing off. A refusal has to be kept through the removal just like a
    // consent.
    QCOMPARE(consent.first(), QStringLiteral("false"));

    TestWorker worker(*m_rig, Controller::ModeUninstall);
    QCOMPARE(worker.run(), int(Controller::ERR_NONE));
    // The worker's raw reports, in which the end appears twice. The controller's rule would drop
    // the repeat, but no controller is involved here.
    QCOMPARE(worker.progress, QVector<double>({0.1, 0.2, 0.4, 0.6, 1.0, 1.0}));
    // Disabling needs the unit to be known still, and the reload afterwards makes systemd forget
    // it.
    QCOMPARE(m_rig->log("systemctl"), QStringList({"disable Airloom.service", "daemon-reload"}));
    QCOMPARE(m_rig->log("dashboard"), QStringList({"--quit"}));
    verifyRemovedExceptInstallFolder();
    QVERIFY(!SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));
    QCOMPARE(QStringList({m_rig->registryValue(kPrivacyKey, "DataSharingEnabled").toString(),
                          m_rig->registryValue(kPrivacyKey, "DataSharingEnabledTimestamp").toString(),
                          m_rig->registryValue(kPrivacyKey, "mpid").toString()}),
             consent);
    // The self-delete script takes the uninstaller and the folder once we are gone (here: at once).
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_rig->target()), 10000);
    // The removal stops at the product's own folder. The publisher's folder above it stays, even
    // when it is empty.
    QVERIFY(QFileInfo::exists(m_rig->root() + "/opt/Vorlant"));
    QCOMPARE(readFile(m_rig->path("outside/precious.txt")), QByteArray("keep"));

    // What remains of the product: the consent, and the per-user folders the pages remove.
    QCOMPARE(InstallerRig::filesBelow(m_rig->root()), QStringList({"etc/pellix/hklm.ini"}));
    QSettings store(m_rig->registryFile(), QSettings::IniFormat);
    // Exactly the three consent values read above. A leftover uninstall entry or autostart command
    // would raise the number.
    QCOMPARE(store.allKeys().size(), 3);
    // A static call made apart from the worker's run, so the test has to make it to cover the
    // cache folders.
    InstallationProcess::removeCacheFolders();
    QCOMPARE(InstallerRig::filesBelow(m_rig->localAppData()), QStringList({"Unrelated/file"}));
    // The user's settings are neither the worker's nor the cache step's to delete.
    QVERIFY(QFileInfo::exists(m_rig->appData() + "/Vorlant/Pellix Dashboard/config/PellixDashboard.xml"));
}

void TestInstallationProcess::removalFailures_data()
{
    // For install locations the text after the first space names the case, so "location " with
    // nothing behind it gives an empty location.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("folderGoes");
    QTest::addColumn<bool>("entryGoes");
    QTest::addColumn<QStringList>("dashboardCalls");

    const QStringList quit{"--quit"};
    QTest::newRow("systemctl fails") << "systemctl fails" << int(Controller::ERR_UNKNOWN) << true << true << quit;
    QTest::newRow("systemctl hangs") << "systemctl hangs" << int(Controller::ERR_UNKNOWN) << true << true << quit;
    // The uninstall entry stays when the folder cannot be emptied, so the user can still start the
    // removal again.
    QTest::newRow("a file cannot be deleted") << "file locked" << int(Controller::ERR_UNKNOWN) << false << false << quit;
    // The opposite case: the files go, and the entry remains only because the store cannot be
    // changed.
    QTest::newRow("the system store cannot be written") << "store locked" << int(Controller::ERR_REG_KEY_FAILED) << true
                                                       << false << quit;
    // A dashboard that does not quit in time is no error. The removal goes on when the wait is
    // over.
    QTest::newRow("the dashboard ignores --quit") << "dashboard hangs" << int(Controller::ERR_NONE) << true << true
                                                 << quit;
    QTest::newRow("no dashboard") << "no dashboard" << int(Controller::ERR_NONE) << true << true << QStringList();
    // An empty location is not an error: there is no folder to remove, but the entry and
    // everything outside the folder still go.
    QTest::newRow("no install location") << "location " << int(Controller::ERR_NONE) << false << true << QStringList();
    // A refused location ends in an error, yet the entry goes. No dashboard call is expected,
    // because nothing in a refused folder may be started.
    QTest::newRow("install location /") << "location /" << int(Controller::ERR_PATH_NOT_FOUND) << false << true
                                        << QStringList();
    QTest::newRow("install location the home folder") << "location home" << int(Controller::ERR_PATH_NOT_FOUND) << false
                                                     << true << QStringList();
    QTest::newRow("install location relative") << "location relative" << int(Controller::ERR_PATH_NOT_FOUND) << false
                                              << true << QStringList();
    QTest::newRow("install location a link") << "location link" << int(Controller::ERR_PATH_NOT_FOUND) << false << true
                                            << QStringList();
    QTest::newRow("install location below another user's folder")
        << "location below another user's" << int(Controller::ERR_PATH_NOT_FOUND) << false << true << QStringList();
    QTest::newRow("install location below a folder all may write")
        << "location below writable" << int(Controller::ERR_PATH_NOT_FOUND) << false << true << QStringList();
}

void TestInstallationProcess::removalFailures()
{
    QFETCH(QString, situation);
    QFETCH(int, result);
    QFETCH(bool, folderGoes);
    QFETCH(bool, entryGoes);
    QFETCH(QStringList, dashboardCalls);

    installProduct();
    const QString target = m_rig->target();
    SystemRegistry registry(m_rig->registryFile());
    // Made before the situation is set up, so that the branches below can still shorten its
    // timeouts.
    TestWorker worker(*m_rig, Controller::ModeUninstall);
    QString lockedFile;
    QStringList untouched; // files the removal must leave as they are

    if (situation == "systemctl fails") {
        m_rig->setFake("systemctl-fails", true);
    } else if (situation == "systemctl hangs") {
        m_rig->setFake("systemctl-hangs", true);
        // Half a second in place of the normal limit keeps the row short while still going through
        // the timeout.
        worker.process.timeouts.command = 500;
    } else if (situation == "file locked") {
        lockedFile = target + "/data/defaults/quietmode.xml";
        if (!lockAgainstChange(lockedFile))
            QSKIP("This system can make no file undeletable (chattr +i needs CAP_LINUX_IMMUTABLE)");
        m_locked << lockedFile;
    } else if (situation == "store locked") {
        if (!lockAgainstChange(m_rig->registryFile()))
            QSKIP("This system can make no file unchangeable (chattr +i needs CAP_LINUX_IMMUTABLE)");
        m_locked << m_rig->registryFile();
    } else if (situation == "dashboard hangs") {
        m_rig->setFake("dashboard-hangs", true);
        worker.process.timeouts.dashboardQuit = 500;
    } else if (situation == "no dashboard") {
        QVERIFY(QFile::remove(target + "/PellixDashboard"));
    } else if (situation.startsWith("location ")) {
        // Takes everything after the first space, so "location below another user's" becomes
        // "below another user's" with its own spaces kept.
        QString location = situation.section(' ', 1);
        if (location == "home") {
            location = m_rig->home();
            // The home folder gets an uninstaller and a dashboard of its own, so it looks like an
            // install folder. The refusal must not depend on those files being absent.
            InstallerRig::writeProgram(location + "/Uninstaller", "");
            // Would write to the log if it were started, and this row expects an empty log.
            InstallerRig::writeProgram(location + "/PellixDashboard", "echo \"$*\" >> \"$FAKE_DIR/dashboard.log\"\n");
            writeFile(location + "/Documents/letter.txt", "mine");
            untouched << location + "/Uninstaller" << location + "/PellixDashboard" << location + "/Documents/letter.txt";
        } else if (location == "relative") {
            location = "opt/Vorlant/Pellix Dashboard";
        } else if (location == "link") {
            // The link leads to the real install folder, so only the link itself gives a reason to
            // refuse it. It must survive as well as the files behind it.
            location = m_rig->root() + "/opt/PellixLink";
            QVERIFY(QFile::link(target, location));
            untouched << location;
        } else if (location == "/") {
            // Asked here before the worker runs on the root folder. If the refusal is missing, the
            // failed check ends the test before anything can be deleted.
            QVERIFY(!FolderRemoval::refusalForInstallFolder("/", "Uninstaller").isEmpty());
        } else if (location.startsWith("below")) {
            // Whoever may write to a folder above may swap the install folder meanwhile.
            const QString parent = QFileInfo(target).path();
            if (situation.endsWith("another user's")) {
                if (!isRoot())
                    QSKIP("Giving a folder to another user needs root");
                QVERIFY(::chown(QFile::encodeName(parent).constData(), kOtherUser, kOtherUser) == 0);
            } else {
                // Qt's permission flags use one hexadecimal digit each for owner, user, group and
                // others, so 0x7777 allows everything to everybody. It is not an octal mode as in
                // chmod.
                QVERIFY(QFile::setPermissions(parent, QFileDevice::Permissions(0x7777)));
            }
            // The location is the correct one. Only the owner or the permissions of the folder
            // above make it unacceptable.
            location = target;
        }
        QVERIFY(registry.setValues(kUninstallKey, {{"InstallLocation", location}}));
        // Whatever the location says, the real installation must stay whole, so each of its files
        // is added to the list.
        for (const QString &file : InstallerRig::filesBelow(target))
            untouched << QDir(target).filePath(file);
    }
    QVector<QByteArray> untouchedBefore;
    // The link target is joined to the content, so a link that was replaced or pointed elsewhere
    // is noticed too.
    for (const QString &file : qAsConst(untouched))
        untouchedBefore << readFile(file) + QFileInfo(file).symLinkTarget().toUtf8();

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(worker.run(), result);
    // Fails if a hanging program is waited for without a limit, even if the result is right in the
    // end.
    QVERIFY2(timer.elapsed() < 20000, "every outside program is bounded");
    QCOMPARE(worker.progress.last(), 1.0);
    QCOMPARE(m_rig->log("dashboard"), dashboardCalls);

    if (!untouched.isEmpty()) {
        // A self-delete script may still be running after the worker has ended. Checking before
        // the scripts are gone could miss a deletion that comes late.
        QTRY_VERIFY_WITH_TIMEOUT(selfDeleteScriptsBelow(m_rig->dir.path()).isEmpty(), 10000);
        for (int i = 0; i < untouched.size(); ++i) {
            QVERIFY2(QFileInfo(untouched.at(i)).exists(), qPrintable(untouched.at(i)));
            QCOMPARE(readFile(untouched.at(i)) + QFileInfo(untouched.at(i)).symLinkTarget().toUtf8(), untouchedBefore.at(i));
        }
    }
    if (folderGoes) {
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(target), 10000);
    } else if (situation == "file locked") {
        // Kept whole enough to run the removal again: the uninstaller and what could not go.
        QTRY_VERIFY_WITH_TIMEOUT(selfDeleteScriptsBelow(m_rig->dir.path()).isEmpty(), 10000);
        QCOMPARE(InstallerRig::filesBelow(target), QStringList({"Uninstaller", "data/defaults/quietmode.xml"}));
    }
    QCOMPARE(!registry.hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"), entryGoes);
    // The common check cannot be used here, because it expects the autostart value to be gone from
    // a store that was locked. The steps outside the store must have been done all the same.
    if (situation == "store locked") {
        QVERIFY(registry.contains(kRunKey, "Pellix Dashboard"));
        QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
        QVERIFY(!QFileInfo::exists(m_rig->desktopShortcut()));
    } else {
        verifyRemovedExceptInstallFolder();
    }
}

void TestInstallationProcess::removalAfterOneStoppedHalfWay()
{
    installProduct();
    const QString target = m_rig->target();
    // A removal stopped after the folder's files went, before the system store was changed.
    const FolderRemoval::Outcome partial = FolderRemoval::removeRecursively(target, "Uninstaller");
    // The removal skips the file named in the call and still counts as a success, and that file
    // alone is left in the folder.
    QVERIFY(partial.succeeded());
    QVERIFY(QFile::remove(m_rig->unitFile()));
    QCOMPARE(InstallerRig::filesBelow(target), QStringList({"Uninstaller"}));

    TestWorker again(*m_rig, Controller::ModeUninstall);
    // The missing unit file and the emptied folder are accepted as already done, so a second
    // attempt completes the removal without an error.
    QCOMPARE(again.run(), int(Controller::ERR_NONE));
    verifyRemovedExceptInstallFolder();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(target), 10000);
    QVERIFY(!SystemRegistry(m_rig->registryFile()).hasSubKey(SystemRegistry::uninstallKeys(), "Pellix Dashboard"));

    // Once more, with nothing left to remove: nothing fails.
    TestWorker third(*m_rig, Controller::ModeUninstall);
    QCOMPARE(third.run(), int(Controller::ERR_NONE));
}

void TestInstallationProcess::packageMembers_data()
{
    // Members to be placed among the product's own. "@outside" and the empty link targets are
    // filled in by the test, because the rig's folder is not known yet.
    QTest::addColumn<QStringList>("odd");   // members besides the product's own
    QTest::addColumn<bool>("installed");

    QTest::newRow("files and folders of another owner, writable by all")
        << QStringList({"file|./data/tool|x|777|1000", "dir|./data/open/|x|777|1000"}) << true;
    QTest::newRow("a link to a file outside") << QStringList({"symlink|./data/evil||777|0"}) << false;
    QTest::newRow("a link to a folder outside") << QStringList({"symlink|./data/out||777|0"}) << false;
    // Refused although it points to a file inside the package, so it is the kind of member that
    // decides and not where it leads.
    QTest::newRow("a hard link") << QStringList({"hardlink|./data/twin|./Airloom|644|0"}) << false;
    QTest::newRow("an absolute member") << QStringList({"file|@outside/planted.txt|x|644|0"}) << false;
    QTest::newRow("a member climbing with ..") << QStringList({"file|./data/../../../../planted.txt|x|644|0"}) << false;
    QTest::newRow("a member starting with ..") << QStringList({"file|../planted.txt|x|644|0"}) << false;
}

void TestInstallationProcess::packageMembers()
{
    QFETCH(QStringList, odd);
    QFETCH(bool, installed);
    const QString outside = m_rig->path("outside");
    writeFile(outside + "/precious.txt", "keep");
    for (QString &member : odd) {
        // Turns "@outside/planted.txt" into an absolute path below the rig, so even a package that
        // was wrongly unpacked would write only to the test's folder.
        member.replace("@outside", outside);
        if (member.startsWith("symlink|./data/evil"))
            member.replace("||", "|" + outside + "/precious.txt|");
        else if (member.startsWith("symlink|./data/out"))
            member.replace("||", "|" + outside + "|");
    }
    // The product as the build packs it, every member owned by user 1000 and writable by all.
    const QString program = QStringLiteral("#!/bin/sh\nexit 0\n");
    // The first five members are the top folder, the three programs and the data folder. The sixth
    // goes behind the odd ones.
    const QStringList product{"dir|.||777|1000",
                              "file|./Airloom|" + program + "|777|1000",
                              "file|./PellixDashboard|" + program + "|777|1000",
                              "file|./Uninstaller|" + program + "|777|1000",
                              "dir|./data||777|1000",
                              // A member after the odd one: tar must not have begun.
                              "file|./data/defaults.xml|<profile/>|666|1000"};
    const QString package = m_rig->path("crafted.tar.gz");
    // The odd members stand between the fifth and sixth of the product's own, so valid members
    // come both before and after them.
    QVERIFY(writeArchive(package, product.mid(0, 5) + odd + product.mid(5)));

    TestWorker worker(*m_rig, Controller::ModeInstall);
    worker.process.packagePath = package;
    // The result is kept and compared later, so that the files outside are checked first in every
    // row, including the one that installs.
    const int result = worker.run();
    QCOMPARE(readFile(outside + "/precious.txt"), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(outside + "/planted.txt"));
    QVERIFY(!QFileInfo::exists(m_rig->path("planted.txt")));
    if (!installed) {
        // Refused whole: nothing unpacked, nothing registered.
        QCOMPARE(result, int(Controller::ERR_COMPRESS_FAILED));
        QVERIFY(!QFileInfo::exists(m_rig->target()));
        QVERIFY(!QFileInfo::exists(m_rig->unitFile()));
        return;
    }
    QCOMPARE(result, int(Controller::ERR_NONE));
    // Every file and folder is the installing user's (root's), and nobody else may write to it.
    QStringList paths{m_rig->target()};
    // Hidden and system entries are included so that nothing unpacked escapes the check. Links to
    // folders are not followed.
    QDirIterator it(m_rig->target(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // The install folder, the three programs, data, data/defaults.xml and the two odd members
    // data/tool and data/open. A row with other members that installs would need another number.
    QCOMPARE(paths.size(), 8);
    for (const QString &path : qAsConst(paths)) {
        const struct stat info = statOf(path);
        // The package names user 1000 as the owner, and tar run by root keeps such owners unless
        // told otherwise.
        QVERIFY2(info.st_uid == ::geteuid(), qPrintable(path));
        // The members come with mode 777 or 666, so write permission for group and others has to
        // be taken away.
        QVERIFY2((info.st_mode & (S_IWGRP | S_IWOTH)) == 0, qPrintable(path));
    }
    // Tightening the permissions must not take the execute bit from the programs.
    QVERIFY(QFileInfo(m_rig->target() + "/Airloom").isExecutable());
}

void TestInstallationProcess::installRefusedBelowAFolderOthersCanChange_data()
{
    QTest::addColumn<QString>("folder"); // below the system root
    QTest::addColumn<bool>("otherOwner"); // else writable by all

    // The folder lies two levels above the install folder, so checking the direct parent alone
    // would not be enough.
    QTest::newRow("parent writable by all") << "opt" << false;
    QTest::newRow("parent of another user") << "opt/Vorlant" << true;
    QTest::newRow("existing install folder writable by all") << "opt/Vorlant/Pellix Dashboard" << false;
}

void TestInstallationProcess::installRefusedBelowAFolderOthersCanChange()
{
    QFETCH(QString, folder);
    QFETCH(bool, otherOwner);
    if (otherOwner && !isRoot())
        QSKIP("Giving a folder to another user needs root");
    const QString changed = m_rig->root() + "/" + folder;
    // Creates the folders above as well. They keep ordinary permissions, so the last folder in the
    // path is the single reason for the refusal.
    QVERIFY(QDir().mkpath(changed));
    if (otherOwner)
        QVERIFY(::chown(QFile::encodeName(changed).constData(), kOtherUser, kOtherUser) == 0);
    else
        QVERIFY(::chmod(QFile::encodeName(changed).constData(), 0777) == 0);

    TestWorker worker(*m_rig, Controller::ModeInstall);
    QCOMPARE(worker.run(), int(Controller::ERR_COMPRESS_FAILED));
    // Refused before the first write: no package contents, no store and no service unit. Folders
    // do not count, since some were made above.
    QCOMPARE(InstallerRig::filesBelow(m_rig->root()), QStringList());
}

void TestInstallationProcess::dashboardQuitsAsTheUserWhoAsked_data()
{
    QTest::addColumn<QByteArray>("pkexecUid"); // empty: not set
    QTest::addColumn<uid_t>("expected");

    // The value pkexec sets names the user who asked. The dashboard must run as that user and not
    // as root.
    QTest::newRow("started through pkexec by a user") << QByteArray::number(kOtherUser) << kOtherUser;
    QTest::newRow("started by root itself") << QByteArray() << uid_t(0);
    QTest::newRow("started through pkexec by root") << QByteArray("0") << uid_t(0);
}

void TestInstallationProcess::dashboardQuitsAsTheUserWhoAsked()
{
    QFETCH(QByteArray, pkexecUid);
    QFETCH(uid_t, expected);
    if (!isRoot())
        QSKIP("Running the dashboard as another user needs root");
    // Must come before the dashboard is replaced below, since installing would write the package's
    // own program.
    installProduct();
    // The other user must reach the dashboard and a folder to record in.
    QVERIFY(::chmod(QFile::encodeName(m_rig->dir.path()).constData(), 0755) == 0);
    const QString record = m_rig->path("record");
    QVERIFY(QDir().mkpath(record));
    // The recording program runs as the other user, who has to be able to create a file in this
    // folder.
    QVERIFY(::chmod(QFile::encodeName(record).constData(), 0777) == 0);
    // Writes its user, group, home folder and arguments on one line. The quotes around the path
    // keep the shell from splitting it at spaces.
    InstallerRig::writeProgram(m_rig->target() + "/PellixDashboard",
                               "echo \"$(id -u) $(id -g) $HOME $*\" > \"" + QFile::encodeName(record) + "/dashboard\"\n");
    // Removed explicitly, because the tests may themselves have been started with the variable
    // set.
    if (pkexecUid.isEmpty())
        qunsetenv("PKEXEC_UID");
    else
        qputenv("PKEXEC_UID", pkexecUid);

    TestWorker worker(*m_rig, Controller::ModeUninstall);
    const int result = worker.run();
    // Cleared before the first check, which returns on failure and would leave the variable set
    // for whatever runs next.
    qunsetenv("PKEXEC_UID");
    QCOMPARE(result, int(Controller::ERR_NONE));
    const passwd *user = getpwuid(expected);
    // Null when the system has no entry for the user, and the next lines read its fields.
    QVERIFY(user);
    // Root keeps the HOME the tests were started with, while another user must get the home folder
    // from the user database.
    const QString home = expected == 0 ? QString::fromLocal8Bit(qgetenv("HOME")) : QString::fromLocal8Bit(user->pw_dir);
    // For the other user this reads "65534", then that user's main group and home folder, then
    // "--quit". A wrong group or an inherited HOME fails just as a wrong user does.
    QCOMPARE(QString::fromUtf8(readFile(record + "/dashboard")).trimmed(),
             QStringLiteral("%1 %2 %3 --quit").arg(expected).arg(user->pw_gid).arg(home));
}

// The worker needs an event loop but no windows, so these tests also run on a machine without a
// display.
QTEST_GUILESS_MAIN(TestInstallationProcess)
#include "tst_installationprocess.moc"
