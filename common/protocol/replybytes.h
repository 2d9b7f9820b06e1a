#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The bytes of an HID reply text (" 21 01 00 ..."): byte k is the k-th blank-separated
// field after trimming. A field that is missing, not hexadecimal or not a byte value
// reads as 0, the value of an unreadable field. See README.md beside this file.
class ReplyBytes
{
public:
    explicit ReplyBytes(const QString &replyText);

    // Every report of the controllers is this long.
    static constexpr int kReportBytes = 64;

    // The report of a reply that answers a command: the last whole report that starts
    // with the header of that command's answer. A reply may hold several reports, and
    // every open handle of a controller also receives the answers to the commands of
    // other handles (the service's temperature report reaches the dashboard's status
    // read), so anything else in the reply is not this command's answer. Empty (count
    // 0) when no report answers.
    static ReplyBytes answer(const QString &replyText, const QVector<int> &header);

    bool isEmpty() const { return m_fields.isEmpty(); }

    int count() const { return m_fields.size(); }
    int byte(int position) const;
    // Two bytes from this position on, the lower one first.
    int lowFirst(int position) const;
    // Two bytes from this position on, the higher one first.
    int highFirst(int position) const;
    // True when the field holds exactly two hexadecimal digits.
    bool isHexByte(int position) const;
    // The byte when it is there, a byte and within low to high, inclusive.
    std::optional<int> byteInRange(int position, int low, int high) const;
    // The bytes as a reply text of two-digit fields separated by single blanks.
    QString text() const { return m_fields.join(QLatin1Char(' ')); }

private:
    explicit ReplyBytes(QStringList fields);

    QStringList m_fields;
};

// The first count bytes of a command text ("0x20,0x05,..."), read like C integer
// literals as the transport reads them; empty for a command of fewer bytes. A
// controller's answer starts with bytes derived from them.
QVector<int> leadingCommandBytes(const QByteArray &commandText, int count);
