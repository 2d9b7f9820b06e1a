/*
 * Judges by environment variables alone; the fallback must be set before the application object is
 * made, which reads QT_QPA_PLATFORM.
 */
#include "app/desktopsession.h"

#include <QByteArray>
#include <QtGlobal>

bool hasDesktopDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void useOffscreenPlatformWithoutDisplay()
{
    if (!hasDesktopDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}
