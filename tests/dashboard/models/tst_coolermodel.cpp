/*
 * Checks how CoolerModel turns device replies into temperatures, pump and fan speeds, colour
 * bands, overheat signals and log entries. Hand-built reports pin down the byte layout, while
 * replies from the simulator are compared with the state of the simulated machine that produced
 * them. Both kinds become text through replyText and enter the model either through setCoolerReply
 * followed by parseCoolerReply, or through parseControllerReply in one step. Fan speeds are read
 * back from the FanModel attached to the model, the rest from the model's getters and signals. The
 * later tests skip the replies and feed readings directly, because bands, overheating and history
 * depend on the sequence of values. Type or side 0 is the CPU and 1 the GPU throughout.
 */
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "models/loggingmodel.h"
#include "protocol/replytext.h"

#include "simcooler.h"
#include "simmachine.h"
#include "simvelmora.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A Quenby cooler status report: 42 + 128/255 degC, fans 1500, 1800 and 4660 RPM,
// pump 2832 RPM, all 16-bit values low byte first.
std::vector<uint8_t> coolerReport()
{
    // Byte 8 holds whole degrees and byte 7 the fraction in 255ths. Speeds are pairs: bytes 15 and
    // 16, 0xDC and 0x05, give 0x05DC = 1500. The other fans sit at 22 and 43, the pump at 29.
    // Tests that patch single fields rely on these positions.
    return report({{0, 0x01}, {1, 0x3F}, {7, 0x80}, {8, 0x2A}, {15, 0xDC}, {16, 0x05}, {22, 0x08},
                   {23, 0x07}, {29, 0x10}, {30, 0x0B}, {43, 0x34}, {44, 0x12}});
}

// A Velmora controller status report, 16-bit values high byte first: GPU side pump 2400,
// fans 1000, 1100, 1200; CPU side pump 2600, fans 2000, 2100, 2200.
std::vector<uint8_t> controllerReport()
{
    // Here the first byte of a pair is the high one: bytes 8 and 9 give 0x03E8 = 1000. The GPU
    // fans start at 8, 14 and 20, the CPU fans at 26, 32 and 38. The pumps come last, GPU at 40
    // and CPU at 42, so a shortened report loses them first.
    return report({{0, 0x21}, {1, 0x01}, {8, 0x03}, {9, 0xE8}, {14, 0x04}, {15, 0x4C}, {20, 0x04},
                   {21, 0xB0}, {26, 0x07}, {27, 0xD0}, {32, 0x08}, {33, 0x34}, {38, 0x08},
                   {39, 0x98}, {40, 0x09}, {41, 0x60}, {42, 0x0A}, {43, 0x28}});
}

// Replaces one byte of a report in its text form, which allows fields that no byte could produce,
// such as "ZZ" or "1234". The position is the zero-based byte index and must lie inside the
// report, since it is not checked here.
QString withField(std::vector<uint8_t> bytes, int position, const QString &field)
{
    QStringList fields = replyText(bytes).simplified().split(QLatin1Char(' '));
    fields[position] = field;
    return QLatin1Char(' ') + fields.join(QLatin1Char(' '));
}

// Reads three rows whatever the side. A row that no reply has written still holds -1, which is how
// the tests tell an untouched fan from a stopped one at 0.
QVector<int> fanRows(const FanModel &fans)
{
    return {fans.rpm(0), fans.rpm(1), fans.rpm(2)};
}

// Sends a command to a simulated controller and joins the reports it answers with, in order, into
// one byte sequence like the hand-built ones. The command is filled up with zeros to 64 bytes; a
// longer one would be cut.
std::vector<uint8_t> simReply(SimController *controller, std::initializer_list<uint8_t> command)
{
    std::vector<uint8_t> bytes(command);
    bytes.resize(64, 0);
    const SimResponse response = controller->write(0, bytes);
    std::vector<uint8_t> all;
    for (const SimBytes &r : response.reports)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

// A model of the given type with its own fan table. The fans are initialised before they are
// attached, so rows start from a known state. They are declared before the model and therefore
// destroyed after it, which keeps the pointer given to the model valid for the model's whole life.
struct Fixture {
    explicit Fixture(int type)
        : model(type)
    {
        fans.init();
        model.setFanModel(&fans);
    }
    FanModel fans;
    CoolerModel model;
};

} // namespace

class TestCoolerModel : public QObject
{
    Q_OBJECT

private slots:
    void decodesCoolerReplies_data();
    void decodesCoolerReplies();
    void coolerReplyWithoutValuesIsAFailedRead_data();
    void coolerReplyWithoutValuesIsAFailedRead();
    void decodesSimulatedCoolerReplies_data();
    void decodesSimulatedCoolerReplies();
    void decodesControllerReplies_data();
    void decodesControllerReplies();
    void decodesSimulatedControllerReplies_data();
    void decodesSimulatedControllerReplies();
    void invalidControllerReplyZeroesPumpAndFans_data();
    void invalidControllerReplyZeroesPumpAndFans();
    void colourBands_data();
    void colourBands();
    void newThresholdsMoveTheBand();
    void overheatDecision_data();
    void overheatDecision();
    void historyAndRunningExtremes();
    void pumpReadingsReportDetection();
    void writesRepliesToItsLog();
};

void TestCoolerModel::decodesCoolerReplies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<int>("currentTempValue");
    QTest::addColumn<uint>("pump");
    QTest::addColumn<QVector<int>>("fans");

    // 128/255 is about 0.502, so the exact temperature is about 42.502 and the rounded value
    // expected in the rows is 43.
    const double temperature = 42 + 128 / 255.0;
    const QString reply = replyText(coolerReport());
    QTest::newRow("CPU side leaves fan 3 alone") << 0 << reply << temperature << 43 << 2832u
                                                 << QVector<int>{1500, 1800, -1};
    QTest::newRow("GPU side reads fan 3") << 1 << reply << temperature << 43 << 2832u
                                          << QVector<int>{1500, 1800, 4660};
    QTest::newRow("simplified text") << 1 << reply.simplified() << temperature << 43 << 2832u
                                     << QVector<int>{1500, 1800, 4660};

    // The second report carries 0x63, or 99 degrees, and otherwise differs from the first, so
    // reading values from the wrong report would show up at once.
    std::vector<uint8_t> two = coolerReport();
    std::vector<uint8_t> second = report({{8, 0x63}});
    two.insert(two.end(), second.begin(), second.end());
    QTest::newRow("two reports: the first counts") << 0 << replyText(two) << temperature << 43
                                                   << 2832u << QVector<int>{1500, 1800, -1};

    // Only the damaged field falls back to 0, the rest of the report still counts. The fraction
    // alone remains, about 0.502, which rounds to 1.
    QTest::newRow("unreadable whole degrees read as 0")
        << 0 << withField(coolerReport(), 8, QStringLiteral("ZZ")) << 128 / 255.0 << 1 << 2832u
        << QVector<int>{1500, 1800, -1};
    // Field 29 is the low byte of the pump speed. With it read as 0 the high byte 0x0B is left,
    // giving 0x0B00 = 2816 instead of 2832.
    QTest::newRow("a field wider than a byte reads as 0")
        << 0 << withField(coolerReport(), 29, QStringLiteral("1234")) << temperature << 43
        << 0x0B00u << QVector<int>{1500, 1800, -1};
}

void TestCoolerModel::decodesCoolerReplies()
{
    QFETCH(int, type);
    QFETCH(QString, reply);
    QFETCH(double, temperature);
    QFETCH(int, currentTempValue);
    QFETCH(uint, pump);
    QFETCH(QVector<int>, fans);

    Fixture f(type);
    // The spies must exist before the reply is parsed, because they record only signals sent after
    // their creation. The counts of 1 below also rule out duplicate signals for one reply.
    QSignalSpy temperatures(&f.model, &CoolerModel::dataTempChanged);
    QSignalSpy detected(&f.model, &CoolerModel::detected);

    f.model.setCoolerReply(reply);
    f.model.parseCoolerReply();

    QVERIFY(qAbs(f.model.currentTemperature() - temperature) < 1e-9);
    QCOMPARE(f.model.currentTempValue(), currentTempValue);
    QCOMPARE(temperatures.count(), 1);
    QCOMPARE(temperatures.at(0).at(0).toInt(), currentTempValue);
    QCOMPARE(f.model.aioPumpRPM(), pump);
    QCOMPARE(detected.count(), 1);
    QCOMPARE(detected.at(0).at(0).value<DeviceType::Type>(), f.model.deviceType());
    QCOMPARE(fanRows(f.fans), fans);
    // An emptied reply marks success; the failure test below expects the text to stay.
    QVERIFY2(f.model.coolerReply().isEmpty(), "a decoded reply is cleared");
}

void TestCoolerModel::coolerReplyWithoutValuesIsAFailedRead_data()
{
    QTest::addColumn<QString>("reply");

    std::vector<uint8_t> busy = coolerReport();
    // The report is otherwise intact and still carries plausible speeds and a temperature, so this
    // one state byte must be enough to have them ignored.
    busy[2] = 0x14;
    std::vector<uint8_t> shortReport = coolerReport();
    // The last value used ends at byte 44, so nothing needed is missing at 63 bytes. The row shows
    // that the length itself is checked.
    shortReport.resize(63);

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("63 bytes") << replyText(shortReport);
    QTest::newRow("busy state 14") << replyText(busy);
    QTest::newRow("not hexadecimal at all") << QStringLiteral("no reply from the cooler");
}

void TestCoolerModel::coolerReplyWithoutValuesIsAFailedRead()
{
    QFETCH(QString, reply);

    // The GPU type is used because it reads three fans, so the reset is tested on the third row
    // too. A good reply comes first to give the pump a non-zero speed; without it the drop to 0
    // would be no change and send no signal.
    Fixture f(1);
    f.model.setCoolerReply(replyText(coolerReport()));
    f.model.parseCoolerReply();
    QCOMPARE(f.model.aioPumpRPM(), 2832u);

    QSignalSpy pumpChanges(&f.model, &CoolerModel::aioPumpRPMChanged);
    QSignalSpy temperatures(&f.model, &CoolerModel::dataTempChanged);
    f.model.setCoolerReply(reply);
    f.model.parseCoolerReply();

    QCOMPARE(f.model.currentTemperature(), 0.0);
    QCOMPARE(temperatures.count(), 1);
    QCOMPARE(f.model.aioPumpRPM(), 0u);
    QCOMPARE(pumpChanges.count(), 1);
    // After a failed cooler read the fans go back to -1, unlike after an invalid controller reply,
    // which leaves them at 0.
    QCOMPARE(fanRows(f.fans), (QVector<int>{-1, -1, -1}));
    // The rejected text is kept with its blanks simplified, so the three blanks of one row become
    // an empty string.
    QCOMPARE(f.model.coolerReply(), reply.simplified());
}

void TestCoolerModel::decodesSimulatedCoolerReplies_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("load");

    QTest::newRow("CPU cool") << 0 << 31.25 << 10.0;
    QTest::newRow("CPU hot") << 0 << 71.8 << 100.0;
    QTest::newRow("GPU warm") << 1 << 58.0 << 60.0;
    QTest::newRow("GPU hot") << 1 << 79.6 << 100.0;
}

void TestCoolerModel::decodesSimulatedCoolerReplies()
{
    QFETCH(int, side);
    QFETCH(double, temperature);
    QFETCH(double, load);

    SimMachine machine(SimMachine::Kind::Quenby);
    const QString sideName = side == 0 ? QStringLiteral("cpu") : QStringLiteral("gpu");
    // The simulator is driven by text commands and answers "ok" when it accepts one. Checking the
    // answer keeps a rejected command from surfacing later as a puzzling decoding error.
    QCOMPARE(machine.control(QStringLiteral("load %1").arg(load).toStdString()), std::string("ok"));
    QCOMPARE(machine.control(QStringLiteral("temp %1 %2").arg(sideName).arg(temperature).toStdString()),
             std::string("ok"));
    // Let simulated time pass after setting load and temperature, so that the reply and the speeds
    // compared below come from the same later state.
    machine.tick(30);
    SimCooler *cooler = side == 0 ? machine.cpuCooler() : machine.gpuCooler();

    Fixture f(side);
    f.model.setCoolerReply(replyText(simReply(cooler, {0x01, 0x3F})));
    f.model.parseCoolerReply();

    // The fraction travels in steps of 1/255, so rounding may cost half a step, about 0.002
    // degrees. For example 31.25 becomes 31 + 64/255, about 31.251.
    QVERIFY2(qAbs(f.model.currentTemperature() - temperature) <= 0.5 / 255,
             qPrintable(QString::number(f.model.currentTemperature())));
    QCOMPARE(f.model.aioPumpRPM(), static_cast<uint>(std::lround(machine.pumpRpm(side))));
    const std::vector<double> simFans = machine.fanRpms(SimMachine::ownerOfCooler(side));
    // The CPU side takes two fans from a cooler reply and must leave the third row at -1. The loop
    // also stops at the number of fans the simulator lists, so a machine with fewer is not indexed
    // past its end.
    const int decodedFans = side == 0 ? 2 : 3;
    for (int row = 0; row < decodedFans && row < int(simFans.size()); ++row)
        QCOMPARE(f.fans.rpm(row), int(std::lround(simFans[size_t(row)])));
    if (side == 0)
        QCOMPARE(f.fans.rpm(2), -1);
}

void TestCoolerModel::decodesControllerReplies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<uint>("pump");
    QTest::addColumn<QVector<int>>("fans");

    const QString reply = replyText(controllerReport());
    QTest::newRow("CPU side") << 0 << reply << 2600u << QVector<int>{2000, 2100, 2200};
    QTest::newRow("GPU side") << 1 << reply << 2400u << QVector<int>{1000, 1100, 1200};
}

void TestCoolerModel::decodesControllerReplies()
{
    QFETCH(int, type);
    QFETCH(QString, reply);
    QFETCH(uint, pump);
    QFETCH(QVector<int>, fans);

    Fixture f(type);
    // Controller replies carry no temperature. The value is set before the spy is created, so the
    // spy sees only what parsing sends, which must be nothing, and 45 must survive.
    f.model.setTemperature(45);
    QSignalSpy temperatures(&f.model, &CoolerModel::dataTempChanged);
    QSignalSpy detected(&f.model, &CoolerModel::detected);

    f.model.parseControllerReply(reply);

    QCOMPARE(f.model.aioPumpRPM(), pump);
    QCOMPARE(detected.count(), 1);
    QCOMPARE(fanRows(f.fans), fans);
    QCOMPARE(temperatures.count(), 0);
    QCOMPARE(f.model.currentTemperature(), 45.0);
}

void TestCoolerModel::decodesSimulatedControllerReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("load");

    // The machine kind travels as an int, a type Qt Test columns accept without further
    // registration, and is cast back in the test.
    QTest::newRow("Velmora idle") << int(SimMachine::Kind::Velmora) << 5.0;
    QTest::newRow("Velmora full load") << int(SimMachine::Kind::Velmora) << 100.0;
    QTest::newRow("Velmora Lite") << int(SimMachine::Kind::VelmoraLite) << 70.0;
}

void TestCoolerModel::decodesSimulatedControllerReplies()
{
    QFETCH(int, kind);
    QFETCH(double, load);

    SimMachine machine(static_cast<SimMachine::Kind>(kind));
    QCOMPARE(machine.control(QStringLiteral("load %1").arg(load).toStdString()), std::string("ok"));
    machine.tick(60);
    // One reply describes both sides. It is fetched once and given to a fresh fixture per side, so
    // both decode the same bytes and no fan rows carry over.
    const QString reply = replyText(simReply(machine.velmora(), {0x20, 0x01}));

    // The controller's fan indices: 0 to 2 on the GPU side, 3 to 5 on the CPU side.
    for (int side : {0, 1}) {
        Fixture f(side);
        f.model.parseControllerReply(reply);
        QCOMPARE(f.model.aioPumpRPM(), static_cast<uint>(std::lround(machine.pumpRpm(side))));
        for (int row = 0; row < 3; ++row) {
            const double rpm = machine.controllerFanRpm((side == 0 ? 3 : 0) + row);
            // The simulator may give a negative speed for a fan, which the decoded row is expected
            // to show as 0. For the CPU side row 2 corresponds to controller fan 5.
            QCOMPARE(f.fans.rpm(row), rpm < 0 ? 0 : int(std::lround(rpm)));
        }
    }
}

void TestCoolerModel::invalidControllerReplyZeroesPumpAndFans_data()
{
    QTest::addColumn<QString>("reply");

    std::vector<uint8_t> shortReport = controllerReport();
    // Forty bytes still include the six fan speeds, which end at byte 39, but not the pumps. The
    // test expects zeros for the fans as well, so a short report is rejected whole and not decoded
    // in part.
    shortReport.resize(40);
    QTest::newRow("empty") << QString();
    QTest::newRow("40 bytes") << replyText(shortReport);
}

void TestCoolerModel::invalidControllerReplyZeroesPumpAndFans()
{
    QFETCH(QString, reply);

    Fixture f(0);
    f.model.setTemperature(61.5);
    // Fill pump and fans with non-zero values first, so the zeros below must come from the invalid
    // reply. The spies follow this step to leave the signals of the valid reply out of the counts.
    f.model.parseControllerReply(replyText(controllerReport()));
    QSignalSpy pumpChanges(&f.model, &CoolerModel::aioPumpRPMChanged);
    QSignalSpy detected(&f.model, &CoolerModel::detected);

    f.model.parseControllerReply(reply);

    QCOMPARE(f.model.aioPumpRPM(), 0u);
    QCOMPARE(pumpChanges.count(), 1);
    QCOMPARE(detected.count(), 0);
    QCOMPARE(fanRows(f.fans), (QVector<int>{0, 0, 0}));
    // Losing the controller says nothing about the temperature, so the last reading stays, whereas
    // a failed cooler read sets it to 0.
    QCOMPARE(f.model.currentTemperature(), 61.5);
}

void TestCoolerModel::colourBands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("thresholds");  // overheat, hot, warm; empty: defaults
    QTest::addColumn<double>("temperature");
    QTest::addColumn<QString>("band");

    // An empty list keeps the thresholds of the constructor. The rows bracket them from both
    // sides: CPU warm from 50 and hot from 68, GPU warm from 55 and hot from 73. A value equal to
    // a threshold already belongs to the higher band.
    const QVector<int> defaults;
    QTest::newRow("CPU 49.9 normal") << 0 << defaults << 49.9 << QStringLiteral("norm");
    QTest::newRow("CPU 50 warm") << 0 << defaults << 50.0 << QStringLiteral("warm");
    QTest::newRow("CPU 67.9 warm") << 0 << defaults << 67.9 << QStringLiteral("warm");
    QTest::newRow("CPU 68 hot") << 0 << defaults << 68.0 << QStringLiteral("hot");
    QTest::newRow("GPU 54.9 normal") << 1 << defaults << 54.9 << QStringLiteral("norm");
    QTest::newRow("GPU 55 warm") << 1 << defaults << 55.0 << QStringLiteral("warm");
    QTest::newRow("GPU 72.9 warm") << 1 << defaults << 72.9 << QStringLiteral("warm");
    QTest::newRow("GPU 73 hot") << 1 << defaults << 73.0 << QStringLiteral("hot");
    const QVector<int> velmoraCpu{100, 92, 76};
    QTest::newRow("Velmora CPU 75 normal") << 0 << velmoraCpu << 75.0 << QStringLiteral("norm");
    QTest::newRow("Velmora CPU 91 warm") << 0 << velmoraCpu << 91.0 << QStringLiteral("warm");
    QTest::newRow("Velmora CPU 92 hot") << 0 << velmoraCpu << 92.0 << QStringLiteral("hot");
    // Quenby Lite's GPU side: the hot band starts above the warm one ends.
    const QVector<int> quenbyLiteGpu{90, 105, 90};
    QTest::newRow("Quenby Lite GPU 89 normal") << 1 << quenbyLiteGpu << 89.0 << QStringLiteral("norm");
    // 100 is above the overheat threshold of 90 and still counts as warm, so the band depends on
    // the hot and warm thresholds alone.
    QTest::newRow("Quenby Lite GPU 100 warm") << 1 << quenbyLiteGpu << 100.0 << QStringLiteral("warm");
    QTest::newRow("Quenby Lite GPU 105 hot") << 1 << quenbyLiteGpu << 105.0 << QStringLiteral("hot");
    const QVector<int> overrides{85, 80, 60};
    QTest::newRow("settings overrides 79 warm") << 0 << overrides << 79.0 << QStringLiteral("warm");
    QTest::newRow("settings overrides 80 hot") << 0 << overrides << 80.0 << QStringLiteral("hot");
}

void TestCoolerModel::colourBands()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, thresholds);
    QFETCH(double, temperature);
    QFETCH(QString, band);

    CoolerModel model(type);
    if (!thresholds.isEmpty())
        model.setThresholds(thresholds[0], thresholds[1], thresholds[2]);
    model.setTemperature(temperature);

    // Comparing the three flags with the one expected name also proves that exactly one of them is
    // set.
    QCOMPARE(model.isNorm(), band == QLatin1String("norm"));
    QCOMPARE(model.isWarm(), band == QLatin1String("warm"));
    QCOMPARE(model.isHot(), band == QLatin1String("hot"));
}

// The machine's thresholds arrive after its first readings: the band follows at once,
// and the screens hear of it.
void TestCoolerModel::newThresholdsMoveTheBand()
{
    CoolerModel model(0);
    // 80 is hot by the CPU default of 68. With the new thresholds it lies between 76 and 92 and
    // turns warm, without another reading being set.
    model.setTemperature(80);
    QVERIFY(model.isHot());
    QSignalSpy bands(&model, &CoolerModel::bandChanged);
    model.setThresholds(100, 92, 76);
    QCOMPARE(bands.count(), 1);
    QVERIFY(model.isWarm());
    QVERIFY(!model.isHot());
}

void TestCoolerModel::overheatDecision_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<double>>("readings");
    // One entry per signal: "over@N" or "normal@N", N the index of the reading.
    QTest::addColumn<QStringList>("events");

    // Overheating needs 16 readings at or above the hot threshold. Indices start at 0, so the 16th
    // is reported as over@15.
    const QVector<double> sixteen(16, 68.0);
    QTest::newRow("CPU: the 16th reading at 68 overheats") << 0 << sixteen << QStringList{"over@15"};
    QTest::newRow("CPU: 15 readings do not") << 0 << QVector<double>(15, 68.0) << QStringList{};
    QTest::newRow("CPU: 67.9 after overheating releases at once")
        << 0 << (QVector<double>(sixteen) << 67.9) << QStringList{"over@15", "normal@16"};
    QTest::newRow("CPU: staying hot reports once")
        << 0 << QVector<double>(40, 90.0) << QStringList{"over@15"};
    QTest::newRow("GPU: 68 is below its threshold") << 1 << sixteen << QStringList{};
    QTest::newRow("GPU: 16 readings at 73") << 1 << QVector<double>(16, 73.0) << QStringList{"over@15"};

    // Ten hot readings, a 0 at index 10, then six more: the 16th hot one has index 16. Had the 0
    // reset the count there would be no event, and had it counted the event would come at 15.
    QVector<double> withZero(10, 70.0);
    withZero << 0 << QVector<double>(6, 70.0);
    QTest::newRow("a failed read neither counts nor resets") << 0 << withZero << QStringList{"over@16"};

    // The 60 at index 10 clears the ten readings before it, and the 15 that follow are one short
    // of a new report.
    QVector<double> broken(10, 70.0);
    broken << 60 << QVector<double>(15, 70.0);
    QTest::newRow("a cool reading restarts the count") << 0 << broken << QStringList{};

    QVector<double> zeroWhileHot(sixteen);
    zeroWhileHot << 0 << 0 << 69;
    QTest::newRow("failed reads do not release") << 0 << zeroWhileHot << QStringList{"over@15"};

    // The 50 at index 16 releases, and the next 16 hot readings run from index 17 to 32, so the
    // full count is needed again.
    QVector<double> twice(sixteen);
    twice << 50 << QVector<double>(16, 75.0);
    QTest::newRow("a second period reports again")
        << 0 << twice << QStringList{"over@15", "normal@16", "over@32"};
}

void TestCoolerModel::overheatDecision()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, readings);
    QFETCH(QStringList, events);

    CoolerModel model(type);
    QStringList seen;
    // Declared outside the loop because the lambdas capture it by reference. The signals arrive
    // during setTemperature, before the index advances, so an event carries the number of the
    // reading that caused it.
    int index = 0;
    connect(&model, &CoolerModel::overHeat, this, [&](DeviceType::Type t) {
        QCOMPARE(int(t), type);
        seen << QStringLiteral("over@%1").arg(index);
    });
    connect(&model, &CoolerModel::noOverHeat, this, [&](DeviceType::Type t) {
        QCOMPARE(int(t), type);
        seen << QStringLiteral("normal@%1").arg(index);
    });
    for (; index < readings.size(); ++index)
        model.setTemperature(readings[index]);

    QCOMPARE(seen, events);
    // Events alternate, starting with an overheat, so an odd number means the last one was not
    // released.
    QCOMPARE(model.isOverheated(), events.size() % 2 == 1);
}

void TestCoolerModel::historyAndRunningExtremes()
{
    CoolerModel model(0);
    // The history has its full length before the first reading, so a chart can rely on a fixed
    // number of points.
    QCOMPARE(model.listTempValue().toList().size(), CoolerModel::kHistoryLength);

    for (int i = 1; i <= 130; ++i)
        model.setTemperature(30 + i / 10.0);

    const QVariantList history = model.listTempValue().toList();
    QCOMPARE(history.size(), CoolerModel::kHistoryLength);
    // The readings run from 30.1 to 43.0. The oldest one kept is the 11th, 31.1, so the list holds
    // the newest 120 of the 130.
    QCOMPARE(history.first().toDouble(), 30 + 11 / 10.0);
    QCOMPARE(history.last().toDouble(), 43.0);
    QCOMPARE(model.maxTempValue(), 43.0);
    // The minimum starts at 0, so readings above zero never move it; it takes the negative one
    // below to do that.
    QCOMPARE(model.minTempValue(), 0.0);

    model.setTemperature(-2.5);
    QCOMPARE(model.minTempValue(), -2.5);
    // Halves round upwards, also below zero: -2.5 gives -2 and 42.5 gives 43. Not-a-number gives
    // 0.
    QCOMPARE(model.currentTempValue(), -2);
    model.setTemperature(42.5);
    QCOMPARE(model.currentTempValue(), 43);
    model.setTemperature(42.49);
    QCOMPARE(model.currentTempValue(), 42);
    model.setTemperature(std::nan(""));
    QCOMPARE(model.currentTempValue(), 0);
}

void TestCoolerModel::pumpReadingsReportDetection()
{
    CoolerModel model(1);
    QStringList seen;
    connect(&model, &CoolerModel::detected, this, [&](DeviceType::Type t) {
        seen << QStringLiteral("detected %1").arg(t);
    });
    connect(&model, &CoolerModel::aioPumpRPMChanged, this, [&] {
        seen << QStringLiteral("pump %1").arg(model.aioPumpRPM());
    });

    // Setting the same speed again reports detection but no pump change. The first read failure
    // drops the pump to 0, and the second finds it there already and adds nothing. In the recorded
    // order detection comes before the speed.
    model.setAioPumpRPM(1200);
    model.setAioPumpRPM(1200);
    model.markReadFailure();
    model.markReadFailure();

    QCOMPARE(seen, (QStringList{"detected 1", "pump 1200", "detected 1", "pump 0"}));
    QCOMPARE(model.currentTemperature(), 0.0);
}

void TestCoolerModel::writesRepliesToItsLog()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    const QDateTime time(QDate(2026, 2, 9), QTime(14, 3, 7));
    LoggingModel log(QStringLiteral("_Lumisk_data"));
    // A fixed clock makes both the file name and the time stamps predictable. The log is declared
    // before the two models, so it outlives them.
    log.setClock([time] { return time; });

    CoolerModel cpu(0);
    CoolerModel gpu(1);
    cpu.setLoggingModel(&log);
    gpu.setLoggingModel(&log);

    // Logging off: nothing is written anywhere.
    log.configure(false, dataDir.path());
    cpu.setCoolerReply(replyText(coolerReport()));
    QVERIFY(!QDir(dataDir.filePath(QStringLiteral("log"))).exists());

    log.configure(true, dataDir.path());
    const QString reply = replyText(controllerReport());
    // A cooler reply is logged when it is set, as simplified text and without being parsed.
    // Controller replies are logged as decoded values for the side of the model. Both models share
    // one file, so entries appear in the order of these calls.
    cpu.setCoolerReply(QStringLiteral(" 01  3F 00 "));
    cpu.parseControllerReply(reply);
    gpu.parseControllerReply(reply);

    // The log object still exists while the file is read, so entries must have reached the file by
    // then and not wait for its destruction. The reply set while logging was off must not appear
    // in it.
    QFile file(dataDir.filePath(QStringLiteral("log/20260209_140307_Lumisk_data.log")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString stamp = QStringLiteral("\n2026-02-09 14:03:07 ---- \n");
    QCOMPARE(QString::fromUtf8(file.readAll()),
             stamp + "01 3F 00\n" + stamp + "CPU Pump: 2600\nCPU Fan: 2000, 2100, 2200\n" + stamp
                 + "GPU Pump: 2400\nGPU Fan: 1000, 1100, 1200\n");
}

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestCoolerModel)
#include "tst_coolermodel.moc"
