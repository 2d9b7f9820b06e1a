// Rounded corners by window mask: points in the corners fall outside the mask as far
// as the radius reaches, the edges between the corners stay inside.

#include "app/utils.h"

#include <QWindow>
#include <QtTest>

using Points = QList<QPoint>;

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    void applyRadiusMasksTheCorners_data();
    void applyRadiusMasksTheCorners();
};

void TestUtils::applyRadiusMasksTheCorners_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<Points>("inside");
    QTest::addColumn<Points>("outside");

    // All on a 200 x 100 window.
    QTest::newRow("0: the whole window")
        << 0 << Points{{0, 0}, {199, 0}, {0, 99}, {199, 99}, {100, 50}} << Points{{200, 50}, {100, 100}, {-1, 0}};
    // Taking the corner's circle as centred at (6, 6), the point (3, 3) is about 4.2 away and
    // stays, while (1, 1) is about 7.1 away and is cut.
    QTest::newRow("6: small round corners")
        << 6
        << Points{{6, 0}, {0, 6}, {193, 0}, {199, 93}, {3, 3}, {196, 96}, {100, 50}, {2, 50}, {100, 99}}
        << Points{{0, 0}, {1, 1}, {199, 0}, {198, 1}, {0, 99}, {199, 99}};
    // The circles now centre at half the height: from (50, 50) the point (20, 30) is about 36 away
    // and stays, (10, 10) about 57 and is cut.
    QTest::newRow("50: half the height, round ends")
        << 50 << Points{{2, 50}, {197, 50}, {50, 0}, {149, 99}, {100, 50}, {20, 30}}
        << Points{{0, 0}, {10, 10}, {189, 10}, {10, 89}, {199, 99}, {0, 20}};
}

void TestUtils::applyRadiusMasksTheCorners()
{
    QFETCH(int, radius);
    QFETCH(Points, inside);
    QFETCH(Points, outside);

    QWindow window;
    window.resize(200, 100);
    Utils().applyRadius(&window, radius);

    // A window with no mask set returns an empty region, so the row with radius 0 also demands a
    // real mask that covers the whole window.
    const QRegion mask = window.mask();
    for (const QPoint &point : inside)
        QVERIFY2(mask.contains(point), qPrintable(QStringLiteral("(%1, %2) masked").arg(point.x()).arg(point.y())));
    for (const QPoint &point : outside)
        QVERIFY2(!mask.contains(point), qPrintable(QStringLiteral("(%1, %2) shown").arg(point.x()).arg(point.y())));
}

// QWindow needs a QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
