/*
 * Presents fan speeds as a flat list whose rows are FanItem objects owned by the model. Rows come
 * either from init, for a model that receives live readings through setRpm, or from the reset
 * methods, which copy chosen rows of another model. Such copies hold the speeds of that moment and
 * do not follow their source.
 */
#include "models/fanmodel.h"

#include "models/fanitem.h"

FanModel::FanModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

FanModel::~FanModel() = default;

int FanModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a row has no children.
    if (parent.isValid())
        return 0;
    return m_items.size();
}

FanItem *FanModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

QVariant FanModel::data(const QModelIndex &index, int role) const
{
    const FanItem *fan = index.isValid() ? item(index.row()) : nullptr;
    if (!fan || role != RpmRole)
        return QVariant();
    return fan->rpm();
}

QHash<int, QByteArray> FanModel::roleNames() const
{
    return {{RpmRole, QByteArrayLiteral("rpm")}};
}

int FanModel::rpm(int row) const
{
    const FanItem *fan = item(row);
    return fan ? fan->rpm() : -1;
}

QVariantMap FanModel::get(int index) const
{
    QVariantMap values;
    const FanItem *fan = item(index);
    if (!fan)
        return values;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        values.insert(QString::fromLatin1(it.value()), data(this->index(index), it.key()));
    return values;
}

void FanModel::init()
{
    for (int i = 0; i < 3; ++i) {
        // The new row goes at the end, and its index must be announced before the item is added.
        // Each call of init adds three more rows.
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        {
            m_items.append(new FanItem(kNoReading, this));
        }
        endInsertRows();
    }
    emit countChanged();
}

void FanModel::setRpm(int row, int rpm)
{
    FanItem *fan = item(row);
    if (!fan || fan->rpm() == rpm)
        return;
    fan->setRpm(rpm);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {RpmRole});
}

void FanModel::resetFanModel(FanModel *model1, FanModel *)
{
    // Source speeds 900, 1200 and 1500 become 1200, 900 and 1500 here.
    fillWithCopies(model1, {1, 0, 2});
}

void FanModel::resetGroupCPU(FanModel *model1, FanModel *)
{
    fillWithCopies(model1, {0, 1});
}

void FanModel::resetGroupGPU(FanModel *model1, FanModel *)
{
    fillWithCopies(model1, {2});
}

void FanModel::fillWithCopies(const FanModel *source, std::initializer_list<int> rows)
{
    // As only an empty model is filled, the assignment below replaces no existing items.
    if (!source || rowCount() > 0)
        return;
    QVector<FanItem *> copies;
    for (int row : rows) {
        // A row the source does not have is skipped, so the copy can end up shorter than the list
        // of rows.
        if (const FanItem *fan = source->item(row))
            copies.append(new FanItem(*fan, this));
    }
    beginResetModel();
    {
            m_items = copies;
    }
    endResetModel();
    emit countChanged();
}
