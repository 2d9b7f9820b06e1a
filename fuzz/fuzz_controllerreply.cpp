// The Velmora central cooling controller's replies (0D27): the input is the
// controller's reports (see support/fakehid.h), read through the real transport by
// LumiskManager (firmware version, fan mode, abnormal-cooling flag, command answers)
// and decoded by both cooler models.

#include "appsettings.h"
#include "coolermodel.h"
#include "fakehid.h"
#include "fancurvecommands.h"
#include "fanmodel.h"
#include "fuzzsupport.h"
#include "lumiskmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kMaxRounds = 8;

// Settings of a Quenby Lite (platform code 2): the manager then opens no service link,
// which would bind the UDP ports of the running product.
AppSettings *quenbyLiteSettings()
{
    const QString dataDirectory = FuzzSupport::temporaryFolder() + QStringLiteral("/data");
    QDir().mkpath(QFileInfo(AppSettings::settingsFilePath(dataDirectory)).path());
    QFile file(AppSettings::settingsFilePath(dataDirectory));
    if (!file.open(QIODevice::WriteOnly)
        || file.write("<settings><value name=\"SoftwareUpdate/SystemValue\">2</value></settings>\n") < 0)
        qFatal("cannot write the fuzz target's settings");
    file.close();
    return new AppSettings(dataDirectory, FuzzSupport::temporaryFolder() + QStringLiteral("/native.ini"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static AppSettings *const settings = quenbyLiteSettings();
    FakeHid::setReplies(data, size);

    CoolerModel cpu(DeviceType::CpuCooler);
    CoolerModel gpu(DeviceType::GpuCooler);
    FanModel cpuFans;
    FanModel gpuFans;
    cpu.setFanModel(&cpuFans);
    gpu.setFanModel(&gpuFans);
    LumiskManager manager(settings);
    manager.setVid(QStringLiteral("7C3A"));
    manager.setPid(QStringLiteral("0D27"));
    manager.setModel(&cpu, &gpu);

    manager.probe();
    manager.applyThresholds();
    for (int round = 0; round < kMaxRounds && FakeHid::hasReplies(); ++round) {
        // A Velmora Lite's models take the controller's reply differently.
        manager.setVelmoraLite(round % 2 == 1);
        manager.readHardwareMode();
        manager.readServiceData();
        manager.sendCommand(FanCurveCommand::text(FanCurveCommand::setModeBytes(1)));
    }
    manager.setModel(nullptr, nullptr);
    FuzzSupport::runPostedCalls();
    return 0;
}
