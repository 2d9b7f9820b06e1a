#pragma once

#include <QAbstractListModel>
#include <QPair>
#include <QString>
#include <QVector>

class SettingsModel;

// One section of the system information page as plain data, so that the collecting
// thread can build it and hand it over to the GUI thread.
struct SettingsSection {
    QString title;
    QVector<QPair<QString, QString>> items;  // label, value
};

// The collapsible sections of the system information page, published to QML as
// "systemInformationModel". GUI thread only.
class SectionSettingsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { SectionTitleRole = Qt::UserRole + 1, ExpandedRole, ItemsRole };

    explicit SectionSettingsModel(QObject *parent = nullptr);

    // Replaces every section; the new ones start collapsed.
    void setSections(const QVector<SettingsSection> &sections);

    QString sectionTitle(int row) const;
    bool isExpanded(int row) const;
    SettingsModel *items(int row) const;

    Q_INVOKABLE void toggleExpanded(int index);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Announces the current sections again.
    void onFetchEnoughData();

signals:
    // New sections are in the model; the settings page rebuilds itself.
    void completedFetchData();

private:
    struct Section {
        QString title;
        bool expanded = false;
        SettingsModel *items = nullptr;
    };

    bool isValidRow(int row) const { return row >= 0 && row < m_sections.size(); }

    QVector<Section> m_sections;
};
