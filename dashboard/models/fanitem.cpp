/*
 * Holds one fan's speed and emits rpmChanged only when setRpm brings a different value.
 */
#include "models/fanitem.h"

FanItem::FanItem(int rpm, QObject *parent)
    : QObject(parent)
    , m_rpm(rpm)
{
}

FanItem::FanItem(const FanItem &other, QObject *parent)
    : QObject(parent)
    , m_rpm(other.rpm())
{
}

void FanItem::setRpm(int rpm)
{
    if (m_rpm == rpm)
        return;
    m_rpm = rpm;
    emit rpmChanged();
}
