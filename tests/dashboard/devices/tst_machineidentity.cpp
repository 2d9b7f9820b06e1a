// Machine identification as plain logic: the platform code from what answers and which
// graphics card the queries name, the questions asked on the way, and the lighting
// controller's variant and firmware.

#include "devices/machineidentity.h"
#include "sysinfo/powershellqueries.h"

#include <QtTest>

namespace {

// A lighting firmware report whose bytes 38 to 44 carry these characters.
QString firmwareReply(const QByteArray &characters, int first = 0x01, int second = 0x86)
{
    // Starts from 64 zero bytes, so a version shorter than seven characters is followed by zeros.
    QByteArray bytes(64, '\0');
    bytes[0] = char(first);
    bytes[1] = char(second);
    // Room for seven characters, just enough for "V15.0.3"; longer text is cut off.
    for (int i = 0; i < characters.size() && i < 7; ++i)
        bytes[38 + i] = characters.at(i);
    QString text;
    // Each byte becomes a space and two upper-case hex digits, so 'V' gives " 56". The leading
    // space lets two replies be joined with a plain +. The cast to uchar matters where char is
    // signed: a byte such as CA would otherwise be formatted as a negative number.
    for (const char byte : bytes)
        text += QStringLiteral(" %1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A machine whose controllers answer or not, with adapter names and PNP ids, recording
// what the identification asked in order: "velmora", "cpu", "gpu", "names", "pnp".
struct FakeMachine {
    bool velmora = false;
    bool cpuCooler = false;
    bool gpuCooler = false;
    QString names;
    QString pnpIds;
    QStringList asked;

    // The callbacks capture this object, so it must stay alive, and in place, for as long as the
    // returned probes are used. Each one notes its name before answering, so a question answered
    // with no is recorded too.
    MachineIdentity::Probes probes(bool debugger)
    {
        MachineIdentity::Probes probes;
        probes.velmoraAnswers = [this] { asked << "velmora"; return velmora; };
        probes.cpuCoolerAnswers = [this] { asked << "cpu"; return cpuCooler; };
        probes.gpuCoolerAnswers = [this] { asked << "gpu"; return gpuCooler; };
        // Any query other than the one for adapter names is recorded as "pnp" and gets the PNP
        // ids.
        probes.powerShell = [this](const QStringList &arguments) {
            if (arguments == PowerShellQueries::videoControllerNames()) {
                asked << "names";
                return names;
            }
            asked << "pnp";
            return pnpIds;
        };
        probes.debugger = debugger;
        return probes;
    }
};

} // namespace

class tst_MachineIdentity : public QObject
{
    Q_OBJECT

private slots:
    void detectPlatform_data();
    void detectPlatform();
    void lightingVariant_data();
    void lightingVariant();
    void lightingFirmwareVersion_data();
    void lightingFirmwareVersion();
    void firmwareIsCurrent_data();
    void firmwareIsCurrent();
    void outdatedFirmwareMessages();
};

// Each row pairs a machine with the full result and with the questions allowed on the way. The
// order of questions is part of the expectation, so asking one more, or in another order, fails
// even if the platform code is right.
void tst_MachineIdentity::detectPlatform_data()
{
    QTest::addColumn<QString>("answering");   // controllers that answer: "velmora", "cpu", "gpu"
    QTest::addColumn<bool>("debugger");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("pnpIds");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("fanCurve");
    QTest::addColumn<bool>("otherGpus");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("asked");

    const QString amd = QStringLiteral("AMD Radeon RX 7900 XTX\n");
    const QString amdId = QStringLiteral("PCI\\VEN_1002&DEV_744C&SUBSYS_0E3A1002&REV_C8\\6&1\n");
    const QString velmora = QStringLiteral("VELMORA=7C3A/0D27");
    const QString quenby = QStringLiteral("QUENBY=7C3A");
    const QString none = QStringLiteral("NONE=NONE");

    // A match by name settles the card, so the PNP ids are not asked for. The card's name only has
    // to contain the known model, which is why the SUPER passes as a 5080.
    QTest::newRow("5080 SUPER matches 5080") << "velmora" << false << "NVIDIA GeForce RTX 5080 SUPER\n" << ""
                                              << 3 << true << false << velmora << QStringList{"velmora", "names"};
    QTest::newRow("5090") << "velmora" << false << "NVIDIA GeForce RTX 5090\n" << "" << 3 << true << false << velmora
                          << QStringList{"velmora", "names"};
    // The names arrive one per line and the known card may stand on any of them; here it is the
    // second, and it turns code 3 into 4.
    QTest::newRow("Velmora Lite, 4070 SUPER among others")
        << "velmora" << false << "Intel(R) UHD Graphics 770\nNVIDIA GeForce RTX 4070 SUPER\n" << "" << 4 << true
        << false << velmora << QStringList{"velmora", "names"};
    QTest::newRow("Velmora Lite, 5070") << "velmora" << false << "NVIDIA GeForce RTX 5070\n" << "" << 4 << true
                                        << false << velmora << QStringList{"velmora", "names"};
    // The model number alone is not enough: without the vendor's name on the line the card is not
    // recognised. The PNP ids are then asked for, show another vendor, and the result is code 3
    // with otherGpus set.
    QTest::newRow("4070 SUPER without NVIDIA") << "velmora" << false << "Radeon 4070 SUPER\n" << amdId << 3 << false
                                               << true << velmora << QStringList{"velmora", "names", "pnp"};
    // The fallback when the name says nothing: the PCI id identifies the card and gives code 4.
    // Unlike a match by name it leaves fanCurve off.
    QTest::newRow("Velmora Lite by PCI id")
        << "velmora" << false << "Microsoft Basic Display Adapter\n"
        << "PCI\\VEN_10DE&DEV_2783&SUBSYS_40A01458&REV_A1\\4&2\n" << 4 << false << false << velmora
        << QStringList{"velmora", "names", "pnp"};
    QTest::newRow("Velmora, other card") << "velmora" << false << amd << amdId << 3 << false << true << velmora
                                         << QStringList{"velmora", "names", "pnp"};
    // Empty answers to both queries are treated like an unknown card, not as a failure: the
    // controller alone still gives code 3.
    QTest::newRow("Velmora, no query answers") << "velmora" << false << "" << "" << 3 << false << true << velmora
                                               << QStringList{"velmora", "names", "pnp"};
    // With the switch on, neither query runs. The unknown card in the data therefore has no
    // effect: the code is 3, fanCurve is on and otherGpus stays off.
    QTest::newRow("debugger switch asks nothing") << "velmora" << true << amd << amdId << 3 << true << false
                                                  << velmora << QStringList{"velmora"};
    // Both coolers answer, so the code is 1 whatever the card is, and otherGpus stays off even for
    // the unknown one. The names are nevertheless asked for, before the GPU cooler.
    QTest::newRow("Quenby: any card") << "cpu gpu" << false << amd << amdId << 1 << false << false << quenby
                                      << QStringList{"velmora", "cpu", "names", "gpu"};
    // Only the CPU cooler answers, which gives code 2. Here the card does count: a recognised one
    // keeps otherGpus off, and the unknown one in the next row turns it on.
    QTest::newRow("Quenby Lite, 4060 Ti") << "cpu" << false << "NVIDIA GeForce RTX 4060 Ti\n" << "" << 2 << false
                                          << false << quenby << QStringList{"velmora", "cpu", "names", "gpu"};
    QTest::newRow("Quenby Lite, other card") << "cpu" << false << amd << amdId << 2 << false << true << quenby
                                             << QStringList{"velmora", "cpu", "names", "gpu"};
    QTest::newRow("nothing answers") << "" << false << amd << amdId << 5 << false << false << none
                                     << QStringList{"velmora", "cpu"};
    // Without a CPU cooler the search ends before the GPU cooler is asked, so its answer cannot
    // change the result from code 5.
    QTest::newRow("only the GPU cooler answers") << "gpu" << false << amd << amdId << 5 << false << false << none
                                                 << QStringList{"velmora", "cpu"};
}

void tst_MachineIdentity::detectPlatform()
{
    QFETCH(QString, answering);
    QFETCH(bool, debugger);
    QFETCH(QString, names);
    QFETCH(QString, pnpIds);
    QFETCH(int, code);
    QFETCH(bool, fanCurve);
    QFETCH(bool, otherGpus);
    QFETCH(QString, entry);
    QFETCH(QStringList, asked);

    FakeMachine machine;
    // SkipEmptyParts turns an empty cell into an empty list instead of a list with one empty
    // string. contains() then compares whole words.
    const QStringList controllers = answering.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    machine.velmora = controllers.contains(QLatin1String("velmora"));
    machine.cpuCooler = controllers.contains(QLatin1String("cpu"));
    machine.gpuCooler = controllers.contains(QLatin1String("gpu"));
    machine.names = names;
    machine.pnpIds = pnpIds;

    const MachineIdentity::Detection detection = MachineIdentity::detectPlatform(machine.probes(debugger));
    QCOMPARE(detection.code, code);
    QCOMPARE(detection.fanCurve, fanCurve);
    QCOMPARE(detection.otherGpus, otherGpus);
    QCOMPARE(detection.velmora, machine.velmora);
    // Name and id are joined with an equals sign so that one column checks both: "VELMORA" and
    // "7C3A/0D27" give "VELMORA=7C3A/0D27".
    QCOMPARE(detection.deviceName + QLatin1Char('=') + detection.deviceId, entry);
    QCOMPARE(machine.asked, asked);
}

void tst_MachineIdentity::lightingVariant_data()
{
    QTest::addColumn<QStringList>("answering");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QStringList>("asked");

    // Both variants would answer here, but the first one wins and the second is not even asked.
    QTest::newRow("0D18") << QStringList{"0D18", "0D28"} << "0D18" << QStringList{"0D18"};
    QTest::newRow("0D28") << QStringList{"0D28"} << "0D28" << QStringList{"0D18", "0D28"};
    QTest::newRow("none") << QStringList{} << "" << QStringList{"0D18", "0D28"};
}

void tst_MachineIdentity::lightingVariant()
{
    QFETCH(QStringList, answering);
    QFETCH(QString, productId);
    QFETCH(QStringList, asked);

    QStringList askedFor;
    const MachineIdentity::LightingAnswer answer =
        MachineIdentity::probeLightingVariant([&](const QString &pid) {
            askedFor << pid;
            // The reply names the product id it was given for, so the test can tell that the
            // returned text belongs to the chosen variant.
            return answering.contains(pid) ? QStringLiteral("answer of ") + pid : QString();
        });
    QCOMPARE(answer.productId, productId);
    QCOMPARE(answer.reply, productId.isEmpty() ? QString() : QStringLiteral("answer of ") + productId);
    QCOMPARE(askedFor, asked);
    QCOMPARE(MachineIdentity::otherLightingVariant(QStringLiteral("0D18")), QStringLiteral("0D28"));
    QCOMPARE(MachineIdentity::otherLightingVariant(QStringLiteral("0D28")), QStringLiteral("0D18"));
    // An empty id, as left by a probe nobody answered, leads to 0D18, the variant that is also
    // asked first.
    QCOMPARE(MachineIdentity::otherLightingVariant(QString()), QStringLiteral("0D18"));
}

void tst_MachineIdentity::lightingFirmwareVersion_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVersionNumber>("version");

    QTest::newRow("variant A") << firmwareReply("V15.0.3") << QVersionNumber(15, 0, 3);
    // The explicit length keeps the final zero byte in the array. Parsing has to stop at that zero
    // and still return 0.6.1.
    QTest::newRow("variant B, zero padded") << firmwareReply(QByteArray("V0.6.1\0", 7)) << QVersionNumber(0, 6, 1);
    QTest::newRow("two parts") << firmwareReply("V14.9") << QVersionNumber(14, 9);
    QTest::newRow("no V") << firmwareReply("1.2.3") << QVersionNumber(1, 2, 3);
    QTest::newRow("no version") << firmwareReply("") << QVersionNumber();
    // The readable start "V1." must not pass as version 1; an unreadable rest makes the whole
    // version null.
    QTest::newRow("noise instead of digits") << firmwareReply("V1.\xCA\xFE") << QVersionNumber();
    QTest::newRow("another command's report") << firmwareReply("V15.0.3", 0x01, 0x81) << QVersionNumber();
    // The first report has the wrong second byte, 81 instead of 86, and has to be skipped along
    // with its 9.9.9; the version comes from the second report.
    QTest::newRow("after another command's report")
        << firmwareReply("V9.9.9", 0x01, 0x81) + firmwareReply("V15.0.3") << QVersionNumber(15, 0, 3);
    // The header is right, but the reply ends after three bytes, long before byte 38. It must give
    // a null version without reading past the end.
    QTest::newRow("reply too short") << QStringLiteral(" 01 86 00") << QVersionNumber();
    QTest::newRow("no reply") << QString() << QVersionNumber();
}

void tst_MachineIdentity::lightingFirmwareVersion()
{
    QFETCH(QString, reply);
    QFETCH(QVersionNumber, version);
    QCOMPARE(MachineIdentity::lightingFirmwareVersion(reply), version);
}

void tst_MachineIdentity::firmwareIsCurrent_data()
{
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QVersionNumber>("version");
    QTest::addColumn<bool>("current");

    // QVersionNumber orders 15.0 before 15.0.0, so the two rows are different cases. A minimum
    // written as 15.0.0 would reject the plain 15.0.
    QTest::newRow("0D18 at the required 15.0") << "0D18" << QVersionNumber(15, 0) << true;
    QTest::newRow("0D18 15.0.0") << "0D18" << QVersionNumber(15, 0, 0) << true;
    QTest::newRow("0D18 15.0.3") << "0D18" << QVersionNumber(15, 0, 3) << true;
    QTest::newRow("0D18 14.9") << "0D18" << QVersionNumber(14, 9) << false;
    // Each variant has its own minimum: the same 0.6.1 that is too old here is current for 0D28
    // below.
    QTest::newRow("0D18 0.6.1 is too old") << "0D18" << QVersionNumber(0, 6, 1) << false;
    // A null version, as returned for an unreadable reply, counts as outdated.
    QTest::newRow("0D18 unreadable") << "0D18" << QVersionNumber() << false;
    QTest::newRow("0D28 0.6.1") << "0D28" << QVersionNumber(0, 6, 1) << true;
    QTest::newRow("0D28 0.5.9") << "0D28" << QVersionNumber(0, 5, 9) << false;
    // Compared by number, 10 is above 6; a comparison as text would call this one outdated.
    QTest::newRow("0D28 0.10 is newer than 0.6") << "0D28" << QVersionNumber(0, 10) << true;
}

void tst_MachineIdentity::firmwareIsCurrent()
{
    QFETCH(QString, productId);
    QFETCH(QVersionNumber, version);
    QFETCH(bool, current);
    QCOMPARE(MachineIdentity::isLightingFirmwareCurrent(productId, version), current);
}

void tst_MachineIdentity::outdatedFirmwareMessages()
{
    const QVariantList messages = MachineIdentity::outdatedFirmwareMessages(QStringLiteral("0D28"));
    // The same message comes in two forms, in this order: rich text with a link, then plain text.
    QCOMPARE(messages.size(), 2);
    const QString rich = messages.at(0).toString();
    QVERIFY(rich.startsWith(QLatin1String("The Lighting Firmware on this PC seems to be outdated. Please<br>proceed to "
                                          "<font color=\"#ffff00\"><a href=\"")));
    QVERIFY(rich.contains(MachineIdentity::lightingFirmwareDownloadUrl(QStringLiteral("0D28"))));
    // The run of 41 spaces before the last sentence part is checked exactly, so tidying the
    // spacing in the message breaks this test. The same goes for the double space before "Link" in
    // the plain form.
    QVERIFY(rich.endsWith(QString(41, QLatin1Char(' ')) + QLatin1String("to update the Firmware with the latest version.")));
    QCOMPARE(messages.at(1).toString(),
             QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please proceed to  Link to update "
                            "the Firmware with the latest version."));
    // Guards against both variants pointing to the same download, which would offer one of them
    // the other's firmware.
    QVERIFY(MachineIdentity::lightingFirmwareDownloadUrl(QStringLiteral("0D18"))
            != MachineIdentity::lightingFirmwareDownloadUrl(QStringLiteral("0D28")));
}

// This macro defines main(), as the one in the Lumisk manager test does, so the two tests must be
// built as separate programs.
QTEST_GUILESS_MAIN(tst_MachineIdentity)
#include "tst_machineidentity.moc"
