#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Reply texts as the HID transport renders them: " %02X" per byte.
inline QString replyText(const std::vector<uint8_t> &bytes)
{
    QString text;
    for (uint8_t byte : bytes)
        text += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A 64-byte report, zero apart from the given bytes.
inline std::vector<uint8_t> report(std::initializer_list<std::pair<int, uint8_t>> bytes, int size = 64)
{
    std::vector<uint8_t> r(static_cast<size_t>(size), 0);
    for (const auto &[position, value] : bytes)
        r[static_cast<size_t>(position)] = value;
    return r;
}
