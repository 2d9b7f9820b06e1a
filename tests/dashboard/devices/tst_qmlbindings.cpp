// The device side under QML as the screens use it: a Repeater and an Instantiator over
// the two fan models and bindings to both cooler models, the lighting model and the
// platform manager, created and destroyed again and again on the interface thread while
// the scans run against a virtual machine and a feeder thread posts readings as fast as
// it can, the way the scans hand theirs over. Nothing may crash, and every binding must
// be evaluated on the interface thread.

#include "core/objectlink.h"
#include "inprocessmachine.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "models/lightingmodel.h"
#include "platformfixture.h"

#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

constexpr int kRunMs = 4000;

const char *const kScreen = R"(
import QtQuick 2.15
import QtQml.Models 2.15

Item {
    Repeater {
        model: cpuFanModel
        delegate: Item { property var rpm: probe.note(model.rpm) }
    }
    Instantiator {
        model: gpuFanModel
        delegate: QtObject { property var rpm: probe.note(model.rpm) }
    }
    Repeater {
        model: cpuFanModel.count
        delegate: Item { property var rpm: probe.note(cpuFanModel.get(index).rpm) }
    }
    property var cpuTemperature: probe.note(CPUcooler.currentTempValue)
    property var cpuHistory: probe.note(CPUcooler.listTempValue)
    property var cpuBand: probe.note(CPUcooler.isHot || CPUcooler.isWarm || CPUcooler.isNorm)
    property var cpuPump: probe.note(CPUcooler.aioPumpRPM)
    property var gpuTemperature: probe.note(GPUcooler.currentTempValue)
    property var gpuRange: probe.note(GPUcooler.maxTempValue - GPUcooler.minTempValue)
    property var gpuPump: probe.note(GPUcooler.aioPumpRPM)
    property var effect: probe.note(Zeph.lightingModel.rgbEffect)
    property var colour: probe.note(Zeph.lightingModel.rgbColor)
    property var brightness: probe.note(Zeph.lightingModel.effectiveBrightnessLevel)
    property var lightingAnswers: probe.note(Zeph.lightingModel.detected)
    property var velmora: probe.note(Zeph.isVelmora && Zeph.lumiskConncted)
    property var hardwareProfiles: probe.note(Zeph.isSupportHwProfile)
}
)";

// Called by every binding: counts the evaluations and those made off its own thread.
class ThreadProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant note(const QVariant &value)
    {
        ++evaluations;
        if (QThread::currentThread() != thread())
            ++elsewhere;
        return value;
    }

    std::atomic<int> evaluations{0};
    std::atomic<int> elsewhere{0};
};

} // namespace

class tst_QmlBindings : public QObject
{
    Q_OBJECT

private slots:
    void viewsOfTheLiveModels();
};

void tst_QmlBindings::viewsOfTheLiveModels()
{
    InProcessMachine machine(SimMachine::Kind::Quenby);
    QVERIFY2(machine.started(), qPrintable(machine.error()));
    PlatformRig rig(FakeGraphicsAdapters{QStringLiteral("NVIDIA GeForce RTX 4080\n")}.runner());
    FanModel cpuFans;
    FanModel gpuFans;
    cpuFans.init();
    gpuFans.init();
    rig.models.cpu.setFanModel(&cpuFans);
    rig.models.gpu.setFanModel(&gpuFans);

    ThreadProbe probe;
    QQmlEngine engine;
    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("probe"), &probe);
    context->setContextProperty(QStringLiteral("Zeph"), &rig.manager);
    context->setContextProperty(QStringLiteral("CPUcooler"), &rig.models.cpu);
    context->setContextProperty(QStringLiteral("GPUcooler"), &rig.models.gpu);
    context->setContextProperty(QStringLiteral("cpuFanModel"), &cpuFans);
    context->setContextProperty(QStringLiteral("gpuFanModel"), &gpuFans);
    QQmlComponent component(&engine);
    component.setData(kScreen, QUrl());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));

    // What a screen evaluates when it is made, before anything changes.
    delete component.create();
    const int evaluationsAtCreation = probe.evaluations.exchange(0);
    QVERIFY(evaluationsAtCreation > 0);

    QVERIFY(rig.start());

    // Readings posted from another thread, many per second, as a scan posts its own.
    std::atomic<bool> feeding{true};
    ObjectLink<CoolerModel> cpuLink;
    ObjectLink<CoolerModel> gpuLink;
    ObjectLink<LightingModel> lightingLink;
    cpuLink.set(&rig.models.cpu);
    gpuLink.set(&rig.models.gpu);
    lightingLink.set(&rig.models.lighting);
    std::thread feeder([&] {
        for (int i = 0; feeding; ++i) {
            const int speed = 800 + i % 900;
            cpuLink.post([i, speed](CoolerModel *model) {
                model->setTemperature(40 + i % 50);
                model->setFanSpeeds({speed, speed + 1, speed + 2});
            });
            gpuLink.post([i](CoolerModel *model) { model->setAioPumpRPM(uint(2000 + i % 300)); });
            lightingLink.post([i](LightingModel *model) { model->setDetected(i % 7 != 0); });
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });

    int screens = 0;
    QDeadlineTimer deadline(kRunMs);
    while (!deadline.hasExpired()) {
        std::unique_ptr<QObject> screen(component.create());
        QVERIFY2(screen, qPrintable(component.errorString()));
        QTest::qWait(screens % 3);
        ++screens;
    }
    feeding = false;
    feeder.join();
    QCoreApplication::processEvents();
    rig.manager.shutdown();

    qInfo("%d screens built and destroyed, %d bindings evaluated", screens, probe.evaluations.load());
    QVERIFY(screens > 50);
    // The readings reached the screens while they lived, beyond their first evaluation.
    QVERIFY(probe.evaluations > evaluationsAtCreation * screens);
    QCOMPARE(probe.elsewhere.load(), 0);
}

QTEST_MAIN(tst_QmlBindings)
#include "tst_qmlbindings.moc"
