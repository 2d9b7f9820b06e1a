/*
 * Keeps a list of name and id pairs and exposes it to Qt views, which learn of each append through
 * the row signals and then fetch the texts by role.
 */
#include "devices/devicesmodel.h"

DevicesModel::DevicesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DevicesModel::addDevice(const QString &name, const QString &id)
{
    const int row = m_entries.size();
    // With 2 entries stored, row is 2, the position append fills. The change has to sit between
    // begin and end, or attached views go out of step.
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append({name, id});
    endInsertRows();
}

int DevicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant DevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case DataRole:
        return entry.id;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DevicesModel::roleNames() const
{
    return {{NameRole, QByteArrayLiteral("name")}, {DataRole, QByteArrayLiteral("data")}};
}
