// The table of machine kinds: each kind's steps, thresholds, fans, commit mask and the
// facts the screens read.

#include "devices/machineidentity.h"
#include "devices/machineprofile.h"

#include <QtTest>

namespace {

using Step = MachineProfile::Step;

// Checks the machine profile table by looking profiles up with MachineProfile::forCode and
// comparing them with values written out here. Data functions supply rows keyed by platform code,
// and the test functions fetch a row, look up its profile and compare the fields one by one. Step
// lists and threshold sets are first flattened to strings and integers, so a mismatch prints
// readable text and order counts. No platform manager or device is created, and no row depends on
// another, so a change to a profile only needs the matching expectations changed.
QString stepName(Step step)
{
    // There is no default label, so a compiler with its switch warning on can point out a step
    // that was added to the enum but not named here.
    switch (step) {
    case Step::ApplyLumiskThresholds:
        return QStringLiteral("lumisk thresholds");
    case Step::ApplyLowEndThresholds:
        return QStringLiteral("low-end thresholds");
    case Step::ReadHardwareMode:
        return QStringLiteral("read mode");
    case Step::InitCpuCooler:
        return QStringLiteral("init cpu");
    case Step::InitGpuCooler:
        return QStringLiteral("init gpu");
    case Step::ReadLumiskServiceData:
        return QStringLiteral("lumisk scan");
    case Step::ReadLowEndServiceData:
        return QStringLiteral("low-end scan");
    case Step::PollCpuCooler:
        return QStringLiteral("poll cpu");
    case Step::PollGpuCooler:
        return QStringLiteral("poll gpu");
    case Step::DecodeCpuCooler:
        return QStringLiteral("decode cpu");
    case Step::DecodeGpuCooler:
        return QStringLiteral("decode gpu");
    case Step::RereadPendingHardwareMode:
        return QStringLiteral("pending mode");
    case Step::ReinitPendingCpuCooler:
        return QStringLiteral("pending cpu");
    case Step::ReinitPendingGpuCooler:
        return QStringLiteral("pending gpu");
    }
    // Reached only by a value outside the cases above. The question mark occurs in no expected
    // list, so such a step fails the comparison.
    return QStringLiteral("?");
}

// Keeps order and repeats, so comparing the result checks the sequence of steps and not just which
// ones are present. An empty step list gives an empty string list.
QStringList names(const MachineProfile::Steps &steps)
{
    QStringList out;
    for (Step step : steps)
        out << stepName(step);
    return out;
}

// The order is overheat, hot, warm, and the expected lists must follow it: {100, 92, 76} means
// overheat at 100, hot at 92 and warm at 76.
QList<int> values(const Thresholds &thresholds)
{
    return {thresholds.overheat, thresholds.hot, thresholds.warm};
}

// Both coolers are polled before either is decoded. The lists are compared element by element, so
// swapping two steps in a profile fails the row.
const QStringList kCoolerScan = {"poll cpu", "poll gpu", "decode cpu", "decode gpu"};
const QStringList kCoolerWatchdog = {"pending cpu", "pending gpu"};
const QStringList kEveryInit = {"read mode", "init cpu", "init gpu"};

} // namespace

// Qt Test runs each function ending in _data before its namesake, then runs the namesake once per
// row. The type given to QFETCH has to be the one the column was added with.
class tst_MachineProfile : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void sides_data();
    void sides();
    void commitMask_data();
    void commitMask();
    void fanCurveFactsAndServiceLink_data();
    void fanCurveFactsAndServiceLink();
    void unknownCodeReadsAsNotIdentified_data();
    void unknownCodeReadsAsNotIdentified();
    void everyKindSharesTheControllerLimits();
    void screensReadTheFacts_data();
    void screensReadTheFacts();
};

// What the platform manager has the device managers do, kind by kind: at start, in the
// device initialisation, every second and in the watchdog.
void tst_MachineProfile::sequences_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("init");
    QTest::addColumn<QStringList>("scan");
    QTest::addColumn<QStringList>("watchdog");
    QTest::addColumn<int>("managers");

    using M = MachineProfile;
    const int all = M::CpuCoolerManager | M::GpuCoolerManager | M::LumiskManager;
    const int coolers = M::CpuCoolerManager | M::GpuCoolerManager;
    // Codes 0 and 5 expect the same steps and managers, so a machine that was not identified is
    // handled like an unsupported one here.
    QTest::newRow("not identified") << 0 << QStringList{} << kEveryInit << kCoolerScan << kCoolerWatchdog << all;
    QTest::newRow("Quenby") << 1 << QStringList{} << QStringList{"init cpu", "init gpu"} << kCoolerScan
                            << kCoolerWatchdog << coolers;
    // The parentheses around the last cell are needed because << binds tighter than |. Without
    // them the row would be streamed first and the flag applied to the result.
    QTest::newRow("Quenby Lite") << 2 << QStringList{"low-end thresholds"} << QStringList{"init cpu"}
                                 << QStringList{"low-end scan", "poll cpu", "decode cpu"} << kCoolerWatchdog
                                 << (coolers | M::LowEndManager);
    // The cast gives the cell the int type its column declares; a bare enumerator would be stored
    // under its own type.
    QTest::newRow("Velmora") << 3 << QStringList{"lumisk thresholds"} << QStringList{"read mode"}
                             << QStringList{"lumisk scan"} << QStringList{"pending mode"} << int(M::LumiskManager);
    // The init list covers both coolers and the mode, while the watchdog list has the mode and the
    // CPU cooler but not the GPU cooler.
    QTest::newRow("Velmora Lite") << 4 << QStringList{"lumisk thresholds"} << kEveryInit
                                  << QStringList{"lumisk scan"} << QStringList{"pending mode", "pending cpu"} << all;
    QTest::newRow("unsupported") << 5 << QStringList{} << kEveryInit << kCoolerScan << kCoolerWatchdog << all;
}

void tst_MachineProfile::sequences()
{
    QFETCH(int, code);
    QFETCH(QStringList, start);
    QFETCH(QStringList, init);
    QFETCH(QStringList, scan);
    QFETCH(QStringList, watchdog);
    QFETCH(int, managers);

    const MachineProfile &profile = MachineProfile::forCode(code);
    // An unknown code falls back to the not identified profile, so this shows that the row got its
    // own entry and not the fallback.
    QCOMPARE(profile.code, code);
    QCOMPARE(names(profile.startSteps), start);
    QCOMPARE(names(profile.initSteps), init);
    QCOMPARE(names(profile.scanSteps), scan);
    QCOMPARE(names(profile.watchdogSteps), watchdog);
    QCOMPARE(int(profile.managers()), managers);
}

// Each side's default thresholds (overheat, hot, warm), fans and whether they are listed.
void tst_MachineProfile::sides_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("central");
    QTest::addColumn<QList<int>>("cpuThresholds");
    QTest::addColumn<QList<int>>("gpuThresholds");
    QTest::addColumn<int>("cpuFans");
    QTest::addColumn<int>("gpuFans");
    QTest::addColumn<bool>("gpuFanList");

    // Overheat and hot are both 68 here, so the two limits are reached at the same reading. The
    // GPU set below does the same at 73.
    const QList<int> coolantCpu{68, 68, 50};
    const QList<int> coolantGpu{73, 73, 55};
    const QList<int> velmoraCpu{100, 92, 76};
    QTest::newRow("not identified") << 0 << false << coolantCpu << coolantGpu << 2 << 3 << true;
    QTest::newRow("Quenby") << 1 << false << coolantCpu << coolantGpu << 2 << 3 << true;
    // The hot band of the Quenby Lite's GPU starts above where its warm band ends.
    QTest::newRow("Quenby Lite") << 2 << false << coolantCpu << QList<int>{90, 105, 90} << 2 << 3 << false;
    QTest::newRow("Velmora") << 3 << true << velmoraCpu << QList<int>{90, 87, 71} << 2 << 3 << true;
    // The fan counts are the other way round from the other kinds: three on the CPU side and two
    // on the GPU side.
    QTest::newRow("Velmora Lite") << 4 << true << velmoraCpu << QList<int>{101, 101, 90} << 3 << 2 << false;
    QTest::newRow("unsupported") << 5 << false << coolantCpu << coolantGpu << 2 << 3 << true;
}

void tst_MachineProfile::sides()
{
    QFETCH(int, code);
    QFETCH(bool, central);
    QFETCH(QList<int>, cpuThresholds);
    QFETCH(QList<int>, gpuThresholds);
    QFETCH(int, cpuFans);
    QFETCH(int, gpuFans);
    QFETCH(bool, gpuFanList);

    const MachineProfile &profile = MachineProfile::forCode(code);
    QCOMPARE(profile.centralController, central);
    QCOMPARE(values(profile.cpu.thresholds), cpuThresholds);
    QCOMPARE(values(profile.gpu.thresholds), gpuThresholds);
    QCOMPARE(profile.cpu.fans, cpuFans);
    QCOMPARE(profile.gpu.fans, gpuFans);
    // There is no column for this because the CPU fans are expected to be listed for every kind in
    // the table.
    QVERIFY(profile.cpu.fanList);
    QCOMPARE(profile.gpu.fanList, gpuFanList);
}

void tst_MachineProfile::commitMask_data()
{
    QTest::addColumn<int>("platformCode");
    QTest::addColumn<int>("mask");

    QTest::newRow("Velmora") << 3 << 0xDF;
    // 0xB8 is 1011 1000 in binary, so its three lowest bits are clear. 0xDF (1101 1111) and 0x9B
    // (1001 1011) both have the lowest two set.
    QTest::newRow("Velmora Lite") << 4 << 0xB8;
    QTest::newRow("not identified") << 0 << 0x9B;
    QTest::newRow("Quenby") << 1 << 0x9B;
    QTest::newRow("unsupported") << 5 << 0x9B;
}

void tst_MachineProfile::commitMask()
{
    QFETCH(int, platformCode);
    QFETCH(int, mask);
    QCOMPARE(int(MachineProfile::forCode(platformCode).commitFanMask), mask);
}

void tst_MachineProfile::fanCurveFactsAndServiceLink_data()
{
    QTest::addColumn<int>("platformCode");
    QTest::addColumn<int>("firstDrivenFan");
    QTest::addColumn<bool>("compactFanLayout");
    QTest::addColumn<QStringList>("fanCurveLabels");
    QTest::addColumn<bool>("serviceLink");

    // The order of the labels is compared as well as their text: GPU 3 comes last, after the CPU
    // labels.
    const QStringList full = {"GPU 1", "GPU 2", "CPU 1", "CPU 2", "GPU 3"};
    QTest::newRow("not identified") << 0 << 0 << false << full << true;
    QTest::newRow("Quenby") << 1 << 0 << false << full << true;
    // The low-end manager receives the service's datagrams itself.
    QTest::newRow("Quenby Lite") << 2 << 0 << false << full << false;
    QTest::newRow("Velmora") << 3 << 0 << false << full << true;
    // The GPU fans, indexes 0 to 2, are not the controller's.
    QTest::newRow("Velmora Lite") << 4 << 3 << true << QStringList{"CPU 1", "CPU 2", "SYS FAN"} << true;
    QTest::newRow("unsupported") << 5 << 0 << false << full << true;
    QTest::newRow("unknown code") << 1000 << 0 << false << full << true;
}

void tst_MachineProfile::fanCurveFactsAndServiceLink()
{
    QFETCH(int, platformCode);
    QFETCH(int, firstDrivenFan);
    QFETCH(bool, compactFanLayout);
    QFETCH(QStringList, fanCurveLabels);
    QFETCH(bool, serviceLink);
    const MachineProfile &profile = MachineProfile::forCode(platformCode);
    QCOMPARE(profile.firstDrivenFan, firstDrivenFan);
    QCOMPARE(profile.compactFanLayout, compactFanLayout);
    QCOMPARE(profile.fanCurveLabels, fanCurveLabels);
    QCOMPARE(profile.serviceLink, serviceLink);
}

void tst_MachineProfile::unknownCodeReadsAsNotIdentified_data()
{
    QTest::addColumn<int>("code");

    QTest::newRow("negative") << -1;
    // Codes run from 0 to 5, so 6 is the first value beyond the table and -1 the last one before
    // it.
    QTest::newRow("past the last kind") << 6;
    QTest::newRow("large") << 1000;
}

void tst_MachineProfile::unknownCodeReadsAsNotIdentified()
{
    QFETCH(int, code);
    // Compares addresses, not contents: forCode has to return a reference to the same lasting
    // object, and an equal copy would fail.
    QCOMPARE(&MachineProfile::forCode(code), &MachineProfile::forCode(MachineIdentity::NotIdentified));
}

// The lighting controller and the curve editor are the same on every machine.
void tst_MachineProfile::everyKindSharesTheControllerLimits()
{
    // Relies on the codes being consecutive, with these two as the ends. A kind added after
    // Unsupported would be skipped until the upper bound moves. The first mismatch ends the loop,
    // and the failure message does not name the code.
    for (int code = MachineIdentity::NotIdentified; code <= MachineIdentity::Unsupported; ++code) {
        const MachineProfile &profile = MachineProfile::forCode(code);
        QCOMPARE(profile.brightnessScale, 255);
        QCOMPARE(profile.curveLimits.maxTemperature, 100);
        QCOMPARE(profile.curveLimits.maxRpm, 2100);
        QCOMPARE(profile.curveLimits.maxParameter, 255);
        QCOMPARE(profile.curveLimits.minPointSpacing, 3);
    }
}

// What the screens read through the platform manager's machineProfile.
void tst_MachineProfile::screensReadTheFacts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cpuFans");
    QTest::addColumn<int>("gpuFans");
    QTest::addColumn<bool>("gpuFanList");

    QTest::newRow("Quenby") << 1 << "Quenby" << 2 << 3 << true;
    QTest::newRow("Quenby Lite") << 2 << "Quenby Lite" << 2 << 3 << false;
    QTest::newRow("Velmora Lite") << 4 << "Velmora Lite" << 3 << 2 << false;
}

void tst_MachineProfile::screensReadTheFacts()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, cpuFans);
    QFETCH(int, gpuFans);
    QFETCH(bool, gpuFanList);

    // A missing key yields an invalid variant, which reads as 0, false or an empty string. A
    // renamed key therefore fails wherever a nonzero value is expected; for the GPU fanList only
    // the Quenby row, which expects true, can tell.
    const QVariantMap facts = MachineProfile::forCode(code).toVariantMap();
    QCOMPARE(facts.value("name").toString(), name);
    QCOMPARE(facts.value("cpu").toMap().value("fans").toInt(), cpuFans);
    QCOMPARE(facts.value("cpu").toMap().value("fanList").toBool(), true);
    QCOMPARE(facts.value("gpu").toMap().value("fans").toInt(), gpuFans);
    QCOMPARE(facts.value("gpu").toMap().value("fanList").toBool(), gpuFanList);
    QCOMPARE(facts.value("brightnessScale").toInt(), 255);
    const QVariantMap limits = facts.value("curveLimits").toMap();
    QCOMPARE(limits.value("maxTemperature").toInt(), 100);
    QCOMPARE(limits.value("maxRpm").toInt(), 2100);
    QCOMPARE(limits.value("minPointSpacing").toInt(), 3);
}

QTEST_GUILESS_MAIN(tst_MachineProfile)
#include "tst_machineprofile.moc"
