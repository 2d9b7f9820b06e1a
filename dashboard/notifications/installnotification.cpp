/*
 * Holds the installation alert's two texts and its hardware flag, and tells QML when they are set.
 */
#include "notifications/installnotification.h"

#include <QDebug>
#include <QStringList>

void InstallNotification::setInstallMessage(const QString &message)
{
    // A single string converts to a list of one, so setData takes it for both texts.
    setData(message);
}

int InstallNotification::getHeight() const
{
    return geometry().height();
}

int InstallNotification::getWidth() const
{
    return geometry().width();
}

void InstallNotification::setData(const QVariant &data)
{
    const QStringList texts = data.toStringList();
    if (texts.size() == 1) {
        m_installMessage = texts.constFirst();
        m_installMessageRead = texts.constFirst();
    } else if (texts.size() == 2) {
        m_installMessage = texts.at(0);
        m_installMessageRead = texts.at(1);
    }
    // Both signals go out even when the number of texts matched neither case.
    emit installMessageChanged();
    emit installMessageReadChanged();
}

void InstallNotification::setIsHardwareConnected(bool state)
{
    qDebug() << "set hardware state:" << state;
    m_isHardwareConnected = state;
    emit isHardwareConectedChanged();
}
