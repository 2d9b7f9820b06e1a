/*
 * Builds the title, advice and height of the overheating warning. setData() keeps the joined item
 * names, and the getters complete them on each read according to the machine model. A change of
 * model therefore has to announce every text and the height again, which the constructor's
 * connections do.
 */
#include "notifications/warningnotification.h"

#include <QStringList>

WarningNotification::WarningNotification()
{
    // The texts and the height all follow the machine model.
    connect(this, &Notification::isVelmoraChanged, this, &WarningNotification::warningMessageChanged);
    // Each connection leads from signal to signal, so the view reads the property anew without a
    // slot in between.
    connect(this, &Notification::isVelmoraChanged, this, &WarningNotification::warningDescriptionChanged);
    connect(this, &Notification::isVelmoraChanged, this, &WarningNotification::warningDescriptionReadChanged);
    connect(this, &Notification::isVelmoraChanged, this, &WarningNotification::windowsHeightChanged);
}

QString WarningNotification::warningMessage() const
{
    // "Overheating" already names the problem, so the title becomes "Overheating alert"; the items
    // "CPU, GPU" become "CPU, GPU overheating alert".
    if (isVelmora() || m_messageText.contains(QLatin1String("Overheating")))
        return m_messageText + QLatin1String("alert");
    return m_messageText + QLatin1String("overheating alert");
}

void WarningNotification::setWarningMessage(const QString &message)
{
    // A single string converts to a list of one item, so it takes the same path as a list.
    setData(message);
}

QString WarningNotification::warningDescription() const
{
    if (isVelmora())
        return QStringLiteral("Overheating detected, restart your PC.<br/>If the problem persists, please shutdown the<br/>"
                              "PC, and contact Support for further<br/>assistance: <u>+1 800-555-0199</u>");
    return QStringLiteral("Please shutdown the PC and contact support if<br/>overheating continues: <u>+1 800-555-0199</u>");
}

// The rich text without its markup; where a line break parts two words, a blank does.
QString WarningNotification::warningDescriptionRead() const
{
    if (isVelmora())
        return QStringLiteral("Overheating detected, restart your PC. If the problem persists, please shutdown the "
                              "PC, and contact Support for further assistance: +1 800-555-0199");
    return QStringLiteral("Please shutdown the PC and contact support if overheating continues: +1 800-555-0199");
}

int WarningNotification::windowsHeight() const
{
    return isVelmora() ? kVelmoraHeight : kHeight;
}

int WarningNotification::getHeight() const
{
    return geometry().height();
}

int WarningNotification::getWidth() const
{
    return geometry().width();
}

void WarningNotification::setData(const QVariant &data)
{
    m_messageText.clear();
    const QStringList items = data.toStringList();
    if (items.isEmpty()) {
        // Only a window that is on screen has to be closed when the last item has gone.
        if (isShown())
            onCloseWidget();
        return;
    }
    // The trailing blank parts the items from the words that warningMessage() appends.
    m_messageText = items.join(QLatin1String(", ")) + QLatin1Char(' ');
    emit warningMessageChanged();
}
