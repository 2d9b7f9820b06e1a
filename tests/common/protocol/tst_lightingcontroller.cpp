// The lighting controller: answer headers, the status and firmware reports, the
// lighting command and the warning patterns.

#include "protocol/lightingcontroller.h"
#include "protocol/replytext.h"

#include <QtTest>

namespace {

// The example of lightingcontroller.md: Breathing at brightness 200, colour 10 20 30.
std::vector<uint8_t> exampleStatus()
{
    // The effect is byte 6, the brightness byte 8 (C8 is 200), and red, green and blue are bytes
    // 10 to 12.
    return report({{0, 0x01}, {1, 0x81}, {6, 0x04}, {8, 0xC8}, {10, 0x0A}, {11, 0x14}, {12, 0x1E}});
}

// A firmware report with these characters from byte 38 on.
QString firmwareReply(const QByteArray &characters)
{
    // The bytes after the characters stay zero and so end the version text. At most 64 - 38 = 26
    // characters fit, as the index is not checked.
    std::vector<uint8_t> bytes = report({{0, 0x01}, {1, 0x86}});
    for (int i = 0; i < characters.size(); ++i)
        bytes[size_t(38 + i)] = uint8_t(characters.at(i));
    return replyText(bytes);
}

} // namespace

// The status is decoded in two steps: statusText() cuts the relevant bytes out of a reply as text,
// and decodeState() turns such text into numbers. Both tables use the same example text, which
// ties the two steps together.
class tst_LightingController : public QObject
{
    Q_OBJECT

private slots:
    void answerHeader_data();
    void answerHeader();
    void statusText_data();
    void statusText();
    void decodeState_data();
    void decodeState();
    void firmwareVersion_data();
    void firmwareVersion();
    void lightingCommand_data();
    void lightingCommand();
    void warningCommand_data();
    void warningCommand();
    void effects();
};

// The answer repeats the first two command bytes as they are, unlike the central controller, whose
// answer raises the first byte by one.
void tst_LightingController::answerHeader_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QVector<int>>("header");

    QTest::newRow("status") << QByteArray(LightingController::kStatusCommand) << QVector<int>{0x01, 0x81};
    QTest::newRow("firmware") << QByteArray(LightingController::kFirmwareCommand) << QVector<int>{0x01, 0x86};
    // The command comes from the builder itself, so a change to its text that breaks the header
    // lookup shows up here.
    QTest::newRow("lighting command") << LightingController::lightingCommand(3, 255, 1, 2, 3).toLatin1()
                                      << QVector<int>{0x01, 0x83};
    QTest::newRow("warning") << LightingController::warningCommand(LightingController::kOverheatPattern).toLatin1()
                             << QVector<int>{0x01, 0x8F};
    QTest::newRow("one byte: none") << QByteArray("0x01") << QVector<int>{};
}

void tst_LightingController::answerHeader()
{
    QFETCH(QByteArray, command);
    QFETCH(QVector<int>, header);
    QCOMPARE(LightingController::answerHeader(command), header);
}

void tst_LightingController::statusText_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");

    // These are bytes 5 to 12 of the report, without the leading blank that replyText() writes.
    const QString example = QStringLiteral("00 04 00 C8 00 0A 14 1E");
    QTest::newRow("page example") << replyText(exampleStatus()) << example;
    // The reply holds two reports, and the header 01 81 picks the second. Reading from the start
    // of the reply would return the bytes of the 01 83 answer.
    QTest::newRow("after another command's answer")
        << replyText(report({{0, 0x01}, {1, 0x83}})) + replyText(exampleStatus()) << example;
    QTest::newRow("only another command's answer") << replyText(report({{0, 0x01}, {1, 0x83}})) << QString();
    // Seven bytes reach the effect at byte 6 but not the brightness or colour; no partial text is
    // returned.
    QTest::newRow("cut report") << QStringLiteral(" 01 81 00 00 00 00 04") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_LightingController::statusText()
{
    QFETCH(QString, reply);
    QFETCH(QString, text);
    QCOMPARE(LightingController::statusText(reply), text);
}

void tst_LightingController::decodeState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QVector<int>>("state");   // effect, brightness, red, green, blue

    QTest::newRow("page example") << QStringLiteral("00 04 00 C8 00 0A 14 1E") << true
                                  << QVector<int>{4, 200, 10, 20, 30};
    // Digits may be in either case, and extra blanks between, before or after the fields do not
    // count as fields.
    QTest::newRow("lower case, extra blanks") << QStringLiteral("  00 11 00 ff 00 ff 80 00 ") << true
                                              << QVector<int>{17, 255, 255, 128, 0};
    // 0x63 is not among kEffects, but the code is passed on as it is, so an unlisted effect does
    // not make the state invalid.
    QTest::newRow("unknown effect code") << QStringLiteral("00 63 00 10 00 00 00 00") << true
                                         << QVector<int>{0x63, 16, 0, 0, 0};
    QTest::newRow("seven fields") << QStringLiteral("00 04 00 C8 00 0A 14") << false << QVector<int>{};
    // There are eight fields, yet 1E0 does not fit a byte, so the whole text is refused rather
    // than the field shortened.
    QTest::newRow("a field of three digits") << QStringLiteral("00 04 00 C8 00 0A 14 1E0") << false
                                             << QVector<int>{};
    QTest::newRow("not hexadecimal") << QStringLiteral("00 04 00 C8 00 0A 14 ZZ") << false << QVector<int>{};
    QTest::newRow("empty") << QString() << false << QVector<int>{};
}

void tst_LightingController::decodeState()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QVector<int>, state);

    const std::optional<LightingController::State> decoded = LightingController::decodeState(text);
    QCOMPARE(decoded.has_value(), valid);
    // Invalid rows carry an empty state that is not compared; the values may be read only when
    // decoding succeeded.
    if (decoded) {
        QCOMPARE((QVector<int>{decoded->effectCode, decoded->brightness, decoded->red, decoded->green,
                               decoded->blue}),
                 state);
    }
}

void tst_LightingController::firmwareVersion_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("version");   // empty: null

    QTest::newRow("page example V15.0") << firmwareReply("V15.0") << QStringLiteral("15.0");
    QTest::newRow("seven characters") << firmwareReply("V0.6.12") << QStringLiteral("0.6.12");
    QTest::newRow("without the V") << firmwareReply("0.6") << QStringLiteral("0.6");
    // QVersionNumber::fromString() alone would stop at the x and return 1, so the text has to be
    // checked as a whole.
    QTest::newRow("noise is no version") << firmwareReply("V1.x") << QString();
    // Only a leading V may be dropped. Removing each V would turn this into 1.0 and accept it.
    QTest::newRow("a V after the digits is noise") << firmwareReply("V1.V0") << QString();
    // This is a full report, but its header is 01 81 instead of 01 86.
    QTest::newRow("status report instead") << replyText(exampleStatus()) << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_LightingController::firmwareVersion()
{
    QFETCH(QString, reply);
    QFETCH(QString, version);
    const QVersionNumber decoded = LightingController::decodeFirmwareVersion(reply);
    QCOMPARE(decoded.isNull() ? QString() : decoded.toString(), version);
}

void tst_LightingController::lightingCommand_data()
{
    QTest::addColumn<QVector<uint>>("values");   // effect, brightness, red, green, blue
    QTest::addColumn<QString>("command");

    // The effect is byte 7 and the brightness byte 8, then comes a fixed 0x03 before the colour at
    // bytes 10 to 12. In the status report the effect is one position earlier, at byte 6. Digits
    // are lower case here, unlike the central controller's command text.
    QTest::newRow("page example") << QVector<uint>{3, 255, 255, 0, 128}
                                  << QStringLiteral("0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x03,0xff,0x03,0xff,0x00,0x80,"
                                                    "0x00,0x00,0x00");
    // Effect 17 becomes 0x11 while byte 9 stays 0x03, which tells the two apart; in the row above
    // both are 0x03.
    QTest::newRow("Strobing, dark") << QVector<uint>{17, 0, 1, 2, 3}
                                    << QStringLiteral("0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x11,0x00,0x03,0x01,0x02,0x03,"
                                                      "0x00,0x00,0x00");
    // The builder does not check the effect against kEffects: code 0 goes into the command
    // unchanged.
    QTest::newRow("unknown effect 0") << QVector<uint>{0, 10, 0, 0, 0}
                                      << QStringLiteral("0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x00,0x0a,0x03,0x00,0x00,0x00,"
                                                        "0x00,0x00,0x00");
}

void tst_LightingController::lightingCommand()
{
    QFETCH(QVector<uint>, values);
    QFETCH(QString, command);
    QCOMPARE(LightingController::lightingCommand(values[0], values[1], values[2], values[3], values[4]), command);
}

void tst_LightingController::warningCommand_data()
{
    // The pattern travels as an int, which Qt's meta-type system knows without a declaration, and
    // is cast back to the enum in warningCommand().
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("command");

    // The first seven bytes are the same for all patterns; only the last one selects the warning.
    const QString prefix = QStringLiteral("0x01,0x8f,0x00,0x00,0x00,0x02,0x02,");
    QTest::newRow("end") << int(LightingController::kEndPattern) << prefix + "0x00";
    QTest::newRow("GPU cooler missing") << int(LightingController::kGpuMissingPattern) << prefix + "0x01";
    QTest::newRow("CPU cooler missing") << int(LightingController::kCpuMissingPattern) << prefix + "0x02";
    QTest::newRow("overheating") << int(LightingController::kOverheatPattern) << prefix + "0x03";
    QTest::newRow("both failed") << int(LightingController::kBothFailedPattern) << prefix + "0x04";
}

void tst_LightingController::warningCommand()
{
    QFETCH(int, pattern);
    QFETCH(QString, command);
    QCOMPARE(LightingController::warningCommand(LightingController::WarningPattern(pattern)), command);
}

void tst_LightingController::effects()
{
    // The map sorts by code, so the order of kEffects does not matter, but a missing, additional
    // or renamed effect fails the comparison.
    QMap<int, QString> effects;
    for (const LightingController::Effect &effect : LightingController::kEffects)
        effects.insert(effect.code, QString::fromLatin1(effect.name));
    const QMap<int, QString> expected = {{1, "Rainbow"},  {2, "Color Cycle"},   {3, "Static"},
                                         {4, "Breathing"}, {10, "Starry Night"}, {17, "Strobing"}};
    QCOMPARE(effects, expected);
}

QTEST_GUILESS_MAIN(tst_LightingController)
#include "tst_lightingcontroller.moc"
