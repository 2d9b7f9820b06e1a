#include "protocol/cooler.h"

#include "protocol/replybytes.h"

namespace Cooler {

namespace {

// 16-bit values are low byte first.
constexpr int kReplyMinBytes = 64;
constexpr int kStateByte = 2;           // kBusy here: the report carries no values
constexpr int kBusy = 0x14;
constexpr int kTempFractionByte = 7;    // 1/255 degC
constexpr int kTempWholeByte = 8;       // whole degC
constexpr int kFanBytes[3] = {15, 22, 43};
constexpr int kPumpByte = 29;

} // namespace

QVector<int> statusReplyHeader()
{
    return {0x01, 0x3F};
}

std::optional<Status> decodeStatus(const QString &reply)
{
    const ReplyBytes bytes(reply);
    if (bytes.count() < kReplyMinBytes || bytes.byte(kStateByte) == kBusy)
        return std::nullopt;
    Status status;
    status.temperature = bytes.byte(kTempWholeByte) + bytes.byte(kTempFractionByte) / 255.0;
    status.pumpRpm = bytes.lowFirst(kPumpByte);
    for (int fan = 0; fan < 3; ++fan)
        status.fanRpm[fan] = bytes.lowFirst(kFanBytes[fan]);
    return status;
}

} // namespace Cooler
