/*
 * Keeps an append-only list of SettingsItem objects and exposes their title and value as roles.
 * data() goes through item(), which does the range check for both.
 */
#include "sysinfo/settingsmodel.h"

#include "sysinfo/settingsitem.h"

SettingsModel::SettingsModel(QObject *parent) : QAbstractListModel(parent)
{
}

void SettingsModel::addItem(const QString &title, const QString &data)
{
    // Must precede the append: first and last are both the new row, so with 3 items row 3 is
    // announced.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    // The model is the parent and deletes the item with itself.
    m_items.append(new SettingsItem(title, data, this));
    endInsertRows();
}

SettingsItem *SettingsModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

int SettingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant SettingsModel::data(const QModelIndex &index, int role) const
{
    const SettingsItem *settingsItem = index.isValid() ? item(index.row()) : nullptr;
    if (!settingsItem)
        return QVariant();
    switch (role) {
    case TitleRole: return settingsItem->title();
    case ValueRole: return settingsItem->data();
    default: return QVariant();
    }
}

QHash<int, QByteArray> SettingsModel::roleNames() const
{
    return {{TitleRole, "title"}, {ValueRole, "value"}};
}
