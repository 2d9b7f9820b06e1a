// The service's sensor datagram as the protocol decodes it (SensorDatagram::fromBytes)
// and the dashboard receives it (AirloomManager::decode), and back through the service's
// own encoder (SensorDatagram::toBytes): every reading must come out as an
// int-convertible value, and what the dashboard keeps must survive the service's
// encoding unchanged.

#include "devices/airloommanager.h"
#include "fuzzsupport.h"
#include "protocol/sensordatagram.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void requireIntReading(float value)
{
    // The readings are truncated to int (fan speeds) or rounded (temperatures) later.
    if (!std::isfinite(value) || value >= 2147483648.0F || value < -2147483648.0F)
        std::abort();
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const std::optional<SensorDatagram> decoded = SensorDatagram::fromBytes(datagram);
    AirloomManager::Readings readings;
    if (AirloomManager::decode(datagram, &readings) != decoded.has_value())
        std::abort();
    if (!decoded)
        return 0;
    requireIntReading(readings.cpuTemperature);
    requireIntReading(readings.gpuTemperature);
    for (float speed : readings.gpuFanSpeed)
        requireIntReading(speed);

    const SensorDatagram &sent = *decoded;
    AirloomManager::Readings again;
    if (!AirloomManager::decode(sent.toBytes(), &again) || !sameBits(again.cpuTemperature, readings.cpuTemperature)
        || !sameBits(again.gpuTemperature, readings.gpuTemperature))
        std::abort();
    for (int fan = 0; fan < 3; ++fan) {
        if (!sameBits(again.gpuFanSpeed[fan], readings.gpuFanSpeed[fan]))
            std::abort();
    }
    return 0;
}
