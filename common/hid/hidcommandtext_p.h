#pragma once

#include <QByteArray>

namespace HidCommandText {

// The largest number of values a command text may carry, and the size of the
// transaction's report buffer.
constexpr int kMaxValues = 1024;

// Reads the values of a command text into buffer (kMaxValues bytes) and returns how
// many were stored. Pieces are separated by runs of commas and blanks; each piece is
// read by the C rules for integer literals with automatic base, a piece that is not
// a number reads as 0, only the low 8 bits are kept, and values after the
// kMaxValues-th are ignored.
int parse(const QByteArray &commandText, unsigned char *buffer);

} // namespace HidCommandText
