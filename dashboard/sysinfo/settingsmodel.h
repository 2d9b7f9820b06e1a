#pragma once

#include <QAbstractListModel>
#include <QVector>

class SettingsItem;

// The items of one section of the system information page. GUI thread only.
class SettingsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { TitleRole = Qt::UserRole + 1, ValueRole };

    explicit SettingsModel(QObject *parent = nullptr);

    void addItem(const QString &title, const QString &data);
    SettingsItem *item(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVector<SettingsItem *> m_items;
};
