#pragma once

#include <QAbstractListModel>
#include <QSharedPointer>
#include <QVariantList>
#include <QVector>

class FanCurveModel;

// One point of the curve editor: temperature in °C and speed in RPM. A gadget, so that
// QML reads x and y of the values in updateData.
struct PointData {
    Q_GADGET
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
public:
    double x = 0;
    double y = 0;
};
Q_DECLARE_METATYPE(PointData)

// The selected fan's rising curve as the curve editor's list of points (roles 257
// "xValue", 258 "yValue"). Moving a point moves it in the fan's curve too, subject to
// the curve's spacing rule.
class CurvePointModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QVariantList updateData READ updateData NOTIFY updateDataChanged)
public:
    enum Roles { XValueRole = Qt::UserRole + 1, YValueRole };

    explicit CurvePointModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows as PointData values, for QML (pointModel.updateData[2].x).
    QVariantList updateData() const;
    QVector<PointData> points() const { return m_points; }

    // Holds the curve for editing and shows its rising points.
    void loadFromCurve(const QSharedPointer<FanCurveModel> &curve);

    Q_INVOKABLE void addPoint(double x, double y);
    Q_INVOKABLE void setPoint(int idx, double x, double y);
    Q_INVOKABLE QVariant getPoint(int idx, const QString &roleName) const;
    Q_INVOKABLE void savePoints();
    Q_INVOKABLE void resetModel();

signals:
    void countChanged();
    // The rows were replaced by the ones of a curve.
    void resetDataChanged();
    // Any row changed, was added or replaced.
    void updateDataChanged();

private:
    bool isRow(int idx) const { return idx >= 0 && idx < m_points.size(); }

    QVector<PointData> m_points;
    QSharedPointer<FanCurveModel> m_curve;
};
