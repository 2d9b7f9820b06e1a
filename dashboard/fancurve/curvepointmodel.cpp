/*
 * Holds a fan curve as a flat list of points, temperature as x and speed in RPM as y, for a view
 * to show and edit. loadFromCurve fills the list from a FanCurveModel and keeps a reference to it,
 * and setPoint writes an edited point back through that reference. Points are doubles here but
 * whole numbers in the curve, so the two can differ by a fraction after an edit. Changes to points
 * end with updateDataChanged, emitted once the list is in its new state.
 */
#include "fancurve/curvepointmodel.h"

#include "fancurve/fancurvemodel.h"

#include <QDebug>

#include <cmath>

namespace {

// Halves round up, as the editor's handles expect.
int roundHalfUp(double value)
{
    // Differs from std::round on negative halves: -2.5 gives -2 here, not -3.
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

CurvePointModel::CurvePointModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CurvePointModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent, which would be one of the points, reports no
    // rows.
    return parent.isValid() ? 0 : m_points.size();
}

QVariant CurvePointModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const PointData &point = m_points.at(index.row());
    if (role == XValueRole)
        return point.x;
    if (role == YValueRole)
        return point.y;
    return QVariant();
}

bool CurvePointModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isRow(index.row()) || (role != XValueRole && role != YValueRole))
        return false;
    PointData &point = m_points[index.row()];
    (role == XValueRole ? point.x : point.y) = value.toDouble();
    emit dataChanged(index, index, {role});
    emit updateDataChanged();
    return true;
}

QHash<int, QByteArray> CurvePointModel::roleNames() const
{
    return {{XValueRole, QByteArrayLiteral("xValue")}, {YValueRole, QByteArrayLiteral("yValue")}};
}

void CurvePointModel::loadFromCurve(const QSharedPointer<FanCurveModel> &curve)
{
    // Stored before the checks, so a null curve detaches setPoint from the previous one while the
    // points already shown stay.
    m_curve = curve;
    if (!curve)
        return;
    const QVector<int> rpms = curve->rpms();
    const QVector<int> temperatures = curve->temperatures();
    if (rpms.size() != temperatures.size())
        return;
    const int countBefore = m_points.size();
    beginResetModel();
    m_points.clear();
    for (int i = 0; i < temperatures.size(); ++i) {
        qDebug() << "Index:" << i << "Temp:" << temperatures.at(i) << "RPM:" << rpms.at(i);
        m_points.append(PointData{double(temperatures.at(i)), double(rpms.at(i))});
    }
    qDebug() << "resetData";
    endResetModel();
    // Emitted after endResetModel, so that a listener reading the count finds the new rows.
    if (m_points.size() != countBefore)
        emit countChanged();
    emit resetDataChanged();
    emit updateDataChanged();
}

QVariantList CurvePointModel::updateData() const
{
    QVariantList points;
    points.reserve(m_points.size());
    for (const PointData &point : m_points)
        points.append(QVariant::fromValue(point));
    return points;
}

void CurvePointModel::addPoint(double x, double y)
{
    // The range is inclusive and uses the size before the append: with 3 points, first and last
    // are both 3.
    beginInsertRows(QModelIndex(), m_points.size(), m_points.size());
    m_points.append(PointData{x, y});
    endInsertRows();
    emit countChanged();
    emit updateDataChanged();
}

void CurvePointModel::setPoint(int idx, double x, double y)
{
    if (!isRow(idx))
        return;
    m_points[idx] = PointData{x, y};
    // The row keeps the exact values and the curve gets rounded ones: x 45.5 stays 45.5 here and
    // becomes 46 there.
    if (m_curve)
        m_curve->setCurvePoint(idx, roundHalfUp(x), roundHalfUp(y));
    const QModelIndex changed = index(idx);
    emit dataChanged(changed, changed, {XValueRole, YValueRole});
    emit updateDataChanged();
}

QVariant CurvePointModel::getPoint(int idx, const QString &roleName) const
{
    if (!isRow(idx))
        return QVariant();
    if (roleName == QLatin1String("xValue"))
        return m_points.at(idx).x;
    if (roleName == QLatin1String("yValue"))
        return m_points.at(idx).y;
    return QVariant();
}

void CurvePointModel::savePoints()
{
    qDebug() << "Saving points to device. Total count:" << m_points.size();
    for (int i = 0; i < m_points.size(); ++i)
        qDebug() << "Index:" << i << "Temp:" << int(m_points.at(i).x) << "RPM:" << int(m_points.at(i).y);
}

void CurvePointModel::resetModel()
{
    // The points are untouched; the empty reset makes attached views drop their rows and read them
    // again.
    beginResetModel();
    endResetModel();
}
