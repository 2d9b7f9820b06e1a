/*
 * Serves a list of fan names and fan indexes to a view: setupFanCollections fills it in one of two
 * variants, and data() then reads it row by row.
 */
#include "fancurve/fancollections.h"

FanCollections::FanCollections(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FanCollections::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QHash<int, QByteArray> FanCollections::roleNames() const
{
    return {{IdRole, QByteArrayLiteral("id")},
            {NameRole, QByteArrayLiteral("name")},
            {FanIndexRole, QByteArrayLiteral("fanIndex")}};
}

QVariant FanCollections::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    switch (role) {
    case IdRole:
        return QVariant::fromValue(index);
    case NameRole:
        return m_entries.at(index.row()).name;
    case FanIndexRole:
        return m_entries.at(index.row()).fanIndex;
    default:
        return QVariant();
    }
}

int FanCollections::setupFanCollections(bool velmoraLite)
{
    // The list is filled before any view shows it, so no reset is announced.
    if (velmoraLite) {
        // "SYS FAN" stands on index 5, the curve that DeviceFanCurveModel keeps as CPU fan 3.
        m_entries = {{QStringLiteral("CPU 1"), 3}, {QStringLiteral("CPU 2"), 4}, {QStringLiteral("SYS FAN"), 5}};
    } else {
        m_entries = {{QStringLiteral("GPU 1"), 0}, {QStringLiteral("GPU 2"), 1}, {QStringLiteral("GPU 3"), 2},
                     {QStringLiteral("CPU 1"), 3}, {QStringLiteral("CPU 2"), 4}};
    }
    // Both variants have entries, as first() requires; the result is 3 for the short list and 0
    // for the long one.
    return m_entries.first().fanIndex;
}
