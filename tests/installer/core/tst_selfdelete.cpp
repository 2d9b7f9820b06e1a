// The script that removes the uninstaller's folder after the uninstaller has ended,
// run by sh on folders whose names a careless script would misread.

#include "selfdelete.h"
#include "selfdeletescripts.h"
#include "testfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A folder as an installation leaves it for the script, with neighbours and a link out.
void makeInstallFolder(const QString &folder, const QString &outside)
{
    writeFile(folder + "/Uninstaller", "#!/bin/sh\n");
    writeFile(folder + "/libQt5Core.so.5", "lib");
    writeFile(folder + "/libhelper.so", "lib");
    writeFile(folder + "/sub/deeper/file.txt", "x");
    writeFile(folder + "/.hidden/file", "x");
    writeFile(outside + "/precious.txt", "keep");
    QVERIFY(QFile::link(outside, folder + "/outside"));
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSelfDelete : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void removesExactlyThatFolder();
    void waitsForTheProcessWithABound();
    void keepsFilesItDoesNotOwn();
    void leavesAFolderInstalledWhileItWaited();
    void refuses_data();
    void refuses();
    void folderSwappedForALinkRemovesNothingElse_data();
    void folderSwappedForALinkRemovesNothingElse();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
    QString m_tmp;
    const QByteArray m_path = qgetenv("PATH");
};

void TestSelfDelete::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_base = m_dir->filePath("opt");
    m_tmp = m_dir->filePath("tmp");
    QVERIFY(QDir().mkpath(m_base));
    QVERIFY(QDir().mkpath(m_tmp));
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
    qputenv("PATH", m_path);
}

void TestSelfDelete::removesExactlyThatFolder()
{
    const QString name = QStringLiteral("-Pellix Da'sh$board*");
    const QString folder = m_base + "/" + name;
    makeInstallFolder(folder, m_dir->filePath("outside"));
    // Neighbours that the name's "*" and a glob of it would match, and its prefix.
    for (const QString &neighbour : {QStringLiteral("-Pellix Da'sh$boardX"), QStringLiteral("-Pellix Da'sh$board*-2"),
                                     QStringLiteral("-Pellix")}) {
        writeFile(m_base + "/" + neighbour + "/Uninstaller", "#!/bin/sh\n");
        writeFile(m_base + "/" + neighbour + "/libQt5Core.so.5", "lib");
    }
    const QStringList neighbours = entriesOf(m_base);

    QVERIFY(SelfDelete::start(folder, 999999999, 0, "Uninstaller"));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 10000);
    QStringList expected = neighbours;
    expected.removeOne(name);
    QCOMPARE(entriesOf(m_base), expected);
    for (const QString &neighbour : expected)
        QCOMPARE(entriesOf(m_base + "/" + neighbour), QStringList({"Uninstaller", "libQt5Core.so.5"}));
    QCOMPARE(readFile(m_dir->filePath("outside/precious.txt")), QByteArray("keep"));
    // The script and its private folder went last.
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(m_tmp), QStringList(), 5000);
}

void TestSelfDelete::waitsForTheProcessWithABound()
{
    const QString folder = m_base + "/Pellix Dashboard";
    makeInstallFolder(folder, m_dir->filePath("outside"));
    QProcess uninstaller;
    uninstaller.start("sleep", {"30"});
    QVERIFY(uninstaller.waitForStarted());

    QVERIFY(SelfDelete::start(folder, uninstaller.processId(), 30, "Uninstaller"));
    // The script has looked twice, found the uninstaller running each time and slept.
    const QList<qint64> scripts = selfDeleteScriptsBelow(m_dir->path());
    QCOMPARE(scripts.size(), 1);
    QSet<qint64> sleeps;
    QTRY_VERIFY_WITH_TIMEOUT((sleeps += sleepsOf(scripts.first())).size() >= 2, 10000);
    QVERIFY2(QFileInfo::exists(folder + "/Uninstaller"), "nothing goes while the uninstaller runs");
    uninstaller.kill();
    QVERIFY(uninstaller.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 5000);

    // A process that does not end: the script goes ahead once its bound is over.
    makeInstallFolder(folder, m_dir->filePath("outside2"));
    QProcess stuck;
    stuck.start("sleep", {"30"});
    QVERIFY(stuck.waitForStarted());
    QVERIFY(SelfDelete::start(folder, stuck.processId(), 1, "Uninstaller"));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 6000);
    stuck.kill();
    stuck.waitForFinished();
}

void TestSelfDelete::keepsFilesItDoesNotOwn()
{
    // Only the uninstaller, the libraries and the sub-folders go: a folder still holding
    // other files stays, with them.
    const QString folder = m_base + "/Pellix Dashboard";
    makeInstallFolder(folder, m_dir->filePath("outside"));
    writeFile(folder + "/notes.txt", "mine");
    QVERIFY(SelfDelete::start(folder, 999999999, 0, "Uninstaller"));
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(folder), QStringList({"notes.txt"}), 10000);
    QCOMPARE(readFile(m_dir->filePath("outside/precious.txt")), QByteArray("keep"));
}

void TestSelfDelete::leavesAFolderInstalledWhileItWaited()
{
    const QString folder = m_base + "/Pellix Dashboard";
    makeInstallFolder(folder, m_dir->filePath("outside"));
    // The uninstaller running from the folder: a copy of sleep.
    QVERIFY(QFile::remove(folder + "/Uninstaller"));
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), folder + "/Uninstaller"));
    QProcess uninstaller;
    uninstaller.start(folder + "/Uninstaller", {"30"});
    QVERIFY(uninstaller.waitForStarted());
    QVERIFY(SelfDelete::start(folder, uninstaller.processId(), 30, "Uninstaller"));

    // Installed again into the same folder before the old uninstaller has ended.
    QVERIFY(QFile::remove(folder + "/Uninstaller"));
    writeFile(folder + "/Uninstaller", "#!/bin/sh\n# the new one\n");
    writeFile(folder + "/PellixDashboard", "new");
    const QStringList installed = entriesOf(folder);
    uninstaller.kill();
    QVERIFY(uninstaller.waitForFinished());

    // The script has ended once its private folder is gone.
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(m_tmp), QStringList(), 10000);
    QCOMPARE(entriesOf(folder), installed);
    QCOMPARE(readFile(folder + "/sub/deeper/file.txt"), QByteArray("x"));
}

void TestSelfDelete::refuses_data()
{
    QTest::addColumn<QString>("folderArgument");
    QTest::addColumn<bool>("startRefuses"); // refused before the script is even written

    QTest::newRow("empty") << "" << true;
    QTest::newRow("relative") << "opt/Pellix Dashboard" << true;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("root twice") << "//" << true;
    QTest::newRow("dot-dot") << "@/Pellix Dashboard/../Pellix Dashboard" << false;
    QTest::newRow("a link to the folder") << "@/link" << false;
    QTest::newRow("no uninstaller") << "@/Other" << true;
    QTest::newRow("uninstaller is a link") << "@/Linked" << true;
}

void TestSelfDelete::refuses()
{
    QFETCH(QString, folderArgument);
    QFETCH(bool, startRefuses);
    const QString folder = m_base + "/Pellix Dashboard";
    makeInstallFolder(folder, m_dir->filePath("outside"));
    writeFile(m_base + "/Other/libQt5Core.so.5", "lib");
    writeFile(m_base + "/Linked/libQt5Core.so.5", "lib");
    QVERIFY(QFile::link(folder + "/Uninstaller", m_base + "/Linked/Uninstaller"));
    QVERIFY(QFile::link(folder, m_base + "/link"));
    folderArgument.replace("@", m_base);
    const QStringList before = entriesOf(m_base) + entriesOf(folder) + entriesOf(m_base + "/Other") + entriesOf(m_base + "/Linked");

    QCOMPARE(SelfDelete::start(folderArgument, 999999999, 0, "Uninstaller"), !startRefuses);
    // The script itself refuses as well, whoever calls it.
    const QString script = m_dir->filePath("Uninstall.sh");
    writeFile(script, SelfDelete::scriptText("Uninstaller").toUtf8());
    // The identity of the real uninstaller, so that a script that failed to refuse would
    // go on and remove the folder.
    QProcess stat;
    stat.start("stat", {"-c", "%d:%i:%.9Z", folder + "/Uninstaller"});
    QVERIFY(stat.waitForFinished());
    const QString identity = QString::fromUtf8(stat.readAllStandardOutput()).trimmed();
    QVERIFY(!identity.isEmpty());
    QCOMPARE(QProcess::execute("sh", {script, "999999999", "0", folderArgument, identity}), 1);
    QTRY_VERIFY_WITH_TIMEOUT(selfDeleteScriptsBelow(m_dir->path()).isEmpty(), 10000);
    QCOMPARE(entriesOf(m_base) + entriesOf(folder) + entriesOf(m_base + "/Other") + entriesOf(m_base + "/Linked"), before);
}

void TestSelfDelete::folderSwappedForALinkRemovesNothingElse_data()
{
    QTest::addColumn<bool>("whileWaiting"); // else as the script starts removing

    QTest::newRow("while the script waits") << true;
    QTest::newRow("as the script removes") << false;
}

void TestSelfDelete::folderSwappedForALinkRemovesNothingElse()
{
    QFETCH(bool, whileWaiting);
    const QString folder = m_base + "/Pellix Dashboard";
    const QString moved = m_base + "/moved";
    makeInstallFolder(folder, m_dir->filePath("outside"));
    // Another folder with the same names, which the swap puts in the folder's place.
    const QString victim = m_dir->filePath("victim");
    makeInstallFolder(victim, m_dir->filePath("outside2"));
    writeFile(victim + "/precious.txt", "keep");
    const QStringList victimEntries = entriesOf(victim);
    const auto swap = QStringLiteral("mv -- \"%1\" \"%2\" && ln -s -- \"%3\" \"%1\"").arg(folder, moved, victim);

    QProcess uninstaller;
    uninstaller.start("sleep", {"30"});
    QVERIFY(uninstaller.waitForStarted());
    if (!whileWaiting) {
        // The swap happens on the script's first removal, through an rm first on PATH.
        writeFile(m_dir->filePath("bin/rm"), "#!/bin/sh\nif mkdir \"$SWAP_ONCE\" 2>/dev/null; then " + swap.toUtf8()
                                                  + "; fi\nexec /bin/rm \"$@\"\n");
        QVERIFY(QFile::setPermissions(m_dir->filePath("bin/rm"), QFile::ReadOwner | QFile::ExeOwner));
        qputenv("SWAP_ONCE", QFile::encodeName(m_dir->filePath("swapped")));
        qputenv("PATH", QFile::encodeName(m_dir->filePath("bin")) + ':' + m_path);
    }
    QVERIFY(SelfDelete::start(folder, uninstaller.processId(), 30, "Uninstaller"));
    if (whileWaiting) {
        // Once the script waits in the folder, the folder goes aside and a link takes its place.
        const auto scriptInFolder = [&] {
            for (const qint64 pid : selfDeleteScriptsBelow(m_dir->path())) {
                if (QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget() == folder)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(scriptInFolder(), 10000);
        QCOMPARE(QProcess::execute("sh", {"-c", swap}), 0);
    }
    uninstaller.kill();
    QVERIFY(uninstaller.waitForFinished());

    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(m_tmp), QStringList(), 10000);
    QVERIFY(QFileInfo(folder).isSymLink());
    QCOMPARE(entriesOf(victim), victimEntries);
    QCOMPARE(readFile(victim + "/sub/deeper/file.txt"), QByteArray("x"));
    // What went is the folder the script entered, wherever it was moved.
    QCOMPARE(entriesOf(moved), QStringList());
}

QTEST_GUILESS_MAIN(TestSelfDelete)
#include "tst_selfdelete.moc"
