#include "core/boundedread.h"

bool readBounded(QIODevice &device, qint64 maxBytes, QByteArray *contents)
{
    contents->clear();
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return false;
    // One byte past the bound tells a file at the bound from a larger one without
    // reading the rest.
    QByteArray read = device.read(maxBytes + 1);
    if (read.size() > maxBytes)
        return false;
    *contents = std::move(read);
    return true;
}
