/*
 * Splits a reply text into fields once and reads numbers from those fields on demand. Every
 * numeric read goes through the two-digit check, so a short or garbled reply gives zeros or no
 * value instead of an out-of-range access. Selecting an answer compares whole reports with a
 * header, which leadingCommandBytes() can derive from the command sent.
 */
#include "protocol/replybytes.h"

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

ReplyBytes::ReplyBytes(const QString &replyText)
    : m_fields(replyText.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
{
}

ReplyBytes::ReplyBytes(QStringList fields)
    : m_fields(std::move(fields))
{
}

ReplyBytes ReplyBytes::answer(const QString &replyText, const QVector<int> &header)
{
    const ReplyBytes all(replyText);
    // Walks backwards over whole reports: 130 fields give the starts 64 and 0, and the last two
    // fields are ignored. With fewer than 64 fields the start is negative and nothing is tried.
    for (int start = (all.count() / kReportBytes - 1) * kReportBytes; start >= 0; start -= kReportBytes) {
        const ReplyBytes report(all.m_fields.mid(start, kReportBytes));
        int position = 0;
        bool matches = true;
        // The hex check keeps an unreadable field, which reads as 0, from matching a header byte
        // 0. An empty header matches the last whole report.
        for (int byte : header)
            matches = matches && report.isHexByte(position) && report.byte(position++) == byte;
        if (matches)
            return report;
    }
    return ReplyBytes(QStringList());
}

std::optional<int> ReplyBytes::byteInRange(int position, int low, int high) const
{
    if (!isHexByte(position))
        return std::nullopt;
    const int value = byte(position);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

bool ReplyBytes::isHexByte(int position) const
{
    if (position < 0 || position >= m_fields.size())
        return false;
    const QString &field = m_fields.at(position);
    return field.size() == 2 && isHexDigit(field.at(0)) && isHexDigit(field.at(1));
}

int ReplyBytes::byte(int position) const
{
    return isHexByte(position) ? m_fields.at(position).toInt(nullptr, 16) : 0;
}

int ReplyBytes::lowFirst(int position) const
{
    return byte(position) | (byte(position + 1) << 8);
}

int ReplyBytes::highFirst(int position) const
{
    return (byte(position) << 8) | byte(position + 1);
}

QVector<int> leadingCommandBytes(const QByteArray &commandText, int count)
{
    QVector<int> bytes;
    for (const QByteArray &value : commandText.simplified().replace(' ', ',').split(',')) {
        if (value.isEmpty())
            continue;
        bytes.append(value.toInt(nullptr, 0) & 0xFF);
        if (bytes.size() == count)
            return bytes;
    }
    return {};
}
