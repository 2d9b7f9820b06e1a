// The cursor area in a Qt Quick window driven by mouse moves: its cursor is the
// application's override cursor while hovered, and exactly its own override goes again
// however the hover ends: the mouse leaves, or the item is hidden, taken out of the
// window or destroyed under the mouse.

#include "app/customcursorarea.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QPoint kOverArea(50, 50);
const QPoint kBesideArea(150, 150);

// The shape of the override cursor on top, or -1 without one.
int overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

} // namespace

class TestCustomCursorArea : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hoverShowsTheCursorUntilItEnds_data();
    void hoverShowsTheCursorUntilItEnds();
    void writingAnEqualCursorChangesNothing_data();
    void writingAnEqualCursorChangesNothing();

private:
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<CustomCursorArea> m_area;
};

void TestCustomCursorArea::init()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(200, 200);
    m_area = new CustomCursorArea(m_window->contentItem());
    m_area->setSize(QSizeF(100, 100));
    m_area->setCursor(QCursor(Qt::PointingHandCursor));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseMove(m_window.get(), kBesideArea);
}

void TestCustomCursorArea::cleanup()
{
    m_window.reset();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestCustomCursorArea::hoverShowsTheCursorUntilItEnds_data()
{
    QTest::addColumn<QString>("hoverEnd");

    QTest::newRow("mouse leaves") << QStringLiteral("leave");
    QTest::newRow("item hidden") << QStringLiteral("hide");
    QTest::newRow("item taken out of the window") << QStringLiteral("unparent");
    QTest::newRow("item destroyed") << QStringLiteral("destroy");
}

void TestCustomCursorArea::hoverShowsTheCursorUntilItEnds()
{
    QFETCH(QString, hoverEnd);

    // An override of someone else's below the area's: it must stay, alone.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    QTest::mouseMove(m_window.get(), kOverArea);
    QTRY_COMPARE(overrideShape(), int(Qt::PointingHandCursor));

    if (hoverEnd == QLatin1String("leave"))
        QTest::mouseMove(m_window.get(), kBesideArea);
    else if (hoverEnd == QLatin1String("hide"))
        m_area->setVisible(false);
    else if (hoverEnd == QLatin1String("unparent"))
        m_area->setParentItem(nullptr);
    else
        delete m_area;
    QCOMPARE(overrideShape(), int(Qt::WaitCursor));

    // Nothing more is taken back when the mouse moves on.
    QTest::mouseMove(m_window.get(), kBesideArea + QPoint(10, 10));
    QTest::mouseMove(m_window.get(), kOverArea);
    QTest::mouseMove(m_window.get(), kBesideArea);
    QCOMPARE(overrideShape(), int(Qt::WaitCursor));
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(overrideShape(), -1);
    delete m_area;
}

void TestCustomCursorArea::writingAnEqualCursorChangesNothing_data()
{
    QTest::addColumn<QCursor>("held");
    QTest::addColumn<QCursor>("written");
    QTest::addColumn<bool>("changes");

    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    const QCursor hand(Qt::PointingHandCursor);
    const QCursor bitmap(picture, 8, 8);

    QTest::newRow("same shape") << hand << QCursor(Qt::PointingHandCursor) << false;
    QTest::newRow("other shape") << hand << QCursor(Qt::ArrowCursor) << true;
    QTest::newRow("same picture and hot spot") << bitmap << QCursor(picture, 8, 8) << false;
    QTest::newRow("other hot spot") << bitmap << QCursor(picture, 0, 0) << true;
    QTest::newRow("shape to picture") << hand << bitmap << true;
}

void TestCustomCursorArea::writingAnEqualCursorChangesNothing()
{
    QFETCH(QCursor, held);
    QFETCH(QCursor, written);
    QFETCH(bool, changes);

    m_area->setCursor(held);
    QSignalSpy changed(m_area.data(), &CustomCursorArea::cursorChanged);
    m_area->setCursor(written);
    QCOMPARE(changed.count(), changes ? 1 : 0);
    QVERIFY(m_area->cursor() == (changes ? written : held));
}

QTEST_MAIN(TestCustomCursorArea)
#include "tst_customcursorarea.moc"
