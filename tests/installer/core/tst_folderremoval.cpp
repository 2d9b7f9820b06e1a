// Removing the product's folders as root: which install locations are refused, and a
// removal racing someone who swaps a folder for a link to another folder meanwhile.

#include "folderremoval.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A user that is neither root nor whoever runs the tests.
constexpr uid_t kOtherUser = 65534;
constexpr int kVictimFiles = 400;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestFolderRemoval : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void installLocationRefusedWhenOthersCouldChangeIt_data();
    void installLocationRefusedWhenOthersCouldChangeIt();
    void folderSwappedForALinkDuringRemoval_data();
    void folderSwappedForALinkDuringRemoval();
    void removesLinksNeverTheirTargets();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestFolderRemoval::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = m_dir->filePath("system");
    QVERIFY(QDir().mkpath(m_root));
    QVERIFY(setMode(m_root, 0755));
    qputenv("PELLIX_SYSTEM_ROOT", QFile::encodeName(m_root));
}

void TestFolderRemoval::installLocationRefusedWhenOthersCouldChangeIt_data()
{
    QTest::addColumn<QString>("folder"); // below the system root, changed as the row says
    QTest::addColumn<int>("mode");       // -1: left as created (0755)
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("refused");

    QTest::newRow("every folder root's alone") << "" << -1 << false << false;
    QTest::newRow("parent owned by another user") << "opt/Vorlant" << -1 << true << true;
    QTest::newRow("parent writable by all") << "opt/Vorlant" << 0777 << false << true;
    QTest::newRow("parent writable by all, sticky") << "opt" << 01777 << false << true;
    QTest::newRow("parent writable by its group") << "opt" << 0775 << false << true;
    QTest::newRow("install folder owned by another user") << "opt/Vorlant/Pellix Dashboard" << -1 << true << true;
    QTest::newRow("install folder writable by all") << "opt/Vorlant/Pellix Dashboard" << 0757 << false << true;
    QTest::newRow("system root writable by all") << "." << 0777 << false << true;
}

void TestFolderRemoval::installLocationRefusedWhenOthersCouldChangeIt()
{
    QFETCH(QString, folder);
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, refused);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("Giving a folder to another user needs root");

    const QString target = m_root + "/opt/Vorlant/Pellix Dashboard";
    writeFile(target + "/Uninstaller", "#!/bin/sh\n");
    for (const QString &created : {m_root + "/opt", m_root + "/opt/Vorlant", target})
        QVERIFY(setMode(created, 0755));
    const QString changed = QDir::cleanPath(m_root + "/" + folder);
    if (mode >= 0)
        QVERIFY(setMode(changed, mode_t(mode)));
    if (otherOwner)
        QVERIFY(::chown(QFile::encodeName(changed).constData(), kOtherUser, kOtherUser) == 0);

    const QString refusal = FolderRemoval::refusalForInstallFolder(target, "Uninstaller");
    QVERIFY2(refusal.isEmpty() != refused, qPrintable(refusal));
    if (refused)
        QVERIFY2(refusal.contains(changed), qPrintable(refusal));
}

void TestFolderRemoval::folderSwappedForALinkDuringRemoval_data()
{
    QTest::addColumn<QString>("swapped"); // relative to the folder being removed

    QTest::newRow("the folder itself") << "";
    QTest::newRow("a subfolder") << "sub";
    QTest::newRow("a deeper subfolder") << "sub/deeper";
}

void TestFolderRemoval::folderSwappedForALinkDuringRemoval()
{
    QFETCH(QString, swapped);
    // Another folder, with the names the removed one holds.
    const QString victim = m_dir->filePath("victim");
    for (int i = 0; i < kVictimFiles; ++i)
        writeFile(QStringLiteral("%1/file%2").arg(victim).arg(i), "keep");
    const QString folder = m_root + "/opt/Pellix Dashboard";
    const QString moving = QDir::cleanPath(folder + "/" + swapped);
    const QByteArray path = QFile::encodeName(moving);
    const QByteArray aside = path + ".aside";
    const QByteArray target = QFile::encodeName(victim);

    // Each round a fresh folder, removed while another thread keeps putting a link to
    // the victim in the place of one of its folders and back.
    for (int round = 0; round < 10; ++round) {
        for (const QString &sub : {QString(), QStringLiteral("/sub"), QStringLiteral("/sub/deeper")}) {
            for (int i = 0; i < kVictimFiles / 4; ++i)
                writeFile(QStringLiteral("%1%2/file%3").arg(folder, sub).arg(i), "ours");
        }
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop) {
                if (std::rename(path.constData(), aside.constData()) != 0)
                    continue;
                if (::symlink(target.constData(), path.constData()) == 0) {
                    std::this_thread::yield();
                    ::unlink(path.constData());
                }
                std::rename(aside.constData(), path.constData());
            }
        });
        FolderRemoval::removeRecursively(folder);
        stop = true;
        swapper.join();
        QCOMPARE(entriesOf(victim).size(), kVictimFiles);
        // What is left (a removal that stopped at a swap) goes before the next round.
        ::unlink(path.constData());
        std::rename(aside.constData(), path.constData());
        QVERIFY(FolderRemoval::removeRecursively(folder).succeeded());
        QVERIFY(!QFileInfo::exists(folder));
    }
}

void TestFolderRemoval::removesLinksNeverTheirTargets()
{
    const QString folder = m_root + "/opt/Pellix Dashboard";
    writeFile(m_dir->filePath("outside/precious.txt"), "keep");
    writeFile(folder + "/Uninstaller", "u");
    writeFile(folder + "/data/defaults/quietmode.xml", "<profile/>");
    QVERIFY(QFile::link(m_dir->filePath("outside"), folder + "/data/outside"));
    QVERIFY(QFile::link(m_dir->filePath("outside/precious.txt"), folder + "/precious"));

    // Everything but the uninstaller, which keeps its folder.
    QVERIFY(FolderRemoval::removeRecursively(folder, "Uninstaller").succeeded());
    QCOMPARE(entriesOf(folder), QStringList({"Uninstaller"}));
    QVERIFY(FolderRemoval::removeRecursively(folder).succeeded());
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(readFile(m_dir->filePath("outside/precious.txt")), QByteArray("keep"));

    // A link in the folder's place goes itself; a folder not there is no failure.
    QVERIFY(QFile::link(m_dir->filePath("outside"), folder));
    QVERIFY(FolderRemoval::removeRecursively(folder).succeeded());
    QVERIFY(!QFileInfo(folder).isSymLink());
    QCOMPARE(readFile(m_dir->filePath("outside/precious.txt")), QByteArray("keep"));
    QVERIFY(FolderRemoval::removeRecursively(folder).succeeded());
}

QTEST_GUILESS_MAIN(TestFolderRemoval)
#include "tst_folderremoval.moc"
