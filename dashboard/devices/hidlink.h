#pragma once

#include "hid/hidtransport.h"

#include <QByteArray>
#include <QString>

#include <functional>

// How a device manager reaches its controllers: one HID transaction with the signature
// and the contract of sendHidCommand. Production hands down sendHidCommand itself; a
// unit test hands down a fake controller, so no manager needs a real device.
using HidLink = std::function<QString(const QByteArray &deviceText, const QByteArray &selector,
                                      const QByteArray &commandText, qint32 reportLength)>;

// The real transport, the default of every manager.
inline HidLink realHidLink()
{
    return sendHidCommand;
}
