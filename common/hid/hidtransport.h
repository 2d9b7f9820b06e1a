#pragma once

#include <QByteArray>
#include <QString>

// The HID command transport shared by the dashboard and the service.
//
// A device is named by its device text "VVVV/PPPP" (vendor and product id as up to
// four hexadecimal digits; a missing part means any) and a selector, the usage page
// of the interface to talk to ("FF00"; empty means no selector). A command is a text
// of byte values separated by commas and/or blanks, each read like a C integer
// literal ("0x3F", "010", "63"). The reply is one blank and two upper-case
// hexadecimal digits per byte, report after report; it is empty when the device did
// not answer or the transaction failed.
//
// Every transaction opens the device, writes one report, collects input reports
// until the device is silent for 50 ms and closes it again. A device that never falls
// silent is read for at most 16 reports (kMaxReplyReports) and at most 1000 ms from
// the first read (kMaxReplyTime), whichever ends first; the reply holds what was read
// by then. The transactions of a process are serialised by one lock; a caller that
// cannot take it within 500 ms gets the empty reply without the device being touched.

// One locked transaction. Never throws; may be called from any thread.
QString sendHidCommand(const QByteArray &deviceText, const QByteArray &selector,
                       const QByteArray &commandText, qint32 reportLength);

// The same transaction without the lock. Only sendHidCommand calls it.
QByteArray hidTransaction(QByteArray deviceText, QByteArray selector, QByteArray commandText,
                          qint32 reportLength);

// "0x" and the value in lower-case hexadecimal, at least two digits: 10 gives "0x0a".
QString hexByteText(uint value);

// "0x" and the value in upper-case hexadecimal, at least two digits: 10 gives "0x0A".
QByteArray hexByteString(uint value);

// The text read as a hexadecimal number; 0 when it is not one ("0A1B" gives 2587).
qint32 hexToInt(const QString &text);

// Ends every process whose executable file name is exactly this name (case-sensitive,
// no path) with exit code 9, this process last. Failures are silent.
void terminateProcessesByName(const QString &executableFileName);
