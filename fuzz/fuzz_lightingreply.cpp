// The lighting controller's replies (0D18, 0D28): the input is the controller's reports
// (see support/fakehid.h), read through the real transport by LightingManager, taken
// into LightingModel, and the firmware report read by MachineIdentity. The whole input
// is also one reply for the protocol's own decoders: a status text they find must
// decode, and the lighting command built from it must carry its values back.

#include "devices/emergencymanager.h"
#include "devices/lightingmanager.h"
#include "devices/machineidentity.h"
#include "fakehid.h"
#include "fuzzsupport.h"
#include "hid/hidtransport.h"
#include "models/lightingmodel.h"

#include "protocol/lightingcontroller.h"
#include "protocol/replybytes.h"

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxRounds = 8;
const QByteArray kFirmwareCommand = QByteArrayLiteral("0x01,0x86");

void decodeWholeInput(const QString &reply)
{
    LightingController::decodeFirmwareVersion(reply);
    const QString status = LightingController::statusText(reply);
    if (status.isEmpty())
        return;
    const std::optional<LightingController::State> state = LightingController::decodeState(status);
    if (!state)
        std::abort();
    // The command's bytes 7, 8 and 10 to 12 are the effect, brightness and colour.
    const ReplyBytes command(LightingController::lightingCommand(
                                 uint(state->effectCode), uint(state->brightness), uint(state->red),
                                 uint(state->green), uint(state->blue))
                                 .replace(QLatin1String("0x"), QString())
                                 .replace(QLatin1Char(','), QLatin1Char(' ')));
    if (command.count() != 16 || command.byte(7) != state->effectCode || command.byte(8) != state->brightness
        || command.byte(10) != state->red || command.byte(11) != state->green || command.byte(12) != state->blue)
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
    decodeWholeInput(FuzzSupport::replyText(data, size));
    FakeHid::setReplies(data, size);
    LightingModel model(QStringLiteral("Static"), QColor(255, 0, 0), 100);
    LightingManager manager;
    manager.setModel(&model);

    manager.initLighting();
    for (int round = 0; round < kMaxRounds && FakeHid::hasReplies(); ++round) {
        manager.onScan();
        model.applyLightingReply();
        if (round % 2 == 1) {
            manager.runEmergency(EmergencyManager::warningCommand(DeviceType::CpuCooler));
            manager.stopEmergency(EmergencyManager::kEndCommand);
        }
        const QString productId = manager.productId().isEmpty() ? QStringLiteral("0D18") : manager.productId();
        const QVersionNumber firmware = MachineIdentity::lightingFirmwareVersion(
            sendHidCommand(MachineIdentity::deviceText(productId), MachineIdentity::kLightingSelector,
                           kFirmwareCommand, MachineIdentity::kReportLength));
        MachineIdentity::isLightingFirmwareCurrent(productId, firmware);
    }
    manager.setModel(nullptr);
    FuzzSupport::runPostedCalls();
    return 0;
}
