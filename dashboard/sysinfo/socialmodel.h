#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The maker's social network pages shown in the help center, published to QML as
// "socialModel". QML opens every link in the default browser.
class SocialModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { IconRole = Qt::UserRole + 1, LinkRole, AccessibleNameRole, NameRole };

    explicit SocialModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        QString icon;
        QString link;
        QString accessibleName;
        QString name;
    };

    QVector<Entry> m_entries;
};
