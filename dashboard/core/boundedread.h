#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads everything the device holds, opening it for reading when it is not open yet.
// False, with contents left empty, when it cannot be read or holds more than maxBytes:
// a stored file that has grown past any size the program writes is not decoded at all.
bool readBounded(QIODevice &device, qint64 maxBytes, QByteArray *contents);
