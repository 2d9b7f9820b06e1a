// The hand cursor from ":/asset/Hand_Icon.svg" (here a 60 x 100 red test picture of
// the test's own): fitted into 32 x 32 with its hot spot in the middle, and the arrow
// cursor when the picture is not there.

#include "app/cursorprovider.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QtTest>

class TestCursorProvider : public QObject
{
    Q_OBJECT
private slots:
    void handPictureFitsIntoTheCursorSize();
    void withoutThePictureTheArrowIsUsed();
};

void TestCursorProvider::handPictureFitsIntoTheCursorSize()
{
    CursorProvider provider;
    const QCursor cursor = provider.getCustomCursor();

    QCOMPARE(provider.getCustomCursorShape(), int(Qt::BitmapCursor));
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    // 60 x 100 scaled to 32 high keeps the aspect ratio: 19.2 wide, whole pixels 19.
    QCOMPARE(cursor.pixmap().size(), QSize(19, 32));
    QCOMPARE(cursor.hotSpot(), QPoint(9, 16));
    QCOMPARE(cursor.pixmap().toImage().pixelColor(9, 16), QColor(Qt::red));

    provider.applyCustomCursor();
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QVERIFY(QGuiApplication::overrideCursor());
    QVERIFY(*QGuiApplication::overrideCursor() == cursor);
}

void TestCursorProvider::withoutThePictureTheArrowIsUsed()
{
    Q_CLEANUP_RESOURCE(cursorprovider);
    const auto restore = qScopeGuard([] { Q_INIT_RESOURCE(cursorprovider); });
    QVERIFY(!QFile::exists(QStringLiteral(":/asset/Hand_Icon.svg")));

    QTest::ignoreMessage(QtDebugMsg, "Failed to load cursor image");
    CursorProvider provider;

    QCOMPARE(provider.getCustomCursorShape(), int(Qt::ArrowCursor));
    QCOMPARE(provider.getCustomCursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestCursorProvider)
#include "tst_cursorprovider.moc"
