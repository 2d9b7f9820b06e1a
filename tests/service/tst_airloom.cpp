/*
 * Runs the real service against a simulated machine and checks both ends of its output: the
 * datagrams it sends and the temperature reports that reach the simulated controller. Where
 * datagrams are expected, a test starts the simulator, pins a processor temperature, binds the
 * receiver and starts the service last. The pinned temperature differs per test function and picks
 * out the service's own datagrams from others on the same ports. Faults are set in the simulator
 * before the service starts, so it meets them from its first cycle.
 */
#include "airloomrun.h"
#include "simprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace AirloomRun;

class tst_Airloom : public QObject
{
    Q_OBJECT

private slots:
    void publishesAndReports();
    void keepsPublishingWithoutController_data();
    void keepsPublishingWithoutController();
    void endsItselfWithoutGraphicsCard();
    void quitsWithoutSensorLibrary();
};

void tst_Airloom::publishesAndReports()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    sim.control("temp cpu 50.4");
    sim.control("temp gpu 60.6");
    // The filter compares floats for equality, so this must be the same 50.4 that the simulator
    // was given.
    Receiver receiver(50.4f);
    QVERIFY(receiver.bind());

    AirloomProcess airloom(sim);
    QVERIFY(airloom.process().waitForStarted(5000));
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= 2, qPrintable(airloom.output()), 8000);
    for (const QByteArray &datagram : receiver.datagrams()) {
        QCOMPARE(datagram.size(), 20);
        const Readings readings = decode(datagram);
        QCOMPARE(readings.cpu, 50.4f);
        QCOMPARE(readings.gpu, 60.6f);
        for (const float rpm : readings.fans)
            QVERIFY2(rpm > 0, qPrintable(QString::number(static_cast<double>(rpm))));
    }

    // The report is read from the simulator's state, separately from the datagrams, so it gets a
    // wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(temperatureReport(sim).value(QStringLiteral("count")).toInt() >= 2, 5000);
    // Reports carry whole degrees, rounded: 60.6 becomes 61 and 50.4 becomes 50.
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("gpu")).toInt(), 61);
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("cpu")).toInt(), 50);
    QCOMPARE(airloom.process().state(), QProcess::Running);

    // The service works from its own folder, wherever it was started.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(airloom.process().processId())).canonicalFilePath(),
             QFileInfo(kAirloom).canonicalPath());
}

void tst_Airloom::keepsPublishingWithoutController_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("controller unplugged") << "unplug velmora";
    QTest::newRow("controller stalled past the lock") << "stall velmora 700";
}

void tst_Airloom::keepsPublishingWithoutController()
{
    QFETCH(QString, fault);
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(sim.control(fault), QStringLiteral("ok"));
    QCOMPARE(sim.control("temp cpu 47.25"), QStringLiteral("ok"));
    Receiver receiver(47.25f);
    QVERIFY(receiver.bind());

    AirloomProcess airloom(sim);
    // Three datagrams, not one, show that the fault does not stop the cycle.
    QTRY_VERIFY2_WITH_TIMEOUT(receiver.datagrams().size() >= 3, qPrintable(airloom.output()), 10000);
    QCOMPARE(airloom.process().state(), QProcess::Running);
}

void tst_Airloom::endsItselfWithoutGraphicsCard()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(sim.control("gpu none"), QStringLiteral("ok"));
    QCOMPARE(sim.control("temp cpu 46.75"), QStringLiteral("ok"));
    Receiver receiver(46.75f);
    // Bound before the service starts, because the exact count below would miss a datagram sent
    // earlier.
    QVERIFY(receiver.bind());

    // Each cycle without the card waits a second more; the fifth ends the process.
    AirloomProcess airloom(sim);
    // Without this check, a program that failed to start would also show up as NotRunning.
    QVERIFY(airloom.process().waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(airloom.process().state(), QProcess::NotRunning, 20000);
    // On Unix, QProcess reports CrashExit for a process ended by a signal, which tells this end
    // from a plain return of main().
    QCOMPARE(airloom.process().exitStatus(), QProcess::CrashExit);

    // Four full cycles; the fifth ends before it sends anything.
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("count")).toInt(), 4);
    const QList<QByteArray> datagrams = receiver.datagrams();
    QCOMPARE(datagrams.size(), 4);
    for (const QByteArray &datagram : datagrams) {
        const Readings readings = decode(datagram);
        // A temperature that could not be read is sent as 0, fans that could not be read as -1.
        QCOMPARE(readings.gpu, 0.0f);
        for (const float rpm : readings.fans)
            QCOMPARE(rpm, -1.0f);
    }
}

void tst_Airloom::quitsWithoutSensorLibrary()
{
    SimProcess sim({"--machine", "velmora"});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QTemporaryDir dir;
    // The copy stands alone in a fresh folder, so a library that lies next to kAirloom is not next
    // to it.
    const QString copy = dir.filePath(QStringLiteral("Airloom"));
    QVERIFY(QFile::copy(kAirloom, copy));

    AirloomProcess airloom(sim, copy);
    QVERIFY(airloom.process().waitForFinished(10000));
    QCOMPARE(airloom.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(airloom.process().exitCode(), 0);
    const QByteArray output = airloom.output();
    QVERIFY2(output.contains("Could not load cpuid library."), output.constData());
    QVERIFY2(output.contains("Can't initialize the CPUID SDK"), output.constData());
    // Without a report there is no count in the state either, and a missing JSON value reads as 0.
    QCOMPARE(temperatureReport(sim).value(QStringLiteral("count")).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_Airloom)
#include "tst_airloom.moc"
