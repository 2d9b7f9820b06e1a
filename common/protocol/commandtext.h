#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The text form of a command as the HID transport takes it: every value as "0x" and at
// least two hexadecimal digits, separated by commas. The controllers' own software
// writes some commands in lower case and some in upper case; each family keeps its own.
// See README.md beside this file.
namespace CommandText {

// {0x01, 0x8F} gives "0x01,0x8f".
QString lowerCase(const QVector<uint> &values);
// {0x20, 0x0A} gives "0x20,0x0A".
QByteArray upperCase(const QVector<uint> &values);

} // namespace CommandText
