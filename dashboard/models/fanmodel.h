#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QVector>

#include <mutex>

class FanItem;

// The fan speeds of one cooling side, one FanItem per row (role 257 "rpm").
//
// Hand-over between threads: the cooler models call setRpm on the cooler scan thread
// while the views read on the main thread. The row list is guarded by a mutex and
// each speed is an atomic value, so setRpm may run on any thread; its dataChanged and
// countChanged signals then reach main-thread receivers queued, in the order emitted,
// and QML's own bindings are marshalled to the main thread by the engine. Rows are
// added only on the thread the model lives in (init and the copy operations).
class FanModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { RpmRole = Qt::UserRole + 1 };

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

    // Three rows without a reading yet (-1).
    void init();
    void setRpm(int row, int rpm);

signals:
    void countChanged();

private:
    void fillWithCopies(const FanModel *source, std::initializer_list<int> rows);
    FanItem *item(int row) const;

    mutable std::mutex m_lock;
    QVector<FanItem *> m_items;
};
