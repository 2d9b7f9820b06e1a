#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The devices that machine identification found, in the order it found them: each a
// name ("VELMORA", "QUENBY", "NONE") and an id ("7C3A/0D27", "7C3A", "NONE"). Entries
// are only ever appended.
//
// Main thread only.
class DevicesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,  // 257
        DataRole,                     // 258, the id
    };

    explicit DevicesModel(QObject *parent = nullptr);

    void addDevice(const QString &name, const QString &id);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        QString name;
        QString id;
    };
    QVector<Entry> m_entries;
};
