// The fan curve tool and the Lumisk manager drive a pellix-sim process: each preset and
// a custom profile are uploaded, and the simulated fans follow the curve in force as
// the simulated temperatures are raised and lowered.
#include "curvefixture.h"
#include "devices/lumiskmanager.h"
#include "devices/machineprofile.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvecommands.h"
#include "fancurve/fancurvefile.h"
#include "fancurve/fancurvetoolmanager.h"
#include "settings/appsettings.h"
#include "simprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TestFanCurveSim : public QObject
{
    Q_OBJECT

private slots:
    void fansFollowTheUploadedCurves_data();
    void fansFollowTheUploadedCurves();

private:
    // These helpers are private but not slots, so Qt Test does not run them as tests.
    QJsonObject state(SimProcess &sim);
    void control(SimProcess &sim, const QString &command);
    void checkFansFollow(SimProcess &sim, const DeviceFanCurveModel &expected, int drivenMask, double tolerance);
};

QJsonObject TestFanCurveSim::state(SimProcess &sim)
{
    // Unreadable JSON gives an empty object instead of an error, and lookups in it then return
    // default values.
    return QJsonDocument::fromJson(sim.state()).object();
}

void TestFanCurveSim::control(SimProcess &sim, const QString &command)
{
    // A failed comparison returns from this helper only: the test is marked as failed, but the
    // caller goes on with its next step.
    QCOMPARE(sim.control(command), QStringLiteral("ok"));
}

void TestFanCurveSim::checkFansFollow(SimProcess &sim, const DeviceFanCurveModel &expected, int drivenMask,
                                      double tolerance)
{
    const QJsonObject now = state(sim);
    // The order matters: slot 0 is the GPU and slot 1 the CPU, and the index expressions below
    // depend on it.
    const double temperatures[2] = {now.value("gpu").toObject().value("temperature").toDouble(),
                                    now.value("cpu").toObject().value("temperature").toDouble()};
    for (const QJsonValue &entry : now.value("fans").toArray()) {
        const QJsonObject fan = entry.toObject();
        // Fans are matched by label, so the order of the simulator's list is irrelevant. An
        // unknown label gives a negative index, which must be caught before the shift below.
        const int index = FanCurveFile::fanIndexOf(fan.value("label").toString());
        QVERIFY2(index >= 0, qPrintable(fan.value("label").toString()));
        // Bit n of the mask stands for fan n, so a mask of 0x3F covers fans 0 to 5. Fans outside
        // the mask are not compared.
        if (!(drivenMask & (1 << index)))
            continue;
        // Fans 0 to 2 follow the GPU temperature and the rest follow the CPU.
        const double want = rpmAt(*expected.curveAt(index), temperatures[index <= 2 ? 0 : 1]);
        const double rpm = fan.value("rpm").toDouble();
        QVERIFY2(std::abs(rpm - want) <= tolerance,
                 qPrintable(QStringLiteral("%1 at %2 °C: %3 RPM, curve %4 RPM")
                                .arg(fan.value("label").toString())
                                .arg(temperatures[index <= 2 ? 0 : 1])
                                .arg(rpm)
                                .arg(want)));
    }
}

void TestFanCurveSim::fansFollowTheUploadedCurves_data()
{
    QTest::addColumn<QString>("firmware");
    // The firmware decides who supplies the preset curves: with 0.6.2 the controller runs its own,
    // with 0.5.9 the tool uploads them. The custom profile is uploaded in both cases.
    QTest::newRow("hardware profiles") << "0.6.2";
    QTest::newRow("uploaded curves") << "0.5.9";
}

void TestFanCurveSim::fansFollowTheUploadedCurves()
{
    QFETCH(QString, firmware);

    // Declared first so that the process outlives the device and tool objects below, which are
    // destroyed in reverse order.
    SimProcess sim({QStringLiteral("--machine"), QStringLiteral("velmora")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Set before probe(), after which the device must report this version.
    control(sim, QStringLiteral("firmware velmora ") + firmware);

    QTemporaryDir home;
    const QString dataDir = home.filePath(QStringLiteral("Vorlant/Pellix Dashboard"));
    QVERIFY(QDir().mkpath(dataDir));
    // The directory has to exist before the settings open it. Being temporary, it keeps the test
    // away from the user's own profiles.
    AppSettings settings(dataDir, home.filePath(QStringLiteral("native.ini")));
    settings.setSystemValue(3);

    LumiskManager device(&settings);
    device.setVid(QStringLiteral("7C3A"));
    device.setPid(QStringLiteral("0D27"));
    QVERIFY(device.probe());
    QCOMPARE(device.firmwareVersion(), firmware);

    // The presets and seed profile as the build installs them beside the dashboard.
    FanCurveToolManager tool(&settings, QStringLiteral(DASHBOARD_BUILD_DIR), [](int) {});
    tool.setDevice(&device);
    QCOMPARE(tool.profiles(), QStringList{QStringLiteral("Custom.xml")});
    DeviceFanCurveModel *model = tool.fanCurveModel();

    const bool hardwareProfiles = firmware == QLatin1String("0.6.2");
    // Each step pairs a mode with the file its curve is expected to match and the source the
    // controller should report. Custom comes last, which the checks after the loop rely on.
    const struct {
        int mode;
        QString file;
        QString source;
    } steps[] = {
        {DeviceFanCurveModel::QuietMode, dataDir + "/data/defaults/quietmode.xml", hardwareProfiles ? "quiet" : "uploaded"},
        {DeviceFanCurveModel::BalancedMode, dataDir + "/data/defaults/balancemode.xml",
         hardwareProfiles ? "balanced" : "uploaded"},
        {DeviceFanCurveModel::CustomMode, dataDir + "/data/advances/Custom.xml", "uploaded"},
    };
    QSignalSpy finished(&tool, &FanCurveToolManager::applySettingsFinished);
    for (const auto &step : steps) {
        model->setCurrentMode(step.mode);
        // The spy serves every step, so it is emptied before applying; otherwise the count would
        // include earlier steps.
        finished.clear();
        // A true result only means that the work was started. The outcome arrives with
        // applySettingsFinished, whose first argument is the success flag.
        QVERIFY(tool.applySettings());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.at(0).at(0).toBool(), true);

        // The expected curves are read from the file into a separate model, so the fans are not
        // judged against the tool's own copy.
        DeviceFanCurveModel expected;
        QVERIFY(FanCurveFile::loadCurveFile(step.file, expected).complete);
        // Set-mode runs the controller's own presets on every fan; an upload drives the
        // fans of the commit mask.
        const int driven = hardwareProfiles && step.mode != DeviceFanCurveModel::CustomMode
                               ? 0x3F
                               : MachineProfile::forCode(settings.systemValue()).commitFanMask;
        const QJsonArray curves = state(sim).value("controllers").toObject().value("velmora").toObject().value("curves").toArray();
        for (const QJsonValue &curve : curves) {
            const int fan = curve.toObject().value("fan").toInt();
            // Fans outside the mask are skipped, as their source is not determined by this step.
            if (driven & (1 << fan))
                QCOMPARE(curve.toObject().value("source").toString(), step.source);
        }

        // Held temperatures: up, down and up again.
        for (const auto &[cpu, gpu] : {std::pair{80, 72}, std::pair{50, 45}, std::pair{93, 83}, std::pair{35, 30}}) {
            control(sim, QStringLiteral("temp cpu %1").arg(cpu));
            control(sim, QStringLiteral("temp gpu %1").arg(gpu));
            // Simulated time has to pass after both temperatures are held, so that the fans can
            // settle; only then is a tolerance of 1 RPM reasonable.
            control(sim, QStringLiteral("advance 20"));
            checkFansFollow(sim, expected, driven, 1.0);
        }

        // The thermal model heats the machine under full load and cools it idle; the
        // fans trail the moving temperature by their slew only.
        control(sim, QStringLiteral("temp cpu auto"));
        // Both sensors are released before the load is applied, because a held temperature would
        // not react to it.
        control(sim, QStringLiteral("temp gpu auto"));
        control(sim, QStringLiteral("load 100"));
        control(sim, QStringLiteral("advance 60"));
        const double hot = state(sim).value("cpu").toObject().value("temperature").toDouble();
        // The temperature may still be moving here, hence 25 RPM of tolerance instead of 1.
        checkFansFollow(sim, expected, driven, 25.0);
        control(sim, QStringLiteral("load 0"));
        control(sim, QStringLiteral("advance 120"));
        const double cool = state(sim).value("cpu").toObject().value("temperature").toDouble();
        // Guards the checks around it: if load did not move the temperature, they would prove
        // nothing. After 80 °C under load, idle must end below 70 °C.
        QVERIFY2(cool < hot - 10, qPrintable(QStringLiteral("%1 °C after load, %2 °C idle").arg(hot).arg(cool)));
        checkFansFollow(sim, expected, driven, 25.0);
    }
    // The last step applied Custom, so the model must now report it as the mode in force, not
    // merely the selected one.
    QCOMPARE(model->hardwareMode(), int(DeviceFanCurveModel::CustomMode));
    QCOMPARE(tool.lastActiveProfile(), QStringLiteral("Custom.xml"));
}

// Even without a GUI this main creates an application object, whose event handling the wait for
// the finished signal needs.
QTEST_GUILESS_MAIN(TestFanCurveSim)
#include "tst_fancurvesim.moc"
