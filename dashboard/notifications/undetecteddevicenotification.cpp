/*
 * Turns the list of undetected items into one sentence, worded by machine model. setData() stores
 * only the beginning of the sentence, and message() and messageRead() add the rest on each read,
 * once with markup and once without.
 */
#include "notifications/undetecteddevicenotification.h"

#include <QStringList>

QString UndetectedDeviceNotification::message() const
{
    if (isVelmora())
        return m_messageText + QLatin1String("not being detected, restart your<br/>PC. If the problem persists, please "
                                             "contact Support<br/>for further assistance: <u>+1 800-555-0199</u>");
    return m_messageText + QLatin1String("not being detected. Please contact<br/>Support for further assistance: "
                                         "<u>+1 800-555-0199</u>");
}

QString UndetectedDeviceNotification::messageRead() const
{
    if (isVelmora())
        return m_messageText + QLatin1String("not being detected, restart your PC. If the problem persists, please "
                                             "contact Support for further assistance: +1 800-555-0199");
    return m_messageText + QLatin1String("not being detected. Please contact Support for further assistance: "
                                         "+1 800-555-0199");
}

void UndetectedDeviceNotification::setData(const QVariant &data)
{
    m_messageText.clear();
    const QStringList items = data.toStringList();
    m_numberOfDevices = items.size();
    if (items.isEmpty()) {
        // An empty list means that nothing is missing any more, so a window still on screen is
        // closed.
        if (isShown())
            onCloseWidget();
        return;
    }
    // The verb follows the number of items: "Lighting is " for one, "CPU Cooler, Lighting are "
    // for two. The blank at the end joins it to "not being detected".
    m_messageText = items.join(QLatin1String(", "))
        + (items.size() == 1 ? QLatin1String(" is ") : QLatin1String(" are "));
    emit messageChanged();
    emit messageReadChanged();
}
