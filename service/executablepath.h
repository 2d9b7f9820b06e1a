#pragma once

#include <QByteArray>

// The full path of the running executable as the system names it; empty when it
// cannot be had or is longer than 2047 bytes.
QByteArray runningExecutablePath();
