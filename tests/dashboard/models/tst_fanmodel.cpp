/*
 * Checks a list model of fan speeds through its public calls: what the rows hold after init(),
 * which signals a new speed raises, and what the reset operations copy from another model. Each
 * test builds its own models, so no state passes from one test to the next. Qt Test runs a slot
 * once for every row that the slot of the same name ending in _data has added. Signal spies are
 * attached before the call under test, because a spy records nothing emitted earlier.
 */
#include "models/fanitem.h"
#include "models/fanmodel.h"

#include <QSignalSpy>
#include <QtTest>

class TestFanModel : public QObject
{
    Q_OBJECT

private slots:
    void initAddsThreeFansWithoutReading();
    void setRpm_data();
    void setRpm();
    void getReturnsTheRowsValues();
    void copyOperations_data();
    void copyOperations();
    void copiesDoNotFollowTheSource();
};

void TestFanModel::initAddsThreeFansWithoutReading()
{
    FanModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counts(&model, &FanModel::countChanged);

    model.init();

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.count(), 3);
    QCOMPARE(inserted.count(), 3);
    for (int row = 0; row < 3; ++row) {
        // Argument 1 of rowsInserted is the first new row, so the fans arrive one at a time at
        // rows 0, 1 and 2.
        QCOMPARE(inserted.at(row).at(1).toInt(), row);
        QCOMPARE(model.data(model.index(row), FanModel::RpmRole), QVariant(-1));
    }
    QVERIFY(counts.count() >= 1);
    // 257 is Qt::UserRole (256) + 1; with the number spelled out, renumbering the role makes the
    // test fail.
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "rpm"}}));
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(3), FanModel::RpmRole).isValid());
}

void TestFanModel::setRpm_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rpm");
    QTest::addColumn<int>("itemSignals");
    QTest::addColumn<int>("modelSignals");

    QTest::newRow("new speed") << 1 << 1500 << 1 << 1;
    // init() leaves every fan at -1, so writing -1 is a write without a change.
    QTest::newRow("same speed is not announced again") << 1 << -1 << 0 << 0;
    QTest::newRow("row 3 of three") << 3 << 1500 << 0 << 0;
    QTest::newRow("negative row") << -1 << 1500 << 0 << 0;
}

void TestFanModel::setRpm()
{
    QFETCH(int, row);
    QFETCH(int, rpm);
    QFETCH(int, itemSignals);
    QFETCH(int, modelSignals);

    FanModel model;
    model.init();
    // Entry 1 of the model's child items is taken as the fan of row 1, the row the valid cases
    // write to. The out-of-range cases watch the same item and so also show that it is left alone.
    const auto *item = model.findChildren<FanItem *>().value(1);
    QVERIFY(item);
    QSignalSpy itemChanges(item, &FanItem::rpmChanged);
    QSignalSpy dataChanges(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &FanModel::countChanged);

    model.setRpm(row, rpm);

    QCOMPARE(itemChanges.count(), itemSignals);
    QCOMPARE(dataChanges.count(), modelSignals);
    QCOMPARE(counts.count(), 0);
    if (modelSignals) {
        QCOMPARE(dataChanges.at(0).at(0).value<QModelIndex>().row(), row);
        QCOMPARE(dataChanges.at(0).at(2).value<QVector<int>>(), QVector<int>{FanModel::RpmRole});
        QCOMPARE(model.rpm(row), rpm);
    }
    QCOMPARE(model.rowCount(), 3);
}

void TestFanModel::getReturnsTheRowsValues()
{
    FanModel model;
    model.init();
    model.setRpm(0, 980);

    QCOMPARE(model.get(0), (QVariantMap{{QStringLiteral("rpm"), 980}}));
    QCOMPARE(model.get(2), (QVariantMap{{QStringLiteral("rpm"), -1}}));
    QVERIFY(model.get(3).isEmpty());
    QVERIFY(model.get(-1).isEmpty());
}

void TestFanModel::copyOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("sourceRows");
    QTest::addColumn<QVector<int>>("copied");

    QTest::newRow("resetFanModel") << "resetFanModel" << 3 << QVector<int>{1100, 1000, 1200};
    QTest::newRow("resetGroupCPU") << "resetGroupCPU" << 3 << QVector<int>{1000, 1100};
    QTest::newRow("resetGroupGPU") << "resetGroupGPU" << 3 << QVector<int>{1200};
    // The source holds 1000 and 1100 in rows 0 and 1. resetFanModel takes source rows in the order
    // 1, 0, 2, which gives 1100, 1000; the absent row 2 adds nothing, not even a -1.
    QTest::newRow("resetFanModel skips missing rows") << "resetFanModel" << 2 << QVector<int>{1100, 1000};
    QTest::newRow("resetGroupGPU from two rows") << "resetGroupGPU" << 2 << QVector<int>{};
}

void TestFanModel::copyOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, sourceRows);
    QFETCH(QVector<int>, copied);

    using Copy = void (FanModel::*)(FanModel *, FanModel *);
    const QHash<QString, Copy> operations = {{"resetFanModel", &FanModel::resetFanModel},
                                             {"resetGroupCPU", &FanModel::resetGroupCPU},
                                             {"resetGroupGPU", &FanModel::resetGroupGPU}};
    // An operation name without an entry in the table would give a null member pointer here, so
    // the names in the data rows must match the keys.
    const Copy copyRows = operations.value(operation);

    FanModel full;
    full.init();
    for (int row = 0; row < 3; ++row)
        full.setRpm(row, 1000 + 100 * row);
    FanModel twoRows;
    // resetGroupCPU copies rows 0 and 1, which yields a two-fan source with 1000 and 1100.
    twoRows.resetGroupCPU(&full, nullptr);
    FanModel &source = sourceRows == 3 ? full : twoRows;
    QCOMPARE(source.rowCount(), sourceRows);

    FanModel copy;
    QSignalSpy resets(&copy, &QAbstractItemModel::modelReset);
    FanModel unused;
    (copy.*copyRows)(&source, &unused);
    QVector<int> speeds;
    for (int row = 0; row < copy.rowCount(); ++row)
        speeds << copy.rpm(row);
    QCOMPARE(speeds, copied);
    QCOMPARE(copy.count(), copied.size());

    // An empty copy is left out, since a model still without rows would be filled by the second
    // call.
    if (!copied.isEmpty()) {
        // A model that has rows is left alone.
        (copy.*copyRows)(&full, nullptr);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(copy.rowCount(), copied.size());
    }
}

void TestFanModel::copiesDoNotFollowTheSource()
{
    FanModel source;
    source.init();
    source.setRpm(0, 900);
    FanModel copy;
    copy.resetGroupCPU(&source, nullptr);
    // The first call has already added two rows, so this one must change nothing; appending would
    // give four.
    copy.resetGroupCPU(&source, nullptr);
    QCOMPARE(copy.rowCount(), 2);

    source.setRpm(0, 1900);
    QCOMPARE(copy.rpm(0), 900);
    copy.setRpm(1, 700);
    QCOMPARE(source.rpm(1), -1);
}

QTEST_GUILESS_MAIN(TestFanModel)
#include "tst_fanmodel.moc"
