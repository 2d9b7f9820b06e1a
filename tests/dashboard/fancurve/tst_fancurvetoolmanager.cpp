// The fan curve tool against a Velmora controller emulated in this process and
// reached through the drop-in hidapi library and the real Lumisk manager.
#include "devices/lumiskmanager.h"
#include "devices/machineprofile.h"
#include "fancurve/curvepointmodel.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancollections.h"
#include "fancurve/fancurvecommands.h"
#include "fancurve/fancurvefile.h"
#include "fancurve/fancurvetoolmanager.h"
#include "settings/appsettings.h"
#include "simmachine.h"
#include "simserver.h"
#include "simvelmora.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The data folder whose path the build passes in as a macro. Tests compare against these files and
// read them as sources, but work on copies under a temporary folder.
const QString kShipped = QStringLiteral(FANCURVE_DATA_DIR);
// The upper bound for the QTRY waits that name it. Such a wait ends as soon as its condition
// holds, so the full ten seconds are spent only when a test is about to fail.
constexpr int kTimeoutMs = 10000;

// Holds the upload thread in a pause until the test opens it.
class Gate
{
public:
    // Counts the caller before it sleeps, so a test that sees waiting() reach 1 knows the upload
    // thread has arrived. The condition variable gives up the mutex while it sleeps, which lets
    // waiting() and open() take it meanwhile. Because the predicate tests m_open, an open() that
    // came first is not missed: the caller passes straight through.
    void wait()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        ++m_waiting;
        m_opened.wait(guard, [this] { return m_open; });
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_open = true;
        }
        // Notified after the lock is released, so the woken thread can take the mutex at once to
        // check m_open again. The gate stays open from here on: later pauses pass without
        // stopping.
        m_opened.notify_all();
    }
    int waiting()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_waiting;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    // Counts arrivals, not threads held right now: it does not go down when the gate opens. With a
    // handler that waits in each pause it keeps growing during the rest of the upload, so tests
    // compare it with 1 before they open the gate.
    int m_waiting = 0;
    bool m_open = false;
};

// A file that cannot be opened reads as an empty array, the same as an empty file. Tests that care
// about a file being absent ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can plant a file in a folder the tool has not made
// yet. Replaces an existing file, and returns true only when every byte was accepted.
bool writeAll(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Loads the file into a fresh model, so the result is what stands on disk and not what the tool
// holds in memory. This tells a written edit from one that is still waiting to be saved.
QVector<int> curveTemperatures(const QString &profilePath, int fanIndex)
{
    DeviceFanCurveModel model;
    FanCurveFile::loadCurveFile(profilePath, model);
    return model.curveAt(fanIndex)->temperatures();
}

// Points of a curve as "temperature:rpm" texts, to compare a file's curve with the controller's.
QStringList pointsOf(const FanCurveModel &curve)
{
    QStringList points;
    for (int i = 0; i < curve.rising().size(); ++i)
        points << QStringLiteral("%1:%2").arg(curve.temperatures().at(i)).arg(curve.rpms().at(i));
    return points;
}

// A second custom profile: every fan a little hotter than the seed.
const QByteArray kNightProfile = R"(<?xml version="1.0"?>
<FanCurve>
	<Fan name="CPU_FAN1">
		<Rising>
			<Temperatures>50,58,66,74,82,90,98</Temperatures>
			<RPM>450,650,850,1050,1450,1850,2100</RPM>
			<SetupTime>2,2,2,2,2,2,2</SetupTime>
			<ChangeRate>3,3,3,3,3,3,3</ChangeRate>
		</Rising>
		<Falling>
			<Temperatures>50,58,66,74,82,90,98</Temperatures>
			<SetupTime>2,2,2,2,2,2,2</SetupTime>
			<ChangeRate>3,3,3,3,3,3,3</ChangeRate>
		</Falling>
	</Fan>
</FanCurve>
)";

} // namespace

// Each test runs in its own folder pair, against its own emulated controller, with the pauses of
// an upload replaced by a recorder that does not sleep. The tool is a local of the test while
// device, server and settings are members, so the tool is destroyed before cleanup() takes away
// what it points to. Work on the upload thread comes back through the event loop, so tests wait
// for applySettingsFinished before they check results.
class TestFanCurveToolManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setupRefreshesPresetsAndSeedsProfilesOnce();
    void seedingCutShortIsDoneAgainInFull();
    void installedPresetsBesideTheProgramFolderWin();
    void emptyProfileFolderMeansNoProfile();
    void toolStateAtStart_data();
    void toolStateAtStart();
    void curvesFollowModeAndProfile();
    void editsRewriteTheProfile();
    void dragBurstWritesOnce();
    void pendingSaveFollowsModeAndProfileChanges();
    void destroyingRightAfterAnEditLosesNothing();
    void damagedProfileIsKeptAside();
    void profileNamesLeadingElsewhereAreRefused();

    void applySettings_data();
    void applySettings();
    void applyWithoutDeviceOrMode();
    void uploadRunsOnItsOwnThread();
    void uploadRecordsTheProfileItSent();
    void detachingTheDeviceStopsTheUpload_data();
    void detachingTheDeviceStopsTheUpload();
    void detachingAndDestroyingDuringTheDefaultPause();
    void commitCarriesTheConfiguredKey_data();
    void commitCarriesTheConfiguredKey();
    void controllerGoneMidUpload_data();
    void controllerGoneMidUpload();
    void unsendableCurveIsNotUploaded();
    void customModeAnswerLostAfterCommitStillCounts();
    void failedModeCommand();
    void hardwareModeFromTheController();
    void modeNeverReadBackUnlocksTheScreens();

    void resetProfile();
    void resetRightAfterADragBackIsWritten();
    void baseLineAndLabels();

private:
    std::unique_ptr<FanCurveToolManager> makeTool();
    void startDevice();
    std::deque<std::string> velmoraCommands();
    quint64 velmoraCommandCount();
    QVector<int> pauses();
    // Runs on the upload thread in every pause, after the pause is recorded.
    void setOnPause(std::function<void(int)> onPause);
    // A profile in the user's folder, the copy the tool reads and rewrites. The seeds it came from
    // lie under m_appDir.
    QString profilePath(const QString &name) const { return m_dataDir + QStringLiteral("/data/advances/") + name; }
    QString toolStatePath() const { return m_dataDir + QStringLiteral("/fancurvetool.xml"); }

    // Shared by the whole run. Tests stay apart through the subfolder that init() names after the
    // test and its data row.
    QTemporaryDir m_dir;
    // The user's data folder, which the tool writes to. m_appDir stands for the installation,
    // which the tool copies presets and seeds from.
    QString m_dataDir;
    QString m_appDir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SimServer> m_server;
    std::unique_ptr<LumiskManager> m_device;
    // The pauses run on the upload thread.
    std::mutex m_pauseLock;
    // Lengths of the pauses so far, in order, guarded by m_pauseLock because the upload thread
    // appends while the test thread reads.
    QVector<int> m_pauses;
    // Guarded by m_pauseLock as well. Handlers often hold references to locals of a test, so one
    // must not outlive the test that set it.
    std::function<void(int)> m_onPause;
};

void TestFanCurveToolManager::init()
{
    QVERIFY(m_dir.isValid());
    // The row's tag is part of the name, with spaces replaced, so rows do not see each other's
    // files: the row "no file" of toolStateAtStart gets the folder "toolStateAtStart-no_file". A
    // test without data has no tag and its folder name just ends in the dash.
    const QString root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                                        + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    m_dataDir = root + QStringLiteral("/Vorlant/Pellix Dashboard");
    m_appDir = root + QStringLiteral("/program");
    // Only the data folder itself is made. Its data/advances folder must stay absent, since an
    // existing one, even empty, keeps the tool from seeding profiles.
    QDir().mkpath(m_dataDir);
    // The shipped files are copied into a program folder of the test's own, so tests can add, edit
    // or remove installed files without touching the originals.
    for (const QString &file : {QStringLiteral("defaults/quietmode.xml"), QStringLiteral("defaults/balancemode.xml"),
                                QStringLiteral("advances/Custom.xml")})
        QVERIFY(writeAll(m_appDir + QStringLiteral("/data/") + file, readAll(kShipped + QLatin1Char('/') + file)));
    QVERIFY(writeAll(m_appDir + QStringLiteral("/data/advances/night.xml"), kNightProfile));

    m_settings = std::make_unique<AppSettings>(m_dataDir, root + QStringLiteral("/native.ini"));
    // The platform code that most tests run with. It selects the fan labels and the mask in the
    // commit command, 0xDF for code 3 in the rows of applySettings_data().
    m_settings->setSystemValue(3);
    {
        // The previous test's handler may refer to a Gate or an atomic on that test's stack, which
        // is gone by now. Dropping it here, along with the recorded pauses, also lets
        // pauses().size() count from zero.
        std::lock_guard<std::mutex> guard(m_pauseLock);
        m_pauses.clear();
        m_onPause = nullptr;
    }

    m_server = std::make_unique<SimServer>(std::make_unique<SimMachine>(SimMachine::Kind::Velmora, 0),
                                           (root + QStringLiteral(".sock")).toStdString());
    std::string error;
    QVERIFY2(m_server->start(&error), error.c_str());
    // Set before a test creates its device, so that the connection leads to this test's server and
    // not to the one of the test before.
    qputenv("PELLIX_SIM_SOCKET", QByteArray::fromStdString(m_server->socketPath()));
}

// Users go before what they use: the device manager talks to the server and holds a pointer to the
// settings, so it is destroyed first.
void TestFanCurveToolManager::cleanup()
{
    m_device.reset();
    m_server.reset();
    m_settings.reset();
}

// Builds a tool whose pause function records the requested length and returns at once, so a full
// upload takes no real waiting time. A test that needs the upload to stand still blocks in the
// handler given to setOnPause().
std::unique_ptr<FanCurveToolManager> TestFanCurveToolManager::makeTool()
{
    return std::make_unique<FanCurveToolManager>(m_settings.get(), m_appDir, [this](int milliseconds) {
        std::function<void(int)> onPause;
        {
            std::lock_guard<std::mutex> guard(m_pauseLock);
            m_pauses.append(milliseconds);
            // Copied under the lock but called after it is released. Handlers call pauses(), which
            // takes the same mutex. Calling them with the lock held would deadlock, since
            // std::mutex is not recursive.
            onPause = m_onPause;
        }
        if (onPause)
            onPause(milliseconds);
    });
}

QVector<int> TestFanCurveToolManager::pauses()
{
    std::lock_guard<std::mutex> guard(m_pauseLock);
    return m_pauses;
}

void TestFanCurveToolManager::setOnPause(std::function<void(int)> onPause)
{
    std::lock_guard<std::mutex> guard(m_pauseLock);
    m_onPause = std::move(onPause);
}

// The ids have to be set before probe(), which does the search. Tests that need a certain firmware
// tell the server before they call this.
void TestFanCurveToolManager::startDevice()
{
    m_device = std::make_unique<LumiskManager>(m_settings.get());
    m_device->setVid(QStringLiteral("7C3A"));
    m_device->setPid(QStringLiteral("0D27"));
    QVERIFY(m_device->probe());
}

std::deque<std::string> TestFanCurveToolManager::velmoraCommands()
{
    // The lambda returns by value, so what leaves withMachine() is a copy of the log and stays
    // valid while the controller takes further commands.
    return m_server->withMachine([](SimMachine &m) { return m.velmora()->recentCommands(); });
}

// A running total. Tests note it before an action and check the difference, which shows how many
// commands the action sent whatever the probe sent earlier.
quint64 TestFanCurveToolManager::velmoraCommandCount()
{
    return m_server->withMachine([](SimMachine &m) { return m.velmora()->commandCount(); });
}

void TestFanCurveToolManager::setupRefreshesPresetsAndSeedsProfilesOnce()
{
    {
        // The block ends this tool's life, so that the one made further down behaves as a second
        // start on the same folders.
        auto tool = makeTool();
        QCOMPARE(readAll(m_dataDir + "/data/defaults/quietmode.xml"), readAll(kShipped + "/defaults/quietmode.xml"));
        QCOMPARE(readAll(m_dataDir + "/data/defaults/balancemode.xml"), readAll(kShipped + "/defaults/balancemode.xml"));
        QCOMPARE(tool->profiles(), (QStringList{"Custom.xml", "night.xml"}));
        QCOMPARE(tool->currentProfile(), QStringLiteral("Custom.xml"));
        QCOMPARE(tool->currentProfileIndex(), 0);
    }
    // Edits to a preset are lost at the next start; edits to a profile are kept, and
    // seeds added to the installation later are not copied over the user's folder.
    QVERIFY(writeAll(m_dataDir + "/data/defaults/quietmode.xml", "edited"));
    QVERIFY(writeAll(profilePath("Custom.xml"), kNightProfile));
    QVERIFY(writeAll(m_appDir + "/data/advances/Another.xml", kNightProfile));
    QVERIFY(writeAll(profilePath("alpha.XML"), kNightProfile));
    // The user's preset folder mirrors the installation: a preset removed there has to vanish from
    // the user's folder at the next start, not linger as an old copy.
    QVERIFY(QFile::remove(m_appDir + "/data/defaults/balancemode.xml"));

    auto tool = makeTool();
    QCOMPARE(readAll(m_dataDir + "/data/defaults/quietmode.xml"), readAll(kShipped + "/defaults/quietmode.xml"));
    QVERIFY(!QFile::exists(m_dataDir + "/data/defaults/balancemode.xml"));
    QCOMPARE(readAll(profilePath("Custom.xml")), kNightProfile);
    QVERIFY(!QFile::exists(profilePath("Another.xml")));
    // Shows two rules of the list: the extension matches in either case, and names sort without
    // regard to case. A sort by character code would put "Custom.xml" before "alpha.XML".
    QCOMPARE(tool->profiles(), (QStringList{"alpha.XML", "Custom.xml", "night.xml"}));
}

// A start killed while it seeded leaves its gathering folder, never a profile folder
// that lacks seeds: the next start seeds them all.
void TestFanCurveToolManager::seedingCutShortIsDoneAgainInFull()
{
    // Plants the remains of an interrupted start: the gathering folder with a truncated seed, and
    // no advances folder. The tool must neither take the truncated file over nor leave the
    // gathering folder behind.
    QVERIFY(writeAll(m_dataDir + "/data/advances.new/Custom.xml", "<FanCurve>"));
    auto tool = makeTool();
    QCOMPARE(tool->profiles(), (QStringList{"Custom.xml", "night.xml"}));
    QCOMPARE(readAll(profilePath("Custom.xml")), readAll(kShipped + "/advances/Custom.xml"));
    QVERIFY(!QFileInfo::exists(m_dataDir + "/data/advances.new"));
}

void TestFanCurveToolManager::installedPresetsBesideTheProgramFolderWin()
{
    // This path resolves to a data folder next to the program folder. It is used instead of the
    // one inside, not merged with it: balancemode.xml exists only inside, so it must not reach the
    // user's folder.
    QVERIFY(writeAll(m_appDir + "/../data/defaults/quietmode.xml", kNightProfile));
    auto tool = makeTool();
    QCOMPARE(readAll(m_dataDir + "/data/defaults/quietmode.xml"), kNightProfile);
    QVERIFY(!QFile::exists(m_dataDir + "/data/defaults/balancemode.xml"));
}

void TestFanCurveToolManager::emptyProfileFolderMeansNoProfile()
{
    // The existence of the folder marks seeding as done, whatever it contains. A user who deleted
    // every profile therefore does not get the seeds back, and the tool has to cope with index -1
    // and an empty name.
    QDir().mkpath(m_dataDir + "/data/advances");
    auto tool = makeTool();
    QVERIFY(tool->profiles().isEmpty());
    QVERIFY(tool->currentProfile().isEmpty());
    QCOMPARE(tool->currentProfileIndex(), -1);
    QVERIFY(!tool->resetProfile());
}

void TestFanCurveToolManager::toolStateAtStart_data()
{
    QTest::addColumn<QByteArray>("toolState");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("profileIndex");
    QTest::addColumn<QVector<int>>("cpuTemperatures");

    const QVector<int> balancedCpu{40, 50, 60, 70, 80, 90, 95};
    const QVector<int> night{50, 58, 66, 74, 82, 90, 98};
    const QVector<int> quietCpu{40, 50, 60, 70, 80, 90, 95};
    // Without a state file the tool starts in mode 1, balanced, and picks the first profile in the
    // list. The custom profile's curves are not loaded, since the mode decides which file fills
    // the model.
    QTest::newRow("no file") << QByteArray() << 1 << "Custom.xml" << 0 << balancedCpu;
    QTest::newRow("custom profile") << QByteArray("<FanCurveTool><Mode>2</Mode><LastActiveProfile>night.xml</LastActiveProfile></FanCurveTool>")
                                    << 2 << "night.xml" << 1 << night;
    // A recorded profile that no longer exists gives way to the first one in the list, and its
    // curves are loaded: 45, 55, 65 and so on are the temperatures of Custom.xml.
    QTest::newRow("profile that is gone") << QByteArray("<FanCurveTool><Mode>2</Mode><LastActiveProfile>gone.xml</LastActiveProfile></FanCurveTool>")
                                          << 2 << "Custom.xml" << 0 << QVector<int>{45, 55, 65, 75, 85, 90, 95};
    QTest::newRow("quiet") << QByteArray("<FanCurveTool><Mode>0</Mode><LastActiveProfile>BALANCED</LastActiveProfile></FanCurveTool>")
                           << 0 << "Custom.xml" << 0 << quietCpu;
    QTest::newRow("balanced") << QByteArray("<FanCurveTool><Mode>1</Mode><LastActiveProfile>night.xml</LastActiveProfile></FanCurveTool>")
                              << 1 << "night.xml" << 1 << balancedCpu;
    // With no profile element the name stays empty while the index is 0. There is no file to load,
    // so the model keeps the quiet preset, which serves as the base beneath every custom profile.
    QTest::newRow("custom without a profile loads the quiet preset")
        << QByteArray("<FanCurveTool><Mode>2</Mode></FanCurveTool>") << 2 << "" << 0 << quietCpu;
    // A missing mode gives -1, which is no valid choice. The screens show the quiet curves, and
    // applySettings() refuses to run until a mode is picked.
    QTest::newRow("no mode") << QByteArray("<FanCurveTool><LastActiveProfile>night.xml</LastActiveProfile></FanCurveTool>")
                             << -1 << "night.xml" << 1 << quietCpu;
}

void TestFanCurveToolManager::toolStateAtStart()
{
    QFETCH(QByteArray, toolState);
    QFETCH(int, mode);
    QFETCH(QString, profile);
    QFETCH(int, profileIndex);
    QFETCH(QVector<int>, cpuTemperatures);

    // Written before the tool is made, because the constructor reads the state.
    if (!toolState.isEmpty())
        QVERIFY(writeAll(toolStatePath(), toolState));
    auto tool = makeTool();
    QCOMPARE(tool->fanCurveModel()->currentMode(), mode);
    QCOMPARE(tool->fanCurveModel()->hardwareMode(), mode);
    QCOMPARE(tool->currentProfile(), profile);
    QCOMPARE(tool->currentProfileIndex(), profileIndex);
    // With no file the name stays at its default, "BALANCED". Once a file was read, it follows the
    // profile the tool settled on: the quiet row records "BALANCED", but the tool reports
    // "Custom.xml".
    QCOMPARE(tool->lastActiveProfile(), toolState.isEmpty() ? QStringLiteral("BALANCED") : profile);
    QCOMPARE(tool->fanCurveModel()->curveAt(3)->temperatures(), cpuTemperatures);
    // The quiet and balanced presets share the same CPU temperatures, so only the speeds tell them
    // apart: the first point is 700 rpm in balanced and 500 rpm in quiet.
    if (mode == DeviceFanCurveModel::BalancedMode)
        QCOMPARE(tool->fanCurveModel()->curveAt(3)->rpms(), (QVector<int>{700, 850, 1050, 1300, 1600, 1900, 2100}));
}

void TestFanCurveToolManager::curvesFollowModeAndProfile()
{
    auto tool = makeTool();
    DeviceFanCurveModel *model = tool->fanCurveModel();
    QSignalSpy lastActive(tool.get(), &FanCurveToolManager::lastActiveProfileChanged);

    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    QCOMPARE(model->curveAt(3)->rpms(), (QVector<int>{500, 600, 750, 950, 1250, 1700, 2100}));
    QCOMPARE(model->curveAt(0)->temperatures(), (QVector<int>{40, 50, 60, 70, 75, 80, 85}));
    // The mode change is recorded with the hardware mode the controller still runs.
    tool->flushFiles();
    // Choosing a mode in the editor only changes the current mode. The state file keeps 1, since
    // nothing was applied to the controller.
    QCOMPARE(readAll(toolStatePath()), FanCurveFile::toolStateDocument(1, QStringLiteral("BALANCED")));

    model->setCurrentMode(DeviceFanCurveModel::BalancedMode);
    QCOMPARE(model->curveAt(3)->rpms(), (QVector<int>{700, 850, 1050, 1300, 1600, 1900, 2100}));

    model->setCurrentMode(DeviceFanCurveModel::CustomMode);
    QCOMPARE(model->curveAt(3)->temperatures(), (QVector<int>{45, 55, 65, 75, 85, 90, 95}));
    QCOMPARE(tool->pointModel()->rowCount(), 7);
    QCOMPARE(tool->pointModel()->getPoint(0, QStringLiteral("xValue")), QVariant(40.0));  // GPU fan 1 is selected

    // night.xml describes CPU fan 1 only: the other fans fall back to the quiet preset.
    tool->setCurrentProfile(QStringLiteral("night.xml"));
    QCOMPARE(model->curveAt(3)->temperatures(), (QVector<int>{50, 58, 66, 74, 82, 90, 98}));
    QCOMPARE(model->curveAt(4)->rpms(), (QVector<int>{500, 600, 750, 950, 1250, 1700, 2100}));
    QCOMPARE(tool->currentProfileIndex(), 0);  // writing the profile does not move the index

    tool->setSelectedDeviceIndex(3);
    QCOMPARE(tool->pointModel()->getPoint(6, QStringLiteral("xValue")), QVariant(98.0));
    // Three mode changes and one profile change came before, and each is expected to announce the
    // last active profile at least once.
    QVERIFY(lastActive.count() >= 4);

    // In a preset mode the editor keeps the points it showed.
    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    tool->setSelectedDeviceIndex(0);
    // Fan 0 is selected, but 98 is still the last point of CPU fan 1 from night.xml. Preset curves
    // are not handed to the editor, so that a drag cannot edit them.
    QCOMPARE(tool->pointModel()->getPoint(6, QStringLiteral("xValue")), QVariant(98.0));
}

// Follows single edits from the point model to the profile on disk. flushFiles() writes a waiting
// save at once, so the test can tell "nothing to save" from "not saved yet".
void TestFanCurveToolManager::editsRewriteTheProfile()
{
    auto tool = makeTool();
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->setSelectedDeviceIndex(3);
    const QByteArray before = readAll(profilePath("Custom.xml"));
    QSignalSpy saved(tool.get(), &FanCurveToolManager::profileSaved);
    QSignalSpy rejected(tool->fanCurveModel()->curveAt(3).data(), &FanCurveModel::rejectNewTemp);

    // Moves that leave the curves as the file has them write nothing: a refused one,
    // and one to where the point already is.
    tool->pointModel()->setPoint(2, 56, 1000);
    // The refused move asked for 56 °C, one degree from the neighbour at 55. This one hits the
    // present position, so it counts as neither a rejection nor a change.
    tool->pointModel()->setPoint(2, 65, 1000);
    tool->flushFiles();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(readAll(profilePath("Custom.xml")), before);

    // The editor works with fractions of a degree, but the file holds whole ones: 66.6 is stored
    // as 67.
    tool->pointModel()->setPoint(2, 66.6, 1111.5);
    tool->flushFiles();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0), (QVariantList{QStringLiteral("Custom.xml"), true}));
    QCOMPARE(curveTemperatures(profilePath("Custom.xml"), 3), (QVector<int>{45, 55, 67, 75, 85, 90, 95}));

    // Once written, a refused move writes nothing either.
    tool->pointModel()->setPoint(2, 56, 1000);
    tool->flushFiles();
    QCOMPARE(rejected.count(), 2);
    QCOMPARE(saved.count(), 1);
}

// The moves are made without returning to the event loop, so the delayed save cannot run between
// them. One save then has to carry the result of all six.
void TestFanCurveToolManager::dragBurstWritesOnce()
{
    auto tool = makeTool();
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->setSelectedDeviceIndex(3);
    const QByteArray before = readAll(profilePath("Custom.xml"));
    QSignalSpy saved(tool.get(), &FanCurveToolManager::profileSaved);

    // Point 2 (65 °C, between 55 and 75) dragged up and back, once refused next to point 3.
    for (const double x : {66.0, 68.0, 70.0, 73.0, 69.0, 67.4})
        tool->pointModel()->setPoint(2, x, 1200);
    // Still the old contents: the edits so far live in the model and in the waiting save only.
    QCOMPARE(readAll(profilePath("Custom.xml")), before);

    // This wait runs the event loop, which lets the delayed save come due by itself, without
    // flushFiles().
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, kTimeoutMs);
    QCOMPARE(saved.at(0), (QVariantList{QStringLiteral("Custom.xml"), true}));
    DeviceFanCurveModel written;
    FanCurveFile::loadCurveFile(profilePath("Custom.xml"), written);
    // The last accepted move was to 67.4, stored as 67. The move to 73, two degrees below point 3
    // at 75, was refused and left no trace.
    QCOMPARE(written.curveAt(3)->temperatures(), (QVector<int>{45, 55, 67, 75, 85, 90, 95}));
    QCOMPARE(written.curveAt(3)->rpms().at(2), 1200);
    // Nothing is waiting any more, so a flush must not write the same contents a second time.
    tool->flushFiles();
    QCOMPARE(saved.count(), 1);
}

void TestFanCurveToolManager::pendingSaveFollowsModeAndProfileChanges()
{
    auto tool = makeTool();
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->setSelectedDeviceIndex(3);
    const QByteArray custom = readAll(profilePath("Custom.xml"));
    const QByteArray night = readAll(profilePath("night.xml"));
    const QVector<int> edited{30, 55, 65, 75, 85, 90, 95};

    tool->pointModel()->setPoint(0, 30, 500);

    // A mode round trip reloads the profile while its save still waits: the curves
    // come from that save, not from the file it has not reached yet.
    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    // Entering custom mode loads the profile again. Reading the file at this point would bring
    // back 45 °C for the first point and silently undo the edit to 30.
    model->setCurrentMode(DeviceFanCurveModel::CustomMode);
    QCOMPARE(readAll(profilePath("Custom.xml")), custom);
    QCOMPARE(model->curveAt(3)->temperatures(), edited);

    // Another profile takes over only after the save went to the profile it was made for.
    tool->setCurrentProfile(QStringLiteral("night.xml"));
    QCOMPARE(model->curveAt(3)->temperatures(), (QVector<int>{50, 58, 66, 74, 82, 90, 98}));
    tool->setCurrentProfile(QStringLiteral("Custom.xml"));
    QCOMPARE(model->curveAt(3)->temperatures(), edited);
    tool->flushFiles();
    // The edit ended up in Custom.xml, where it was made, although night.xml was the current
    // profile in between. night.xml must come out byte for byte as it was.
    QCOMPARE(curveTemperatures(profilePath("Custom.xml"), 3), edited);
    QCOMPARE(readAll(profilePath("night.xml")), night);
}

// Neither flushFiles() nor the event loop runs between the edit and the end of the block, so the
// destructor alone has to write the waiting save.
void TestFanCurveToolManager::destroyingRightAfterAnEditLosesNothing()
{
    {
        auto tool = makeTool();
        tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
        tool->setSelectedDeviceIndex(4);
        tool->pointModel()->setPoint(6, 99, 2000);
    }
    DeviceFanCurveModel written;
    FanCurveFile::loadCurveFile(profilePath("Custom.xml"), written);
    QCOMPARE(written.curveAt(4)->temperatures().at(6), 99);
    QCOMPARE(written.curveAt(4)->rpms().at(6), 2000);
}

void TestFanCurveToolManager::damagedProfileIsKeptAside()
{
    // Cuts the file inside the list of speeds. The tag takes five of the ten characters, so the
    // text ends in "<RPM>450,6", with every open element left unclosed.
    const QByteArray damaged = kNightProfile.left(kNightProfile.indexOf("<RPM>") + 10);
    QVERIFY(writeAll(profilePath("night.xml"), damaged));
    // Writing night.xml above already created the profile folder, so the tool will not seed it.
    // Custom.xml has to be put there by hand.
    QVERIFY(writeAll(profilePath("Custom.xml"), readAll(kShipped + "/advances/Custom.xml")));
    QVERIFY(writeAll(toolStatePath(), "<FanCurveTool><Mode>2</Mode><LastActiveProfile>night.xml</LastActiveProfile></FanCurveTool>"));

    auto tool = makeTool();
    QCOMPARE(tool->currentProfile(), QStringLiteral("night.xml"));
    // Reading it leaves it as it is.
    QCOMPARE(readAll(profilePath("night.xml")), damaged);

    tool->setSelectedDeviceIndex(3);
    tool->pointModel()->setPoint(0, 30, 500);
    tool->flushFiles();
    QCOMPARE(readAll(profilePath("night.xml.bad")), damaged);
    // Nothing of the damaged file was used: apart from the moved first point, these are the quiet
    // preset's temperatures. The temperatures before the cut, 50, 58, 66 and so on, do not show
    // up.
    QCOMPARE(curveTemperatures(profilePath("night.xml"), 3), (QVector<int>{30, 50, 60, 70, 80, 90, 95}));

    // Once written whole, later saves replace it without another copy.
    QVERIFY(QFile::remove(profilePath("night.xml.bad")));
    // The file on disk is now one the tool wrote itself, so it can be replaced directly. Another
    // copy here would overwrite the user's damaged original with a good file.
    tool->pointModel()->setPoint(0, 31, 500);
    tool->flushFiles();
    QCOMPARE(curveTemperatures(profilePath("night.xml"), 3), (QVector<int>{31, 50, 60, 70, 80, 90, 95}));
    QVERIFY(!QFile::exists(profilePath("night.xml.bad")));
    QCOMPARE(tool->profiles(), (QStringList{"Custom.xml", "night.xml"}));
}

void TestFanCurveToolManager::profileNamesLeadingElsewhereAreRefused()
{
    auto tool = makeTool();
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->flushFiles();
    const QByteArray toolState = readAll(toolStatePath());
    // Seen from data/advances this name leads two folders up, to the tool's own state file. Were
    // it accepted, the edit below or the reset would replace that state with a fan curve.
    tool->setCurrentProfile(QStringLiteral("../../fancurvetool.xml"));
    tool->setSelectedDeviceIndex(3);
    tool->pointModel()->setPoint(0, 20, 500);
    QVERIFY(!tool->resetProfile());
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), toolState);
    // The refused name must not turn into a new file inside the folder either.
    QCOMPARE(QDir(m_dataDir + "/data/advances").entryList(QDir::Files), (QStringList{"Custom.xml", "night.xml"}));
}

void TestFanCurveToolManager::applySettings_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("platformCode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("commands");   // the controller's log: no zero padding
    QTest::addColumn<QString>("source");         // what the controller runs afterwards
    QTest::addColumn<bool>("pending");           // the mode is to be read back

    // The third byte is the mask of fans to switch over and differs between machines. The last
    // four are the default key, which commitCarriesTheConfiguredKey() replaces.
    const QString commit = QStringLiteral("0x20,0x09,0x%1,0x56,0x4C,0x4D,0x52");
    // The expected upload, one command for each of six fans with fan and mode as third and fourth
    // byte. The ellipsis marks a text of which only the start is compared: for fan 3 in custom
    // mode that is "0x20,0x05,0x03,0x02,".
    auto curves = [](int mode) {
        QStringList texts;
        for (int fan = 0; fan < 6; ++fan)
            texts << QStringLiteral("0x20,0x05,0x0%1,0x0%2,…").arg(fan).arg(mode);
        return texts;
    };

    // From firmware 0.6.0 on a preset takes a single set-mode command. Quiet is mode 0, and since
    // the log leaves out trailing zeros, its mode byte does not appear.
    QTest::newRow("quiet on hardware profiles") << "0.6.2" << 3 << 0 << QStringList{"0x20,0x13"} << "quiet" << true;
    // Guards the version comparison: part by part 0.10.0 is newer than 0.6.0, while as plain text
    // it would sort before it and wrongly trigger an upload.
    QTest::newRow("quiet on firmware 0.10.0") << "0.10.0" << 3 << 0 << QStringList{"0x20,0x13"} << "quiet" << true;
    QTest::newRow("balanced on hardware profiles") << "0.6.0" << 3 << 1 << QStringList{"0x20,0x13,0x01"} << "balanced"
                                                   << true;
    // Custom curves have to be uploaded even here: six curves, the commit, then set-mode with 2,
    // eight commands in all. Older firmware gets the first seven and no set-mode.
    QTest::newRow("custom on hardware profiles") << "1.0.0" << 3 << 2
                                                 << curves(2) + QStringList{commit.arg("DF"), "0x20,0x13,0x02"}
                                                 << "uploaded" << true;
    QTest::newRow("quiet on older firmware") << "0.5.9" << 3 << 0 << curves(0) + QStringList{commit.arg("DF")}
                                             << "uploaded" << false;
    QTest::newRow("balanced on older firmware, Velmora Lite") << "0.5.9" << 4 << 1
                                                              << curves(1) + QStringList{commit.arg("B8")} << "uploaded"
                                                              << false;
    QTest::newRow("custom on older firmware, other machine") << "0.5.9" << 0 << 2
                                                             << curves(2) + QStringList{commit.arg("9B")} << "uploaded"
                                                             << false;
}

// Checks one apply from end to end: the commands sent, the curves the controller then runs, and
// what the tool records. Each row picks firmware, machine and mode.
void TestFanCurveToolManager::applySettings()
{
    QFETCH(QString, firmware);
    QFETCH(int, platformCode);
    QFETCH(int, mode);
    QFETCH(QStringList, commands);
    QFETCH(QString, source);
    QFETCH(bool, pending);

    m_settings->setSystemValue(platformCode);
    QCOMPARE(QString::fromStdString(m_server->control("firmware velmora " + firmware.toStdString())), QStringLiteral("ok"));
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    QCOMPARE(m_device->fanCurveModel(), tool->fanCurveModel());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(mode);
    // The spies are made after the mode change, so that they count only what applySettings()
    // causes.
    QSignalSpy stateChanged(model, &DeviceFanCurveModel::hardwareStateChanged);
    QSignalSpy applyingChanged(tool.get(), &FanCurveToolManager::applyingChanged);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    const quint64 before = velmoraCommandCount();

    // True means only that the work was started. Its outcome arrives later in
    // applySettingsFinished.
    QVERIFY(tool->applySettings());
    QVERIFY(tool->applying());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!tool->applying());
    QCOMPARE(applyingChanged.count(), 2);

    QCOMPARE(velmoraCommandCount() - before, quint64(commands.size()));
    const std::deque<std::string> log = velmoraCommands();
    const QStringList sent = [&] {
        QStringList texts;
        // Takes the newest entries of the log, as many as the row expects. The count checked just
        // before ensures that all of them came from this apply.
        for (size_t i = log.size() - size_t(commands.size()); i < log.size(); ++i)
            texts << QString::fromStdString(log[i]);
        return texts;
    }();
    for (int i = 0; i < commands.size(); ++i) {
        // The ellipsis is a single QChar, so chopping one character leaves the prefix to look for.
        if (commands.at(i).endsWith(QStringLiteral("…")))
            QVERIFY2(sent.at(i).startsWith(commands.at(i).chopped(1)), qPrintable(sent.at(i)));
        else
            QCOMPARE(sent.at(i), commands.at(i));
    }

    // What the controller runs is the curve of the file the tool chose.
    const QString file = mode == 0 ? m_dataDir + "/data/defaults/quietmode.xml"
                         : mode == 1 ? m_dataDir + "/data/defaults/balancemode.xml"
                                     : profilePath("Custom.xml");
    DeviceFanCurveModel expected;
    // Loaded in the same two steps as in the tool: the quiet preset first, then the chosen file
    // over it. Fans that the file does not describe keep the quiet curves.
    FanCurveFile::loadCurveFile(m_dataDir + "/data/defaults/quietmode.xml", expected);
    FanCurveFile::loadCurveFile(file, expected);
    // Set-mode runs the controller's own presets on every fan; an upload runs on the fans of the commit mask.
    const int driven = firmware.startsWith(QStringLiteral("0.5")) || mode == 2
                           ? MachineProfile::forCode(platformCode).commitFanMask : 0x3F;
    for (int fan = 0; fan < 6; ++fan) {
        // Fans outside the mask keep their former curve and are skipped. A mask of 0xB8, for
        // instance, has bits 3, 4 and 5 set among the six fans, so fans 0 to 2 are left out.
        if (!(driven & (1 << fan)))
            continue;
        const QStringList running = m_server->withMachine([fan](SimMachine &m) {
            std::string from;
            const SimFanCurve &curve = m.velmora()->curveInForce(fan, &from);
            QStringList points;
            for (size_t i = 0; i < curve.temperatures.size(); ++i)
                points << QStringLiteral("%1:%2").arg(curve.temperatures[i]).arg(curve.rpm[i]);
            // The source is appended as one more entry, so a single comparison covers both the
            // points and where the controller took them from.
            return points << QString::fromStdString(from);
        });
        QCOMPARE(running, pointsOf(*expected.curveAt(fan)) << source);
    }

    QCOMPARE(model->hardwareMode(), mode);
    // The last active profile is a file name only for custom mode. Both presets, quiet included,
    // are recorded as "BALANCED".
    QCOMPARE(tool->lastActiveProfile(), mode == 2 ? QStringLiteral("Custom.xml") : QStringLiteral("BALANCED"));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), FanCurveFile::toolStateDocument(mode, tool->lastActiveProfile()));
    QCOMPARE(m_device->modePendingFlag(), pending);
    // The screens stay locked until the controller's mode is read back.
    QCOMPARE(model->hardwareStateChange(), pending);
    QVERIFY(stateChanged.count() >= 1);
    // One pause of 100 ms follows each of the six curves and one of 500 ms the commit. Tests that
    // stop an upload at a given stage rely on these two lengths.
    if (!pending)
        QCOMPARE(pauses(), (QVector<int>{100, 100, 100, 100, 100, 100, 500}));
}

void TestFanCurveToolManager::applyWithoutDeviceOrMode()
{
    // A state without a mode, which makes the tool start with -1 and lets the second refusal below
    // be reached with a device present.
    QVERIFY(writeAll(toolStatePath(), "<FanCurveTool><LastActiveProfile>Custom.xml</LastActiveProfile></FanCurveTool>"));
    auto tool = makeTool();
    QCOMPARE(tool->fanCurveModel()->currentMode(), -1);
    QSignalSpy applyingChanged(tool.get(), &FanCurveToolManager::applyingChanged);
    QSignalSpy stateChanged(tool->fanCurveModel(), &DeviceFanCurveModel::hardwareStateChanged);
    QVERIFY(!tool->applySettings());   // no device

    startDevice();
    tool->setDevice(m_device.get());
    const quint64 before = velmoraCommandCount();
    QVERIFY(!tool->applySettings());   // no mode chosen
    QCOMPARE(velmoraCommandCount(), before);
    // Both refusals happen before any state changes, so the screens do not flicker through a
    // locked state.
    QCOMPARE(applyingChanged.count(), 0);
    QCOMPARE(stateChanged.count(), 0);
}

void TestFanCurveToolManager::uploadRunsOnItsOwnThread()
{
    m_server->control("firmware velmora 0.5.9");
    startDevice();
    // Declared before the tool, so it is destroyed after it: the upload thread may still be using
    // the gate while the tool winds down.
    Gate gate;
    std::atomic<QThread *> pauseThread{nullptr};
    auto tool = makeTool();
    setOnPause([this, &gate, &pauseThread](int) {
        pauseThread = QThread::currentThread();
        // The length is recorded before the handler runs, so the size is 1 in the first pause.
        // Later pauses pass the gate by.
        if (pauses().size() == 1)
            gate.wait();
    });
    tool->setDevice(m_device.get());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    QSignalSpy applyingChanged(tool.get(), &FanCurveToolManager::applyingChanged);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    const quint64 before = velmoraCommandCount();

    QVERIFY(tool->applySettings());
    // The upload is held in the pause after its first curve while the interface thread goes on.
    QVERIFY(velmoraCommandCount() - before <= 1);
    // From here the upload thread is known to be held. Before this point it may or may not have
    // sent its first curve, so the check above allows for both.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, kTimeoutMs);
    QCOMPARE(velmoraCommandCount() - before, quint64(1));
    QVERIFY(pauseThread.load() != QThread::currentThread());
    QVERIFY(tool->applying());
    QVERIFY(model->hardwareStateChange());
    QCOMPARE(applyingChanged.count(), 1);
    QCOMPARE(finished.count(), 0);

    // A second upload is refused while one runs, and sends nothing.
    QVERIFY(!tool->applySettings());
    QCOMPARE(velmoraCommandCount() - before, quint64(1));

    gate.open();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // Six curves and the commit. Firmware 0.5.9 gets no set-mode command, so no mode has to be
    // read back and the screens are unlocked right away.
    QCOMPARE(velmoraCommandCount() - before, quint64(7));
    QVERIFY(!tool->applying());
    QCOMPARE(applyingChanged.count(), 2);
    QVERIFY(!model->hardwareStateChange());
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::QuietMode));
}

void TestFanCurveToolManager::uploadRecordsTheProfileItSent()
{
    m_server->control("firmware velmora 0.5.9");
    startDevice();
    Gate gate;
    auto tool = makeTool();
    // Holds the first pause and, once opened, lets all the others through.
    setOnPause([&gate](int) { gate.wait(); });
    tool->setDevice(m_device.get());
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, kTimeoutMs);

    // The editor moves on to another profile while Custom.xml is being uploaded.
    tool->setCurrentProfile(QStringLiteral("night.xml"));
    gate.open();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // The upload belongs to the profile that was current when it started. Recording night.xml here
    // would claim that the controller runs curves it was not sent.
    QCOMPARE(tool->lastActiveProfile(), QStringLiteral("Custom.xml"));
    QCOMPARE(tool->currentProfileIndex(), 0);
    QCOMPARE(tool->currentProfile(), QStringLiteral("night.xml"));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), FanCurveFile::toolStateDocument(2, QStringLiteral("Custom.xml")));
}

// The commit is the dividing line. Before it the controller still runs its old curves and the
// upload counts as failed; after it the new curves are in force and the upload counts as done.
void TestFanCurveToolManager::detachingTheDeviceStopsTheUpload_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("heldPause");      // the upload is held in the first pause of this length
    QTest::addColumn<int>("sent");           // commands the controller got
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("hardwareMode");

    // One curve was sent, no commit: the result is false and the hardware mode stays at 1,
    // balanced.
    QTest::newRow("in a curve pause") << "0.5.9" << 0 << 100 << 1 << false << 1;
    // The committed custom curves run: only the set-mode command is left out.
    QTest::newRow("after the commit") << "0.6.2" << 2 << 500 << 7 << true << 2;
}

void TestFanCurveToolManager::detachingTheDeviceStopsTheUpload()
{
    QFETCH(QString, firmware);
    QFETCH(int, mode);
    QFETCH(int, heldPause);
    QFETCH(int, sent);
    QFETCH(bool, result);
    QFETCH(int, hardwareMode);

    m_server->control("firmware velmora " + firmware.toStdString());
    startDevice();
    Gate gate;
    auto tool = makeTool();
    setOnPause([&gate, heldPause](int milliseconds) {
        // Pauses of 100 ms follow a curve and the one of 500 ms follows the commit, so the length
        // alone picks the stage at which the upload is held.
        if (milliseconds == heldPause)
            gate.wait();
    });
    tool->setDevice(m_device.get());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(mode);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    const quint64 before = velmoraCommandCount();
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, kTimeoutMs);

    // Has to return although the upload thread is still held, since the gate opens only later.
    // After this call the tool may not touch the device, which is deleted next while the upload is
    // unfinished.
    tool->setDevice(nullptr);
    // As the platform manager does at shutdown.
    m_device.reset();
    gate.open();

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), result);
    QCOMPARE(velmoraCommandCount() - before, quint64(sent));
    QVERIFY(!tool->applying());
    // Nobody reads the controller's mode back: the screens are unlocked.
    QVERIFY(!model->hardwareStateChange());
    // Tells apart the two rows: still balanced when the upload broke off between curves, custom
    // when the commit had gone through.
    QCOMPARE(model->hardwareMode(), hardwareMode);

    // With a device again, uploads start again.
    startDevice();
    tool->setDevice(m_device.get());
    // The gate is open by now, so this upload runs through without a stop.
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kTimeoutMs);
    QCOMPARE(finished.at(1).at(0).toBool(), true);
}

void TestFanCurveToolManager::detachingAndDestroyingDuringTheDefaultPause()
{
    m_server->control("firmware velmora 0.5.9");
    startDevice();
    // The default pause waits for real, on the upload's cancellation.
    auto tool = std::make_unique<FanCurveToolManager>(m_settings.get(), m_appDir);
    // No pause function was passed, so this upload really waits between its curves. That gives the
    // test time to detach the device in the middle.
    tool->setDevice(m_device.get());
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::QuietMode);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    const quint64 before = velmoraCommandCount();

    QVERIFY(tool->applySettings());
    QTRY_VERIFY_WITH_TIMEOUT(velmoraCommandCount() > before, kTimeoutMs);
    tool->setDevice(nullptr);
    // Read after the device was detached. The later comparison demands that not one more command
    // leaves once setDevice(nullptr) has returned.
    const quint64 detached = velmoraCommandCount();
    m_device.reset();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(velmoraCommandCount(), detached);

    // Destroyed during an upload, the tool has let go of the device when its destructor
    // returns (ThreadSanitizer reports a use of the deleted device).
    startDevice();
    tool->setDevice(m_device.get());
    QVERIFY(tool->applySettings());
    QTRY_VERIFY_WITH_TIMEOUT(velmoraCommandCount() > detached, kTimeoutMs);
    // The tool has to go first. Its destructor ends the running upload, and only then may the
    // device that upload works with be deleted.
    tool.reset();
    m_device.reset();
}

void TestFanCurveToolManager::commitCarriesTheConfiguredKey_data()
{
    QTest::addColumn<QByteArray>("setting");   // empty: no such setting
    QTest::addColumn<QString>("commit");

    QTest::newRow("default") << QByteArray() << "0x20,0x09,0xDF,0x56,0x4C,0x4D,0x52";
    // The setting is hexadecimal text, and its bytes appear in the command in the order they are
    // written.
    QTest::newRow("configured") << QByteArray("0A 0B 0C 0D") << "0x20,0x09,0xDF,0x0A,0x0B,0x0C,0x0D";
    // Two bytes are not a full key. The default is sent whole, not a mixture of both.
    QTest::newRow("too short falls back") << QByteArray("0A0B") << "0x20,0x09,0xDF,0x56,0x4C,0x4D,0x52";
}

void TestFanCurveToolManager::commitCarriesTheConfiguredKey()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, commit);

    if (!setting.isEmpty()) {
        QVERIFY(writeAll(m_dataDir + "/config/PellixDashboard.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n\t<value name=\"FanCurveCommitKey\">"
                             + setting + "</value>\n</settings>\n"));
        // The settings object from init() was made before this file existed, so a new one is made
        // to pick it up. The platform code has to be set again because it was given to the old
        // object.
        m_settings = std::make_unique<AppSettings>(m_dataDir, m_dataDir + "/native.ini");
        m_settings->setSystemValue(3);
    }
    m_server->control("firmware velmora 0.5.9");
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::QuietMode);

    // The controller refuses a wrong key, but answers: only its log tells what was sent.
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    // On firmware 0.5.9 the commit is the last command of an upload, so it stands at the end of
    // the log.
    QCOMPARE(QString::fromStdString(velmoraCommands().back()), commit);
}

// The faults cover a device that vanishes, one that answers late and one that takes commands
// without answering. All must end alike: no commit, and no record of a successful upload.
void TestFanCurveToolManager::controllerGoneMidUpload_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fault");

    QTest::newRow("unplugged, custom on hardware profiles") << "0.6.2" << 2 << "unplug velmora";
    QTest::newRow("unplugged, quiet on older firmware") << "0.5.9" << 0 << "unplug velmora";
    QTest::newRow("answers too late") << "0.5.9" << 2 << "slow velmora 300";
    QTest::newRow("takes commands but answers nothing") << "0.6.2" << 2 << "fault velmora silent";
}

void TestFanCurveToolManager::controllerGoneMidUpload()
{
    QFETCH(QString, firmware);
    QFETCH(int, mode);
    QFETCH(QString, fault);

    m_server->control("firmware velmora " + firmware.toStdString());
    startDevice();
    // Written on the upload thread and read on the test's. It proves that the fault really took
    // hold, so the failed result below has the intended cause.
    std::atomic<bool> faultInjected{false};
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(mode);
    // Puts the state written for the mode change on disk first. The later comparison then shows
    // only what the failed upload would have added.
    tool->flushFiles();
    const QByteArray toolState = readAll(toolStatePath());
    // The controller goes away after the second curve.
    setOnPause([this, fault, &faultInjected](int) {
        // True in the second pause alone, so the fault is injected once, with two curves sent and
        // the third still to come.
        if (pauses().size() == 2)
            faultInjected = m_server->control(fault.toStdString()) == "ok";
    });
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);

    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(faultInjected);

    const int commits = m_server->withMachine([](SimMachine &m) {
        // A commit after a failed curve would put an incomplete set of curves in force. The count
        // over the log must therefore be zero.
        int count = 0;
        for (const std::string &command : m.velmora()->recentCommands())
            count += QString::fromStdString(command).startsWith(QStringLiteral("0x20,0x09")) ? 1 : 0;
        return count;
    });
    QCOMPARE(commits, 0);
    // The 500 ms pause belongs to the commit, so its absence confirms from the tool's side that
    // this step was not reached.
    QVERIFY(!pauses().contains(500));
    // Nothing claims that the upload took place.
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::BalancedMode));
    QCOMPARE(tool->lastActiveProfile(), QStringLiteral("BALANCED"));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), toolState);
    QVERIFY(!model->hardwareStateChange());
    // No set-mode command went out, so there is no new mode to read back.
    QVERIFY(!m_device->modePendingFlag());
    const QString running = m_server->withMachine([](SimMachine &m) {
        std::string from;
        m.velmora()->curveInForce(3, &from);
        return QString::fromStdString(from);
    });
    QCOMPARE(running, QStringLiteral("balanced"));
}

void TestFanCurveToolManager::unsendableCurveIsNotUploaded()
{
    m_server->control("firmware velmora 0.5.9");
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(DeviceFanCurveModel::CustomMode);
    // Moved three degrees past its neighbour, as the spacing rule lets it: the curve no longer rises.
    tool->setSelectedDeviceIndex(4);
    // Point 3 is at 75, so 78 is far enough away to pass the spacing check, yet point 2 now lies
    // above its successor.
    tool->pointModel()->setPoint(2, 78, 1000);
    QCOMPARE(model->curveAt(4)->temperatures().at(2), 78);
    const quint64 before = velmoraCommandCount();

    // The curves are checked before the upload starts: the refusal comes as the return value, and
    // the controller sees no command at all.
    QVERIFY(!tool->applySettings());

    QVERIFY(!tool->applying());
    QVERIFY(!model->hardwareStateChange());
    QCOMPARE(velmoraCommandCount() - before, quint64(0));
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::BalancedMode));
}

void TestFanCurveToolManager::customModeAnswerLostAfterCommitStillCounts()
{
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    setOnPause([this](int milliseconds) {
        // This pause lies between the commit and the set-mode command. Unplugging here lets the
        // curves take effect and makes only the last step fail.
        if (milliseconds == 500)
            m_server->control("unplug velmora");
    });
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);

    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    // The committed curves are already running, so the lost set-mode answer does not turn the
    // upload into a failure, and mode and profile are recorded.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(tool->fanCurveModel()->hardwareMode(), int(DeviceFanCurveModel::CustomMode));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), FanCurveFile::toolStateDocument(2, QStringLiteral("Custom.xml")));
}

void TestFanCurveToolManager::failedModeCommand()
{
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    tool->flushFiles();
    const QByteArray toolState = readAll(toolStatePath());
    m_server->control("unplug velmora");
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);

    // Starting still succeeds, because the tool does not talk to the controller before its thread
    // runs. The failure shows up in the signal.
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::BalancedMode));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), toolState);
    QVERIFY(!model->hardwareStateChange());
    // The controller's mode is read back once it answers again.
    QVERIFY(m_device->modePendingFlag());
}

// A controller that takes the mode but never reports it back leaves the screens
// locked only for a while; a mode reported in time ends the wait.
void TestFanCurveToolManager::modeNeverReadBackUnlocksTheScreens()
{
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    // Shortened to 300 ms so the test does not have to sit out the normal wait.
    tool->setModeReadBackTimeout(300);
    DeviceFanCurveModel *model = tool->fanCurveModel();
    model->setCurrentMode(DeviceFanCurveModel::QuietMode);
    QSignalSpy finished(tool.get(), &FanCurveToolManager::applySettingsFinished);

    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    QVERIFY(model->hardwareStateChange());
    // Registered before the wait in which the warning appears. Qt Test also fails the test when an
    // expected message does not come, so this checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not report its mode")));
    QTRY_VERIFY(!model->hardwareStateChange());
    // The timeout only lifts the lock. It does not undo the mode the user chose.
    QCOMPARE(model->currentMode(), int(DeviceFanCurveModel::QuietMode));

    // Answered in time: no late unlock message follows.
    model->setCurrentMode(DeviceFanCurveModel::BalancedMode);
    QVERIFY(tool->applySettings());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kTimeoutMs);
    QVERIFY(model->hardwareStateChange());
    // Stands in for the controller's report, well within the 300 ms.
    tool->applyHardwareMode(DeviceFanCurveModel::BalancedMode);
    QVERIFY(!model->hardwareStateChange());
    QSignalSpy stateChanged(model, &DeviceFanCurveModel::hardwareStateChanged);
    // Twice the timeout. A timer left running after the report would fire in this time and be
    // caught by the spy, which was made after the regular unlock.
    QTest::qWait(600);
    QCOMPARE(stateChanged.count(), 0);
}

void TestFanCurveToolManager::hardwareModeFromTheController()
{
    auto tool = makeTool();
    DeviceFanCurveModel *model = tool->fanCurveModel();
    // Puts the screens in the locked state they have while a mode is still to be read back, so
    // that the unlock by applyHardwareMode() can be seen.
    model->setHardwareStateChange(true);
    QSignalSpy currentChanged(model, &DeviceFanCurveModel::currentModeChanged);

    // A mode reported by the controller becomes both the hardware mode and the current one, and
    // the curves are loaded as if the user had chosen it.
    tool->applyHardwareMode(DeviceFanCurveModel::CustomMode);
    QCOMPARE(currentChanged.count(), 1);
    QCOMPARE(model->currentMode(), int(DeviceFanCurveModel::CustomMode));
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::CustomMode));
    QVERIFY(!model->hardwareStateChange());
    QCOMPARE(model->curveAt(3)->temperatures(), (QVector<int>{45, 55, 65, 75, 85, 90, 95}));

    QSignalSpy indexChanged(tool.get(), &FanCurveToolManager::currentProfileIndexChanged);
    tool->setCurrentProfile(QStringLiteral("night.xml"));
    // Choosing a profile left the index where it was. This call brings index and last active
    // profile in line with the current profile.
    tool->syncToolState();
    QCOMPARE(indexChanged.count(), 1);
    QCOMPARE(tool->currentProfileIndex(), 1);
    QCOMPARE(tool->lastActiveProfile(), QStringLiteral("night.xml"));
    tool->flushFiles();
    QCOMPARE(readAll(toolStatePath()), FanCurveFile::toolStateDocument(2, QStringLiteral("night.xml")));

    // A second tool on the same folders reads the state just flushed, which shows that profile and
    // mode survive a restart.
    auto restarted = makeTool();
    QCOMPARE(restarted->currentProfile(), QStringLiteral("night.xml"));
    QCOMPARE(restarted->fanCurveModel()->currentMode(), int(DeviceFanCurveModel::CustomMode));
}

void TestFanCurveToolManager::resetProfile()
{
    startDevice();
    auto tool = makeTool();
    tool->setDevice(m_device.get());
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->setSelectedDeviceIndex(4);
    const quint64 before = velmoraCommandCount();
    // An edit still waiting to be saved is not written over the reset.
    tool->pointModel()->setPoint(6, 99, 2000);

    // Must drop the save still waiting for point 6. Written afterwards, that save would bring back
    // 99 °C and undo the reset on disk.
    QVERIFY(tool->resetProfile());

    // A reset changes the profile and the editor only. The controller gets the new curves with the
    // next applySettings().
    QCOMPARE(velmoraCommandCount(), before);
    // Written when the reset returns, and still so once every pending save is written.
    const QByteArray reset = readAll(profilePath("Custom.xml"));
    tool->flushFiles();
    QCOMPARE(readAll(profilePath("Custom.xml")), reset);
    DeviceFanCurveModel written;
    FanCurveFile::loadCurveFile(profilePath("Custom.xml"), written);
    for (int fan = 0; fan < 6; ++fan) {
        // Reset curves rise in steps of five degrees, from 50 to 80 for fans 0 to 2 and from 65 to
        // 95 for the others, all at 2100 rpm.
        const int first = fan <= 2 ? 50 : 65;
        QCOMPARE(written.curveAt(fan)->temperatures(),
                 (QVector<int>{first, first + 5, first + 10, first + 15, first + 20, first + 25, first + 30}));
        QCOMPARE(written.curveAt(fan)->rpms(), QVector<int>(7, 2100));
        QCOMPARE(written.curveAt(fan)->setupTimes(), QVector<int>(7, 1));
    }
    QCOMPARE(tool->pointModel()->getPoint(0, QStringLiteral("xValue")), QVariant(65.0));
    QCOMPARE(tool->pointModel()->getPoint(0, QStringLiteral("yValue")), QVariant(2100.0));
}

void TestFanCurveToolManager::resetRightAfterADragBackIsWritten()
{
    auto tool = makeTool();
    tool->fanCurveModel()->setCurrentMode(DeviceFanCurveModel::CustomMode);
    tool->setSelectedDeviceIndex(4);
    QVERIFY(tool->resetProfile());
    const QByteArray reset = readAll(profilePath("Custom.xml"));
    tool->pointModel()->setPoint(6, 99, 2000);
    tool->flushFiles();
    QVERIFY(readAll(profilePath("Custom.xml")) != reset);

    // Dragged back to where the reset puts it, and reset before that save is written.
    tool->pointModel()->setPoint(6, 95, 2100);
    // The model already equals the reset curves while the file still holds 99 °C. A reset that
    // wrote only when the model changed would skip the file and lose the pending save with it.
    QVERIFY(tool->resetProfile());
    QCOMPARE(readAll(profilePath("Custom.xml")), reset);
}

void TestFanCurveToolManager::baseLineAndLabels()
{
    auto tool = makeTool();
    const QVariantList gpu{QPoint(0, 0), QPoint(30, 500), QPoint(80, 2100), QPoint(100, 2100)};
    const QVariantList cpu{QPoint(0, 0), QPoint(45, 500), QPoint(95, 2100), QPoint(100, 2100)};
    QCOMPARE(tool->getBaseLine(0).toList(), gpu);
    QCOMPARE(tool->getBaseLine(2).toList(), gpu);
    QCOMPARE(tool->getBaseLine(3).toList(), cpu);
    // An index below zero gets the CPU line, the same as the indexes from 3 on. Only fans 0 to 2
    // use the GPU line.
    QCOMPARE(tool->getBaseLine(-1).toList(), cpu);
    QCOMPARE(tool->fanLabels(), (QStringList{"GPU 1", "GPU 2", "CPU 1", "CPU 2", "GPU 3"}));
    QVERIFY(!tool->isIxenLowEnd());
    tool->preparePlatform();
    QCOMPARE(tool->selectedDeviceIndex(), 0);
    QCOMPARE(tool->fanCollections()->rowCount(), 5);

    QSignalSpy lowEnd(tool.get(), &FanCurveToolManager::isIxenLowEndChanged);
    QSignalSpy selected(tool.get(), &FanCurveToolManager::selectedDeviceIndexChanged);
    // Changing the platform code of the running settings must reach the tool by itself, so the
    // labels below are read without making a new one.
    m_settings->setSystemValue(4);
    QCOMPARE(lowEnd.count(), 1);
    QVERIFY(tool->isIxenLowEnd());
    QCOMPARE(tool->fanLabels(), (QStringList{"CPU 1", "CPU 2", "SYS FAN"}));
    tool->preparePlatform();
    // Fan 0 has no label on this platform, whose three labels begin with the CPU fans, so the
    // selection moves to index 3.
    QCOMPARE(tool->selectedDeviceIndex(), 3);
    // preparePlatform() moves the selection without announcing it, so listeners have to read the
    // index after the call.
    QCOMPARE(selected.count(), 0);
    QCOMPARE(makeTool()->selectedDeviceIndex(), 3);
}

// Runs with a QCoreApplication, so no display is needed. The event loop it provides carries the
// delayed saves and the signals from the upload thread.
QTEST_GUILESS_MAIN(TestFanCurveToolManager)
#include "tst_fancurvetoolmanager.moc"
