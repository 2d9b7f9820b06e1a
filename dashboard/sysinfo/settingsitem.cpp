/*
 * Stores a title and a value and signals only real changes, so writing an equal text back cannot
 * start a loop of bindings.
 */
#include "sysinfo/settingsitem.h"

SettingsItem::SettingsItem(const QString &title, const QString &data, QObject *parent)
    : QObject(parent), m_title(title), m_data(data)
{
}

void SettingsItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void SettingsItem::setData(const QString &data)
{
    if (m_data == data)
        return;
    m_data = data;
    emit dataChanged();
}
