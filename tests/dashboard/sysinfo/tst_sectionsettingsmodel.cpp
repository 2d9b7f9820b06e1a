/*
 * Checks the two-level model behind the settings page: SectionSettingsModel has one row per
 * section, and each row hands out a SettingsModel with the label and value pairs of that section.
 * The tests fill it with setSections(), read it back through numeric roles as a view would, and
 * count signals to show that changes are announced once and unchanged values not at all.
 */
#include "sysinfo/sectionsettingsmodel.h"
#include "sysinfo/settingsitem.h"
#include "sysinfo/settingsmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestSectionSettingsModel : public QObject
{
    Q_OBJECT
private slots:
    void settingsItemNotifiesOnlyChanges();
    void sectionsAndItemsThroughRoles();
    void toggleExpanded();
    void replacingSectionsCollapsesThem();
    void fetchAnnouncement();
};

void TestSectionSettingsModel::settingsItemNotifiesOnlyChanges()
{
    SettingsItem item(QStringLiteral("OS Name"), QStringLiteral("N/A"));
    QSignalSpy titleSpy(&item, &SettingsItem::titleChanged);
    QSignalSpy dataSpy(&item, &SettingsItem::dataChanged);

    item.setTitle(QStringLiteral("OS Name"));
    item.setData(QStringLiteral("N/A"));
    // Both setters were given the values from the constructor, so neither may emit.
    QCOMPARE(titleSpy.count() + dataSpy.count(), 0);

    item.setTitle(QStringLiteral("Version"));
    item.setData(QStringLiteral("10.0.26100"));
    QCOMPARE(titleSpy.count(), 1);
    QCOMPARE(dataSpy.count(), 1);
    // Reading by property name goes through the meta-object, the way bindings reach the item.
    QCOMPARE(item.property("title").toString(), QStringLiteral("Version"));
    QCOMPARE(item.property("data").toString(), QStringLiteral("10.0.26100"));
}

void TestSectionSettingsModel::sectionsAndItemsThroughRoles()
{
    SectionSettingsModel model;
    // The tester follows the model's signals from here on and turns any breach of the item model
    // rules into a test failure, so it has to exist before setSections().
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSections({{QStringLiteral("Processor"), {{QStringLiteral("Processor"), QStringLiteral("AMD Ryzen")}}},
                       {QStringLiteral("Memory"),
                        {{QStringLiteral("Installed RAM"), QStringLiteral("64 GB")},
                         {QStringLiteral("Speed"), QStringLiteral("6000 MT/s")}}}});

    const QHash<int, QByteArray> sectionRoles = model.roleNames();
    // Qt::UserRole is 256, so the model's own roles begin at 257. The plain numbers make a
    // reordering of the roles show up here.
    QCOMPARE(sectionRoles.value(257), QByteArray("sectionTitle"));
    QCOMPARE(sectionRoles.value(258), QByteArray("expanded"));
    QCOMPARE(sectionRoles.value(259), QByteArray("items"));

    QCOMPARE(model.rowCount(), 2);
    const QModelIndex memory = model.index(1);
    QCOMPARE(model.data(memory, 257).toString(), QStringLiteral("Memory"));
    QCOMPARE(model.data(memory, 258).toBool(), false);
    // The variant has to hold exactly this pointer type, or value<SettingsModel *>() below would
    // give null.
    QCOMPARE(QMetaType::typeName(model.data(memory, 259).userType()), "SettingsModel*");

    auto *items = model.data(memory, 259).value<SettingsModel *>();
    QVERIFY(items);
    QCOMPARE(items->roleNames().value(257), QByteArray("title"));
    QCOMPARE(items->roleNames().value(258), QByteArray("value"));
    QCOMPARE(items->rowCount(), 2);
    QCOMPARE(items->data(items->index(1), 257).toString(), QStringLiteral("Speed"));
    QCOMPARE(items->data(items->index(1), 258).toString(), QStringLiteral("6000 MT/s"));

    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    QVERIFY(!items->data(items->index(1), Qt::DisplayRole).isValid());
    // Row 5 lies past the two items, and data() has to answer with an invalid variant instead of
    // reading beyond the list.
    QVERIFY(!items->data(items->index(0).sibling(5, 0), 257).isValid());
}

void TestSectionSettingsModel::toggleExpanded()
{
    SectionSettingsModel model;
    model.setSections({{QStringLiteral("Processor"), {}}, {QStringLiteral("Memory"), {}}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.toggleExpanded(1);
    QCOMPARE(model.isExpanded(1), true);
    QCOMPARE(model.isExpanded(0), false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    // The third argument of dataChanged lists the changed roles: only "expanded" is named, so
    // views need not fetch title and items again.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{258});

    model.toggleExpanded(1);
    QCOMPARE(model.data(model.index(1), 258).toBool(), false);

    // Rows -1 and 2 lie just outside the two sections and are ignored; the count of 2 comes from
    // the two valid toggles alone.
    model.toggleExpanded(-1);
    model.toggleExpanded(2);
    QCOMPARE(changed.count(), 2);
}

void TestSectionSettingsModel::replacingSectionsCollapsesThem()
{
    SectionSettingsModel model;
    model.setSections({{QStringLiteral("Processor"), {{QStringLiteral("Processor"), QStringLiteral("old")}}}});
    model.toggleExpanded(0);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setSections({{QStringLiteral("Processor"), {{QStringLiteral("Processor"), QStringLiteral("new")}}}});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    // The new section has the same title as the expanded one, yet the expanded state is not
    // carried over.
    QCOMPARE(model.isExpanded(0), false);
    QCOMPARE(model.items(0)->item(0)->data(), QStringLiteral("new"));
}

void TestSectionSettingsModel::fetchAnnouncement()
{
    SectionSettingsModel model;
    QSignalSpy completed(&model, &SectionSettingsModel::completedFetchData);
    model.onFetchEnoughData();
    QCOMPARE(completed.count(), 1);
}

QTEST_GUILESS_MAIN(TestSectionSettingsModel)
#include "tst_sectionsettingsmodel.moc"
