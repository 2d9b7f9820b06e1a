// The platform manager against the virtual machine process, one of each kind with
// both lighting variants, the graphics adapters answered by the PowerShell stand-in.

#include "devices/corestate.h"
#include "devices/devicesequencer.h"
#include "devices/devicesmodel.h"
#include "platformfixture.h"
#include "simprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Upper bound for each polling wait below. A wait ends as soon as its condition holds, so a
// passing run rarely uses it up.
constexpr int kDeadlineMs = 10000;

// Reads the simulator's state afresh on each call, so two results can be compared over time. Text
// that does not parse ends as an empty object, not as an error.
QJsonObject controllers(const SimProcess &sim)
{
    return QJsonDocument::fromJson(sim.state()).object().value(QStringLiteral("controllers")).toObject();
}

// Gives -1 when the controller or its count is absent, which keeps "not there" apart from a
// controller that has had 0 commands.
qint64 commandCount(const SimProcess &sim, const QString &controller)
{
    return qint64(controllers(sim).value(controller).toObject().value(QStringLiteral("commands")).toDouble(-1));
}

} // namespace

class tst_ZephManagerSim : public QObject
{
    Q_OBJECT

private slots:
    void machineKinds_data();
    void machineKinds();
};

void tst_ZephManagerSim::machineKinds_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("polled");

    // Each entry holds the kind, the expected system value, the expected "name=data" device text
    // and the controllers that must be polled. Crossed with the two lighting ids this gives ten
    // rows.
    const QList<QStringList> kinds = {
        {"quenby", "1", "QUENBY=7C3A", "cpu-cooler,gpu-cooler,lighting"},
        {"quenby-lite", "2", "QUENBY=7C3A", "cpu-cooler,lighting"},
        {"velmora", "3", "VELMORA=7C3A/0D27", "velmora,lighting"},
        {"velmora-lite", "4", "VELMORA=7C3A/0D27", "velmora,lighting"},
        {"unsupported", "5", "NONE=NONE", ""},
    };
    for (const QString lighting : {"0D18", "0D28"}) {
        for (const QStringList &kind : kinds) {
            // The machine column carries both arguments in one string, such as "velmora 0D28", and
            // machineKinds() splits it at the space, so a kind must not contain one. Skipping
            // empty parts turns the "" of the unsupported kind into an empty list.
            QTest::addRow("%s %s", qPrintable(kind.at(0)), qPrintable(lighting))
                << kind.at(0) + QLatin1Char(' ') + lighting << kind.at(1).toInt() << kind.at(2)
                << kind.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
}

void tst_ZephManagerSim::machineKinds()
{
    QFETCH(QString, machine);
    QFETCH(int, code);
    QFETCH(QString, device);
    QFETCH(QStringList, polled);

    const QString kind = machine.section(QLatin1Char(' '), 0, 0);
    const QString lighting = machine.section(QLatin1Char(' '), 1, 1);
    // Declared before the rig, so it is destroyed after it and the process outlives the manager
    // that talks to it.
    SimProcess sim({QStringLiteral("--machine"), kind, QStringLiteral("--lighting"), lighting});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    PlatformRig rig(standInPowerShell());
    // The spy has to be connected before the rig starts, or a signal sent during start would not
    // be counted.
    QSignalSpy install(&rig.manager, &ZephManager::installFullSystem);

    QVERIFY(rig.start());

    QCOMPARE(rig.settings.get()->systemValue(), code);
    QVERIFY(!rig.settings.get()->isOtherGpus());
    // A new settings file: identification ran twice.
    const DevicesModel *devices = rig.manager.devicesModel();
    QCOMPARE(devices->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = devices->index(row);
        QCOMPARE(index.data(DevicesModel::NameRole).toString() + QLatin1Char('=')
                     + index.data(DevicesModel::DataRole).toString(),
                 device);
    }
    QCOMPARE(rig.manager.lightingProductId(), lighting);
    QVERIFY(rig.manager.isHwConnected());
    QCOMPARE(rig.manager.isVelmora(), code == 3 || code == 4);
    QCOMPARE(rig.manager.isVelmoraLiteConnected(), code == 4);
    QCOMPARE(rig.manager.isQuenbyLiteConnected(), code == 2);

    // An unsupported machine stays in the initial state and asks once for the full installation.
    // Over two scan intervals the lighting controller's count must stand still, which shows that
    // no polling has begun.
    if (code == ZephManager::Unsupported) {
        QCOMPARE(rig.manager.stateId(), int(CoreState::InitialId));
        QCOMPARE(install.count(), 1);
        QCOMPARE(install.at(0).at(0).toList(), QVariantList{MachineIdentity::kUnsupportedSystemMessage});
        const qint64 commands = commandCount(sim, QStringLiteral("lighting"));
        QTest::qWait(2 * DeviceSequencer::kScanIntervalMs);
        QCOMPARE(commandCount(sim, QStringLiteral("lighting")), commands);
        return;
    }
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
    QCOMPARE(install.count(), 0);
    for (const QString &controller : polled) {
        const qint64 before = commandCount(sim, controller);
        // Rejects the -1 of an absent controller, which would otherwise serve as a baseline.
        QVERIFY2(before >= 0, qPrintable(controller));
        // Two further commands are required, so a single late one does not pass for repeated
        // polling.
        QTRY_VERIFY_WITH_TIMEOUT(commandCount(sim, controller) >= before + 2, kDeadlineMs);
    }
    // The CPU cooler model gets its pump speed from the machine's controller.
    QTRY_VERIFY_WITH_TIMEOUT(rig.models.cpu.aioPumpRPM() > 0, kDeadlineMs);
    QCOMPARE(rig.manager.stateId(), int(CoreState::NormalId));
}

QTEST_GUILESS_MAIN(tst_ZephManagerSim)
#include "tst_zephmanagersim.moc"
