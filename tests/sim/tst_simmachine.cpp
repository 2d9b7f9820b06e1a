// The device emulation in-process: replies checked byte by byte against the
// positions of the protocol page, the thermal model, and the control language.

#include "simcooler.h"
#include "simlighting.h"
#include "simmachine.h"
#include "simvelmora.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <set>

// Lets the enum travel through QTest columns and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(SimMachine::Kind)

namespace {

SimBytes command(std::initializer_list<int> values)
{
    // Commands are always full 64-byte reports with zeros behind the given values. The loop does
    // not check the index, so at most 64 values may be passed.
    SimBytes bytes(64, 0);
    size_t i = 0;
    for (int v : values)
        bytes[i++] = static_cast<uint8_t>(v);
    return bytes;
}

// The single report a controller answers with; empty when it stays silent.
SimBytes ask(SimController *controller, const SimBytes &bytes)
{
    // Writes to interface 0 and drops everything but the first report. Tests that care about
    // further reports, delays or other interfaces call write() themselves.
    const SimResponse response = controller->write(0, bytes);
    return response.reports.empty() ? SimBytes() : response.reports.front();
}

int littleEndian(const SimBytes &r, int at)
{
    // Low byte first, as the cooler reports hold their speeds: 0x28 followed by 0x0A gives 0x0A28,
    // which is 2600.
    return r[size_t(at)] | r[size_t(at) + 1] << 8;
}

int bigEndian(const SimBytes &r, int at)
{
    // High byte first, as the velmora status report holds its speeds: 0x09 followed by 0x60 gives
    // 0x0960, which is 2400.
    return r[size_t(at)] << 8 | r[size_t(at) + 1];
}

// One fan's curve command as the fan curve code writes it: seven points.
SimBytes curveCommand(int fan, int mode, const std::array<int, 7> &temperatures, const std::array<int, 7> &rpm)
{
    // The temperatures fill bytes 4 to 10 and the speeds bytes 11 to 24, in pairs. Four runs of
    // ones and a second copy of the temperatures take bytes 25 to 59, and the last four bytes stay
    // 0.
    SimBytes bytes(64, 0);
    bytes[0] = 0x20;
    bytes[1] = 0x05;
    bytes[2] = uint8_t(fan);
    bytes[3] = uint8_t(mode);
    for (size_t i = 0; i < 7; ++i) {
        bytes[4 + i] = uint8_t(temperatures[i]);
        // Speeds go low byte first here, unlike in the status report: 1900 is 0x076C and is
        // written as 0x6C, 0x07.
        bytes[11 + 2 * i] = uint8_t(rpm[i] & 0xFF);
        bytes[12 + 2 * i] = uint8_t(rpm[i] >> 8);
        bytes[25 + i] = 1;
        bytes[32 + i] = 1;
        bytes[39 + i] = uint8_t(temperatures[i]);
        bytes[46 + i] = 1;
        bytes[53 + i] = 1;
    }
    return bytes;
}

// Byte 2 is a mask in which bit n stands for fan n, so 0xBF covers fans 0 to 5. The four bytes
// behind it are a key without which the commit is refused.
const SimBytes kCommitAll = command({0x20, 0x09, 0xBF, 0x56, 0x4C, 0x4D, 0x52});

} // namespace

// Each test builds its own SimMachine, so loads, pinned temperatures, staged curves and faults do
// not carry over from one test to the next.
class tst_SimMachine : public QObject
{
    Q_OBJECT

private slots:
    void controllersPerMachine_data();
    void controllersPerMachine();
    void coolerReports();
    void lightingReports();
    void velmoraStatusReport_data();
    void velmoraStatusReport();
    void velmoraRunsCommittedCurves();
    void velmoraRefusesBadCommands_data();
    void velmoraRefusesBadCommands();
    void oldFirmwareHasNoHardwareProfiles();
    void loadDrivesTemperatures_data();
    void loadDrivesTemperatures();
    void controlLanguage_data();
    void controlLanguage();
    void faultsShapeTheReports();
    void sleepTakesTheControllersOffTheBus();
};

// The product ids have to be listed in ascending order, because they are compared with the
// contents of a std::set. A lighting value of 0 builds a machine without a lighting controller.
void tst_SimMachine::controllersPerMachine_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    QTest::addColumn<int>("lighting");
    QTest::addColumn<QList<int>>("productIds");
    QTest::newRow("quenby") << SimMachine::Kind::Quenby << 0x0D18 << QList<int>{0x0D16, 0x0D17, 0x0D18};
    QTest::newRow("quenby lite") << SimMachine::Kind::QuenbyLite << 0x0D18 << QList<int>{0x0D16, 0x0D18};
    QTest::newRow("velmora") << SimMachine::Kind::Velmora << 0x0D18 << QList<int>{0x0D18, 0x0D27};
    QTest::newRow("velmora lite, lighting B") << SimMachine::Kind::VelmoraLite << 0x0D28 << QList<int>{0x0D27, 0x0D28};
    QTest::newRow("unsupported") << SimMachine::Kind::Unsupported << 0x0D18 << QList<int>{0x0D18};
    QTest::newRow("no lighting") << SimMachine::Kind::Velmora << 0 << QList<int>{0x0D27};
}

void tst_SimMachine::controllersPerMachine()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(int, lighting);
    QFETCH(QList<int>, productIds);
    SimMachine machine(kind, uint16_t(lighting));

    // The set sorts the ids and counts a controller once, even if it shows up with several
    // interfaces.
    std::set<int> found;
    for (const SimMachine::Endpoint &endpoint : machine.enumerate(0x7C3A, 0)) {
        QCOMPARE(endpoint.vendorId, uint16_t(0x7C3A));
        found.insert(endpoint.productId);
    }
    QCOMPARE(QList<int>(found.begin(), found.end()), productIds);
    // A vendor id that does not match must give nothing, whereas the product id 0 used above
    // matches every product.
    QVERIFY(machine.enumerate(0x1234, 0).empty());
}

void tst_SimMachine::coolerReports()
{
    SimMachine machine(SimMachine::Kind::Quenby);
    // The fraction is chosen for the check of byte 7: 0.502 of a degree times 255 is 128.01, so
    // the byte reads 0x80, and the whole 42 degrees go to byte 8.
    machine.pinTemperature(SimMachine::kCpu, 42.502);

    const SimBytes cpu = ask(machine.cpuCooler(), command({0x01, 0x3F}));
    QCOMPARE(cpu.size(), size_t(64));
    QCOMPARE(cpu[0], uint8_t(0x01));
    QCOMPARE(cpu[1], uint8_t(0x3F));
    QCOMPARE(cpu[2], uint8_t(0x00));
    QCOMPARE(cpu[7], uint8_t(0x80));   // 128/255 of a degree
    QCOMPARE(cpu[8], uint8_t(42));
    const std::vector<double> cpuFans = machine.fanRpms(SimMachine::FanOwner::CpuCooler);
    QCOMPARE(littleEndian(cpu, 15), int(std::lround(cpuFans[0])));
    QCOMPARE(littleEndian(cpu, 22), int(std::lround(cpuFans[1])));
    QCOMPARE(littleEndian(cpu, 29), 2600);
    QCOMPARE(littleEndian(cpu, 43), 0);   // the CPU cooler has two fans

    const SimBytes gpu = ask(machine.gpuCooler(), command({0x01, 0x3F}));
    const std::vector<double> gpuFans = machine.fanRpms(SimMachine::FanOwner::GpuCooler);
    QCOMPARE(littleEndian(gpu, 43), int(std::lround(gpuFans[2])));
    // Makes sure that the third fan really turns. A 0 on both sides would pass the comparison
    // above and look like the CPU cooler's missing fan.
    QVERIFY(littleEndian(gpu, 43) >= 600);

    // The plain status query above must not count as an initialisation; only the form with the two
    // extra bytes does, and it is answered as well.
    QCOMPARE(machine.cpuCooler()->initialisations(), 0);
    QVERIFY(!ask(machine.cpuCooler(), command({0x01, 0x3F, 0x10, 0xFF})).empty());
    QCOMPARE(machine.cpuCooler()->initialisations(), 1);
    QVERIFY(ask(machine.cpuCooler(), command({0x01, 0x40})).empty());   // unknown command
}

void tst_SimMachine::lightingReports()
{
    // Both lighting variants take the same commands and differ here only in their firmware text.
    for (const int variant : {0x0D18, 0x0D28}) {
        SimMachine machine(SimMachine::Kind::Velmora, uint16_t(variant));
        SimLighting *lighting = machine.lighting();

        const SimBytes firmware = ask(lighting, command({0x01, 0x86}));
        // The text starts at byte 38. Seven bytes are taken so that the shorter version is
        // compared together with its closing zero, which is why the length is spelled out for
        // "V0.6.1\0" below.
        const QByteArray text(reinterpret_cast<const char *>(firmware.data()) + 38, 7);
        QCOMPARE(text, variant == 0x0D18 ? QByteArray("V15.0.3") : QByteArray("V0.6.1\0", 7));

        QVERIFY(!ask(lighting, command({0x01, 0x83, 0x00, 0x00, 0x00, 0x13, 0x00, 0x04, 0x80, 0x03, 0x11, 0x22, 0x33})).empty());
        // Sets the warning pattern to 3, which the status shows in byte 13, apart from the user's
        // setting in bytes 5 to 12.
        QVERIFY(!ask(lighting, command({0x01, 0x8f, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03})).empty());
        const SimBytes status = ask(lighting, command({0x01, 0x81}));
        // Bytes 6 and 7 come back the other way round: the command sends 0x00, 0x04 and the status
        // answers 0x04, 0x00. The rest of the setting returns in the order it was written.
        const SimBytes expected = {0x01, 0x81, 0x00, 0x00, 0x00, 0x13, 0x04, 0x00, 0x80, 0x03, 0x11, 0x22, 0x33, 0x03};
        QCOMPARE(SimBytes(status.begin(), status.begin() + 14), expected);

        // Ending the warning leaves the user's setting as it was.
        QVERIFY(!ask(lighting, command({0x01, 0x8f, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00})).empty());
        const SimBytes after = ask(lighting, command({0x01, 0x81}));
        // Compares bytes 5 to 12 only, the setting without the warning byte, which is checked on
        // its own.
        QCOMPARE(SimBytes(after.begin() + 5, after.begin() + 13), SimBytes(expected.begin() + 5, expected.begin() + 13));
        QCOMPARE(after[13], uint8_t(0));
    }
}

void tst_SimMachine::velmoraStatusReport_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    QTest::newRow("velmora") << SimMachine::Kind::Velmora;
    QTest::newRow("velmora lite") << SimMachine::Kind::VelmoraLite;
}

void tst_SimMachine::velmoraStatusReport()
{
    QFETCH(SimMachine::Kind, kind);
    SimMachine machine(kind);
    // The argument is hexadecimal and comes back unchanged in byte 63 of the status report.
    QCOMPARE(machine.control("abnormal 80"), std::string("ok"));
    // Sends three GPU bytes and then three CPU bytes. The status must return one of each kind,
    // 0x2D in byte 4 and 0x34 in byte 5.
    QVERIFY(!ask(machine.velmora(), command({0x20, 0x03, 0x2D, 0x2D, 0x2D, 0x34, 0x34, 0x34})).empty());

    const SimBytes r = ask(machine.velmora(), command({0x20, 0x01}));
    QCOMPARE(r[0], uint8_t(0x21));
    QCOMPARE(r[1], uint8_t(0x01));
    QCOMPARE(r[4], uint8_t(0x2D));
    QCOMPARE(r[5], uint8_t(0x34));
    QCOMPARE(SimBytes(r.begin() + 58, r.begin() + 61), (SimBytes{0x00, 0x06, 0x02}));
    QCOMPARE(r[63], uint8_t(0x80));

    // Where the speed of each fan starts in the report, from fan 0 to fan 5, six bytes apart.
    const int fanBytes[6] = {8, 14, 20, 26, 32, 38};
    const bool lite = kind == SimMachine::Kind::VelmoraLite;
    for (int fan = 0; fan < 6; ++fan) {
        const double rpm = machine.controllerFanRpm(fan);
        // A negative speed marks a fan the machine does not have. The lite model lacks fans 0 to
        // 2, and the report shows 0 for them instead of a negative number.
        QCOMPARE(rpm < 0, lite && fan < 3);
        QCOMPARE(bigEndian(r, fanBytes[fan]), rpm < 0 ? 0 : int(std::lround(rpm)));
    }
    QCOMPARE(bigEndian(r, 42), 2400);              // CPU pump, balanced mode
    QCOMPARE(bigEndian(r, 40), lite ? 0 : 2400);   // GPU pump
    // Only the temperature report sent above counts; the status query must not add to it.
    QCOMPARE(machine.velmora()->temperatureReports(), 1);
}

void tst_SimMachine::velmoraRunsCommittedCurves()
{
    SimMachine machine(SimMachine::Kind::Velmora);
    SimVelmora *velmora = machine.velmora();
    // Pinning both sides keeps the thermal model from moving the temperatures, so the speeds below
    // depend on the curves alone.
    machine.pinTemperature(SimMachine::kCpu, 60);
    machine.pinTemperature(SimMachine::kGpu, 60);

    // Balanced firmware curves at 60 degrees.
    machine.tick(10);
    // Exact comparison works because ten units of time are enough for the fans to settle on the
    // speed of the curve.
    QCOMPARE(machine.controllerFanRpm(3), 1050.0);
    QCOMPARE(machine.controllerFanRpm(0), 1050.0);

    // A custom flat curve for every fan, then the commit.
    for (int fan = 0; fan < 6; ++fan) {
        // The flat curve gives 1900 at any temperature, which the firmware's own curves do not
        // give at 60 degrees, so it is plain which one is running. A 0 in the third reply byte
        // means accepted.
        const SimBytes ack = ask(velmora, curveCommand(fan, 2, {30, 40, 50, 60, 70, 80, 90}, {1900, 1900, 1900, 1900, 1900, 1900, 1900}));
        QCOMPARE(SimBytes(ack.begin(), ack.begin() + 3), (SimBytes{0x21, 0x05, 0x00}));
    }
    // Uploading alone must change nothing, however much time passes: the curves wait until a
    // commit names them.
    machine.tick(10);
    QCOMPARE(machine.controllerFanRpm(3), 1050.0);   // staged only

    SimBytes wrongKey = kCommitAll;
    // Flipping the last byte spoils the key while the mask stays right, so the refusal can only
    // come from the key.
    wrongKey[6] ^= 0xFF;
    QCOMPARE(ask(velmora, wrongKey)[2], uint8_t(0x01));
    machine.tick(10);
    QCOMPARE(machine.controllerFanRpm(3), 1050.0);

    // The curves are not uploaded again, so this also shows that the refused commit left the
    // staged ones in place.
    QCOMPARE(ask(velmora, kCommitAll)[2], uint8_t(0x00));
    // The mode follows from the mode byte inside the curves, 2 for custom; no separate command to
    // set it was sent.
    QCOMPARE(velmora->mode(), 2);
    machine.tick(10);
    for (int fan = 0; fan < 6; ++fan)
        QCOMPARE(machine.controllerFanRpm(fan), 1900.0);
    QCOMPARE(ask(velmora, command({0x20, 0x15}))[3], uint8_t(2));

    // Quiet mode runs the firmware's own quiet curves again, then custom the committed ones.
    const SimBytes quiet = ask(velmora, command({0x20, 0x13, 0x00}));
    // The reply repeats the command, then gives 0 for accepted and the new mode, 0 for quiet.
    QCOMPARE(SimBytes(quiet.begin(), quiet.begin() + 4), (SimBytes{0x21, 0x13, 0x00, 0x00}));
    machine.tick(10);
    QCOMPARE(machine.controllerFanRpm(3), 750.0);
    QCOMPARE(ask(velmora, command({0x20, 0x15}))[3], uint8_t(0));
    QVERIFY(!ask(velmora, command({0x20, 0x13, 0x02})).empty());
    machine.tick(10);
    // The custom curves have to survive the time in quiet mode, since nothing was uploaded or
    // committed in between.
    QCOMPARE(machine.controllerFanRpm(5), 1900.0);

    // The speed follows the curve as the temperature moves.
    machine.pinTemperature(SimMachine::kCpu, std::nullopt);
    // At 45 degrees the speed lies halfway between the points 40/500 and 50/800, which gives 650.
    // At 85 it lies halfway between 80/1700 and 90/2000, which gives 1850.
    ask(velmora, curveCommand(3, 2, {40, 50, 60, 70, 80, 90, 95}, {500, 800, 1100, 1400, 1700, 2000, 2100}));
    // The mask 0x88 has bit 3 set but not bit 4, so only the curve of fan 3 is put to use.
    ask(velmora, command({0x20, 0x09, 0x88, 0x56, 0x4C, 0x4D, 0x52}));
    machine.pinTemperature(SimMachine::kCpu, 45);
    machine.tick(10);
    QCOMPARE(machine.controllerFanRpm(3), 650.0);
    machine.pinTemperature(SimMachine::kCpu, 85);
    machine.tick(10);
    QCOMPARE(machine.controllerFanRpm(3), 1850.0);
    QCOMPARE(machine.controllerFanRpm(4), 1900.0);   // not in the mask: keeps its curve
}

void tst_SimMachine::velmoraRefusesBadCommands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Carries the bytes as a QByteArray with an explicit size, because the commands contain zeros
    // that would end a plain string.
    const auto raw = [](const SimBytes &bytes) { return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())); };
    // Each row breaks one rule and keeps the rest of its command valid. Fans run from 0 to 5, so 6
    // is the first index outside.
    QTest::newRow("fan index 6") << raw(curveCommand(6, 2, {30, 40, 50, 60, 70, 80, 90}, {1, 1, 1, 1, 1, 1, 1}));
    QTest::newRow("mode 3") << raw(curveCommand(0, 3, {30, 40, 50, 60, 70, 80, 90}, {1, 1, 1, 1, 1, 1, 1}));
    // The fourth point goes back from 50 to 45, and a curve has to rise in temperature from point
    // to point.
    QTest::newRow("falling temperatures") << raw(curveCommand(0, 2, {30, 40, 50, 45, 70, 80, 90}, {1, 1, 1, 1, 1, 1, 1}));
    // Mask and key are right here; the refusal comes only from the fresh machine having no curve
    // waiting.
    QTest::newRow("commit with nothing staged") << raw(kCommitAll);
    QTest::newRow("set mode 3") << raw(command({0x20, 0x13, 0x03}));
}

void tst_SimMachine::velmoraRefusesBadCommands()
{
    QFETCH(QByteArray, bytes);
    SimMachine machine(SimMachine::Kind::Velmora);
    const SimBytes r = ask(machine.velmora(), SimBytes(bytes.begin(), bytes.end()));
    QCOMPARE(r[0], uint8_t(0x21));
    // A refusal is an answer with 1 in the third byte, not silence. Silence is kept for commands
    // the controller does not know.
    QCOMPARE(r[2], uint8_t(0x01));
    // 1 is the mode a new machine starts in, so a refused command has left it alone.
    QCOMPARE(machine.velmora()->mode(), 1);
}

void tst_SimMachine::oldFirmwareHasNoHardwareProfiles()
{
    SimMachine machine(SimMachine::Kind::Velmora);
    // The version alone switches the two mode commands off. They then go unanswered, as an unknown
    // command would, instead of being refused.
    QCOMPARE(machine.control("firmware velmora 0.5.9"), std::string("ok"));
    QVERIFY(ask(machine.velmora(), command({0x20, 0x13, 0x00})).empty());
    QVERIFY(ask(machine.velmora(), command({0x20, 0x15})).empty());
    const SimBytes status = ask(machine.velmora(), command({0x20, 0x01}));
    QCOMPARE(SimBytes(status.begin() + 58, status.begin() + 61), (SimBytes{0x00, 0x05, 0x09}));

    // Curves uploaded with the quiet mode byte and committed run as the quiet mode.
    for (int fan = 0; fan < 6; ++fan)
        ask(machine.velmora(), curveCommand(fan, 0, {30, 40, 50, 60, 70, 80, 90}, {800, 800, 800, 800, 800, 800, 800}));
    QCOMPARE(ask(machine.velmora(), kCommitAll)[2], uint8_t(0));
    // Without the mode command, the mode byte 0 in the committed curves is what selects quiet.
    QCOMPARE(machine.velmora()->mode(), 0);
    machine.tick(10);
    // 800 is the uploaded speed. The firmware's own quiet curve gives another one, 750 at 60
    // degrees in the test above, so it is the upload that runs.
    QCOMPARE(machine.controllerFanRpm(0), 800.0);
}

void tst_SimMachine::loadDrivesTemperatures_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    QTest::newRow("quenby") << SimMachine::Kind::Quenby;
    QTest::newRow("quenby lite") << SimMachine::Kind::QuenbyLite;
    QTest::newRow("velmora") << SimMachine::Kind::Velmora;
    QTest::newRow("velmora lite") << SimMachine::Kind::VelmoraLite;
    QTest::newRow("unsupported") << SimMachine::Kind::Unsupported;
}

void tst_SimMachine::loadDrivesTemperatures()
{
    QFETCH(SimMachine::Kind, kind);
    SimMachine machine(kind);
    // The limit of 60 is checked before the load and again after it, so each model has to return
    // to its idle range and not just cool a little.
    QVERIFY(machine.temperature(SimMachine::kCpu) < 60);
    QVERIFY(machine.temperature(SimMachine::kGpu) < 60);

    QCOMPARE(machine.control("load 100"), std::string("ok"));
    QCOMPARE(machine.control("advance 120"), std::string("ok"));
    QVERIFY2(machine.temperature(SimMachine::kCpu) > 100, qPrintable(QString::number(machine.temperature(SimMachine::kCpu))));
    QVERIFY2(machine.temperature(SimMachine::kGpu) > 110, qPrintable(QString::number(machine.temperature(SimMachine::kGpu))));
    // Under full load the card's own fans have to reach exactly their top speed.
    for (const double rpm : machine.gpuFanRpms())
        QCOMPARE(rpm, 2100.0);

    QCOMPARE(machine.control("load 0"), std::string("ok"));
    QCOMPARE(machine.control("advance 120"), std::string("ok"));
    QVERIFY(machine.temperature(SimMachine::kCpu) < 60);
    QVERIFY(machine.temperature(SimMachine::kGpu) < 60);

    QCOMPARE(machine.control("temp gpu 95"), std::string("ok"));
    // The load is 0 by now, so the 95 degrees would fall during this time if the pin did not hold
    // them.
    machine.tick(30);
    QCOMPARE(machine.temperature(SimMachine::kGpu), 95.0);
    // Hands the temperature back to the thermal model, which then cools the side down from 95
    // because no load is left.
    QCOMPARE(machine.control("temp gpu auto"), std::string("ok"));
    machine.tick(60);
    QVERIFY(machine.temperature(SimMachine::kGpu) < 60);
}

// The replies are compared by their beginning only: "ok" for an accepted line, "error:" for a
// refused one. The rows run on a velmora, which decides which controller names exist; a cpu-cooler
// is absent there.
void tst_SimMachine::controlLanguage_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");   // the start of the answer
    QTest::newRow("load both") << "load 50" << "ok";
    QTest::newRow("load each") << "load 20 80" << "ok";
    QTest::newRow("load not a number") << "load hot" << "error:";
    // A load that is too high is limited and accepted, while a temperature that is too high is
    // refused two rows below.
    QTest::newRow("load out of range clamps") << "load 250" << "ok";
    QTest::newRow("temp unknown side") << "temp psu 40" << "error:";
    QTest::newRow("temp too hot") << "temp cpu 400" << "error:";
    QTest::newRow("abnormal") << "abnormal 04" << "ok";
    QTest::newRow("abnormal not hex") << "abnormal zz" << "error:";
    // The argument is read as hexadecimal, so 100 means 256, one more than a byte can hold.
    QTest::newRow("abnormal above a byte") << "abnormal 100" << "error:";
    QTest::newRow("unplug by name") << "unplug lighting" << "ok";
    QTest::newRow("unplug by product id") << "unplug 0d27" << "ok";
    QTest::newRow("unplug absent controller") << "unplug cpu-cooler" << "error:";
    QTest::newRow("stall") << "stall velmora 700" << "ok";
    QTest::newRow("stall without time") << "stall velmora" << "error:";
    QTest::newRow("stall negative") << "stall velmora -5" << "error:";
    QTest::newRow("fault short") << "fault velmora short 10" << "ok";
    // Reports are 64 bytes long, so 65 would not shorten anything.
    QTest::newRow("fault short too long") << "fault velmora short 65" << "error:";
    QTest::newRow("fault unknown") << "fault velmora sideways" << "error:";
    QTest::newRow("fault flood") << "fault velmora flood" << "ok";
    QTest::newRow("firmware") << "firmware velmora 1.2.3" << "ok";
    QTest::newRow("firmware not a version") << "firmware velmora 1.2" << "error:";
    // This is a well-formed version with three parts; it is refused for its length, since the
    // lighting controller sends its version as text.
    QTest::newRow("lighting firmware too long") << "firmware lighting 100.100.100" << "error:";
    QTest::newRow("gpu name") << "gpu NVIDIA GeForce RTX 5090" << "ok";
    QTest::newRow("gpu none") << "gpu none" << "ok";
    QTest::newRow("advance too far") << "advance 99999" << "error:";
    QTest::newRow("sleep") << "sleep" << "ok";
    QTest::newRow("sleep with an argument") << "sleep 10" << "error:";
    QTest::newRow("wake while awake") << "wake" << "error:";
    QTest::newRow("unknown") << "explode" << "error:";
    // A line of blanks counts as empty and gets an error rather than being ignored.
    QTest::newRow("empty") << "   " << "error:";
    // The state is a JSON object, so the row gives its first characters instead of "ok".
    QTest::newRow("state") << "state" << "{\"asleep\"";
    QTest::newRow("help") << "help" << "state";
}

void tst_SimMachine::controlLanguage()
{
    QFETCH(QString, line);
    QFETCH(QString, reply);
    // A new machine for each row, so a line such as "unplug lighting" cannot change the result of
    // a later one.
    SimMachine machine(SimMachine::Kind::Velmora);
    const QString answer = QString::fromStdString(machine.control(line.toStdString()));
    QVERIFY2(answer.startsWith(reply), qPrintable(answer));
}

void tst_SimMachine::faultsShapeTheReports()
{
    SimMachine machine(SimMachine::Kind::Quenby);
    SimCooler *cooler = machine.cpuCooler();
    const SimBytes status = command({0x01, 0x3F});

    QCOMPARE(machine.control("fault cpu-cooler short 10"), std::string("ok"));
    // Cuts the reply itself to ten bytes; the controller still answers.
    QCOMPARE(ask(cooler, status).size(), size_t(10));
    QCOMPARE(machine.control("fault cpu-cooler busy"), std::string("ok"));
    QCOMPARE(ask(cooler, status)[2], uint8_t(0x14));
    QCOMPARE(machine.control("fault cpu-cooler malformed"), std::string("ok"));
    const SimBytes noise = ask(cooler, status);
    // The full length also shows that a new fault replaces the earlier one: the ten-byte limit is
    // gone.
    QCOMPARE(noise.size(), size_t(64));
    // At least one of the two leading bytes has to be wrong, since a reader uses them to recognise
    // the reply.
    QVERIFY(noise[0] != 0x01 || noise[1] != 0x3F);
    QCOMPARE(machine.control("fault cpu-cooler double"), std::string("ok"));
    // Calls write() directly because ask() would hide the second report.
    QCOMPARE(cooler->write(0, status).reports.size(), size_t(2));
    QCOMPARE(machine.control("fault cpu-cooler silent"), std::string("ok"));
    QVERIFY(cooler->write(0, status).reports.empty());
    QCOMPARE(machine.control("fault cpu-cooler flood"), std::string("ok"));
    const SimResponse flood = cooler->write(0, status);
    QCOMPARE(flood.reports.size(), size_t(1));
    QCOMPARE(flood.reports.front()[1], uint8_t(0x3F));
    // A flood is one ordinary report together with an interval; repeating it every few
    // milliseconds is left to the caller.
    QVERIFY(flood.repeatMs > 0 && flood.repeatMs < 50);
    QCOMPARE(machine.control("fault cpu-cooler none"), std::string("ok"));
    QCOMPARE(cooler->write(0, status).repeatMs, 0);
    QCOMPARE(machine.control("stall cpu-cooler 700"), std::string("ok"));
    QCOMPARE(machine.control("slow cpu-cooler 80"), std::string("ok"));
    const SimResponse response = cooler->write(0, status);
    // The stall delays the write and the slowness delays the reply. Both can be set at once and
    // come back as separate numbers, 700 and 80.
    QCOMPARE(response.writeDelayMs, 700);
    QCOMPARE(response.replyDelayMs, 80);

    // Only the command interface answers.
    cooler->interfaces().push_back(SimInterface{0x0001, 0x0006, 1, false});
    // Clears any fault first, so that the silence of interface 1 in the next check cannot be put
    // down to one.
    QCOMPARE(machine.control("fault cpu-cooler none"), std::string("ok"));
    QVERIFY(cooler->write(1, status).reports.empty());
    QCOMPARE(cooler->write(0, status).reports.size(), size_t(1));
}

// Sleep is a power cut for the controllers: they leave the bus, the sides cool down, and
// on waking the ones that were there come back having lost the warning pattern only.
void tst_SimMachine::sleepTakesTheControllersOffTheBus()
{
    SimMachine machine(SimMachine::Kind::Quenby);
    // The pointer is used again after waking, so the controller object has to live through the
    // sleep; only its plugged state changes.
    SimLighting *lighting = machine.lighting();
    QVERIFY(!ask(lighting, command({0x01, 0x83, 0x00, 0x00, 0x00, 0x13, 0x00, 0x04, 0x80, 0x03, 0x11, 0x22, 0x33})).empty());
    QVERIFY(!ask(lighting, command({0x01, 0x8f, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03})).empty());
    // Taken away before the sleep, so that waking can be shown to restore only what was there.
    QCOMPARE(machine.control("unplug gpu-cooler"), std::string("ok"));
    QCOMPARE(machine.control("load 100"), std::string("ok"));

    QCOMPARE(machine.control("sleep"), std::string("ok"));
    QVERIFY(machine.asleep());
    QVERIFY(machine.enumerate(0, 0).empty());
    // rfind with position 0 tests only the start of the string, so this asks whether the answer
    // begins with "error:".
    QVERIFY(machine.control("sleep").rfind("error:", 0) == 0);
    QVERIFY(machine.control("replug gpu-cooler").rfind("error:", 0) == 0);
    // The load of 100 is still set, yet asleep it must not heat the sides. The same span of time
    // after waking takes the CPU above 100 degrees.
    QCOMPARE(machine.control("advance 120"), std::string("ok"));
    QVERIFY(machine.temperature(SimMachine::kCpu) < 60);
    QVERIFY(machine.temperature(SimMachine::kGpu) < 60);
    QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(machine.control("state"))).object()
                 .value(QStringLiteral("asleep")).toBool(), true);

    QCOMPARE(machine.control("wake"), std::string("ok"));
    QVERIFY(!machine.asleep());
    QVERIFY(machine.cpuCooler()->plugged);
    QVERIFY(lighting->plugged);
    QVERIFY2(!machine.gpuCooler()->plugged, "a controller unplugged before the sleep came back");
    // The warning was 3 before the sleep and is lost, while the effect and the brightness of the
    // user's setting are kept.
    QCOMPARE(lighting->warning(), 0);
    QCOMPARE(lighting->effect(), 4);
    QCOMPARE(lighting->brightness(), 0x80);
    // The load stays what it was: the sides heat again.
    QCOMPARE(machine.control("advance 120"), std::string("ok"));
    QVERIFY(machine.temperature(SimMachine::kCpu) > 100);
}

QTEST_GUILESS_MAIN(tst_SimMachine)
#include "tst_simmachine.moc"
