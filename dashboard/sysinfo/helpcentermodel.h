#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

// The five entries of the help center popup, published to QML as "helpCenterModel".
// A link is a web address, or the path of a locally installed program that QML hands
// to HelpCenterManager::openShortCut().
class HelpCenterModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { TitleRole = Qt::UserRole + 1, DescriptionRole, IconRole, LinkRole, AccessibleRoleRole };

    // homepageUrl is the product's web page (AppSettings::homepageUrl()), the first entry's link.
    explicit HelpCenterModel(const QString &homepageUrl, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        QString title;
        QString description;
        QString icon;
        QString link;
        QString accessibleRole;
    };

    QVector<Entry> m_entries;
};
