// The lighting controller's replies (0D18, 0D28): the input is the controller's reports
// (see support/fakehid.h), read through the real transport by LightingManager, taken
// into LightingModel, and the firmware report read by MachineIdentity.

#include "emergencymanager.h"
#include "fakehid.h"
#include "fuzzsupport.h"
#include "hidtransport.h"
#include "lightingmanager.h"
#include "lightingmodel.h"
#include "machineidentity.h"

#include <QColor>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kMaxRounds = 8;
const QByteArray kFirmwareCommand = QByteArrayLiteral("0x01,0x86");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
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
