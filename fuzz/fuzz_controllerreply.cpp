// The Velmora central cooling controller's replies (0D27): the input is the
// controller's reports (see support/fakehid.h), read through the real transport by
// LumiskManager (firmware version, fan mode, abnormal-cooling flag, command answers)
// and decoded by both cooler models. The whole input is also one reply for the
// protocol's own decoders, whose values must fit their bytes.

#include "devices/lumiskmanager.h"
#include "fakehid.h"
#include "fuzzsupport.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "settings/appsettings.h"

#include "protocol/centralcontroller.h"
#include "protocol/replybytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

void requireSpeeds(const std::optional<CentralController::SideSpeeds> &side)
{
    if (!side)
        return;
    for (int rpm : {side->pumpRpm, side->fanRpm[0], side->fanRpm[1], side->fanRpm[2]}) {
        if (rpm < 0 || rpm > 0xFFFF)
            std::abort();
    }
}

void decodeWholeInput(const QString &reply)
{
    const QString status = ReplyBytes::answer(reply, CentralController::answerHeader(CentralController::kStatusCommand)).text();
    for (const QString &text : {reply, status}) {
        const CentralController::Status decoded = CentralController::decodeStatus(text);
        requireSpeeds(decoded.cpu);
        requireSpeeds(decoded.gpu);
        if (decoded.cpu.has_value() != decoded.gpu.has_value())
            std::abort();
    }
    const QString modeReply =
        ReplyBytes::answer(reply, CentralController::answerHeader(CentralController::kReadModeCommand)).text();
    const int mode = CentralController::decodeMode(modeReply).value_or(CentralController::kQuietMode);
    if (mode < CentralController::kQuietMode || mode > CentralController::kCustomMode)
        std::abort();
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
    decodeWholeInput(FuzzSupport::replyText(data, size));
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
        manager.sendCommand(CentralController::commandText(CentralController::setModeBytes(CentralController::kBalancedMode)));
    }
    manager.setModel(nullptr, nullptr);
    FuzzSupport::runPostedCalls();
    return 0;
}
