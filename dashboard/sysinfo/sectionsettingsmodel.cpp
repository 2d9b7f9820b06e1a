/*
 * Presents titled sections to QML, each with its own nested SettingsModel and an expanded flag.
 * setSections() swaps in a complete new set inside a model reset, and toggleExpanded() changes one
 * flag and announces only that role. The row accessors and data() share isValidRow(), so a bad row
 * yields an empty result.
 */
#include "sysinfo/sectionsettingsmodel.h"

#include "sysinfo/settingsmodel.h"

SectionSettingsModel::SectionSettingsModel(QObject *parent) : QAbstractListModel(parent)
{
    // Makes the pointer type known to Qt's meta-object system by name, as ItemsRole hands it out
    // inside a QVariant.
    qRegisterMetaType<SettingsModel *>("SettingsModel*");
}

void SectionSettingsModel::setSections(const QVector<SettingsSection> &sections)
{
    beginResetModel();
    // QML may still hold the old item models until it has rebuilt the page.
    for (const Section &section : qAsConst(m_sections))
        section.items->deleteLater();
    // Drops only the pointers; the old item models live until the event loop handles their
    // deferred deletion.
    m_sections.clear();
    for (const SettingsSection &section : sections) {
        // Parented to this model, so it is freed with it unless a later setSections() releases it
        // earlier.
        auto *items = new SettingsModel(this);
        for (const auto &item : section.items)
            items->addItem(item.first, item.second);
        m_sections.append({section.title, false, items});
    }
    endResetModel();
}

QString SectionSettingsModel::sectionTitle(int row) const
{
    return isValidRow(row) ? m_sections.at(row).title : QString();
}

bool SectionSettingsModel::isExpanded(int row) const
{
    return isValidRow(row) && m_sections.at(row).expanded;
}

SettingsModel *SectionSettingsModel::items(int row) const
{
    return isValidRow(row) ? m_sections.at(row).items : nullptr;
}

void SectionSettingsModel::toggleExpanded(int index)
{
    if (!isValidRow(index))
        return;
    m_sections[index].expanded = !m_sections[index].expanded;
    const QModelIndex changed = this->index(index);
    // Naming just ExpandedRole tells views that title and items are unchanged.
    emit dataChanged(changed, changed, {ExpandedRole});
}

int SectionSettingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sections.size();
}

QVariant SectionSettingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isValidRow(index.row()))
        return QVariant();
    const Section &section = m_sections.at(index.row());
    switch (role) {
    case SectionTitleRole: return section.title;
    case ExpandedRole: return section.expanded;
    case ItemsRole: return QVariant::fromValue(section.items);
    default: return QVariant();
    }
}

QHash<int, QByteArray> SectionSettingsModel::roleNames() const
{
    return {{SectionTitleRole, "sectionTitle"}, {ExpandedRole, "expanded"}, {ItemsRole, "items"}};
}

void SectionSettingsModel::onFetchEnoughData()
{
    // Emits without touching the rows, so listeners rebuild from what is already there.
    emit completedFetchData();
}
