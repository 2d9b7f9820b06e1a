/*
 * Checks how fan profiles and the tool's own state are written and read, and that a save replaces
 * its target as a whole. Small builders assemble XML from raw text, which lets a row hold wrong
 * counts or broken values that a typed curve could not. The reading tests load such a file into a
 * model whose fans already hold known old curves, so both what was taken and what was left alone
 * can be seen. The writing tests compare exact bytes with golden or shipped files and then read
 * the result back. The last tests cover the atomic writer, including a child process killed during
 * its save.
 */
#include "core/atomicfile.h"
#include "curvefixture.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvefile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString testData(const QString &file)
{
    return QStringLiteral(FANCURVE_TEST_DATA_DIR "/") + file;
}

// A file that cannot be opened gives an empty array, so a comparison with real contents fails
// instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Comparing the written size catches a short write. The file closes when the function returns, so
// the code under test finds the full contents.
bool writeAll(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Turns {30, 40, 50} into "30,40,50", the list form the profile elements use.
QByteArray list(const QVector<int> &values)
{
    QStringList parts;
    for (int value : values)
        parts << QString::number(value);
    return parts.join(QLatin1Char(',')).toLatin1();
}

// Takes text rather than numbers so that rows can pass six values, an empty part or letters. The
// defaults are valid, so a row spells out just what it breaks.
QByteArray rising(const QByteArray &temperatures, const QByteArray &rpm, const QByteArray &setupTime = "1,1,1,1,1,1,1",
                  const QByteArray &changeRate = "1,1,1,1,1,1,1")
{
    return "<Rising><Temperatures>" + temperatures + "</Temperatures><RPM>" + rpm + "</RPM><SetupTime>" + setupTime
           + "</SetupTime><ChangeRate>" + changeRate + "</ChangeRate></Rising>";
}

// A falling section has no RPM element; a falling curve read from a file has zero speeds.
QByteArray falling(const QByteArray &temperatures)
{
    return "<Falling><Temperatures>" + temperatures
           + "</Temperatures><SetupTime>1,1,1,1,1,1,1</SetupTime><ChangeRate>1,1,1,1,1,1,1</ChangeRate></Falling>";
}

QByteArray fan(const QByteArray &name, const QByteArray &sections)
{
    return "<Fan name=\"" + name + "\">" + sections + "</Fan>";
}

QByteArray document(const QByteArray &fans)
{
    return "<?xml version=\"1.0\"?>\n<FanCurve>" + fans + "</FanCurve>\n";
}

// The old values must equal those of evenCurve(), because the tests recognise an untouched fan by
// them. The new values differ from the old ones at each position, so a partly applied list cannot
// pass for either.
const QVector<int> kOldTemperatures{40, 50, 60, 70, 80, 90, 95};
const QVector<int> kOldRpm{500, 1000, 1500, 2000, 2050, 2080, 2100};
const QVector<int> kNewTemperatures{30, 40, 50, 60, 70, 80, 90};
const QVector<int> kNewRpm{600, 700, 800, 900, 1000, 1100, 1200};
// Must stay below the vectors it is built from: objects in one source file are initialised in the
// order of their definition.
const QByteArray kNewT = list(kNewTemperatures);
const QByteArray kNewR = list(kNewRpm);

// Every fan starts with evenCurve, so an untouched curve is recognisable.
void fillWithOldCurves(DeviceFanCurveModel &model)
{
    for (int index = 0; index < DeviceFanCurveModel::kFanCount; ++index) {
        model.curveAt(index)->setRising(evenCurve());
        model.curveAt(index)->setFalling(evenCurve());
    }
}

} // namespace

class TestFanCurveFile : public QObject
{
    Q_OBJECT

private slots:
    void fanNames();
    void writtenProfileMatchesGolden();
    void shippedPresetsReadBackUnchanged_data();
    void shippedPresetsReadBackUnchanged();
    void readingBadProfiles_data();
    void readingBadProfiles();
    void missingFileAndSuffix();
    void toolStateMatchesGolden_data();
    void toolStateMatchesGolden();
    void readingToolState_data();
    void readingToolState();
    void atomicWriteReplacesWholly();
    void killedSaveLeavesTheOldFile();
};

void TestFanCurveFile::fanNames()
{
    // The position in this list is the fan index used by the model and the commands, so the order
    // matters. Matching is case-sensitive, an unknown name gives -1, and an index past the end
    // gives an empty name.
    const QStringList names{"GPU_FAN1", "GPU_FAN2", "GPU_FAN3", "CPU_FAN1", "CPU_FAN2", "CPU_FAN3"};
    for (int index = 0; index < names.size(); ++index) {
        QCOMPARE(FanCurveFile::fanIndexOf(names.at(index)), index);
        QCOMPARE(FanCurveFile::fanNameOf(index), names.at(index));
    }
    QCOMPARE(FanCurveFile::fanIndexOf(QStringLiteral("cpu_fan1")), -1);
    QCOMPARE(FanCurveFile::fanIndexOf(QStringLiteral("SYS_FAN")), -1);
    QVERIFY(FanCurveFile::fanNameOf(6).isEmpty());
}

void TestFanCurveFile::writtenProfileMatchesGolden()
{
    DeviceFanCurveModel model;
    for (int index = 0; index < DeviceFanCurveModel::kFanCount; ++index) {
        FanCurveModel &curve = *model.curveAt(index);
        // Values depend on the fan index so that swapped fans are noticed: fan 2 starts at 32 °C
        // and 200 RPM with setup time 2 and change rate 12.
        curve.setRising(makeCurve({{30 + index, 100 * index}, {40, 500}, {50, 750}, {60, 1000}, {70, 1500},
                                   {80, 2000}, {90, 2100}},
                                  index, 10 + index));
        // What was read as falling curve is not written: the falling section repeats the rising one.
        curve.setFalling(makeCurve({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, 99, 99));
    }
    const QByteArray written = FanCurveFile::profileDocument(model);
    QCOMPARE(written, readAll(testData("golden_profile.xml")));

    // Reading the written file back must give falling temperatures, setup times and change rates
    // equal to the rising ones, and none of the 99s set above.
    DeviceFanCurveModel readBack;
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("profile.xml"), written));
    QVERIFY(FanCurveFile::loadCurveFile(dir.filePath("profile.xml"), readBack).complete);
    for (int index = 0; index < DeviceFanCurveModel::kFanCount; ++index) {
        const FanCurveModel &curve = *readBack.curveAt(index);
        QCOMPARE(curve.rpms(), model.curveAt(index)->rpms());
        QCOMPARE(curve.temperatures(true), curve.temperatures());
        QCOMPARE(curve.setupTimes(true), curve.setupTimes());
        QCOMPARE(curve.changeRates(true), curve.changeRates());
        QCOMPARE(curve.rpms(true), QVector<int>(kFanCurvePoints, 0));
    }
}

void TestFanCurveFile::shippedPresetsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("quiet") << "defaults/quietmode.xml";
    QTest::newRow("balanced") << "defaults/balancemode.xml";
    QTest::newRow("seed profile") << "advances/Custom.xml";
}

// Loading a shipped file and writing it again must give the same bytes. As the writer repeats the
// rising curve in the falling section, a shipped file passes only if its two sections agree and
// its layout is the writer's own. A change to either side has to be matched on the other.
void TestFanCurveFile::shippedPresetsReadBackUnchanged()
{
    QFETCH(QString, file);
    const QString path = QStringLiteral(FANCURVE_DATA_DIR "/") + file;
    DeviceFanCurveModel model;
    QVERIFY(FanCurveFile::loadCurveFile(path, model).complete);
    for (int index = 0; index < DeviceFanCurveModel::kFanCount; ++index)
        QVERIFY2(model.curveAt(index)->isSendable(), qPrintable(FanCurveFile::fanNameOf(index)));
    QCOMPARE(FanCurveFile::profileDocument(model), readAll(path));
}

// The expected curves are those of CPU_FAN1, index 3. Sections are taken or refused whole: one bad
// value leaves the old curve in place and clears the complete flag.
void TestFanCurveFile::readingBadProfiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QVector<int>>("risingTemperatures");
    QTest::addColumn<QVector<int>>("risingRpm");
    QTest::addColumn<QVector<int>>("fallingTemperatures");
    QTest::addColumn<bool>("complete");

    const QByteArray good = rising(kNewT, kNewR) + falling(kNewT);
    QTest::newRow("good fan") << document(fan("CPU_FAN1", good)) << kNewTemperatures << kNewRpm << kNewTemperatures
                              << true;
    // Six values instead of seven refuse the rising section. The falling section after it is
    // valid, yet it is not taken either, so a fan never gets a new falling curve beside a refused
    // rising one.
    QTest::newRow("six temperatures")
        << document(fan("CPU_FAN1", rising("30,40,50,60,70,80", kNewR) + falling(kNewT))) << kOldTemperatures << kOldRpm
        << kOldTemperatures << false;
    QTest::newRow("eight speeds")
        << document(fan("CPU_FAN1", rising(kNewT, kNewR + ",1300") + falling(kNewT))) << kOldTemperatures << kOldRpm
        << kOldTemperatures << false;
    // The empty part still counts, so there are seven speeds and the second is 0. Speeds need not
    // rise from point to point, unlike temperatures.
    QTest::newRow("empty part reads as zero")
        << document(fan("CPU_FAN1", rising(kNewT, "600,,800,900,1000,1100,1200") + falling(kNewT)))
        << kNewTemperatures << QVector<int>{600, 0, 800, 900, 1000, 1100, 1200} << kNewTemperatures << true;
    QTest::newRow("rising without ChangeRate runs into Falling")
        << document(fan("CPU_FAN1", "<Rising><Temperatures>" + kNewT + "</Temperatures><RPM>" + kNewR
                                        + "</RPM><SetupTime>1,1,1,1,1,1,1</SetupTime></Rising>" + falling(kNewT)))
        << kOldTemperatures << kOldRpm << kOldTemperatures << false;
    // The rising curve was already taken when the falling one failed, and it is kept. The model
    // can thus hold a new rising curve beside an old falling one, which the complete flag reports.
    QTest::newRow("good rising, bad falling")
        << document(fan("CPU_FAN1", rising(kNewT, kNewR) + falling("30,40,50"))) << kNewTemperatures << kNewRpm
        << kOldTemperatures << false;
    QTest::newRow("temperature above the range")
        << document(fan("CPU_FAN1", rising("30,40,50,60,70,80,300", kNewR) + falling(kNewT))) << kOldTemperatures
        << kOldRpm << kOldTemperatures << false;
    // 70000 does not fit the two bytes a speed has in the curve command, whose largest value is
    // 65535.
    QTest::newRow("speed above the range")
        << document(fan("CPU_FAN1", rising(kNewT, "600,700,800,900,1000,1100,70000") + falling(kNewT)))
        << kOldTemperatures << kOldRpm << kOldTemperatures << false;
    QTest::newRow("negative speed")
        << document(fan("CPU_FAN1", rising(kNewT, "-600,700,800,900,1000,1100,1200") + falling(kNewT)))
        << kOldTemperatures << kOldRpm << kOldTemperatures << false;
    // 256 is the first value that no longer fits the single byte a setup time has in the curve
    // command.
    QTest::newRow("setup time past one byte")
        << document(fan("CPU_FAN1", rising(kNewT, kNewR, "1,1,1,1,1,1,256") + falling(kNewT))) << kOldTemperatures
        << kOldRpm << kOldTemperatures << false;
    // Temperatures must rise strictly, so the repeated 40 is enough to refuse the list.
    QTest::newRow("duplicate temperatures")
        << document(fan("CPU_FAN1", rising("30,40,40,60,70,80,90", kNewR) + falling(kNewT))) << kOldTemperatures
        << kOldRpm << kOldTemperatures << false;
    QTest::newRow("temperatures going down")
        << document(fan("CPU_FAN1", rising("30,40,50,60,55,80,90", kNewR) + falling(kNewT))) << kOldTemperatures
        << kOldRpm << kOldTemperatures << false;
    // A fan with an unknown name is skipped without counting as an error, so complete stays true.
    // The same holds for a name in lower case and for a missing name.
    QTest::newRow("unknown fan name") << document(fan("SYS_FAN1", good)) << kOldTemperatures << kOldRpm
                                      << kOldTemperatures << true;
    QTest::newRow("lower-case fan name") << document(fan("cpu_fan1", good)) << kOldTemperatures << kOldRpm
                                         << kOldTemperatures << true;
    QTest::newRow("no name attribute") << document("<Fan>" + good + "</Fan>") << kOldTemperatures << kOldRpm
                                       << kOldTemperatures << true;
    // The text after the falling section is 18 characters long, so cutting 20 ends the file inside
    // the closing Falling tag. All the lists were read by then and both curves are taken, but the
    // file does not count as complete.
    QTest::newRow("truncated after the first fan")
        << document(fan("CPU_FAN1", good)).left(document(fan("CPU_FAN1", good)).size() - 20) << kNewTemperatures
        << kNewRpm << kNewTemperatures << false;
    // The first 120 characters end within the speeds, after "600,7". The rising section never
    // finishes, so nothing is taken.
    QTest::newRow("truncated inside the first fan")
        << document(fan("CPU_FAN1", good)).left(120) << kOldTemperatures << kOldRpm << kOldTemperatures << false;
    QTest::newRow("not XML") << QByteArray("\x01\x02 garbage <<<") << kOldTemperatures << kOldRpm << kOldTemperatures
                             << false;
    QTest::newRow("empty file") << QByteArray() << kOldTemperatures << kOldRpm << kOldTemperatures << false;
    // CPU_FAN1 keeps its old falling curve and CPU_FAN2 receives its own. readingBadProfiles()
    // finds this row by the start of its name, "fan without", so the two must be changed together.
    QTest::newRow("fan without falling does not take the next fan's")
        << document(fan("CPU_FAN1", rising(kNewT, kNewR)) + fan("CPU_FAN2", rising("35,45,55,65,75,85,95", kNewR)
                                                                              + falling("35,45,55,65,75,85,95")))
        << kNewTemperatures << kNewRpm << kOldTemperatures << false;
    // A file no save of ours makes is not read at all, not even its first fan.
    QTest::newRow("good fan, past the size bound")
        << document(fan("CPU_FAN1", good)) + QByteArray(int(FanCurveFile::kMaxFileBytes), ' ') << kOldTemperatures
        << kOldRpm << kOldTemperatures << false;
    // The "x" becomes 0 and stands first, so the list 0, 40, 50 still rises and is accepted.
    QTest::newRow("values that are not numbers read as zero")
        << document(fan("CPU_FAN1", rising("x,40,50,60,70,80,90", kNewR, "a,1,1,1,1,1,1") + falling(kNewT)))
        << QVector<int>{0, 40, 50, 60, 70, 80, 90} << kNewRpm << kNewTemperatures << true;
}

void TestFanCurveFile::readingBadProfiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QVector<int>, risingTemperatures);
    QFETCH(QVector<int>, risingRpm);
    QFETCH(QVector<int>, fallingTemperatures);
    QFETCH(bool, complete);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.xml"));
    QVERIFY(writeAll(path, contents));
    DeviceFanCurveModel model;
    // Filled before loading, so that a refused section shows as the old curve and not as an empty
    // one.
    fillWithOldCurves(model);

    const FanCurveFile::ReadResult result = FanCurveFile::loadCurveFile(path, model);

    // Opened says that the file was there and could be opened, and it stays true for garbage, an
    // empty file and one past the size bound. Whether the contents were usable is told by
    // complete.
    QVERIFY(result.opened);
    QCOMPARE(result.complete, complete);
    const FanCurveModel &cpuFan1 = *model.curveAt(3);
    QCOMPARE(cpuFan1.temperatures(), risingTemperatures);
    QCOMPARE(cpuFan1.rpms(), risingRpm);
    QCOMPARE(cpuFan1.temperatures(true), fallingTemperatures);
    for (int index = 0; index < DeviceFanCurveModel::kFanCount; ++index) {
        // Index 3 was compared above. Index 4 is exempt in the one row that also supplies
        // CPU_FAN2; the remaining fans must be untouched.
        if (index == 3 || (index == 4 && QByteArray(QTest::currentDataTag()).startsWith("fan without")))
            continue;
        QCOMPARE(model.curveAt(index)->temperatures(), kOldTemperatures);
    }
    if (QByteArray(QTest::currentDataTag()).startsWith("fan without"))
        QCOMPARE(model.curveAt(4)->temperatures(true), (QVector<int>{35, 45, 55, 65, 75, 85, 95}));
}

void TestFanCurveFile::missingFileAndSuffix()
{
    QTemporaryDir dir;
    DeviceFanCurveModel model;
    fillWithOldCurves(model);
    QVERIFY(!FanCurveFile::loadCurveFile(dir.filePath("absent.xml"), model).opened);

    // The name is given without its suffix, and "named" is looked up as "named.xml". GPU_FAN2 is
    // index 1.
    QVERIFY(writeAll(dir.filePath("named.xml"), document(fan("GPU_FAN2", rising(kNewT, kNewR) + falling(kNewT)))));
    QVERIFY(FanCurveFile::loadCurveFile(dir.filePath("named"), model).complete);
    QCOMPARE(model.curveAt(1)->temperatures(), kNewTemperatures);

    // The suffix is matched case-sensitively: "x.XML" is read as "x.XML.xml".
    QVERIFY(writeAll(dir.filePath("upper.XML"), document(fan("GPU_FAN3", rising(kNewT, kNewR) + falling(kNewT)))));
    QVERIFY(!FanCurveFile::loadCurveFile(dir.filePath("upper.XML"), model).opened);
}

void TestFanCurveFile::toolStateMatchesGolden_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("golden");

    QTest::newRow("balanced") << 1 << "BALANCED" << "golden_toolstate_balanced.xml";
    QTest::newRow("custom with a non-ASCII name") << 2 << QStringLiteral("Ruhig – Nacht ü.xml")
                                                  << "golden_toolstate_custom.xml";
    // Mode -1 stands for no known mode, and it must come back as -1 after writing and reading.
    QTest::newRow("no mode known") << -1 << "" << "golden_toolstate_nomode.xml";
}

void TestFanCurveFile::toolStateMatchesGolden()
{
    QFETCH(int, mode);
    QFETCH(QString, profile);
    QFETCH(QString, golden);

    const QByteArray written = FanCurveFile::toolStateDocument(mode, profile);
    QCOMPARE(written, readAll(testData(golden)));

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("fancurvetool.xml"), written));
    FanCurveFile::ToolState state;
    QVERIFY(FanCurveFile::readToolState(dir.filePath("fancurvetool.xml"), &state));
    QCOMPARE(state.mode, mode);
    QCOMPARE(state.lastActiveProfile, profile);
}

// Without a usable element the state reads as mode -1 and no profile. The separate flag tells a
// missing profile element from one that is present.
void TestFanCurveFile::readingToolState_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasProfile");
    QTest::addColumn<QString>("profile");

    QTest::newRow("both") << QByteArray("<FanCurveTool><Mode>0</Mode><LastActiveProfile>a.xml</LastActiveProfile></FanCurveTool>")
                          << 0 << true << "a.xml";
    QTest::newRow("mode that is no number") << QByteArray("<FanCurveTool><Mode>two</Mode></FanCurveTool>") << -1 << false
                                            << "";
    // Elements are applied in file order and the last valid mode wins, whereas the invalid "z" in
    // the next row leaves the earlier 1 standing.
    QTest::newRow("a later valid mode wins") << QByteArray("<X><Mode>1</Mode><Mode>2</Mode></X>") << 2 << false << "";
    QTest::newRow("a later invalid mode is ignored") << QByteArray("<X><Mode>1</Mode><Mode>z</Mode></X>") << 1 << false
                                                     << "";
    // Neither the root's name nor the nesting matters; the elements are found by their own names.
    QTest::newRow("elements at any depth") << QByteArray("<A><B><Mode>2</Mode></B><C><LastActiveProfile>b.xml</LastActiveProfile></C></A>")
                                           << 2 << true << "b.xml";
    // What was read before the cut is kept: mode 0 stays, and the unfinished profile element adds
    // nothing.
    QTest::newRow("truncated") << QByteArray("<FanCurveTool><Mode>0</Mode><LastActi") << 0 << false << "";
    QTest::newRow("empty") << QByteArray() << -1 << false << "";
}

void TestFanCurveFile::readingToolState()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, mode);
    QFETCH(bool, hasProfile);
    QFETCH(QString, profile);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath("fancurvetool.xml"), contents));
    FanCurveFile::ToolState state;
    // Reading succeeds even for truncated or empty contents; the absent and the oversized file
    // below are the cases that return false.
    QVERIFY(FanCurveFile::readToolState(dir.filePath("fancurvetool.xml"), &state));
    QCOMPARE(state.mode, mode);
    QCOMPARE(state.hasLastActiveProfile, hasProfile);
    QCOMPARE(state.lastActiveProfile, profile);
    QVERIFY(!FanCurveFile::readToolState(dir.filePath("absent.xml"), &state));

    // The padding alone is one byte past the bound, so the file is too large even in the row with
    // empty contents.
    const QByteArray tooLarge = contents + QByteArray(int(FanCurveFile::kMaxFileBytes) + 1, ' ');
    QVERIFY(writeAll(dir.filePath("large.xml"), tooLarge));
    // Recognisable values are set first, because a refused read must leave the caller's state as
    // it was: mode 7 has to survive.
    state = FanCurveFile::ToolState{7, true, QStringLiteral("kept.xml")};
    QVERIFY(!FanCurveFile::readToolState(dir.filePath("large.xml"), &state));
    QCOMPARE(state.mode, 7);
}

void TestFanCurveFile::atomicWriteReplacesWholly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fancurvetool.xml");
    // The old file is far longer than the new text, so an overwrite in place without truncation
    // would leave a tail of x characters.
    QVERIFY(writeAll(path, QByteArray(5000, 'x')));
    QVERIFY(writeFileAtomically(path, "short"));
    QCOMPARE(readAll(path), QByteArray("short"));
    // Hidden files are listed too, so a temporary file left beside the target would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fancurvetool.xml"});

    // The writer does not create the missing directory; it reports failure.
    QVERIFY(!writeFileAtomically(dir.filePath("missing/fancurvetool.xml"), "short"));
}

void TestFanCurveFile::killedSaveLeavesTheOldFile()
{
    // The child is killed by the file size limit in the middle of writing a large save.
    QTemporaryDir dir;
    const QString path = dir.filePath("Custom.xml");
    const QByteArray old = readAll(QStringLiteral(FANCURVE_DATA_DIR "/advances/Custom.xml"));
    QVERIFY(writeAll(path, old));

    QProcess child;
    // The child tries to write 1 << 20 = 1048576 bytes under a limit of 4096, and passing that
    // limit raises a signal that ends the process by default.
    child.start(QStringLiteral(SAVE_CHILD_PATH), {path});
    QVERIFY(child.waitForFinished(30000));
    // A child that finished its save, or returned 2 for wrong arguments, would exit normally, so
    // this check proves that the save was really cut short.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Holds only if the writer leaves the target alone until the new contents are complete.
    QCOMPARE(readAll(path), old);
}

QTEST_GUILESS_MAIN(TestFanCurveFile)
#include "tst_fancurvefile.moc"
