/*
 * Runs the whole path from PowerShell output to the page: SettingsInfoManager asks its queries on
 * a worker thread, the answers are parsed, shown in a SectionSettingsModel and written to a JSON
 * cache. Fixture holds the temporary folder, the fake program and the model, while managers are
 * created per start, so that one test can play several starts over the same cache. Results reach
 * the model through posted events, so a test has to deliver these while the manager lives before
 * it counts signals. Answers have to be recorded before start(), since the queries begin there.
 */
#include "fakepowershell.h"
#include "queryof.h"
#include "sysinfo/sectionsettingsmodel.h"
#include "sysinfo/settingsinfomanager.h"
#include "sysinfo/settingsitem.h"
#include "sysinfo/settingsmodel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr int kCollectionTimeoutMs = 30000;

// Returns the bytes as stored, carriage returns included, as the program would print them. A
// missing file aborts the run, since an empty answer would look like a query that found nothing.
QByteArray recorded(const char *name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", name);
    return file.readAll();
}

// A Windows machine with two NVMe disks, as its tools print it.
void recordWindowsMachine(FakePowerShell &fake, const QByteArray &systemInfo)
{
    fake.answer(PowerShellQueries::systemInfo(), systemInfo);
    // Each label is turned into the arguments of its query by queryOf(). The blank before the
    // processor name and the line ends are there on purpose: they must be gone when the value is
    // shown.
    const QVector<QPair<QString, QByteArray>> answers = {
        {"OS Build", "26100.4349\r\n"},
        {"Experience", "Windows Feature Experience Pack 1000.26100.107.0\r\n"},
        {"System SKU", recorded("systemsku.txt")},
        {"SMBIOS Version", recorded("smbios.txt")},
        {"Microcode Revision", "0x12B\r\n"},
        {"Secure Boot State", "On\r\n"},
        {"Processor", " Intel(R) Core(TM) Ultra 9 285K, 3700 MHz, 24 Core(s), 24 Logical Processor(s)\r\n"},
        {"System Name", "PELLIX-7F3A\r\n"},
        {"BIOS Mode", "UEFI\r\n"},
        {"System Serial Number", recorded("serialnumber.txt")},
        {"Installed RAM", "64 GB\r\n"},
        {"Speed", "6400 MT/s\r\n"},
        {"GPU Name", "NVIDIA GeForce RTX 5080\r\n"},
        {"GPU Memory", "16 GB\r\n"},
    };
    for (const auto &answer : answers)
        fake.answer(queryOf(answer.first).arguments, answer.second);
    fake.answer(PowerShellQueries::storage(), recorded("storage-two-nvme.txt"));
}

// Works on its own copy of the output. The search text has to match label, blank and number
// exactly; otherwise the output comes back unchanged and the rows built on it would test nothing.
QByteArray withFreeMemory(QByteArray systemInfo, const QByteArray &freeMemory)
{
    return systemInfo.replace("Available Physical Memory: 21,318 MB", "Available Physical Memory: " + freeMemory);
}

// Label and value of every item of the model, by section title.
QMap<QString, QStringList> shown(const SectionSettingsModel &model)
{
    // The map sorts by title, so the order of the sections is lost, while the order of the items
    // in a section is kept. Asking for a title or an item that is not there gives an empty value
    // instead of a crash, so a comparison fails cleanly.
    QMap<QString, QStringList> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        const SettingsModel *items = model.items(row);
        QStringList texts;
        for (int i = 0; i < items->rowCount(); ++i)
            texts << items->item(i)->title() + QStringLiteral(": ") + items->item(i)->data();
        result.insert(model.sectionTitle(row), texts);
    }
    return result;
}

// A missing file reads as empty, so the checks on its content fail rather than the reading.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One machine and its cache for the length of a test. The model outlives every manager that
// collect() creates, so its content and signals can be checked after the manager is gone.
struct Fixture {
    Fixture() { QVERIFY(dir.isValid()); }

    // Only the temporary folder itself exists at first; the two folders below it have to be made
    // by whoever writes the cache.
    QString cacheFile() const { return dir.filePath(QStringLiteral("share/Vorlant/SystemInformation.json")); }

    // Runs one collection as at start-up and waits for it to end; the number of
    // completedFetchData() the model received.
    int collect(int queryTimeoutMs = kPowerShellTimeoutMs)
    {
        QSignalSpy completed(&model, &SectionSettingsModel::completedFetchData);
        {
            SettingsInfoManager manager(fake.program(), cacheFile(), queryTimeoutMs);
            manager.setSectionModel(&model);
            manager.start();
            if (!manager.waitForCollection(kCollectionTimeoutMs))
                qWarning("the collection did not end in time");
            // The sections reach the model through the manager, so while it lives.
            QCoreApplication::sendPostedEvents();
        }
        // Delivers what was posted up to the end of the manager, so that a late announcement is
        // counted too.
        QCoreApplication::sendPostedEvents();
        return completed.count();
    }

    QTemporaryDir dir;
    FakePowerShell fake;
    SectionSettingsModel model;
};

} // namespace

class TestSettingsInfoManager : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCollectsPublishesAndCaches();
    void cachedValuesShowFirst_data();
    void cachedValuesShowFirst();
    void unreadableCacheIsRewritten_data();
    void unreadableCacheIsRewritten();
    void unwritableCacheStillShowsThePage();
    void brokenPowerShellGivesDefaults_data();
    void brokenPowerShellGivesDefaults();
    void hangingQueryKeepsItsPartialOutput();
    void destructionDuringCollectionEndsIt();
    void runPowerShellQueryUsesTheManagersProgram();
};

void TestSettingsInfoManager::firstStartCollectsPublishesAndCaches()
{
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));

    QCOMPARE(f.collect(), 1);

    // One PowerShell run per query, one at a time, in the documented order.
    QList<QStringList> expectedCalls{PowerShellQueries::systemInfo()};
    // The expected calls are built from the same table the manager uses, so this pins the number
    // and order of the runs and not the text of the single queries.
    for (const auto &query : PowerShellQueries::singleValueQueries())
        expectedCalls << query.arguments;
    expectedCalls << PowerShellQueries::storage();
    QCOMPARE(f.fake.calls(), expectedCalls);

    const QMap<QString, QStringList> page = shown(f.model);
    QCOMPARE(page.value("Operating system"),
             (QStringList{"OS Name: Microsoft Windows 11 Home", "Version: 10.0.26100 N/A Build 26100",
                          "OS Build: 26100.4349", "Experience: Windows Feature Experience Pack 1000.26100.107.0"}));
    QCOMPARE(page.value("System details"),
             (QStringList{"System Name: PELLIX-7F3A", "System Manufacturer: Vorlant", "System Model: Pellix V1",
                          "System SKU: PX-V1-5080-64", "System Serial Number: VL2509A00417"}));
    QCOMPARE(page.value("BIOS details"),
             (QStringList{"BIOS Version/Date: American Megatrends International, LLC. 1.07, 10/2/2025",
                          "Microcode Revision: 0x12B", "Secure Boot State: On"}));
    QCOMPARE(page.value("Processor"),
             QStringList{"Processor: Intel(R) Core(TM) Ultra 9 285K, 3700 MHz, 24 Core(s), 24 Logical Processor(s)"});
    QCOMPARE(page.value("Memory"), (QStringList{"Installed RAM: 64 GB", "Speed: 6400 MT/s"}));
    QCOMPARE(page.value("Graphics Card"), (QStringList{"GPU Name: NVIDIA GeForce RTX 5080", "GPU Memory: 16 GB"}));
    QCOMPARE(page.value("Storage"),
             (QStringList{"Model: Samsung SSD 990 PRO 2TB", "Size: 2000.4 GB", "Model: WD_BLACK SN850X 1000GB",
                          "Size: 1000.2 GB"}));

    const QByteArray cache = readFile(f.cacheFile());
    // A line feed, four blanks and a quote are how QJsonDocument begins a key in its indented
    // form; the compact form has no line feeds.
    QVERIFY2(cache.contains("\n    \""), "the cache is written indented");
    const QJsonObject object = QJsonDocument::fromJson(cache).object();
    // SMBIOS version, BIOS mode and free memory are cached although no section shows them.
    QCOMPARE(object.value("SMBIOS Version").toString(), QStringLiteral("3.7"));
    QCOMPARE(object.value("BIOS Mode").toString(), QStringLiteral("UEFI"));
    QCOMPARE(object.value("Available Physical Memory").toString(), QStringLiteral("21,318 MB"));
    // Numbers are stored as strings too. Disks count from 0, so with a StorageCount of "2" the
    // second one is Model_1.
    QCOMPARE(object.value("StorageCount").toString(), QStringLiteral("2"));
    QCOMPARE(object.value("Model_1").toString(), QStringLiteral("WD_BLACK SN850X 1000GB"));
}

void TestSettingsInfoManager::cachedValuesShowFirst_data()
{
    QTest::addColumn<QByteArray>("secondSystemInfo");
    // Number of completedFetchData() signals in the second start: 1 for the cached page alone, 2
    // when the fresh values differ and are published as well.
    QTest::addColumn<int>("announcements");
    QTest::addColumn<QString>("biosShown");
    QTest::addColumn<QString>("freeMemoryCached");

    const QByteArray systemInfo = recorded("systeminfo.txt");
    QTest::newRow("nothing changed") << systemInfo << 1 << "1.07" << "21,318 MB";
    // The cache keeps the old 21,318 MB, because a difference in free memory alone does not count
    // as a change.
    QTest::newRow("free memory changed") << withFreeMemory(systemInfo, "9,001 MB") << 1 << "1.07" << "21,318 MB";
    QTest::newRow("new BIOS") << QByteArray(systemInfo).replace("1.07, 10/2/2025", "1.08, 11/20/2026") << 2 << "1.08"
                              << "21,318 MB";
    // The BIOS change causes the rewrite, and the rewrite stores the complete fresh values, so
    // 9,001 MB gets into the cache along with it.
    QTest::newRow("new BIOS and free memory")
        << withFreeMemory(QByteArray(systemInfo).replace("1.07, 10/2/2025", "1.08, 11/20/2026"), "9,001 MB") << 2
        << "1.08" << "9,001 MB";
}

void TestSettingsInfoManager::cachedValuesShowFirst()
{
    QFETCH(QByteArray, secondSystemInfo);
    QFETCH(int, announcements);
    QFETCH(QString, biosShown);
    QFETCH(QString, freeMemoryCached);

    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    QCOMPARE(f.collect(), 1);
    // Kept to tell afterwards, byte by byte, whether the second start wrote the file again.
    const QByteArray firstCache = readFile(f.cacheFile());

    // The next start shows the cache while the queries run again; a change of the
    // free memory alone neither rebuilds the page nor rewrites the cache.
    recordWindowsMachine(f.fake, secondSystemInfo);
    // Holds back the first answer until release(), so the cached page can be examined before any
    // fresh value can arrive. It comes after recordWindowsMachine(), which records an immediate
    // answer to the same query.
    f.fake.answerWhenReleased(PowerShellQueries::systemInfo(), secondSystemInfo);
    // The second start gets an empty model, so what it shows cannot be left over from the first.
    SectionSettingsModel pageOfSecondStart;
    QSignalSpy reset(&pageOfSecondStart, &QAbstractItemModel::modelReset);
    QSignalSpy completed(&pageOfSecondStart, &SectionSettingsModel::completedFetchData);
    {
        SettingsInfoManager manager(f.fake.program(), f.cacheFile());
        manager.setSectionModel(&pageOfSecondStart);
        manager.start();
        // The system information query is still held back, so this first announcement can only
        // come from the cache.
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, kCollectionTimeoutMs);
        QCOMPARE(shown(pageOfSecondStart).value("BIOS details").value(0),
                 QStringLiteral("BIOS Version/Date: American Megatrends International, LLC. 1.07, 10/2/2025"));
        f.fake.release();
        QVERIFY(manager.waitForCollection(kCollectionTimeoutMs));
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();

    QCOMPARE(completed.count(), announcements);
    // Each announcement goes with exactly one rebuild of the page; more resets than announcements
    // would mean needless rebuilding.
    QCOMPARE(reset.count(), announcements);
    QVERIFY(shown(pageOfSecondStart).value("BIOS details").value(0).contains(biosShown));
    const QByteArray cache = readFile(f.cacheFile());
    // The file is unchanged exactly when only the cached page was announced, and rewritten when
    // the fresh values were announced too.
    QCOMPARE(cache == firstCache, announcements == 1);
    QCOMPARE(QJsonDocument::fromJson(cache).object().value("Available Physical Memory").toString(), freeMemoryCached);
}

void TestSettingsInfoManager::unreadableCacheIsRewritten_data()
{
    QTest::addColumn<QByteArray>("cache");
    QTest::newRow("not JSON") << QByteArray("{\"OS Name\": \"Microsoft Win");
    // The length is given because the first byte is zero and would otherwise end the text at once,
    // making this the empty file case.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
    // Valid JSON but no object, so a successful parse is not enough to accept the cache.
    QTest::newRow("an array") << QByteArray("[\"OS Name\", \"Microsoft Windows 11 Home\"]");
    QTest::newRow("empty file") << QByteArray();
}

void TestSettingsInfoManager::unreadableCacheIsRewritten()
{
    QFETCH(QByteArray, cache);
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    QDir().mkpath(QFileInfo(f.cacheFile()).path());
    QFile file(f.cacheFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cache);
    file.close();

    // One announcement and not two: a cache that cannot be read is not shown as a page of its own
    // first, only the fresh values are.
    QCOMPARE(f.collect(), 1);
    QCOMPARE(shown(f.model).value("System details").value(2), QStringLiteral("System Model: Pellix V1"));
    const QJsonDocument rewritten = QJsonDocument::fromJson(readFile(f.cacheFile()));
    QVERIFY(rewritten.isObject());
    QCOMPARE(rewritten.object().value("System Model").toString(), QStringLiteral("Pellix V1"));
}

void TestSettingsInfoManager::unwritableCacheStillShowsThePage()
{
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    // A file where the cache's folder belongs: neither the folder nor the cache can be made.
    const QString folder = QFileInfo(f.cacheFile()).path();
    // Only the parent folder is made, which leaves the name of the cache's folder free for the
    // blocking file.
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The diagnostic names the file and the reason.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                         "^System information cache could not be written: "
                                         "\".*SystemInformation\\.json\" \"\\S.*\"$")));
    QCOMPARE(f.collect(), 1);
    QCOMPARE(shown(f.model).value("System details").value(2), QStringLiteral("System Model: Pellix V1"));
    // The file in the way is still a file, so the manager did not replace it to make room for its
    // cache.
    QVERIFY(QFileInfo(folder).isFile());
}

void TestSettingsInfoManager::brokenPowerShellGivesDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("answers nothing it knows") << "unknown";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("hangs") << "hangs";
}

void TestSettingsInfoManager::brokenPowerShellGivesDefaults()
{
    QFETCH(QString, kind);
    Fixture f;
    // Stays at the default except for the hanging case, where the bound is used up by one query
    // after another; 200 ms each keeps the collection well within kCollectionTimeoutMs.
    int timeoutMs = kPowerShellTimeoutMs;
    // With the program removed no query can even start, which has to end in the same defaults as
    // useless output.
    if (kind == QLatin1String("missing"))
        QVERIFY(QFile::remove(f.fake.program()));
    if (kind == QLatin1String("garbage"))
        f.fake.answerAnythingElse(QByteArray("\x01\x02\x7f\xff\xfe\r\n\x1b[31m\x00\x03|\x04\r\n", 20));
    if (kind == QLatin1String("hangs")) {
        timeoutMs = 200;
        f.fake.hang(PowerShellQueries::systemInfo());
        for (const auto &query : PowerShellQueries::singleValueQueries())
            f.fake.hang(query.arguments);
        f.fake.hang(PowerShellQueries::storage());
    }

    QCOMPARE(f.collect(timeoutMs), 1);

    const QMap<QString, QStringList> page = shown(f.model);
    // There is no Experience row here: it is left out when no pack was found, unlike the other
    // rows, which show N/A.
    QCOMPARE(page.value("Operating system"),
             (QStringList{"OS Name: N/A", "Version: N/A", "OS Build: N/A"}));
    // Secure boot falls back to "Off" instead of N/A, just as the BIOS mode in the cache falls
    // back to "Legacy".
    QCOMPARE(page.value("BIOS details"),
             (QStringList{"BIOS Version/Date: N/A", "Microcode Revision: N/A", "Secure Boot State: Off"}));
    QCOMPARE(page.value("Graphics Card"), (QStringList{"GPU Name: N/A", "GPU Memory: N/A"}));
    // A count of 0 still gives one pair of N/A rows, so the section is not empty.
    QCOMPARE(page.value("Storage"), (QStringList{"Model: N/A", "Size: N/A"}));
    const QJsonObject cache = QJsonDocument::fromJson(readFile(f.cacheFile())).object();
    QCOMPARE(cache.value("BIOS Mode").toString(), QStringLiteral("Legacy"));
    QCOMPARE(cache.value("StorageCount").toString(), QStringLiteral("0"));
}

void TestSettingsInfoManager::hangingQueryKeepsItsPartialOutput()
{
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    // The fake prints these lines and then hangs. "Pro" differs from the "Home" of the recorded
    // machine, so the value shown must come from this partial output.
    f.fake.hang(PowerShellQueries::systemInfo(), "\r\nHost Name:     PELLIX-7F3A\r\nOS Name:       Microsoft Windows 11 Pro\r\n");

    QCOMPARE(f.collect(300), 1);

    const QMap<QString, QStringList> page = shown(f.model);
    QCOMPARE(page.value("Operating system").value(0), QStringLiteral("OS Name: Microsoft Windows 11 Pro"));
    // The output broke off before the manufacturer's line, so that value falls back while the OS
    // name read before it stays.
    QCOMPARE(page.value("System details").value(1), QStringLiteral("System Manufacturer: N/A"));
    // The queries after the hanging one still ran.
    QCOMPARE(page.value("Graphics Card").value(0), QStringLiteral("GPU Name: NVIDIA GeForce RTX 5080"));
}

void TestSettingsInfoManager::destructionDuringCollectionEndsIt()
{
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    // Hangs a query in the middle of the list, so that others are still to come when the manager
    // is destroyed.
    f.fake.hang(queryOf("Processor").arguments);
    QSignalSpy completed(&f.model, &SectionSettingsModel::completedFetchData);
    {
        // The bound of 2000 ms has to outlast the wait for the process id below. Were it over
        // earlier, the collection would go on to the next query and Processor would not be the
        // last call.
        SettingsInfoManager manager(f.fake.program(), f.cacheFile(), 2000);
        manager.setSectionModel(&f.model);
        manager.start();
        // A recorded process id proves that the worker is inside the hanging query when the scope
        // ends and the manager is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(f.fake.hungProcessId() > 0, kCollectionTimeoutMs);
    }
    // Delivers anything still posted to the model; without this a count of 0 could just mean that
    // an announcement was waiting.
    QCoreApplication::sendPostedEvents();

    // No query after the one under way, nothing published or cached half-done.
    QCOMPARE(f.fake.calls().last(), queryOf("Processor").arguments);
    QCOMPARE(completed.count(), 0);
    QVERIFY(!QFile::exists(f.cacheFile()));
}

void TestSettingsInfoManager::runPowerShellQueryUsesTheManagersProgram()
{
    // Device detection asks for the graphics cards on the GUI thread while the
    // collection runs on the worker thread.
    Fixture f;
    recordWindowsMachine(f.fake, recorded("systeminfo.txt"));
    // Keeps the worker in its first query, so the call from this thread surely overlaps with the
    // collection.
    f.fake.answerWhenReleased(PowerShellQueries::systemInfo(), recorded("systeminfo.txt"));
    f.fake.answer(PowerShellQueries::videoControllerNames(),
                  "NVIDIA GeForce RTX 4070 SUPER\r\nMicrosoft Basic Display Adapter\r\n");
    QSignalSpy completed(&f.model, &SectionSettingsModel::completedFetchData);
    SettingsInfoManager manager(f.fake.program(), f.cacheFile());
    manager.setSectionModel(&f.model);
    manager.start();
    // Once a call is recorded the collection has started its program, and only then is the overlap
    // real.
    QTRY_VERIFY_WITH_TIMEOUT(!f.fake.calls().isEmpty(), kCollectionTimeoutMs);

    // This returns while the other query is still held back. If the call had to wait for the
    // collection it would not get its answer, as release() comes only afterwards.
    QCOMPARE(manager.runPowerShellQuery(PowerShellQueries::videoControllerNames()),
             QStringLiteral("NVIDIA GeForce RTX 4070 SUPER\nMicrosoft Basic Display Adapter\n"));
    f.fake.release();
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, kCollectionTimeoutMs);
    QVERIFY(manager.waitForCollection(kCollectionTimeoutMs));
    // The one call is the one made above: the collection does not ask for the video controller
    // names itself.
    QCOMPARE(f.fake.calls().count(PowerShellQueries::videoControllerNames()), 1);
}

QTEST_GUILESS_MAIN(TestSettingsInfoManager)
#include "tst_settingsinfomanager.moc"
