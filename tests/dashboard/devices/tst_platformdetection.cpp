// Machine identification and the platform check of the platform manager on in-process
// virtual machines, with the graphics-adapter queries answered by a fake or by broken
// PowerShell programs.

#include "devices/devicesmodel.h"
#include "inprocessmachine.h"
#include "platformfixture.h"
#include "settings/appsettings.h"
#include "sysinfo/powershellquery.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the platform manager's identification and system check against virtual machines inside the
// test process, with the graphics card described by a fake runner or by a shell script in
// PowerShell's place. Tests that need a machine start it first, build a PlatformRig around a query
// runner, then call the manager and compare its flags, signals, messages and device list. The rig
// also holds the settings, which carry the platform code and the other-GPU flag between steps.
// This helper flattens the device list to name=data strings, so that order and repeated entries
// show up in a comparison.
QStringList deviceEntries(const ZephManager &manager)
{
    QStringList entries;
    const DevicesModel *model = manager.devicesModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        entries << index.data(DevicesModel::NameRole).toString() + QLatin1Char('=')
                       + index.data(DevicesModel::DataRole).toString();
    }
    return entries;
}

// Sets VORLANT_DEBUGGER for the lifetime of the object (the settings read it on load).
class DebuggerSwitch
{
public:
    // The padded upper-case value has to count as on, so reading it must ignore both case and
    // surrounding spaces. When off, the variable is removed, so one inherited from the caller's
    // environment cannot change a row.
    explicit DebuggerSwitch(bool on)
    {
        if (on)
            qputenv("VORLANT_DEBUGGER", " TRUE ");
        else
            qunsetenv("VORLANT_DEBUGGER");
    }
    // Also runs when a failed check returns early, so the switch does not leak into the next row.
    // The variable is removed, not put back to an earlier value.
    ~DebuggerSwitch() { qunsetenv("VORLANT_DEBUGGER"); }
};

// A Velmora Lite is listed under this same entry, and a Quenby Lite under the Quenby one. Only the
// platform code tells the variants apart.
const QString kVelmoraEntry = QStringLiteral("VELMORA=7C3A/0D27");
const QString kQuenbyEntry = QStringLiteral("QUENBY=7C3A");
const QString kNoneEntry = QStringLiteral("NONE=NONE");

} // namespace

// Lets the enum be stored in a test data column and fetched again. It has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(SimMachine::Kind)

class tst_PlatformDetection : public QObject
{
    Q_OBJECT

private slots:
    void detectPlatform_data();
    void detectPlatform();
    void brokenPowerShellRecognisesNoCard_data();
    void brokenPowerShellRecognisesNoCard();
    void lightingVariantAndFirmware_data();
    void lightingVariantAndFirmware();
    void checkSystem_data();
    void checkSystem();
    void storedPlatformCodeWins();
    void newSettingsAreIdentifiedAndSaved();
    void devicesModelRoles();
};

void tst_PlatformDetection::detectPlatform_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    // Names a controller to unplug before detection; empty leaves the machine whole.
    QTest::addColumn<QString>("unplug");
    QTest::addColumn<bool>("debugger");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("pnpIds");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("isFanCurve");
    QTest::addColumn<bool>("isOtherGpus");
    QTest::addColumn<QString>("entry");
    // How many times the adapters are expected to be asked: 0 when the card does not matter, 1
    // when the first reply settles it, 2 when the PCI ids are needed as well.
    QTest::addColumn<int>("queries");

    const QString amd = QStringLiteral("AMD Radeon RX 7900 XTX\n");
    const QString amdId = QStringLiteral("PCI\\VEN_1002&DEV_744C&SUBSYS_0E3A1002&REV_C8\\6&1\n");
    using K = SimMachine::Kind;

    QTest::newRow("Velmora, 5080 SUPER matches 5080")
        << K::Velmora << "" << false << "NVIDIA GeForce RTX 5080 SUPER\n" << "" << 3 << true << false
        << kVelmoraEntry << 1;
    QTest::newRow("Velmora, 5090") << K::Velmora << "" << false << "NVIDIA GeForce RTX 5090\n" << "" << 3 << true
                                   << false << kVelmoraEntry << 1;
    // The matching card is on the second line of the reply, so the search must not stop at the
    // first adapter.
    QTest::newRow("Velmora Lite by name, 4070 SUPER")
        << K::Velmora << "" << false << "Intel(R) UHD Graphics 770\nNVIDIA GeForce RTX 4070 SUPER\n" << "" << 4
        << true << false << kVelmoraEntry << 1;
    QTest::newRow("Velmora Lite by name, 5070") << K::Velmora << "" << false << "NVIDIA GeForce RTX 5070\n" << ""
                                                << 4 << true << false << kVelmoraEntry << 1;
    // The model number alone is not enough. The name fails for lack of NVIDIA, the PCI id then
    // belongs to another vendor, and the code stays 3 with the other-GPU flag set after two
    // queries.
    QTest::newRow("4070 SUPER without NVIDIA is not recognised")
        << K::Velmora << "" << false << "Radeon 4070 SUPER\n" << amdId << 3 << false << true << kVelmoraEntry << 2;
    // The name says nothing about the card, so the second query decides: the id gives code 4.
    // Unlike a match by name, this leaves the fan curve flag false.
    QTest::newRow("Velmora Lite by PCI id")
        << K::Velmora << "" << false << "Microsoft Basic Display Adapter\n"
        << "PCI\\VEN_10DE&DEV_2783&SUBSYS_40A01458&REV_A1\\4&2\n" << 4 << false << false << kVelmoraEntry << 2;
    QTest::newRow("Velmora, other card") << K::Velmora << "" << false << amd << amdId << 3 << false << true
                                         << kVelmoraEntry << 2;
    // Same card as the row above, but with the switch on no query is made, the fan curve flag is
    // true and the card is not reported as another GPU.
    QTest::newRow("Velmora, debugger switch asks nothing")
        << K::Velmora << "" << true << amd << amdId << 3 << true << false << kVelmoraEntry << 0;
    QTest::newRow("Quenby, GPU cooler answers: any card")
        << K::Quenby << "" << false << amd << amdId << 1 << false << false << kQuenbyEntry << 1;
    QTest::newRow("Quenby Lite, 4060 Ti") << K::QuenbyLite << "" << false << "NVIDIA GeForce RTX 4060 Ti\n" << ""
                                          << 2 << false << false << kQuenbyEntry << 1;
    // The card does not change the code, which stays 2 as in the row above. Only the other-GPU
    // flag differs.
    QTest::newRow("Quenby Lite, other card") << K::QuenbyLite << "" << false << amd << amdId << 2 << false << true
                                             << kQuenbyEntry << 1;
    QTest::newRow("unsupported") << K::Unsupported << "" << false << amd << amdId << 5 << false << false
                                 << kNoneEntry << 0;
    // With the CPU cooler unplugged, the GPU cooler alone does not identify a Quenby: the result
    // is the same as for an unsupported machine, and the adapters are not asked.
    QTest::newRow("only the GPU cooler answers")
        << K::Quenby << "cpu-cooler" << false << amd << amdId << 5 << false << false << kNoneEntry << 0;
}

void tst_PlatformDetection::detectPlatform()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(QString, unplug);
    QFETCH(bool, debugger);
    QFETCH(QString, names);
    QFETCH(QString, pnpIds);
    QFETCH(int, code);
    QFETCH(bool, isFanCurve);
    QFETCH(bool, isOtherGpus);
    QFETCH(QString, entry);
    QFETCH(int, queries);

    // Declared before the rig so that it is destroyed after it; the manager never outlives the
    // machine it talks to.
    InProcessMachine machine(kind);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    if (!unplug.isEmpty())
        machine.control(QStringLiteral("unplug ") + unplug);
    // Has to come before the rig, because the settings inside it read the variable when they load.
    const DebuggerSwitch debuggerSwitch(debugger);
    FakeGraphicsAdapters adapters{names, pnpIds};
    PlatformRig rig(adapters.runner());
    // The spies are attached before detection, as signals emitted during the call would otherwise
    // be missed.
    QSignalSpy connected(&rig.manager, &ZephManager::deviceConnectedChange);
    QSignalSpy velmora(&rig.manager, &ZephManager::velmoraChanged);

    QCOMPARE(rig.manager.detectPlatform(), code);
    QCOMPARE(rig.manager.isFanCurve(), isFanCurve);
    QCOMPARE(rig.settings.get()->isOtherGpus(), isOtherGpus);
    QCOMPARE(deviceEntries(rig.manager), QStringList{entry});
    QCOMPARE(connected.count(), 1);
    // The signal's two arguments must name the same device as the list entry, so listeners and the
    // model agree.
    QCOMPARE(connected.at(0).at(0).toString() + QLatin1Char('=') + connected.at(0).at(1).toString(), entry);
    QCOMPARE(*adapters.queries, queries);
    // True for codes 3 and 4 alike, since both use the same entry. The change signal is expected
    // once for them and not at all for the others.
    const bool isVelmora = entry == kVelmoraEntry;
    QCOMPARE(rig.manager.isVelmora(), isVelmora);
    QCOMPARE(velmora.count(), isVelmora ? 1 : 0);
}

void tst_PlatformDetection::brokenPowerShellRecognisesNoCard_data()
{
    QTest::addColumn<QString>("script");

    // A null script means no file is written, so the runner is given a path where no program
    // exists.
    QTest::newRow("missing") << QString();
    QTest::newRow("garbage") << QStringLiteral("#!/bin/sh\nhead -c 65536 /dev/urandom\n");
    // The card name goes to the error stream and the exit code is 1, so neither may be taken for a
    // usable reply.
    QTest::newRow("fails") << QStringLiteral("#!/bin/sh\necho 'NVIDIA GeForce RTX 50' >&2\nexit 1\n");
    // The exec replaces the shell with sleep, so ending the process on timeout ends the sleep too
    // and leaves no child behind.
    QTest::newRow("hangs") << QStringLiteral("#!/bin/sh\nexec sleep 60\n");
}

void tst_PlatformDetection::brokenPowerShellRecognisesNoCard()
{
    QFETCH(QString, script);

    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("powershell"));
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Closing writes out the buffered text and releases the write handle; Linux can refuse to
        // run a file that is still open for writing.
        file.close();
        // Without the execute bit the script could not be started, and the row would only repeat
        // the missing case.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    // The product's bound is 10 s; the same runner with a shorter one keeps this quick.
    constexpr int kTimeoutMs = 500;
    InProcessMachine machine(SimMachine::Kind::Velmora);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    // The path is captured by value, so the runner keeps its own copy. The timeout is a
    // compile-time constant and needs no capture.
    PlatformRig rig([program](const QStringList &arguments) {
        return runPowerShellQuery(arguments, program, kTimeoutMs);
    });

    QElapsedTimer elapsed;
    elapsed.start();
    // The controllers still identify the machine, so a failed query costs only the card: the code
    // is Velmora, with the other-GPU flag set and the fan curve flag off.
    QCOMPARE(rig.manager.detectPlatform(), int(ZephManager::Velmora));
    // An unrecognised card takes two queries, each allowed its timeout plus 2 s of slack: 2 * (500
    // + 2000) = 5000 ms. Waiting for the 60 s sleep would fail this.
    QVERIFY2(elapsed.elapsed() < 2 * (kTimeoutMs + 2000), qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(rig.settings.get()->isOtherGpus());
    QVERIFY(!rig.manager.isFanCurve());
}

void tst_PlatformDetection::lightingVariantAndFirmware_data()
{
    QTest::addColumn<int>("lighting");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QVersionNumber>("version");

    QTest::newRow("0D18") << 0x0D18 << "" << true << "0D18" << QVersionNumber(15, 0, 3);
    QTest::newRow("0D28") << 0x0D28 << "" << true << "0D28" << QVersionNumber(0, 6, 1);
    QTest::newRow("0D28 updated") << 0x0D28 << "0.7.0" << true << "0D28" << QVersionNumber(0, 7, 0);
    // With no controller the probe reports false, and the product id and version must stay empty
    // even though the version is still asked for.
    QTest::newRow("none") << 0 << "" << false << "" << QVersionNumber();
}

void tst_PlatformDetection::lightingVariantAndFirmware()
{
    QFETCH(int, lighting);
    QFETCH(QString, firmware);
    QFETCH(bool, answers);
    QFETCH(QString, productId);
    QFETCH(QVersionNumber, version);

    InProcessMachine machine(SimMachine::Kind::Quenby, uint16_t(lighting));
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    // A refused command is reported as text beginning with error. Checking it keeps the row from
    // quietly testing the default firmware.
    if (!firmware.isEmpty())
        QVERIFY(!machine.control(QStringLiteral("firmware lighting ") + firmware).startsWith(QLatin1String("error")));
    PlatformRig rig(FakeGraphicsAdapters().runner());

    // The probe comes first and the version is read afterwards, the order this test relies on for
    // both values.
    QCOMPARE(rig.manager.probeLightingController(), answers);
    rig.manager.readLightingFirmwareVersion();
    QCOMPARE(rig.manager.lightingProductId(), productId);
    QCOMPARE(rig.manager.lightingFirmware(), version);
}

void tst_PlatformDetection::checkSystem_data()
{
    QTest::addColumn<SimMachine::Kind>("kind");
    QTest::addColumn<int>("lighting");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("isHwConnected");
    QTest::addColumn<bool>("isSupported");
    QTest::addColumn<QString>("messageLink");

    using K = SimMachine::Kind;
    QTest::newRow("0D18 current") << K::Quenby << 0x0D18 << "" << true << true << "";
    // With the next row this brackets the limit: 15.0.0 is accepted and 14.9.9 is not. The version
    // is compared by its parts.
    QTest::newRow("0D18 at 15.0.0") << K::Quenby << 0x0D18 << "15.0.0" << true << true << "";
    QTest::newRow("0D18 at 14.9.9") << K::Velmora << 0x0D18 << "14.9.9" << false << true
                                  << MachineIdentity::lightingFirmwareDownloadUrl(QStringLiteral("0D18"));
    QTest::newRow("0D28 current") << K::VelmoraLite << 0x0D28 << "" << true << true << "";
    QTest::newRow("0D28 at 0.5.9") << K::QuenbyLite << 0x0D28 << "0.5.9" << false << true
                                   << MachineIdentity::lightingFirmwareDownloadUrl(QStringLiteral("0D28"));
    // No controller means no firmware to be outdated, so the hardware still counts as connected
    // and no message appears.
    QTest::newRow("no lighting controller") << K::Quenby << 0 << "" << true << true << "";
    QTest::newRow("unsupported") << K::Unsupported << 0x0D18 << "" << true << false << "";
}

void tst_PlatformDetection::checkSystem()
{
    QFETCH(SimMachine::Kind, kind);
    QFETCH(int, lighting);
    QFETCH(QString, firmware);
    QFETCH(bool, isHwConnected);
    QFETCH(bool, isSupported);
    QFETCH(QString, messageLink);

    InProcessMachine machine(kind, uint16_t(lighting));
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    if (!firmware.isEmpty())
        QVERIFY(!machine.control(QStringLiteral("firmware lighting ") + firmware).startsWith(QLatin1String("error")));
    PlatformRig rig(FakeGraphicsAdapters{QStringLiteral("NVIDIA GeForce RTX 4070 SUPER\n")}.runner());
    QSignalSpy install(&rig.manager, &ZephManager::installFullSystem);
    QSignalSpy hwConnected(&rig.manager, &ZephManager::isHwConnectedChanged);

    rig.manager.checkSystem();

    QCOMPARE(rig.manager.isHwConnected(), isHwConnected);
    // The signal is expected exactly once even when the outcome is true, so a listener hears the
    // result of each check.
    QCOMPARE(hwConnected.count(), 1);
    QCOMPARE(hwConnected.at(0).at(0).toBool(), isHwConnected);
    QCOMPARE(rig.manager.isSupported(), isSupported);

    QStringList expected;
    // Being unsupported takes precedence: only that message is expected, whatever the lighting
    // firmware.
    if (!isSupported) {
        expected << MachineIdentity::kUnsupportedSystemMessage;
    } else if (!messageLink.isEmpty()) {
        // Two versions of one message are expected, rich text with the link and then plain text.
        // They must match to the character, including the run of 41 spaces put in for %2 and the
        // double space before Link in the plain one. Both arguments are filled in a single pass,
        // so a percent sign in the link is not taken for a placeholder.
        expected << QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please<br>proceed to "
                                   "<font color=\"#ffff00\"><a href=\"%1\">Link</a></font>%2"
                                   "to update the Firmware with the latest version.")
                        .arg(messageLink, QString(41, QLatin1Char(' ')))
                 << QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please proceed to  Link "
                                   "to update the Firmware with the latest version.");
    }
    // Goes through a variant to turn the string list into a list of variants, the type QCOMPARE
    // needs on both sides.
    QCOMPARE(rig.manager.installMessages(), QVariant(expected).toList());
    if (expected.isEmpty()) {
        QCOMPARE(install.count(), 0);
    } else {
        QCOMPARE(install.count(), 1);
        QCOMPARE(install.at(0).at(0).toList(), QVariant(expected).toList());
        QCOMPARE(install.at(0).at(1).value<NotificationType::Type>(), NotificationType::Install);
    }
}

void tst_PlatformDetection::storedPlatformCodeWins()
{
    // The machine is a Quenby now, but the settings say Velmora.
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    FakeGraphicsAdapters adapters{QStringLiteral("NVIDIA GeForce RTX 4080\n")};
    PlatformRig rig(adapters.runner(), std::make_shared<FakeClock>(), {{QStringLiteral("SoftwareUpdate/SystemValue"), "3"}});
    QSignalSpy connected(&rig.manager, &ZephManager::deviceConnectedChange);

    rig.manager.checkSystem();

    // Detection still ran once and listed the Quenby, but the stored code 3 is kept, and the
    // queries below answer from it and not from the hardware found.
    QCOMPARE(rig.settings.get()->systemValue(), 3);
    QCOMPARE(deviceEntries(rig.manager), QStringList{kQuenbyEntry});
    QCOMPARE(connected.count(), 1);
    QVERIFY(rig.manager.isVelmora());
    QVERIFY(!rig.manager.isVelmoraLiteConnected());
    QVERIFY(!rig.manager.isQuenbyLiteConnected());
}

void tst_PlatformDetection::newSettingsAreIdentifiedAndSaved()
{
    InProcessMachine machine(SimMachine::Kind::VelmoraLite);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    FakeGraphicsAdapters adapters{QStringLiteral("NVIDIA GeForce RTX 4070 SUPER\n")};
    PlatformRig rig(adapters.runner());
    // Zero means no code has been stored yet, the condition for identifying the machine and saving
    // the result.
    QCOMPARE(rig.settings.get()->systemValue(), 0);

    rig.manager.checkSystem();

    // Identification ran twice: once for its side effects, once for the code to keep.
    QCOMPARE(deviceEntries(rig.manager), (QStringList{kVelmoraEntry, kVelmoraEntry}));
    // The name alone settles this card, so each of the two runs asks once, giving 2 and not 4.
    QCOMPARE(*adapters.queries, 2);
    QCOMPARE(rig.settings.get()->systemValue(), 4);
    QVERIFY(rig.manager.isVelmoraLiteConnected());
    QVERIFY(rig.manager.isVelmora());
    // A second settings object on the same directory has to load the code from disk, which shows
    // it was saved and not just held in memory.
    const AppSettings reloaded(rig.settings.dataDirectory(), rig.settings.dataDirectory() + QStringLiteral("/n.ini"));
    QCOMPARE(reloaded.systemValue(), 4);
}

void tst_PlatformDetection::devicesModelRoles()
{
    DevicesModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addDevice(QStringLiteral("VELMORA"), QStringLiteral("7C3A/0D27"));
    model.addDevice(QStringLiteral("QUENBY"), QStringLiteral("7C3A"));

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(inserted.count(), 2);
    // Argument 1 of rowsInserted is the first new row, so the second device must be announced at
    // row 1, after the existing one.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    // The role numbers are written out because they are Qt::UserRole (256) plus 1 and plus 2;
    // reordering the roles would fail here.
    QCOMPARE(model.roleNames().value(257), QByteArray("name"));
    QCOMPARE(model.roleNames().value(258), QByteArray("data"));
    QCOMPARE(model.index(1).data(257).toString(), QStringLiteral("QUENBY"));
    QCOMPARE(model.index(1).data(258).toString(), QStringLiteral("7C3A"));
    // Row 2 is one past the end and must give an invalid variant.
    QVERIFY(!model.index(2).data(257).isValid());
}

QTEST_GUILESS_MAIN(tst_PlatformDetection)
#include "tst_platformdetection.moc"
