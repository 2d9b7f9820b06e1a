// The zip archives of a report: which files they hold under which names, their format,
// and that an archive is only ever replaced by a complete one.

#include "reportarchive.h"
#include "testfiles.h"
#include "packedreaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// QtTest calls init() before each test function and again for each data row, so every case starts
// from the same fresh tree and may delete or overwrite files in it.
class TestReportArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entriesAreNamedBelowTheCommonFolder_data();
    void entriesAreNamedBelowTheCommonFolder();
    void archiveHoldsTheFilesAsDeflatedUtf8Entries();
    void failedWriteKeepsTheArchiveThatWasThere();
    void packingRewritesWholeAndDropsLeftovers_data();
    void packingRewritesWholeAndDropsLeftovers();

private:
    QString path(const QString &relative) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

// An empty path stays empty instead of becoming the temporary folder itself. Without this the rows
// with "" would hand in the whole tree and not an empty path.
QString TestReportArchive::path(const QString &relative) const
{
    return relative.isEmpty() ? QString() : m_dir->filePath(relative);
}

void TestReportArchive::init()
{
    // Replacing the pointer deletes the folder of the previous case with all that is in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path(QStringLiteral("app/dump.dmp")), "MDMP");
    writeFile(path(QStringLiteral("app/settings.ini")), "[a]\n");
    writeFile(path(QStringLiteral("app/logs/a.log")), "a");
    writeFile(path(QStringLiteral("app/logs/sub/b.log")), "b");
    writeFile(path(QStringLiteral("app/logs/.hidden")), "h");
    writeFile(path(QStringLiteral("outside/secret.txt")), "secret");
    writeFile(path(QStringLiteral("unicode/Grüße 日本.txt")), "u");
    // Links inside an attached folder lead out of it; they are never followed.
    QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("app/logs/linkdir"))));
    QVERIFY(QFile::link(path(QStringLiteral("outside/secret.txt")), path(QStringLiteral("app/logs/linkfile"))));
}

void TestReportArchive::entriesAreNamedBelowTheCommonFolder_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("names");

    // The common folder of a single file is the folder it lies in, so nothing of the path is left
    // in the name.
    QTest::newRow("a single file under its bare name") << QStringList{"app/dump.dmp"} << QStringList{"dump.dmp"};
    QTest::newRow("a folder with everything below it, links left out")
        << QStringList{"app/logs", "app/settings.ini"}
        << QStringList{"logs/.hidden", "logs/a.log", "logs/sub/b.log", "settings.ini"};
    // The only folder that holds both files is the temporary one, so each name keeps the folder
    // below it. This also keeps files of the same name in different folders apart.
    QTest::newRow("paths in sibling folders") << QStringList{"app/settings.ini", "outside/secret.txt"}
                                              << QStringList{"app/settings.ini", "outside/secret.txt"};
    // Paths that add nothing must not count for the common folder either.
    QTest::newRow("empty and missing paths add nothing")
        << QStringList{"", "app/missing.txt", "app/settings.ini"} << QStringList{"settings.ini"};
    // The second path names the same file by a detour, so duplicates have to be found after the
    // path is cleaned up, not by comparing the text.
    QTest::newRow("a path given twice is packed once")
        << QStringList{"app/settings.ini", "app/../app/settings.ini"} << QStringList{"settings.ini"};
    // The expected order is by name and not the order in which the paths were given.
    QTest::newRow("UTF-8 names") << QStringList{"unicode/Grüße 日本.txt", "app/settings.ini"}
                                 << QStringList{"app/settings.ini", "unicode/Grüße 日本.txt"};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestReportArchive::entriesAreNamedBelowTheCommonFolder()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, names);

    QStringList absolute;
    for (const QString &each : paths)
        absolute.append(path(each));
    QStringList found;
    for (const ArchiveEntry &entry : archiveEntries(absolute)) {
        // An absolute name or one with ".." could make an unpacking program write outside its
        // target folder. Splitting at the slash finds ".." as a whole component only, so a file
        // name that merely contains two dots would pass.
        QVERIFY2(!entry.name.startsWith(QLatin1Char('/')) && !entry.name.split(QLatin1Char('/')).contains(".."),
                 qPrintable(entry.name));
        QVERIFY(QFileInfo(entry.filePath).isFile());
        found.append(entry.name);
    }
    QCOMPARE(found, names);
}

void TestReportArchive::archiveHoldsTheFilesAsDeflatedUtf8Entries()
{
    // About 489,000 bytes, so both the packing and the reading back need many blocks. The products
    // stay within int: 99999 * 7919 is about 792 million. The numbers repeat after 10007 of them,
    // some 49,000 bytes, which is beyond the 32 KB that deflate looks back.
    QByteArray large;
    for (int index = 0; index < 100000; ++index)
        large += QByteArray::number(index * 7919 % 10007) + ' ';
    writeFile(path(QStringLiteral("app/logs/large.log")), large);
    const QString archive = path(QStringLiteral("archive.zip"));
    const QVector<ArchiveEntry> entries =
        archiveEntries({path(QStringLiteral("app/logs/large.log")), path(QStringLiteral("unicode/Grüße 日本.txt"))});
    QVERIFY(writeArchive(archive, entries));

    const QVector<ZipTestEntry> read = readZip(archive);
    QCOMPARE(zipNames(read), QStringList({"app/logs/large.log", "unicode/Grüße 日本.txt"}));
    QCOMPARE(read[0].data, large);
    QCOMPARE(read[1].data, QByteArray("u"));
    const QDateTime modified = QFileInfo(path(QStringLiteral("app/logs/large.log"))).lastModified();
    for (const ZipTestEntry &entry : read) {
        QCOMPARE(entry.method, 8ul);
        // Bit 11 marks the name as UTF-8. Without it a reader may decode the bytes in an old code
        // page and garble the name.
        QVERIFY(entry.flag & 0x800);
        // The high byte names the host system in the zip format, so it is masked off.
        QCOMPARE(entry.versionMadeBy & 0xFF, 36ul);
    }
    // DOS times have two-second steps, in local time.
    const QDateTime stored(QDate(int(read[0].time.tm_year), int(read[0].time.tm_mon) + 1, int(read[0].time.tm_mday)),
                           QTime(int(read[0].time.tm_hour), int(read[0].time.tm_min), int(read[0].time.tm_sec)));
    // A file time with an odd second cannot be stored exactly, so one step of difference is
    // allowed in either direction.
    QVERIFY(qAbs(stored.secsTo(modified)) <= 2);
    // The size shows that the data was really compressed and not only marked as deflated.
    QVERIFY(QFileInfo(archive).size() < large.size() / 2);
}

void TestReportArchive::failedWriteKeepsTheArchiveThatWasThere()
{
    const QString archive = path(QStringLiteral("archives/report.zip"));
    // The folder does not exist yet, and writing an archive does not create it, so the first
    // attempt has to fail.
    QVERIFY(!writeArchive(archive, archiveEntries({path(QStringLiteral("app/dump.dmp"))})));
    QVERIFY(QDir().mkpath(path(QStringLiteral("archives"))));
    QVERIFY(writeArchive(archive, archiveEntries({path(QStringLiteral("app/dump.dmp"))})));
    const QByteArray before = readFile(archive);

    // The second entry's file is gone by the time it is packed.
    QVector<ArchiveEntry> entries = archiveEntries({path(QStringLiteral("app/logs"))});
    // The entries are sorted: .hidden, a.log, sub/b.log. Removing the second lets the first be
    // packed before the failure, which is then one in the middle of writing.
    QVERIFY(QFile::remove(entries[1].filePath));
    QVERIFY(!writeArchive(archive, entries));

    QCOMPARE(readFile(archive), before);
    // Hidden files are listed too, so a half-written temporary file left by the failed attempt
    // would show.
    QCOMPARE(QDir(path(QStringLiteral("archives"))).entryList(QDir::Files | QDir::Hidden), QStringList{"report.zip"});
}

void TestReportArchive::packingRewritesWholeAndDropsLeftovers_data()
{
    QTest::addColumn<QStringList>("extraPaths");
    QTest::addColumn<QStringList>("supplementalNames");

    QTest::newRow("with extra paths") << QStringList{"app/settings.ini", "app/logs/a.log"}
                                      << QStringList{"logs/a.log", "settings.ini"};
    // The first of two declared paths, the second missing: its files alone.
    QTest::newRow("an empty second path") << QStringList{"app/logs", ""}
                                          << QStringList{"logs/.hidden", "logs/a.log", "logs/sub/b.log"};
    // A supplemental archive from an earlier run lies in the folder. It must be gone afterwards,
    // or it would be sent with a report that has no extra files.
    QTest::newRow("without extra paths no supplemental archive") << QStringList{} << QStringList{};
}

void TestReportArchive::packingRewritesWholeAndDropsLeftovers()
{
    QFETCH(QStringList, extraPaths);
    QFETCH(QStringList, supplementalNames);

    const QString folder = path(QStringLiteral("archives"));
    const QString id = QStringLiteral("0b6c1c34-3f5e-4d7a-9a51-6f1f2b7d9e10");
    QVERIFY(QDir().mkpath(folder));
    const ReportArchivePaths archives = reportArchivePaths(folder, id);
    QCOMPARE(archives.dump, folder + "/" + id + ".zip");
    QCOMPARE(archives.supplemental, folder + "/" + id + "-supplemental.zip");
    // What an earlier run left: a supplemental archive and a half-written one.
    writeFile(archives.supplemental, "stale");
    writeFile(archives.dump + ".a1b2c3.partial", "half");
    QStringList extra;
    for (const QString &each : extraPaths)
        extra.append(path(each));

    // The second run finds the complete archives of the first and has to replace them, not fail on
    // them or add the same entries again.
    for (int run = 0; run < 2; ++run)
        QVERIFY(packageReport(folder, path(QStringLiteral("app/dump.dmp")), id, extra));

    const QVector<ZipTestEntry> dump = readZip(archives.dump);
    QCOMPARE(zipNames(dump), QStringList{"dump.dmp"});
    QCOMPARE(dump[0].data, QByteArray("MDMP"));
    QCOMPARE(QFileInfo::exists(archives.supplemental), !extraPaths.isEmpty());
    // Reading an archive that does not exist gives no entries, which is what the row without extra
    // paths expects.
    QCOMPARE(zipNames(readZip(archives.supplemental)), supplementalNames);
    QVERIFY(QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden).isEmpty());

    // A missing dump makes the packing fail, and the dump archive of the earlier run stays
    // readable.
    QVERIFY(!packageReport(folder, path(QStringLiteral("app/missing.dmp")), id, extra));
    QCOMPARE(zipNames(readZip(archives.dump)), QStringList{"dump.dmp"});
}

QTEST_GUILESS_MAIN(TestReportArchive)
#include "tst_reportarchive.moc"
