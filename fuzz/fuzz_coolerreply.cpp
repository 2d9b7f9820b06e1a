// The liquid cooler controllers' replies (0D16 CPU, 0D17 GPU): the input is the
// controller's reports (see support/fakehid.h), read through the real transport by
// CoolerManager and decoded by CoolerModel with its fan model.

#include "coolermanager.h"
#include "coolermodel.h"
#include "fakehid.h"
#include "fanmodel.h"
#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>

namespace {

// Enough rounds for a run of overheating readings.
constexpr int kMaxRounds = 20;

void exerciseCooler(DeviceType::Type type, const QString &productId)
{
    CoolerModel model(type);
    FanModel fans;
    model.setFanModel(&fans);
    CoolerManager manager;
    manager.setVid(QStringLiteral("7C3A"));
    manager.setPid(productId);
    manager.setModel(&model);

    manager.isPresent();
    manager.initCoolerUsb();
    for (int round = 0; round < kMaxRounds && FakeHid::hasReplies(); ++round) {
        manager.poll();
        manager.decodeIntoModel();
    }
    manager.setModel(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FakeHid::setReplies(data, size);
    exerciseCooler(DeviceType::CpuCooler, QStringLiteral("0D16"));
    exerciseCooler(DeviceType::GpuCooler, QStringLiteral("0D17"));
    FuzzSupport::runPostedCalls();
    return 0;
}
