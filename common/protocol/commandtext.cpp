/*
 * Turns each command value into a padded hexadecimal token, so 5 gives 0x05, and joins the tokens
 * with commas; upper-casing touches only the digits, never the 0x prefix.
 */
#include "protocol/commandtext.h"

#include <QStringList>

namespace CommandText {

QString lowerCase(const QVector<uint> &values)
{
    QStringList texts;
    for (uint value : values)
        texts.append(QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')));
    return texts.join(QLatin1Char(','));
}

QByteArray upperCase(const QVector<uint> &values)
{
    QByteArrayList texts;
    for (uint value : values)
        texts.append("0x" + QByteArray::number(value, 16).toUpper().rightJustified(2, '0'));
    return texts.join(',');
}

} // namespace CommandText
