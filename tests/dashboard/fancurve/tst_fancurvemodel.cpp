/*
 * Checks the fan curve editor's models from the single curve up to the QML bindings. Edits enter
 * through a curve model or through the point model on top of it, and signal spies plus read-back
 * values show what was accepted, stored and announced. Most cases load a rising and a falling
 * curve first, because a fan without points ignores edits. Two number spaces meet here: curves
 * hold whole degrees and RPM, while the point model's rows keep the fractional position the user
 * asked for. The curve is therefore the reference for what gets sent, and the rows only for what
 * is drawn.
 */
#include "curvefixture.h"
#include "fancurve/curvepointmodel.h"
#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancollections.h"
#include "fancurve/fancurvemodel.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Points = QVector<QPair<int, int>>;

class TestFanCurveModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for
    // the slot of the same name, so the two must be renamed together.
    void setCurvePoint_data();
    void setCurvePoint();
    void setCurvePointOutsideTheCurveDoesNothing();
    void resetCurvePoints_data();
    void resetCurvePoints();
    void validCurves_data();
    void validCurves();
    void copiesShareTheirPoints();

    void modeSettersEmitOnlyOnChange();
    void curveAtMapsFanIndices();
    void fanEditsReachTheDeviceModel();

    void pointModelFollowsTheCurve();
    void setPointRoundsIntoTheCurve_data();
    void setPointRoundsIntoTheCurve();
    void getPointAndRoles();
    void pointModelSetDataLeavesTheCurve();
    void pointModelSeenFromQml();

    void fanCollections_data();
    void fanCollections();
};

void TestFanCurveModel::setCurvePoint_data()
{
    // Column names and types must match the QFETCH calls in setCurvePoint() exactly, since a
    // mismatch shows up only when the test runs.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("rpm");
    QTest::addColumn<bool>("accepted");

    // evenCurve: 40 50 60 70 80 90 95
    QTest::newRow("point 3 two degrees above point 2") << 3 << 62 << 1200 << false;
    // Three degrees is the smallest accepted gap to a neighbour: point 2 sits at 60, so 63 passes
    // where 62 fails.
    QTest::newRow("point 3 three degrees above point 2") << 3 << 63 << 1200 << true;
    // The same gap holds upwards: point 4 is at 80, and 80 - 78 = 2 is too close.
    QTest::newRow("point 3 two degrees below point 4") << 3 << 78 << 1200 << false;
    // The first point has no lower neighbour, so only the distance to point 1 counts, here 50 - 10
    // = 40.
    QTest::newRow("point 0 checks only point 1") << 0 << 10 << 300 << true;
    QTest::newRow("point 0 near point 1") << 0 << 48 << 300 << false;
    // 100 is the highest temperature accepted, and the last point is compared only with point 5 at
    // 90.
    QTest::newRow("point 6 checks only point 5") << 6 << 100 << 2100 << true;
    QTest::newRow("point 6 near point 5") << 6 << 92 << 2100 << false;
    // The neighbour check measures distance, not order. Point 2 moves to 73, beyond point 3 at 70,
    // and is accepted because the gap is three degrees.
    QTest::newRow("past a neighbour by three degrees") << 2 << 73 << 1500 << true;
    // 101 is well clear of point 5 at 90, so this row fails on the temperature limit alone.
    QTest::newRow("above the editor's temperatures") << 6 << 101 << 2100 << false;
    QTest::newRow("below zero") << 0 << -5 << 500 << false;
    // The temperature is point 3's own 70, which leaves the speed as the only reason for refusal:
    // 2100 is accepted in the row for point 6, 2101 is not.
    QTest::newRow("faster than the editor's speeds") << 3 << 70 << 2101 << false;
    QTest::newRow("negative speed") << 3 << 70 << -1 << false;
}

void TestFanCurveModel::setCurvePoint()
{
    QFETCH(int, index);
    QFETCH(int, temperature);
    QFETCH(int, rpm);
    QFETCH(bool, accepted);

    FanCurveModel fan(3);
    // Setup time 7 and change rate 9 differ from each other, so a mix-up of the two fields would
    // show in the last comparisons.
    fan.setRising(evenCurve(7, 9));
    fan.setFalling(evenCurve(7, 9));
    const QVector<int> temperaturesBefore = fan.temperatures();
    const QVector<int> rpmsBefore = fan.rpms();
    QSignalSpy changed(&fan, &FanCurveModel::dataChanged);
    QSignalSpy rejected(&fan, &FanCurveModel::rejectNewTemp);

    fan.setCurvePoint(index, temperature, rpm);

    // dataChanged is emitted for a refused move as well, which lets a view return to the stored
    // value. Only rejectNewTemp tells the two outcomes apart.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rejected.count(), accepted ? 0 : 1);
    QVector<int> temperatures = temperaturesBefore;
    QVector<int> rpms = rpmsBefore;
    // A refused move must leave temperature and speed both untouched, so the expected vectors
    // change only on acceptance.
    if (accepted) {
        temperatures[index] = temperature;
        rpms[index] = rpm;
    }
    QCOMPARE(fan.temperatures(), temperatures);
    QCOMPARE(fan.rpms(), rpms);
    // One edit moves the point in the rising and the falling curve alike, so both are compared
    // with the same expected temperatures.
    QCOMPARE(fan.temperatures(true), temperatures);
    // Moving a point must not disturb the timing values stored with the points.
    QCOMPARE(fan.setupTimes(), QVector<int>(kFanCurvePoints, 7));
    QCOMPARE(fan.changeRates(true), QVector<int>(kFanCurvePoints, 9));
}

void TestFanCurveModel::setCurvePointOutsideTheCurveDoesNothing()
{
    FanCurveModel fan(0);
    QSignalSpy changed(&fan, &FanCurveModel::dataChanged);
    fan.setCurvePoint(0, 50, 1000);   // no points yet
    fan.setRising(evenCurve());
    fan.setFalling(evenCurve());
    // Index 7 is one past the last point. Unlike a refused move, an index outside the curve is
    // ignored without any signal, which the zero count below confirms.
    fan.setCurvePoint(7, 99, 1000);
    fan.setCurvePoint(-1, 10, 1000);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fan.temperatures(), (QVector<int>{40, 50, 60, 70, 80, 90, 95}));
}

void TestFanCurveModel::resetCurvePoints_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<QVector<int>>("temperatures");
    QTest::addColumn<QVector<int>>("setupTimes");

    // The same series resetCurvePoints() builds with 65 + 5 * i for i from 0 to 6.
    const QVector<int> reset{65, 70, 75, 80, 85, 90, 95};
    // A reset replaces temperatures and speeds but keeps the setup time of 4 that the curve was
    // loaded with.
    QTest::newRow("seven points") << true << 7 << reset << QVector<int>(7, 4);
    QTest::newRow("six points change nothing") << true << 6 << QVector<int>{40, 50, 60, 70, 80, 90, 95}
                                               << QVector<int>(7, 4);
    // With nothing to keep, the points created by the reset get a setup time of 1.
    QTest::newRow("fan without points gets seven") << false << 7 << reset << QVector<int>(7, 1);
    // A wrong number of points is ignored even when the fan is empty, so no partial curve appears.
    QTest::newRow("fan without points and six points") << false << 6 << QVector<int>() << QVector<int>();
}

void TestFanCurveModel::resetCurvePoints()
{
    QFETCH(bool, loaded);
    QFETCH(int, pointCount);
    QFETCH(QVector<int>, temperatures);
    QFETCH(QVector<int>, setupTimes);

    FanCurveModel fan(4);
    if (loaded) {
        fan.setRising(evenCurve(4, 4));
        fan.setFalling(evenCurve(4, 4));
    }
    QVector<QPoint> points;
    for (int i = 0; i < pointCount; ++i)
        points.append(QPoint(65 + 5 * i, 2100));
    QSignalSpy changed(&fan, &FanCurveModel::dataChanged);

    fan.resetCurvePoints(points);

    // A reset is silent, in contrast to setCurvePoint(), so a caller that shows the curve has to
    // refresh itself.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fan.temperatures(), temperatures);
    QCOMPARE(fan.temperatures(true), temperatures);
    QCOMPARE(fan.setupTimes(), setupTimes);
    if (pointCount == 7)
        QCOMPARE(fan.rpms(), QVector<int>(7, 2100));
}

void TestFanCurveModel::validCurves_data()
{
    // The Points alias also keeps the comma of QPair<int, int> out of QFETCH, where the
    // preprocessor would take it for an argument separator.
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("setupTime");
    QTest::addColumn<bool>("valid");

    QTest::newRow("rising curve") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}}
                                  << 1 << true;
    // Each limit is inclusive: 0 and 100 degrees, 0 and 2100 RPM, setup time 255. Steps of one
    // degree and repeated speeds are valid here, so this rule is looser than the three-degree gap
    // setCurvePoint() asks for.
    QTest::newRow("edges of the ranges") << Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {100, 2100}} << 255
                                         << true;
    QTest::newRow("six points") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}} << 1
                                << false;
    // The eighth point is itself within range and rising, so the count alone makes this curve
    // invalid.
    QTest::newRow("eight points") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}, {99, 2100}}
                                  << 1 << false;
    // Temperatures must rise strictly; an equal pair such as 50 and 50 is already enough to fail.
    QTest::newRow("duplicate temperature") << Points{{40, 500}, {50, 600}, {50, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}}
                                           << 1 << false;
    QTest::newRow("falling temperature") << Points{{40, 500}, {50, 600}, {45, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}}
                                         << 1 << false;
    QTest::newRow("too hot") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {101, 2100}}
                             << 1 << false;
    QTest::newRow("too fast") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2101}}
                              << 1 << false;
    QTest::newRow("negative speed") << Points{{40, -1}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}}
                                    << 1 << false;
    // The points are those of the valid first row, so the setup time of 256 is the sole cause: 255
    // is the largest value one byte holds.
    QTest::newRow("setup time past one byte") << Points{{40, 500}, {50, 600}, {60, 750}, {70, 950}, {80, 1250}, {90, 1700}, {95, 2100}}
                                              << 256 << false;
}

void TestFanCurveModel::validCurves()
{
    QFETCH(Points, points);
    QFETCH(int, setupTime);
    QFETCH(bool, valid);

    const FanCurve curve = makeCurve(points, setupTime);
    QCOMPARE(isValidCurve(curve, true), valid);

    FanCurveModel fan(0);
    // isSendable() has to give the same verdict as isValidCurve(), so the curve under test goes in
    // as both rising and falling.
    fan.setRising(curve);
    fan.setFalling(curve);
    QCOMPARE(fan.isSendable(), valid);
}

void TestFanCurveModel::copiesShareTheirPoints()
{
    FanCurveModel fan(0);
    const FanCurve curve = evenCurve();
    fan.setRising(curve);
    fan.setFalling(evenCurve());
    // Copying a curve copies pointers to its points, not the points. The edit made through the fan
    // therefore shows up in the local curve, although that is const. Code that needs an
    // independent curve must build new points instead of copying.
    fan.setCurvePoint(0, 30, 400);
    QCOMPARE(curve.first()->temperature, 30);
    QCOMPARE(curve.first()->rpm, 400);
}

void TestFanCurveModel::modeSettersEmitOnlyOnChange()
{
    DeviceFanCurveModel model;
    // The initial values are checked first because the no-change calls below pass exactly these
    // values.
    QCOMPARE(model.hardwareMode(), int(DeviceFanCurveModel::BalancedMode));
    QCOMPARE(model.currentMode(), int(DeviceFanCurveModel::BalancedMode));
    QCOMPARE(model.hardwarePresetName(), QStringLiteral("BALANCED"));
    QVERIFY(!model.hardwareStateChange());

    QSignalSpy hardware(&model, &DeviceFanCurveModel::hardwareModeChanged);
    QSignalSpy current(&model, &DeviceFanCurveModel::currentModeChanged);
    QSignalSpy state(&model, &DeviceFanCurveModel::hardwareStateChanged);

    model.setCurrentMode(DeviceFanCurveModel::BalancedMode);
    model.setHardwareMode(DeviceFanCurveModel::BalancedMode);
    model.setHardwarePresetName(QStringLiteral("BALANCED"));
    model.setHardwareStateChange(false);
    // Counts cannot be negative, so a sum of zero proves that none of the three signals fired.
    QCOMPARE(hardware.count() + current.count() + state.count(), 0);

    // -1 is stored as it is, not clamped or refused, so readers of currentMode() must be ready for
    // a value that is no mode.
    model.setCurrentMode(-1);
    model.setHardwareMode(DeviceFanCurveModel::CustomMode);
    model.setHardwarePresetName(QStringLiteral("Custom.xml"));
    model.setHardwareStateChange(true);
    QCOMPARE(current.count(), 1);
    QCOMPARE(hardware.count(), 2);   // the preset name is announced with the mode
    QCOMPARE(state.count(), 1);
    QCOMPARE(model.currentMode(), -1);
}

void TestFanCurveModel::curveAtMapsFanIndices()
{
    DeviceFanCurveModel model;
    for (int index = 0; index < 6; ++index)
        QCOMPARE(model.curveAt(index)->fanId(), index);
    // Indices run from 0 to 5. Anything outside gives a null pointer, so callers have to test the
    // result before using it.
    QVERIFY(!model.curveAt(6));
    QVERIFY(!model.curveAt(-1));
    QVERIFY(model.curveCommandText(6, false).isEmpty());
    // The fan has no points loaded, yet its text is not empty. Only an index outside the range
    // gives an empty string.
    QCOMPARE(model.curveCommandText(0, false), QStringLiteral("0x20,0x05,0x00,0x01,0x00"));
}

void TestFanCurveModel::fanEditsReachTheDeviceModel()
{
    DeviceFanCurveModel model;
    QSignalSpy changed(&model, &DeviceFanCurveModel::dataChanged);
    for (int index = 0; index < 6; ++index) {
        model.curveAt(index)->setRising(evenCurve());
        model.curveAt(index)->setFalling(evenCurve());
        model.curveAt(index)->setCurvePoint(1, 51, 900);
    }
    // One signal per fan: the six edits are passed on by the device model, while loading the
    // curves adds nothing to the count.
    QCOMPARE(changed.count(), 6);
}

void TestFanCurveModel::pointModelFollowsTheCurve()
{
    auto fan = QSharedPointer<FanCurveModel>::create(3);
    fan->setRising(evenCurve());
    fan->setFalling(evenCurve());
    CurvePointModel points;
    QSignalSpy reset(&points, &CurvePointModel::resetDataChanged);

    points.loadFromCurve(fan);

    // Loading announces itself once for the whole curve, not once per point.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(points.rowCount(), 7);
    // Values come out as doubles, although the curve stores whole numbers; row 2 of evenCurve() is
    // 60 degrees at 1500 RPM.
    QCOMPARE(points.data(points.index(2), CurvePointModel::XValueRole), QVariant(60.0));
    QCOMPARE(points.data(points.index(2), CurvePointModel::YValueRole), QVariant(1500.0));
    QCOMPARE(points.points().size(), 7);

    // A fan that never got points shows none.
    points.loadFromCurve(QSharedPointer<FanCurveModel>::create(5));
    QCOMPARE(points.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
}

void TestFanCurveModel::setPointRoundsIntoTheCurve_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("rpm");

    // 62.5 becomes 63 and 1199.5 becomes 1200. The result stays clear of the neighbours at 50 and
    // 70, so the curve accepts it.
    QTest::newRow("halves round up") << 62.5 << 1199.5 << 63 << 1200;
    QTest::newRow("below a half rounds down") << 64.4 << 1000.49 << 64 << 1000;
    // 52 is only two degrees from point 1 at 50, so the curve refuses the move and keeps 60
    // degrees and 1500 RPM.
    QTest::newRow("rejected move keeps the curve") << 52.0 << 1200.0 << 60 << 1500;
}

void TestFanCurveModel::setPointRoundsIntoTheCurve()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, temperature);
    QFETCH(int, rpm);

    auto fan = QSharedPointer<FanCurveModel>::create(3);
    fan->setRising(evenCurve());
    fan->setFalling(evenCurve());
    CurvePointModel points;
    points.loadFromCurve(fan);
    // The signal is taken from the base class, since this is the row notification that item views
    // listen to.
    QSignalSpy rowChanged(&points, &QAbstractItemModel::dataChanged);

    points.setPoint(2, x, y);

    QCOMPARE(fan->temperatures().at(2), temperature);
    QCOMPARE(fan->rpms().at(2), rpm);
    // The row keeps the requested place, even when the curve refused it.
    QCOMPARE(points.getPoint(2, QStringLiteral("xValue")), QVariant(x));
    QCOMPARE(points.getPoint(2, QStringLiteral("yValue")), QVariant(y));
    QCOMPARE(rowChanged.count(), 1);
    // The third argument of dataChanged lists the changed roles; both coordinates are reported
    // together in a single signal.
    QCOMPARE(rowChanged.at(0).at(2).value<QVector<int>>(),
             (QVector<int>{CurvePointModel::XValueRole, CurvePointModel::YValueRole}));
}

void TestFanCurveModel::getPointAndRoles()
{
    auto fan = QSharedPointer<FanCurveModel>::create(0);
    fan->setRising(evenCurve());
    fan->setFalling(evenCurve());
    CurvePointModel points;
    points.loadFromCurve(fan);
    QVERIFY(!points.getPoint(7, QStringLiteral("xValue")).isValid());
    // getPoint() looks values up by role name, so "x" finds nothing although "xValue" works. A row
    // past the end gives an invalid QVariant too.
    QVERIFY(!points.getPoint(0, QStringLiteral("x")).isValid());
    QVERIFY(!points.data(points.index(0), Qt::DisplayRole).isValid());
    // Qt::UserRole is 256, so 257 and 258 are the first two roles after it. The names are what QML
    // refers to.
    QCOMPARE(points.roleNames(), (QHash<int, QByteArray>{{257, "xValue"}, {258, "yValue"}}));

    QSignalSpy inserted(&points, &QAbstractItemModel::rowsInserted);
    points.addPoint(99, 2100);
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries parent, first and last row. A first row of 7 after seven points means
    // the new point was appended.
    QCOMPARE(inserted.at(0).at(1).toInt(), 7);
    QCOMPARE(points.rowCount(), 8);
}

void TestFanCurveModel::pointModelSetDataLeavesTheCurve()
{
    auto fan = QSharedPointer<FanCurveModel>::create(0);
    fan->setRising(evenCurve());
    fan->setFalling(evenCurve());
    CurvePointModel points;
    points.loadFromCurve(fan);
    // setData() changes the row alone, whereas setPoint() also passes the move on to the curve.
    // That is why the curve still has 50 degrees at the end.
    QVERIFY(points.setData(points.index(1), 55.5, CurvePointModel::XValueRole));
    QVERIFY(!points.setData(points.index(1), 55.5, Qt::DisplayRole));
    // Row 9 does not exist, so index() returns an invalid model index and the write is refused.
    QVERIFY(!points.setData(points.index(9), 55.5, CurvePointModel::XValueRole));
    QCOMPARE(points.getPoint(1, QStringLiteral("xValue")), QVariant(55.5));
    QCOMPARE(fan->temperatures().at(1), 50);
}

void TestFanCurveModel::pointModelSeenFromQml()
{
    auto fan = QSharedPointer<FanCurveModel>::create(3);
    fan->setRising(evenCurve());
    fan->setFalling(evenCurve());
    CurvePointModel points;
    QQmlEngine engine;
    QStringList warnings;
    // QML reports binding errors through this signal instead of failing a call, so they are
    // collected and compared with an empty list at the end.
    connect(&engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings << error.toString();
    });
    // The context does not take ownership of the model. It is declared before the engine and so
    // outlives it.
    engine.rootContext()->setContextProperty(QStringLiteral("pointModel"), &points);
    QQmlComponent component(&engine);
    // The bindings must re-evaluate through the model's notify signals, since nothing sets them
    // again later. The length check in "third" keeps an empty model from causing a type error,
    // which would end up in the warnings.
    component.setData("import QtQml 2.15\n"
                      "QtObject {\n"
                      "    property int count: pointModel.count\n"
                      "    property var third: pointModel.updateData.length > 2 ? pointModel.updateData[2].x : null\n"
                      "    property string all: pointModel.updateData.map(function(p) { return p.x + ':' + p.y; }).join(' ')\n"
                      "}\n",
                      QUrl());
    const std::unique_ptr<QObject> bindings(component.create());
    // create() returns null when the QML does not compile, and the component then holds the
    // reason.
    QVERIFY2(bindings, qPrintable(component.errorString()));
    const auto read = [&](const char *name) { return bindings->property(name); };

    QCOMPARE(read("count").toInt(), 0);
    QVERIFY(read("third").isNull());

    points.loadFromCurve(fan);
    QCOMPARE(read("count").toInt(), 7);
    // A var property takes whatever type its binding yields. The type is checked separately
    // because an integer 60 would pass the value comparison as well.
    QCOMPARE(read("third").userType(), int(QMetaType::Double));
    QCOMPARE(read("third").toDouble(), 60.0);
    QCOMPARE(read("all").toString(), QStringLiteral("40:500 50:1000 60:1500 70:2000 80:2050 90:2080 95:2100"));

    points.setPoint(2, 62.5, 1199.5);
    QCOMPARE(read("third").toDouble(), 62.5);
    // QML sees the unrounded 62.5 and 1199.5, as it reads the rows and not the curve.
    QCOMPARE(read("all").toString(), QStringLiteral("40:500 50:1000 62.5:1199.5 70:2000 80:2050 90:2080 95:2100"));

    points.addPoint(99, 2100);
    QCOMPARE(read("count").toInt(), 8);
    QVERIFY(read("all").toString().endsWith(QStringLiteral(" 95:2100 99:2100")));

    // Reloading the curve drops the added row again.
    points.loadFromCurve(fan);
    QCOMPARE(read("count").toInt(), 7);
    points.loadFromCurve(QSharedPointer<FanCurveModel>::create(5));
    QCOMPARE(read("count").toInt(), 0);
    // Joining an empty list gives an empty string, so the binding has run again after the empty
    // curve was loaded.
    QCOMPARE(read("all").toString(), QString());
    QCOMPARE(warnings, QStringList());
}

void TestFanCurveModel::fanCollections_data()
{
    QTest::addColumn<bool>("velmoraLite");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("indices");

    // A row's position is not its fan index. In the lite list row 0 is fan 3, so code must read
    // the index role instead of using the row number.
    QTest::newRow("Velmora") << false
                             << QStringList{"GPU 1", "GPU 2", "GPU 3", "CPU 1", "CPU 2"} << QVector<int>{0, 1, 2, 3, 4};
    QTest::newRow("Velmora Lite") << true << QStringList{"CPU 1", "CPU 2", "SYS FAN"} << QVector<int>{3, 4, 5};
}

void TestFanCurveModel::fanCollections()
{
    QFETCH(bool, velmoraLite);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, indices);

    FanCollections fans;
    // The opposite machine is set up first, so that rows left over from an earlier call would
    // break the count below.
    fans.setupFanCollections(!velmoraLite);
    // The return value is the fan index of the first row, 0 for the full list and 3 for the lite
    // one.
    QCOMPARE(fans.setupFanCollections(velmoraLite), indices.first());
    QCOMPARE(fans.rowCount(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        const QModelIndex index = fans.index(row);
        QCOMPARE(fans.data(index, FanCollections::NameRole).toString(), names.at(row));
        QCOMPARE(fans.data(index, FanCollections::FanIndexRole).toInt(), indices.at(row));
        QCOMPARE(fans.data(index, FanCollections::IdRole).value<QModelIndex>(), index);
        // Without a role argument data() has nothing to offer; views must ask for one of the
        // model's own roles.
        QVERIFY(!fans.data(index).isValid());
    }
    QVERIFY(!fans.data(fans.index(names.size()), FanCollections::NameRole).isValid());
}

// No display is needed, as the QML part creates plain objects without any window.
QTEST_GUILESS_MAIN(TestFanCurveModel)
#include "tst_fancurvemodel.moc"
