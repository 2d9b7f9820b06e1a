/*
 * Drives a PrepareDataPackage object with short text events and checks both the lists it ends up
 * with and each signal it sent on the way. eventSequences_data() holds the sequences, and
 * eventSequences() runs each one on a fresh object, with apply() turning the text into slot calls.
 * Two lambdas write into one shared log, so the order between overheating and undetected-device
 * signals is compared as well. The connections have to be made before the first event, or its
 * signal would be missing from the log.
 */
#include "notifications/preparedatapackage.h"

#include <QtTest>

// Event sequences in, the lists and every signal they caused out. An event is
// "<slot> <device>" (slots: overheat, cool, lost, found; devices: cpu, gpu, lighting)
// or "model velmora" / "model other". A signal is logged as "W:" (overheating) or "U:"
// (undetected devices) followed by the list's items joined by "|".
class TestPrepareDataPackage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once and then runs eventSequences() once per row. It finds the pair by
    // the _data ending, so both names must change together.
    void eventSequences_data();
    void eventSequences();
};

namespace {

// Names other than cpu and gpu all map to Lighting, with no failure for an unknown one, unlike the
// unknown slot names that apply() reports.
DeviceType::Type deviceOf(const QString &name)
{
    if (name == QLatin1String("cpu"))
        return DeviceType::CpuCooler;
    if (name == QLatin1String("gpu"))
        return DeviceType::GpuCooler;
    return DeviceType::Lighting;
}

void apply(PrepareDataPackage &package, const QString &event)
{
    // An event needs exactly one blank between its two words: with two blanks words.at(1) would be
    // empty, and with none it would not exist.
    const QStringList words = event.split(QLatin1Char(' '));
    const QString &action = words.at(0);
    if (action == QLatin1String("model")) {
        package.setIsVelmora(words.at(1) == QLatin1String("velmora"));
        // Returns before the device lookup, since the second word is a model name here and
        // deviceOf() would take it for lighting.
        return;
    }
    const DeviceType::Type device = deviceOf(words.at(1));
    if (action == QLatin1String("overheat"))
        package.onOverHeat(device);
    else if (action == QLatin1String("cool"))
        package.onNoOverHeat(device);
    else if (action == QLatin1String("lost"))
        package.onUndetectedModels(device);
    else if (action == QLatin1String("found"))
        package.onDetectedModels(device);
    else
        QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
}

// Unwraps the variants for comparing. One item of another type replaces the whole result by the
// marker, so a list holding the number 1 gives "<not a string>" and cannot pass as "1".
QStringList strings(const QVariantList &list)
{
    QStringList items;
    for (const QVariant &item : list) {
        // Items travel as variants holding strings.
        if (item.userType() != QMetaType::QString)
            return {QStringLiteral("<not a string>")};
        items << item.toString();
    }
    return items;
}

} // namespace

void TestPrepareDataPackage::eventSequences_data()
{
    QTest::addColumn<bool>("velmora");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("overheat");
    QTest::addColumn<QStringList>("undetected");
    QTest::addColumn<QStringList>("signalLog");

    const QStringList none;

    // Overheating on the Velmora model: one combined item, until both sides are cool.
    QTest::newRow("velmora both overheat, one item") << true << QStringList{"overheat cpu", "overheat gpu"}
                                                     << QStringList{"Overheating"} << none
                                                     << QStringList{"W:Overheating"};
    QTest::newRow("velmora one side cool keeps it") << true
                                                    << QStringList{"overheat cpu", "overheat gpu", "cool cpu"}
                                                    << QStringList{"Overheating"} << none
                                                    << QStringList{"W:Overheating"};
    // After "cool gpu" the CPU side is still hot, so nothing is sent. "cool cpu" then empties the
    // list, and joining no items leaves the bare "W:".
    QTest::newRow("velmora both cool removes it")
        << true << QStringList{"overheat cpu", "overheat gpu", "cool gpu", "cool cpu"} << none << none
        << QStringList{"W:Overheating", "W:"};
    QTest::newRow("velmora cool of a side that never overheated")
        << true << QStringList{"overheat gpu", "cool cpu"} << QStringList{"Overheating"} << none
        << QStringList{"W:Overheating"};
    QTest::newRow("velmora lighting overheat changes nothing") << true << QStringList{"overheat lighting"} << none
                                                               << none << none;

    // Overheating on the other models: an item per side, in the order they came.
    QTest::newRow("other cpu then gpu") << false << QStringList{"overheat cpu", "overheat gpu"}
                                        << QStringList{"CPU", "GPU"} << none << QStringList{"W:CPU", "W:CPU|GPU"};
    QTest::newRow("other gpu then cpu") << false << QStringList{"overheat gpu", "overheat cpu"}
                                        << QStringList{"GPU", "CPU"} << none << QStringList{"W:GPU", "W:GPU|CPU"};
    // The list grows to CPU, GPU and shrinks back to CPU. Each of the three changes sends the
    // whole list, not just the item that changed.
    QTest::newRow("other gpu recovers, cpu stays")
        << false << QStringList{"overheat cpu", "overheat gpu", "cool gpu"} << QStringList{"CPU"} << none
        << QStringList{"W:CPU", "W:CPU|GPU", "W:CPU"};
    QTest::newRow("other same event twice, one signal") << false << QStringList{"overheat cpu", "overheat cpu"}
                                                        << QStringList{"CPU"} << none << QStringList{"W:CPU"};
    QTest::newRow("velmora same event twice, one signal") << true << QStringList{"overheat cpu", "overheat cpu"}
                                                          << QStringList{"Overheating"} << none
                                                          << QStringList{"W:Overheating"};
    QTest::newRow("other cool without overheat, no signal") << false << QStringList{"cool cpu", "cool gpu"} << none
                                                            << none << none;
    QTest::newRow("other lighting overheat changes nothing") << false << QStringList{"overheat lighting"} << none
                                                             << none << none;

    // Undetected devices on the Velmora model: both coolers are one cooling system.
    QTest::newRow("velmora both coolers lost, one item")
        << true << QStringList{"lost cpu", "lost gpu"} << none << QStringList{"Cooling System"}
        << QStringList{"U:Cooling System"};
    QTest::newRow("velmora one cooler found keeps it")
        << true << QStringList{"lost cpu", "lost gpu", "found cpu"} << none << QStringList{"Cooling System"}
        << QStringList{"U:Cooling System"};
    QTest::newRow("velmora both found removes it")
        << true << QStringList{"lost cpu", "lost gpu", "found gpu", "found cpu"} << none << none
        << QStringList{"U:Cooling System", "U:"};
    // Items keep their order of arrival, Lighting before Cooling System, and removing the first
    // leaves the second in place.
    QTest::newRow("velmora lighting beside the cooling system")
        << true << QStringList{"lost lighting", "lost cpu", "found lighting"} << none
        << QStringList{"Cooling System"} << QStringList{"U:Lighting", "U:Lighting|Cooling System", "U:Cooling System"};

    // Undetected devices on the other models.
    QTest::newRow("other each device its item")
        << false << QStringList{"lost cpu", "lost gpu", "lost lighting", "found gpu"} << none
        << QStringList{"CPU Cooler", "Lighting"}
        << QStringList{"U:CPU Cooler", "U:CPU Cooler|GPU Cooler", "U:CPU Cooler|GPU Cooler|Lighting",
                       "U:CPU Cooler|Lighting"};
    QTest::newRow("other same device lost twice, one signal") << false << QStringList{"lost lighting", "lost lighting"}
                                                              << none << QStringList{"Lighting"}
                                                              << QStringList{"U:Lighting"};
    QTest::newRow("other found without lost, no signal") << false << QStringList{"found cpu", "found lighting"} << none
                                                         << none << none;

    // The lists survive a change of the model flag.
    QTest::newRow("model change keeps the lists")
        << true << QStringList{"overheat cpu", "lost cpu", "model other", "overheat cpu"}
        << QStringList{"Overheating", "CPU"} << QStringList{"Cooling System"}
        << QStringList{"W:Overheating", "U:Cooling System", "W:Overheating|CPU"};
}

void TestPrepareDataPackage::eventSequences()
{
    QFETCH(bool, velmora);
    QFETCH(QStringList, events);
    QFETCH(QStringList, overheat);
    QFETCH(QStringList, undetected);
    QFETCH(QStringList, signalLog);

    PrepareDataPackage package;
    // Pins the value the flag starts with, so it has to come before the row's own value is set.
    // The setter in turn runs before the connections, which keeps anything it might send out of
    // the log.
    QVERIFY(package.isVelmora());
    package.setIsVelmora(velmora);
    QStringList log;
    connect(&package, &PrepareDataPackage::raiseOverHeat, this,
            [&log](const QVariantList &list, NotificationType::Type type) {
                // A failing QCOMPARE returns from the lambda only: the row counts as failed and
                // this entry is missing from the log, but the remaining events still run.
                QCOMPARE(type, NotificationType::Warning);
                log << QStringLiteral("W:") + strings(list).join(QLatin1Char('|'));
            });
    connect(&package, &PrepareDataPackage::undetectedDevicePackage, this,
            [&log](const QVariantList &list, NotificationType::Type type) {
                QCOMPARE(type, NotificationType::UndetectedDevice);
                log << QStringLiteral("U:") + strings(list).join(QLatin1Char('|'));
            });

    for (const QString &event : qAsConst(events))
        apply(package, event);

    // A failing QCOMPARE ends the function, so when the log differs the two final lists are not
    // compared.
    QCOMPARE(log, signalLog);
    QCOMPARE(strings(package.overheatList()), overheat);
    QCOMPARE(strings(package.undetectedList()), undetected);
}

// Creates just a QCoreApplication, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPrepareDataPackage)
#include "tst_preparedatapackage.moc"
