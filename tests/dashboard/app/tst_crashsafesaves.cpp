// The built PellixDashboard killed with SIGKILL, again and again, at random moments while
// it saves: during its shutdown (the settings file and the native store), while the user
// drags a fan curve point (the custom profile and the tool state) and during its start (the
// presets it lays out). After every kill each file on disk is the old one or a new whole
// one, never a cut or an empty one.

#include "dashboardrig.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvefile.h"
#include "simprocess.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kRounds = 12;

// The custom page's first curve point that can be dragged, and the cooling tab, from the
// main window's top left corner.
const QPoint kCoolingTab(412, 25);
const QPoint kCurvePoint(465, 445);
constexpr int kDragMs = 2500;
constexpr int kDragRise = 20;
// One drag and the pause after it: the pause outlasts the dashboard's coalescing of
// profile saves, so each drag's end reaches the file before the next drag starts.
constexpr int kDragStepMs = 350;

const QByteArray kOldSettings = settingsDocument({{"SoftwareUpdate/Version", "0.9.0"},
                                                  {"SoftwareUpdate/LastCheckDate", "2024-03-01"},
                                                  {"SoftwareUpdate/SystemValue", "3"}});
const QByteArray kOldNativeStore = "[General]\nAutoCheckUpdate=false\n";

bool wellFormedXml(const QByteArray &document)
{
    QXmlStreamReader xml(document);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

// A profile the dashboard can read back whole: every fan, every section.
bool wholeProfile(const QByteArray &document)
{
    DeviceFanCurveModel model;
    if (!wellFormedXml(document) || !FanCurveFile::loadCurveDocument(document, model).complete)
        return false;
    for (int fan = 0; fan < DeviceFanCurveModel::kFanCount; ++fan) {
        if (!document.contains("\"" + FanCurveFile::fanNameOf(fan).toLatin1() + "\""))
            return false;
    }
    return true;
}

bool wholeToolState(const QString &path)
{
    FanCurveFile::ToolState state;
    return wellFormedXml(readFile(path)) && FanCurveFile::readToolState(path, &state) && state.mode >= 0
           && state.mode <= 2;
}

} // namespace

class TestCrashSafeSaves : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void killsDuringTheShutdownLeaveTheOldOrTheNewSettings();
    void killsWhileACurveIsDraggedLeaveWholeProfiles();
    void killsDuringTheStartLeaveWholePresets();

private:
    QString dataPath(const QString &relative) const
    {
        return m_rig->homePath(QStringLiteral("appdata/Vorlant/Pellix Dashboard/") + relative);
    }
    QString nativeStorePath() const { return m_rig->homePath(QStringLiteral(".config/Vorlant/PellixDashboard.conf")); }
    void writeOldSettings();
    // Starts a dashboard and waits for its window; nullptr when it did not come.
    QProcess *startShown();
    static void signal(QProcess *dashboard, int signalNumber);
    // Kills the dashboard and waits for its end.
    static void killNow(QProcess *dashboard);
    // The files a save left half-written beside the one it replaces.
    int leftovers() const;

    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<DashboardRig> m_rig;
    QRandomGenerator m_random;
};

void TestCrashSafeSaves::initTestCase()
{
    m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(m_machine->start(), qPrintable(m_machine->error()));
    QVERIFY(QFile::exists(QStringLiteral(DASHBOARD_PATH)));
    // The kill moments come from a seed that the log shows, so a failing run can be repeated.
    const quint32 seed = qEnvironmentVariableIsSet("CRASHSAFE_SEED") ? quint32(qEnvironmentVariableIntValue("CRASHSAFE_SEED"))
                                                                     : QRandomGenerator::global()->generate();
    m_random.seed(seed);
    qInfo("Seed %u (CRASHSAFE_SEED repeats it)", seed);
}

void TestCrashSafeSaves::init()
{
    m_rig = std::make_unique<DashboardRig>(*m_machine);
}

void TestCrashSafeSaves::cleanup()
{
    m_rig.reset();
}

void TestCrashSafeSaves::writeOldSettings()
{
    writeFile(m_rig->settingsFile(), kOldSettings);
    writeFile(nativeStorePath(), kOldNativeStore);
}

QProcess *TestCrashSafeSaves::startShown()
{
    QProcess *dashboard = m_rig->start({});
    return dashboard && m_rig->waitForMainWindow() ? dashboard : nullptr;
}

void TestCrashSafeSaves::signal(QProcess *dashboard, int signalNumber)
{
    // A process that has ended has no id: kill(0) would hit the test's own process group.
    const qint64 pid = dashboard->processId();
    if (pid > 0)
        ::kill(pid_t(pid), signalNumber);
}

void TestCrashSafeSaves::killNow(QProcess *dashboard)
{
    signal(dashboard, SIGKILL);
    dashboard->waitForFinished(10000);
}

int TestCrashSafeSaves::leftovers() const
{
    int count = 0;
    QDirIterator files(m_rig->homePath(QStringLiteral("appdata")), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = QFileInfo(files.next()).fileName();
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".json")) && name != "PellixDashboard.xml.lock")
            ++count;
    }
    return count;
}

// The shutdown saves the settings file and the native store. A clean shutdown first gives
// the new files and how long the shutdown takes; then every kill falls within that time.
void TestCrashSafeSaves::killsDuringTheShutdownLeaveTheOldOrTheNewSettings()
{
    writeOldSettings();
    QProcess *dashboard = startShown();
    QVERIFY(dashboard);
    QTest::qWait(2000);
    QElapsedTimer shutdown;
    shutdown.start();
    signal(dashboard, SIGTERM);
    QVERIFY(dashboard->waitForFinished(15000));
    const int shutdownMs = int(shutdown.elapsed());
    const QByteArray newSettings = readFile(m_rig->settingsFile());
    const QByteArray newNativeStore = readFile(nativeStorePath());
    QVERIFY(newSettings != kOldSettings);
    QVERIFY(newSettings.contains("SystemValue"));
    QVERIFY(newNativeStore.contains("Installing"));

    QSet<QByteArray> seen;
    for (int round = 0; round < kRounds; ++round) {
        writeOldSettings();
        dashboard = startShown();
        QVERIFY(dashboard);
        QTest::qWait(1500);
        const int killAfterMs = int(m_random.bounded(shutdownMs + 1));
        signal(dashboard, SIGTERM);
        QTest::qWait(killAfterMs);
        killNow(dashboard);

        const QByteArray settings = readFile(m_rig->settingsFile());
        QVERIFY2(settings == kOldSettings || settings == newSettings,
                 qPrintable(QStringLiteral("round %1, killed %2 ms into the shutdown: settings file\n%3")
                                .arg(round).arg(killAfterMs).arg(QString::fromUtf8(settings))));
        const QByteArray native = readFile(nativeStorePath());
        QVERIFY2(native == kOldNativeStore || native == newNativeStore,
                 qPrintable(QStringLiteral("round %1, killed %2 ms into the shutdown: native store\n%3")
                                .arg(round).arg(killAfterMs).arg(QString::fromUtf8(native))));
        seen.insert(settings + native);
    }
    qInfo("Shutdown of %d ms; %d different outcomes of %d kills", shutdownMs, int(seen.size()), kRounds);
}

// Letting go of a dragged point of a custom curve saves the profile; the controller's
// mode read back at the start saves the tool state.
void TestCrashSafeSaves::killsWhileACurveIsDraggedLeaveWholeProfiles()
{
    // The controller runs custom curves, so the dashboard opens the cooling page on them.
    QProcess setMode;
    setMode.setProcessEnvironment(m_rig->environment());
    setMode.start(SimProcess::binDir() + QStringLiteral("/pellix-hidsend"),
                  {QStringLiteral("7C3A/0D27"), QString(), QStringLiteral("0x20,0x13,0x02")});
    QVERIFY(setMode.waitForFinished(10000));
    QCOMPARE(setMode.exitCode(), 0);

    const QString profile = dataPath(QStringLiteral("data/advances/Custom.xml"));
    const QString toolState = dataPath(QStringLiteral("fancurvetool.xml"));
    QSet<QByteArray> profiles;
    int leftBehind = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess *dashboard = startShown();
        QVERIFY(dashboard);
        QRect window;
        QVERIFY(DashboardRig::waitFor(
            [&] {
                for (const QRect &geometry : DashboardRig::visibleWindowGeometries(dashboard->processId())) {
                    if (geometry.size() == QSize(1050, 708))
                        window = geometry;
                }
                return window.isValid();
            },
            5000));
        // The controller's mode has been read once the platform runs.
        QTest::qWait(2500);
        const QPoint tab = window.topLeft() + kCoolingTab;
        DashboardRig::tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(tab.x()),
                                                       QString::number(tab.y()), QStringLiteral("click"),
                                                       QStringLiteral("1")});
        QTest::qWait(500);

        // Short drags up and back down, one after the other, each followed by a pause in
        // which the profile is saved: the file holds the point up or down in turn.
        const QPoint point = window.topLeft() + kCurvePoint;
        const auto at = [&](int rise) {
            return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y() - rise)};
        };
        const QString pause = QString::number((kDragStepMs - 50) / 1000.0);
        QStringList drag = at(0);
        for (int step = 0; step < kDragMs / kDragStepMs; ++step) {
            const int from = step % 2 == 0 ? 0 : kDragRise;
            drag << QStringLiteral("mousedown") << QStringLiteral("1") << at(kDragRise / 2) << at(kDragRise - from)
                 << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << pause;
        }
        QProcess dragging;
        dragging.start(QStringLiteral("xdotool"), drag);
        QVERIFY(dragging.waitForStarted());
        const int killAfterMs = 300 + int(m_random.bounded(kDragMs - 300));
        QTest::qWait(killAfterMs);
        killNow(dashboard);
        dragging.waitForFinished(10000);

        const QByteArray saved = readFile(profile);
        QVERIFY2(wholeProfile(saved), qPrintable(QStringLiteral("round %1, killed %2 ms into the drag: profile\n%3")
                                                     .arg(round).arg(killAfterMs).arg(QString::fromUtf8(saved))));
        QVERIFY2(wholeToolState(toolState), qPrintable(QStringLiteral("round %1: tool state\n%2")
                                                           .arg(round).arg(QString::fromUtf8(readFile(toolState)))));
        profiles.insert(saved);
        leftBehind = leftovers();
    }
    // Different profiles show that the drags reached the file and the kills fell between saves.
    qInfo("%d different profiles after %d kills; %d half-written files left beside them", int(profiles.size()),
          kRounds, leftBehind);
    QVERIFY2(profiles.size() > 1, "the drags never changed the profile: the test did not reach the saves");
}

// A start lays out the presets again and, on the first start, seeds the custom profiles.
// A file once there whole stays whole; one not there yet is absent or whole.
void TestCrashSafeSaves::killsDuringTheStartLeaveWholePresets()
{
    const QStringList files{QStringLiteral("data/defaults/quietmode.xml"), QStringLiteral("data/defaults/balancemode.xml"),
                            QStringLiteral("data/advances/Custom.xml")};
    QSet<QString> whole;
    for (int round = 0; round < kRounds; ++round) {
        QProcess *dashboard = m_rig->start({});
        QVERIFY(dashboard);
        const int killAfterMs = int(m_random.bounded(1500));
        QTest::qWait(killAfterMs);
        killNow(dashboard);
        for (const QString &file : files) {
            const QString path = dataPath(file);
            const bool there = QFileInfo::exists(path);
            QVERIFY2(there || !whole.contains(file),
                     qPrintable(QStringLiteral("round %1, killed %2 ms into the start: %3 is gone")
                                    .arg(round).arg(killAfterMs).arg(file)));
            QVERIFY2(!there || wholeProfile(readFile(path)),
                     qPrintable(QStringLiteral("round %1, killed %2 ms into the start: %3 is cut")
                                    .arg(round).arg(killAfterMs).arg(file)));
            if (there)
                whole.insert(file);
        }
    }
    QCOMPARE(whole.size(), files.size());
}

QTEST_GUILESS_MAIN(TestCrashSafeSaves)
#include "tst_crashsafesaves.moc"
