/*
 * Checks the text form of the commands sent to the fan controller, byte by byte, against hex
 * written out by hand. A model is filled from a shipped preset or from makeCurve(), given a mode,
 * and asked for its command text, which must equal what commandText() builds. A curve command is
 * 0x20 0x05, fan index, mode, then seven-point groups: rising temperatures, speeds, setup times
 * and change rates, then falling temperatures, setup times and change rates. Speeds take two
 * bytes, low byte first, and the others one, so the length is 4 + 7 + 14 + 5 * 7 = 60.
 */
#include "curvefixture.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvecommands.h"
#include "fancurve/fancurvefile.h"

#include <QtTest>

namespace {

// "20 05 03" → "0x20,0x05,0x03,0x00": the text form with its appended zero byte.
QString commandText(const QString &spacedHex)
{
    // Empty parts are skipped, so groups that end in a space can be joined freely. Upper case is
    // applied to the digits alone, because the prefix must stay "0x".
    QStringList bytes;
    for (const QString &byte : spacedHex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        bytes << QStringLiteral("0x") + byte.toUpper();
    bytes << QStringLiteral("0x00");
    return bytes.join(QLatin1Char(','));
}

QString shipped(const QString &file)
{
    return QStringLiteral(FANCURVE_DATA_DIR "/") + file;
}

} // namespace

class TestFanCurveCommands : public QObject
{
    Q_OBJECT

private slots:
    void modeAndCommitTexts();
    void presetCurves_data();
    void presetCurves();
    void customCurveCarriesEveryField();
    void neutralCurve();
};

void TestFanCurveCommands::modeAndCommitTexts()
{
    QCOMPARE(FanCurveCommand::text(FanCurveCommand::setModeBytes(2)), QStringLiteral("0x20,0x13,0x02,0x00"));
    QCOMPARE(FanCurveCommand::text(FanCurveCommand::commitBytes(0xDF, QByteArray::fromHex("564C4D52"))),
             QStringLiteral("0x20,0x09,0xDF,0x56,0x4C,0x4D,0x52,0x00"));

    // The model takes the mode byte from its current mode: quiet gives 0x00 and balanced gives
    // 0x01.
    DeviceFanCurveModel model;
    model.setCurrentMode(DeviceFanCurveModel::QuietMode);
    QCOMPARE(model.modeCommandText(), QStringLiteral("0x20,0x13,0x00,0x00"));
    model.setCurrentMode(DeviceFanCurveModel::BalancedMode);
    QCOMPARE(model.modeCommandText(), QStringLiteral("0x20,0x13,0x01,0x00"));
}

void TestFanCurveCommands::presetCurves_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fanIndex");
    QTest::addColumn<QString>("expected");

    const QString ones = QStringLiteral("01 01 01 01 01 01 01 ");
    // In decimal the CPU points are 40, 50, 60, 70, 80, 90, 95 and the GPU points 40, 50, 60, 70,
    // 75, 80, 85, so a mix-up of the two fan groups shows from the fifth point on.
    const QString cpuTemperatures = QStringLiteral("28 32 3C 46 50 5A 5F ");
    const QString gpuTemperatures = QStringLiteral("28 32 3C 46 4B 50 55 ");
    // Low byte first: F4 01 is 0x01F4 = 500 RPM and 34 08 is 0x0834 = 2100 RPM.
    const QString quietRpm = QStringLiteral("F4 01 58 02 EE 02 B6 03 E2 04 A4 06 34 08 ");
    const QString balancedRpm = QStringLiteral("BC 02 52 03 1A 04 14 05 40 06 6C 07 34 08 ");

    // The third byte is the fan index, where 0 to 2 are GPU fans and 3 to 5 CPU fans, and the
    // fourth is the mode. CPU fan 1 in quiet mode therefore starts 20 05 03 00.
    QTest::newRow("quiet, CPU fan 1") << "defaults/quietmode.xml" << 0 << 3
        << commandText("20 05 03 00 " + cpuTemperatures + quietRpm + ones + ones + cpuTemperatures + ones + ones);
    QTest::newRow("quiet, GPU fan 3") << "defaults/quietmode.xml" << 0 << 2
        << commandText("20 05 02 00 " + gpuTemperatures + quietRpm + ones + ones + gpuTemperatures + ones + ones);
    QTest::newRow("balanced, CPU fan 3") << "defaults/balancemode.xml" << 1 << 5
        << commandText("20 05 05 01 " + cpuTemperatures + balancedRpm + ones + ones + cpuTemperatures + ones + ones);
    QTest::newRow("balanced, GPU fan 1") << "defaults/balancemode.xml" << 1 << 0
        << commandText("20 05 00 01 " + gpuTemperatures + balancedRpm + ones + ones + gpuTemperatures + ones + ones);
}

void TestFanCurveCommands::presetCurves()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(int, fanIndex);
    QFETCH(QString, expected);

    DeviceFanCurveModel model;
    QVERIFY(FanCurveFile::loadCurveFile(shipped(file), model).complete);
    model.setCurrentMode(mode);
    QCOMPARE(model.curveCommandText(fanIndex, false), expected);
    // 60 bytes and the appended zero.
    QCOMPARE(expected.count(QLatin1Char(',')), 60);
}

void TestFanCurveCommands::customCurveCarriesEveryField()
{
    DeviceFanCurveModel model;
    model.setCurrentMode(DeviceFanCurveModel::CustomMode);
    FanCurveModel &fan = *model.curveAt(4);
    // The speeds 255 and 256 lie on either side of the byte boundary and must come out as FF 00
    // and 00 01. Setup time 200 (C8) and change rate 7 differ from the falling curve's 3 and 255,
    // so swapped groups would be noticed.
    fan.setRising(makeCurve({{30, 0}, {41, 255}, {52, 256}, {63, 1000}, {74, 1500}, {85, 2000}, {100, 2100}}, 200, 7));
    // The falling curve goes out as it is held, with its own setup times and change rates.
    fan.setFalling(makeCurve({{29, 0}, {40, 0}, {51, 0}, {62, 0}, {73, 0}, {84, 0}, {99, 0}}, 3, 255));

    QCOMPARE(model.curveCommandText(4, false),
             commandText("20 05 04 02 "
                         "1E 29 34 3F 4A 55 64 "
                         "00 00 FF 00 00 01 E8 03 DC 05 D0 07 34 08 "
                         "C8 C8 C8 C8 C8 C8 C8 "
                         "07 07 07 07 07 07 07 "
                         "1D 28 33 3E 49 54 63 "
                         "03 03 03 03 03 03 03 "
                         "FF FF FF FF FF FF FF"));
}

void TestFanCurveCommands::neutralCurve()
{
    DeviceFanCurveModel model;
    // The neutral form still carries the fan index and mode. Temperatures and speeds are zero,
    // while setup times and change rates are 1.
    model.setCurrentMode(DeviceFanCurveModel::CustomMode);
    const QString zeros = QStringLiteral("00 00 00 00 00 00 00 ");
    const QString ones = QStringLiteral("01 01 01 01 01 01 01 ");
    // The neutral curve does not need the fan to have points of its own.
    QCOMPARE(model.curveCommandText(1, true),
             commandText("20 05 01 02 " + zeros + zeros + zeros + ones + ones + zeros + ones + ones));
}

QTEST_GUILESS_MAIN(TestFanCurveCommands)
#include "tst_fancurvecommands.moc"
