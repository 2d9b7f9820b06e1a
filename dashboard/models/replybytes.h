#pragma once

#include <QString>
#include <QStringList>

// The bytes of an HID reply text (" 21 01 00 ..."): byte k is the k-th blank-separated
// field after trimming. A field that is missing, not hexadecimal or not a byte value
// reads as 0, the value of an unreadable field.
class ReplyBytes
{
public:
    explicit ReplyBytes(const QString &replyText);

    int count() const { return m_fields.size(); }
    int byte(int position) const;
    // Two bytes from this position on, the lower one first.
    int lowFirst(int position) const;
    // Two bytes from this position on, the higher one first.
    int highFirst(int position) const;
    // True when the field holds exactly two hexadecimal digits.
    bool isHexByte(int position) const;

private:
    QStringList m_fields;
};
