/*
 * Splits a reply text into fields and reads them as numbers. Each read passes the isHexByte check
 * first, so a position outside the text needs no test by the caller.
 */
#include "replybytes.h"

#include "hidtransport.h"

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

bool ReplyBytes::isHexByte(int position) const
{
    if (position < 0 || position >= m_fields.size())
        return false;
    const QString &field = m_fields.at(position);
    return field.size() == 2 && isHexDigit(field.at(0)) && isHexDigit(field.at(1));
}

int ReplyBytes::byte(int position) const
{
    return isHexByte(position) ? hexToInt(m_fields.at(position)) : 0;
}

int ReplyBytes::lowFirst(int position) const
{
    // Fields 34 12 give 0x1234; if the second is missing, the result is 0x34.
    return byte(position) | (byte(position + 1) << 8);
}

int ReplyBytes::highFirst(int position) const
{
    return (byte(position) << 8) | byte(position + 1);
}
