// The liquid cooler controllers' replies (0D16 CPU, 0D17 GPU): the input is the
// controller's reports (see support/fakehid.h), read through the real transport by
// CoolerManager and decoded by CoolerModel with its fan model; the whole input is also
// one reply for the protocol's own decoder, whose values must fit their bytes.

#include "devices/coolermanager.h"
#include "fakehid.h"
#include "fuzzsupport.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"

#include "protocol/cooler.h"
#include "protocol/replybytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

void requireInRange(int value, int highest)
{
    if (value < 0 || value > highest)
        std::abort();
}

void decodeWholeInput(const QString &reply)
{
    for (const QString &text : {reply, ReplyBytes::answer(reply, Cooler::statusReplyHeader()).text()}) {
        const std::optional<Cooler::Status> status = Cooler::decodeStatus(text);
        if (!status)
            continue;
        if (!(status->temperature >= 0 && status->temperature <= 256))
            std::abort();
        requireInRange(status->pumpRpm, 0xFFFF);
        for (int rpm : status->fanRpm)
            requireInRange(rpm, 0xFFFF);
    }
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
    exerciseCooler(DeviceType::CpuCooler, QStringLiteral("0D16"));
    exerciseCooler(DeviceType::GpuCooler, QStringLiteral("0D17"));
    FuzzSupport::runPostedCalls();
    return 0;
}
