#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The fans the curve editor lets the user select (roles 257 "id", 258 "name",
// 259 "fanIndex").
class FanCollections : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, FanIndexRole };

    explicit FanCollections(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE QVariant data(const QModelIndex &index, int role = 0) const override;

    // Fills the list for the machine and returns the first entry's fan index.
    int setupFanCollections(bool velmoraLite);

private:
    struct Entry {
        QString name;
        int fanIndex = 0;
    };
    QVector<Entry> m_entries;
};
