#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QVector>

class FanItem;

// The fan speeds of one cooling side, one FanItem per row (role 257 "rpm").
//
// Threads: the interface thread only, like the cooler model that writes it. Qt's
// views react to a model's signals on the emitting thread, so a model written from a
// scan thread would crash a Repeater over it.
//
// setRpm notifies only a speed that changed: the readings arrive every second and
// mostly repeat, and each dataChanged makes the views re-read the row.
class FanModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { RpmRole = Qt::UserRole + 1 };
    // The speed of a fan without a reading.
    static constexpr int kNoReading = -1;

    explicit FanModel(QObject *parent = nullptr);
    ~FanModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    // The speed of a row, or -1 when there is no such row.
    int rpm(int row) const;

    Q_INVOKABLE QVariantMap get(int index) const;
    // These fill an empty model with copies of rows of model1 (the second model is
    // not used); a model that has rows is left alone.
    Q_INVOKABLE void resetFanModel(FanModel *model1, FanModel *model2);  // rows 1, 0, 2
    Q_INVOKABLE void resetGroupCPU(FanModel *model1, FanModel *model2);  // rows 0, 1
    Q_INVOKABLE void resetGroupGPU(FanModel *model1, FanModel *model2);  // row 2

    // Three rows without a reading yet.
    void init();
    void setRpm(int row, int rpm);

signals:
    void countChanged();

private:
    void fillWithCopies(const FanModel *source, std::initializer_list<int> rows);
    FanItem *item(int row) const;

    QVector<FanItem *> m_items;
};
