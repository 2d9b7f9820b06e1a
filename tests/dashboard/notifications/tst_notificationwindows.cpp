/*
 * Builds the notification windows with their builders, feeds them data and compares the resulting
 * texts, geometry, masks and signals with fixed expectations. The earlier tests drive single
 * windows directly through setData(); the later ones go through a NotificationManager, which
 * decides whether a window is shown, and the last one starts from the signals of the models. Tests
 * with a manager take a fresh fixture, whose callback supplies the do-not-disturb state, so no
 * desktop setting affects them. Data-driven tests pass the window type as a row value and share
 * one body between the types.
 */
#include "app/sceneqml.h"
#include "models/coolermodel.h"
#include "models/lightingmodel.h"
#include "notifications/abnormalnotification.h"
#include "notifications/installnotification.h"
#include "notifications/lightingnotification.h"
#include "notifications/notificationmanager.h"
#include "notifications/setupabnormalnotification.h"
#include "notifications/setupinstallnotification.h"
#include "notifications/setuplightingnotification.h"
#include "notifications/setupundetecteddevicenotification.h"
#include "notifications/setupwarningnotification.h"
#include "notifications/undetecteddevicenotification.h"
#include "notifications/usernotificationstate.h"
#include "notifications/warningnotification.h"
#include "notifications/windowshape.h"

#include <QGuiApplication>
#include <QPolygon>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

// The notification windows on a real X display: their texts, places and views, and the
// manager's show and close protocol with a do-not-disturb state of the test's choosing.
class TestNotificationWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // QtTest pairs a function with its rows by name alone: publication_data() fills the table and
    // publication() then runs once per row. Renaming one of the two without the other leaves the
    // test without its data.
    void publication_data();
    void publication();
    void placeOnScreen_data();
    void placeOnScreen();
    void placedOnAvailableArea();
    void roundedShape_data();
    void roundedShape();
    void shapedLikeTheirCards_data();
    void shapedLikeTheirCards();

    void texts_data();
    void texts();
    void warningFollowsModel();
    void emptyListClosesSilently_data();
    void emptyListClosesSilently();
    void brightnessAnnouncedOnChange();
    void installTexts();
    void hardwareStateAnnouncedEveryTime();

    void doNotDisturb_data();
    void doNotDisturb();
    void indicatorClosesAfterLastChange();
    void indicatorTimerConnectedOnce();
    void modalExceptIndicator();
    void resumeShowsPendingMessages();
    void closedFromOutsideShowsAgain_data();
    void closedFromOutsideShowsAgain();
    void abnormalAndInstallAlerts();
    void modelFlagReachesEverything();
    void modelsWired();
};

namespace {

// Expected texts are put together with this number, so it has to equal the one the windows print.
// A different number in the windows makes the advice rows in texts_data() fail.
const QString kPhone = QStringLiteral("+1 800-555-0199");

std::unique_ptr<SetupNotification> builderOf(NotificationType::Type type)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new type
    // that lacks a case.
    switch (type) {
    case NotificationType::Warning:
        return std::make_unique<SetupWarningNotification>();
    case NotificationType::Lighting:
        return std::make_unique<SetupLightingNotification>();
    case NotificationType::UndetectedDevice:
        return std::make_unique<SetupUndetectedDeviceNotification>();
    case NotificationType::Install:
        return std::make_unique<SetupInstallNotification>();
    case NotificationType::Abnormal:
        return std::make_unique<SetupAbnormalNotification>();
    }
    // Reached only for a value outside the cases above. The callers dereference the result at
    // once, so a new notification type needs its builder here before it appears in a test row.
    return nullptr;
}

std::unique_ptr<Notification> buildWindow(NotificationType::Type type, bool velmora = false)
{
    // The builder is a temporary that is gone after this statement, while the window lives on in
    // the returned pointer. The fixed 1280x800 area makes the position independent of the display
    // the test runs on.
    std::unique_ptr<Notification> window(builderOf(type)->setAvailableGeometry(QRect(0, 0, 1280, 800)).build());
    window->setIsVelmora(velmora);
    return window;
}

QVariant items(const QStringList &list)
{
    QVariantList variants;
    for (const QString &item : list)
        variants << item;
    // The return wraps the whole list into one QVariant, the form setData() and onReceiveData()
    // are given; an empty list would still arrive as a valid variant holding a list.
    return variants;
}

QTimer *autoCloseTimer(Notification *window)
{
    // Looks the timer up by its object name among the window's descendants and gives null if no
    // child carries that name. Renaming the timer in the window therefore breaks the tests that
    // use this.
    return window->findChild<QTimer *>(QStringLiteral("autoCloseTimer"));
}

// A manager whose do-not-disturb state the test sets.
struct ManagerFixture {
    // Read anew each time the callback runs, so a test sets it after building the fixture and
    // before sending data.
    int state = UserNotificationState::AcceptsNotifications;
    int queries = 0;
    // The callback keeps the fixture's address, so a fixture must stay where it was built. The
    // state and the counter are declared before the manager, which means they exist before it is
    // constructed and outlive it on destruction.
    NotificationManager manager{nullptr, [this] {
                                    ++queries;
                                    return state;
                                }};
    Notification *window(NotificationType::Type type) const { return manager.window(type); }
};

} // namespace

void TestNotificationWindows::initTestCase()
{
    // QtTest calls this once ahead of the first test function, so the registration is done before
    // any of the tests builds a view.
    registerSceneQml();
}

void TestNotificationWindows::publication_data()
{
    // The type travels as an int, which needs no metatype declaration for the test table, and is
    // cast back to the enum in the test body.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("contextName");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("autoClose");

    QTest::newRow("warning") << int(NotificationType::Warning) << "warningNotification"
                             << "qrc:/Components/WarningNotification.qml" << 0;
    // Context names and file names are compared letter for letter, so they keep the spelling the
    // window uses; a respelled context name would yield a null object in the comparison. The last
    // column is in seconds: the 3 here matches the 3000 ms interval checked in
    // indicatorClosesAfterLastChange().
    QTest::newRow("lighting") << int(NotificationType::Lighting) << "ligtingNotification"
                              << "qrc:/Components/LightingNotification.qml" << 3;
    QTest::newRow("undetected") << int(NotificationType::UndetectedDevice) << "undetectedDeviceNotification"
                                << "qrc:/Components/UndetecedDeviceNotification.qml" << 0;
    QTest::newRow("install") << int(NotificationType::Install) << "installNotification"
                             << "qrc:/Components/InstallAllSystemNotification.qml" << 0;
    QTest::newRow("abnormal") << int(NotificationType::Abnormal) << "abnormalNotification"
                              << "qrc:/Components/AbnormalCoolingNotification.qml" << 0;
}

// Each window publishes itself to its own view under its name, hidden until shown.
void TestNotificationWindows::publication()
{
    QFETCH(int, type);
    QFETCH(QString, contextName);
    QFETCH(QString, source);
    QFETCH(int, autoClose);

    const auto window = buildWindow(NotificationType::Type(type));
    QCOMPARE(int(window->type()), type);
    QCOMPARE(window->autoCloseSeconds(), autoClose);
    QQuickView *view = window->view();
    // QVERIFY leaves the test function on failure, so the lines below can use the view without a
    // further null check.
    QVERIFY(view);
    QCOMPARE(view->source(), QUrl(source));
    // The published object must be the very window that was built. An unknown name gives an
    // invalid variant, which converts to a null pointer and fails here.
    QCOMPARE(view->rootContext()->contextProperty(contextName).value<QObject *>(), window.get());
    QCOMPARE(view->color(), QColor(Qt::transparent));
    // Masking first leaves the view free to carry other flags; the comparison then demands that
    // the three wanted ones are set in full, including the several bits that make up Qt::Tool.
    QCOMPARE(view->flags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
             Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QVERIFY(!view->isVisible());
    QVERIFY(!window->isShown());
    QCOMPARE(view->position(), window->geometry().topLeft());
}

void TestNotificationWindows::placeOnScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QRect>("geometry");

    const QSize full(1920, 1040);
    // The centred rows halve the screen and the window separately, each rounded down: 1920 / 2 -
    // 521 / 2 = 960 - 260 = 700. Halving the difference instead, (1920 - 521) / 2, would give 699
    // and fail the row.
    QTest::newRow("warning 1920x1040") << int(NotificationType::Warning) << full << QRect(700, 320, 521, 400);
    // The indicator sits in the top right corner with 16 pixels to both edges: 1920 - 276 - 16 =
    // 1628.
    QTest::newRow("lighting 1920x1040") << int(NotificationType::Lighting) << full << QRect(1628, 16, 276, 50);
    QTest::newRow("undetected 1920x1040") << int(NotificationType::UndetectedDevice) << full
                                          << QRect(718, 359, 484, 322);
    QTest::newRow("install 1920x1040") << int(NotificationType::Install) << full << QRect(685, 370, 550, 300);
    QTest::newRow("abnormal 1920x1040") << int(NotificationType::Abnormal) << full << QRect(703, 342, 515, 356);

    // Odd sizes show the integer divisions.
    const QSize odd(1365, 727);
    // Here the screen's own halves are cut as well: 1365 / 2 = 682 and 727 / 2 = 363, which gives
    // x = 682 - 260 = 422 and y = 363 - 200 = 163.
    QTest::newRow("warning 1365x727") << int(NotificationType::Warning) << odd << QRect(422, 163, 521, 400);
    QTest::newRow("lighting 1365x727") << int(NotificationType::Lighting) << odd << QRect(1073, 16, 276, 50);
    QTest::newRow("undetected 1365x727") << int(NotificationType::UndetectedDevice) << odd
                                         << QRect(440, 202, 484, 322);
    QTest::newRow("install 1365x727") << int(NotificationType::Install) << odd << QRect(407, 213, 550, 300);
    QTest::newRow("abnormal 1365x727") << int(NotificationType::Abnormal) << odd << QRect(425, 185, 515, 356);
}

void TestNotificationWindows::placeOnScreen()
{
    QFETCH(int, type);
    QFETCH(QSize, available);
    QFETCH(QRect, geometry);

    // Asks the builder for the rectangle alone, without building a window. The two arguments are
    // just a size, so the result is relative to the top left of the available area.
    QCOMPARE(builderOf(NotificationType::Type(type))->placeOnScreen(available.width(), available.height()), geometry);
}

// A primary screen that does not start at the origin, or a panel at the top or left,
// moves the windows with it.
void TestNotificationWindows::placedOnAvailableArea()
{
    SetupWarningNotification warningBuilder;
    warningBuilder.setAvailableGeometry(QRect(1920, 30, 1920, 1040));
    const std::unique_ptr<WarningNotification> warning(warningBuilder.build());
    // The place within the area, (700, 320) for this size, is moved by the area's origin: 1920 +
    // 700 = 2620 and 30 + 320 = 350.
    QCOMPARE(warning->geometry(), QRect(2620, 350, 521, 400));
    QCOMPARE(warning->getWidth(), 521);
    QCOMPARE(warning->getHeight(), 400);
    // A second build() hands back the same window and not a new one. The smart pointer above
    // already owns it, so the result is only compared here; giving it to a second owner would
    // delete the window twice.
    QCOMPARE(warningBuilder.build(), warning.get());

    SetupLightingNotification lightingBuilder;
    lightingBuilder.setAvailableGeometry(QRect(1920, 30, 1920, 1040));
    const std::unique_ptr<LightingNotification> lighting(lightingBuilder.build());
    QCOMPARE(lighting->geometry(), QRect(3548, 46, 276, 50));
    // The view itself has to move too, not just the stored rectangle: 1920 + 1628 = 3548 and 30 +
    // 16 = 46.
    QCOMPARE(lighting->view()->position(), QPoint(3548, 46));
}

void TestNotificationWindows::roundedShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QPolygon>("inside");
    QTest::addColumn<QPolygon>("outside");

    // A radius of 8 leaves out 5 pixels at each end of the first and the last row.
    QTest::newRow("radius 8") << QSize(40, 20) << 8
                              << QPolygon({{5, 0}, {34, 0}, {0, 8}, {39, 11}, {5, 19}, {34, 19}, {20, 10}})
                              << QPolygon({{0, 0}, {4, 0}, {35, 0}, {39, 0}, {1, 1}, {0, 19}, {39, 19}, {40, 10}});
    // With no radius the full rectangle remains. The outside points lie exactly one pixel past an
    // edge, so a width or height that is off by one shows up.
    QTest::newRow("no radius") << QSize(10, 5) << 0 << QPolygon({{0, 0}, {9, 0}, {0, 4}, {9, 4}})
                               << QPolygon({{10, 0}, {0, 5}, {-1, 0}});
    // The expected points fit a radius limited to half the height, 5 instead of 50: rows 4 and 5
    // still reach the left edge at x = 0, while the four corner pixels are cut away.
    QTest::newRow("radius past half the height") << QSize(30, 10) << 50
                                                 << QPolygon({{0, 4}, {0, 5}, {15, 0}, {15, 9}, {29, 5}})
                                                 << QPolygon({{0, 0}, {29, 0}, {0, 9}, {29, 9}});
}

void TestNotificationWindows::roundedShape()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(QPolygon, inside);
    QFETCH(QPolygon, outside);

    const QRegion shape = WindowShape::roundedRect(size, radius);
    // Rounding may only take pixels from the corners, so the region must still touch all four
    // sides of the rectangle.
    QCOMPARE(shape.boundingRect(), QRect(QPoint(), size));
    for (const QPoint &point : inside)
        QVERIFY2(shape.contains(point), qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
    for (const QPoint &point : outside)
        QVERIFY2(!shape.contains(point), qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
}

void TestNotificationWindows::shapedLikeTheirCards_data()
{
    QTest::addColumn<int>("type");

    QTest::newRow("warning") << int(NotificationType::Warning);
    QTest::newRow("lighting") << int(NotificationType::Lighting);
    QTest::newRow("undetected") << int(NotificationType::UndetectedDevice);
    QTest::newRow("install") << int(NotificationType::Install);
    QTest::newRow("abnormal") << int(NotificationType::Abnormal);
}

// Each window is cut to its card's rounded corners, so that no corner shows black where
// nothing composes the see-through pixels; the cut follows the window's size.
void TestNotificationWindows::shapedLikeTheirCards()
{
    QFETCH(int, type);

    const auto window = buildWindow(NotificationType::Type(type));
    QQuickView *view = window->view();
    // The radius is read from the root item of the QML, which ties the mask to the card as drawn.
    // A missing property converts to 0, and the next check stops the test there, because a radius
    // of 0 would make the mask a plain rectangle.
    const int radius = qRound(view->rootObject()->property("radius").toReal());
    QVERIFY(radius > 0);
    QCOMPARE(view->mask(), WindowShape::roundedRect(view->size(), radius));
    QVERIFY(!view->mask().contains(QPoint(0, 0)));
    // An empty region would pass the corner check above as well, so the middle has to be inside.
    QVERIFY(view->mask().contains(QPoint(view->width() / 2, view->height() / 2)));

    // Both sides change and the radius stays, so the comparison below holds only if the mask is
    // computed again from the new size.
    view->resize(view->width() + 20, view->height() + 10);
    QCOMPARE(view->mask(), WindowShape::roundedRect(view->size(), radius));
}

void TestNotificationWindows::texts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("velmora");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    const auto warning = int(NotificationType::Warning);
    // The items are joined with a comma and, outside the velmora mode, followed by "overheating
    // alert".
    QTest::newRow("warning title cpu gpu") << warning << false << items({"CPU", "GPU"}) << QByteArray("warningMessage")
                                           << QVariant("CPU, GPU overheating alert");
    QTest::newRow("warning title gpu") << warning << false << items({"GPU"}) << QByteArray("warningMessage")
                                       << QVariant("GPU overheating alert");
    QTest::newRow("warning title velmora") << warning << true << items({"Overheating"})
                                           << QByteArray("warningMessage") << QVariant("Overheating alert");
    // An item that already reads "Overheating" must not have the word added a second time, even
    // outside the velmora mode.
    QTest::newRow("warning title overheating item") << warning << false << items({"Overheating"})
                                                    << QByteArray("warningMessage") << QVariant("Overheating alert");
    // The trailing space belongs to the message text: the title follows it directly, as in "CPU,
    // GPU " + "overheating alert".
    QTest::newRow("warning message text") << warning << false << items({"CPU", "GPU"}) << QByteArray("messageText")
                                          << QVariant("CPU, GPU ");
    QTest::newRow("warning advice") << warning << false << items({"CPU"}) << QByteArray("warningDescription")
                                    << QVariant("Please shutdown the PC and contact support if<br/>overheating "
                                                "continues: <u>" + kPhone + "</u>");
    QTest::newRow("warning advice velmora")
        << warning << true << items({"Overheating"}) << QByteArray("warningDescription")
        << QVariant("Overheating detected, restart your PC.<br/>If the problem persists, please shutdown the<br/>PC, "
                    "and contact Support for further<br/>assistance: <u>" + kPhone + "</u>");
    // The read form carries the same sentence without markup: each line break becomes a space and
    // the number loses its underline.
    QTest::newRow("warning advice read") << warning << false << items({"CPU"}) << QByteArray("warningDescriptionRead")
                                         << QVariant("Please shutdown the PC and contact support if overheating "
                                                     "continues: " + kPhone);
    QTest::newRow("warning advice read velmora")
        << warning << true << items({"Overheating"}) << QByteArray("warningDescriptionRead")
        << QVariant("Overheating detected, restart your PC. If the problem persists, please shutdown the PC, and "
                    "contact Support for further assistance: " + kPhone);
    QTest::newRow("warning height") << warning << false << items({"CPU"}) << QByteArray("windowsHeight")
                                    << QVariant(328);
    // The velmora advice runs over four lines where the other has two, and the expected height
    // grows with it from 328 to 380.
    QTest::newRow("warning height velmora") << warning << true << items({"CPU"}) << QByteArray("windowsHeight")
                                            << QVariant(380);

    const auto undetected = int(NotificationType::UndetectedDevice);
    // One item takes "is" and several take "are", so the rows cover both a single item and a pair.
    QTest::newRow("undetected one item")
        << undetected << false << items({"Lighting"}) << QByteArray("message")
        << QVariant("Lighting is not being detected. Please contact<br/>Support for further assistance: <u>" + kPhone
                    + "</u>");
    QTest::newRow("undetected one item read")
        << undetected << false << items({"Lighting"}) << QByteArray("messageRead")
        << QVariant("Lighting is not being detected. Please contact Support for further assistance: " + kPhone);
    QTest::newRow("undetected two items velmora")
        << undetected << true << items({"Lighting", "Cooling System"}) << QByteArray("message")
        << QVariant("Lighting, Cooling System are not being detected, restart your<br/>PC. If the problem persists, "
                    "please contact Support<br/>for further assistance: <u>" + kPhone + "</u>");
    QTest::newRow("undetected two items velmora read")
        << undetected << true << items({"Lighting", "Cooling System"}) << QByteArray("messageRead")
        << QVariant("Lighting, Cooling System are not being detected, restart your PC. If the problem persists, "
                    "please contact Support for further assistance: " + kPhone);
    // Here the message text includes the verb and a trailing space, ready for the rest of the
    // sentence, unlike the warning's, which ends after the item names.
    QTest::newRow("undetected message text") << undetected << false << items({"CPU Cooler", "GPU Cooler"})
                                             << QByteArray("messageText") << QVariant("CPU Cooler, GPU Cooler are ");

    QTest::newRow("lighting level") << int(NotificationType::Lighting) << false << QVariant(128)
                                    << QByteArray("brightnessLevel") << QVariant(128);
    // The indicator has a level but no message text, and resumeShowsPendingMessages() relies on
    // that: it must not return after sleep.
    QTest::newRow("lighting no message text") << int(NotificationType::Lighting) << false << QVariant(128)
                                              << QByteArray("messageText") << QVariant(QString());
    QTest::newRow("abnormal no message text") << int(NotificationType::Abnormal) << true << items({"x"})
                                              << QByteArray("messageText") << QVariant(QString());
}

// The properties QML reads, or the message text (not a property) under "messageText".
void TestNotificationWindows::texts()
{
    QFETCH(int, type);
    QFETCH(bool, velmora);
    QFETCH(QVariant, data);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    const auto window = buildWindow(NotificationType::Type(type), velmora);
    window->setData(data);
    const QVariant actual = property == "messageText" ? QVariant(window->messageText())
                                                      : window->property(property.constData());
    // An unknown property name gives an invalid variant whose text is empty, which would only show
    // up as a puzzling mismatch. Checking first makes a mistyped row fail with the property's
    // name.
    QVERIFY2(actual.isValid(), property.constData());
    // Comparing as strings lets numbers and texts share one check: a height of 328 is compared as
    // "328".
    QCOMPARE(actual.toString(), expected.toString());
}

// Switching the model while the warning is open refreshes its texts and height at once.
void TestNotificationWindows::warningFollowsModel()
{
    const std::unique_ptr<WarningNotification> warning(SetupWarningNotification().build());
    // Set before the spies are attached, so that the later switch to true is a real change and the
    // counts cover that switch alone.
    warning->setIsVelmora(false);
    warning->setData(items({"CPU"}));
    QSignalSpy message(warning.get(), &WarningNotification::warningMessageChanged);
    QSignalSpy description(warning.get(), &WarningNotification::warningDescriptionChanged);
    QSignalSpy descriptionRead(warning.get(), &WarningNotification::warningDescriptionReadChanged);
    QSignalSpy height(warning.get(), &WarningNotification::windowsHeightChanged);

    QCOMPARE(warning->windowsHeight(), 328);
    warning->setIsVelmora(true);
    QCOMPARE(warning->windowsHeight(), 380);
    // The title goes from "CPU overheating alert" to "CPU alert" without another setData(), so the
    // window has to keep its items and build the text from them again.
    QCOMPARE(warning->warningMessage(), QStringLiteral("CPU alert"));
    QCOMPARE(message.count(), 1);
    QCOMPARE(description.count(), 1);
    QCOMPARE(descriptionRead.count(), 1);
    QCOMPARE(height.count(), 1);
}

void TestNotificationWindows::emptyListClosesSilently_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("notify");

    // The signals belong to different classes, so the rows carry them as signature strings, which
    // QSignalSpy accepts for any object.
    QTest::newRow("warning") << int(NotificationType::Warning) << QByteArray(SIGNAL(warningMessageChanged()));
    QTest::newRow("undetected") << int(NotificationType::UndetectedDevice) << QByteArray(SIGNAL(messageChanged()));
}

// The list emptied: the window closes, forgets its message and announces nothing.
void TestNotificationWindows::emptyListClosesSilently()
{
    QFETCH(int, type);
    QFETCH(QByteArray, notify);

    const auto window = buildWindow(NotificationType::Type(type));
    window->setData(items({"CPU", "GPU"}));
    // The window must be open first; otherwise the checks that it is closed would hold without
    // setData() doing anything.
    window->showWindow(false);
    QVERIFY(window->view()->isVisible());
    // Attached after the first setData(), so only a signal caused by the empty list would be
    // counted.
    QSignalSpy announced(window.get(), notify.constData());

    window->setData(QVariantList());
    QVERIFY(!window->isShown());
    QVERIFY(!window->view()->isVisible());
    QVERIFY(window->messageText().isEmpty());
    QCOMPARE(announced.count(), 0);
    // The cast gives null for the warning, so the device count is checked in the undetected row
    // alone.
    if (auto *undetected = qobject_cast<UndetectedDeviceNotification *>(window.get()))
        QCOMPARE(undetected->numberOfDevices(), 0);
}

void TestNotificationWindows::brightnessAnnouncedOnChange()
{
    const std::unique_ptr<LightingNotification> lighting(SetupLightingNotification().build());
    QSignalSpy changed(lighting.get(), &LightingNotification::brightnessLevelChanged);
    lighting->setData(200);
    lighting->setData(200);
    lighting->setData(QVariant(QStringLiteral("90")));
    QCOMPARE(lighting->brightnessLevel(), 90);
    // Three calls but two changes: the first 200 counts, the repeated 200 does not, and the string
    // "90" is converted to a number and counts again.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(lighting->getWidth(), 276);
    QCOMPARE(lighting->getHeight(), 50);
}

// One text is shown and read; two are shown and read apart; any other count keeps the
// texts, but every call announces them.
void TestNotificationWindows::installTexts()
{
    const std::unique_ptr<InstallNotification> install(SetupInstallNotification().build());
    QSignalSpy message(install.get(), &InstallNotification::installMessageChanged);
    QSignalSpy messageRead(install.get(), &InstallNotification::installMessageReadChanged);

    install->setData(items({"Unsupported system"}));
    QCOMPARE(install->installMessage(), QStringLiteral("Unsupported system"));
    QCOMPARE(install->installMessageRead(), QStringLiteral("Unsupported system"));

    install->setData(items({"Update at <a href=\"https://x\">x</a>", "Update at x"}));
    QCOMPARE(install->installMessage(), QStringLiteral("Update at <a href=\"https://x\">x</a>"));
    QCOMPARE(install->installMessageRead(), QStringLiteral("Update at x"));

    // Neither three texts nor none fit the one-or-two rule, so the pair from the call before has
    // to survive both calls.
    install->setData(items({"a", "b", "c"}));
    install->setData(QVariantList());
    QCOMPARE(install->installMessage(), QStringLiteral("Update at <a href=\"https://x\">x</a>"));
    QCOMPARE(install->installMessageRead(), QStringLiteral("Update at x"));
    // One signal for each of the four setData() calls, including the two that left the texts as
    // they were.
    QCOMPARE(message.count(), 4);
    QCOMPARE(messageRead.count(), 4);

    // setProperty() returns true only for a declared property, so this also shows that QML can
    // write it. The written text replaces the read form too.
    QVERIFY(install->setProperty("installMessage", QStringLiteral("Written")));
    QCOMPARE(install->installMessageRead(), QStringLiteral("Written"));
    QCOMPARE(install->getWidth(), 550);
    QCOMPARE(install->getHeight(), 300);
}

void TestNotificationWindows::hardwareStateAnnouncedEveryTime()
{
    const std::unique_ptr<InstallNotification> install(SetupInstallNotification().build());
    QSignalSpy changed(install.get(), &InstallNotification::isHardwareConectedChanged);
    QVERIFY(!install->isHardwareConected());
    // Each ignoreMessage() covers one message, must come before the call that logs it and must
    // match its text exactly. A message that never arrives fails the test, so the logging is
    // checked along with the signal.
    QTest::ignoreMessage(QtDebugMsg, "set hardware state: true");
    install->setIsHardwareConnected(true);
    QTest::ignoreMessage(QtDebugMsg, "set hardware state: true");
    install->setIsHardwareConnected(true);
    QVERIFY(install->property("isHardwareConected").toBool());
    QCOMPARE(changed.count(), 2);
}

void TestNotificationWindows::doNotDisturb_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("indicatorShown");

    QTest::newRow("busy") << UserNotificationState::Busy << false;
    QTest::newRow("full screen") << UserNotificationState::RunningFullScreen << false;
    QTest::newRow("accepts") << UserNotificationState::AcceptsNotifications << true;
}

// Do not disturb holds back the brightness indicator only; the warning still shows.
void TestNotificationWindows::doNotDisturb()
{
    QFETCH(int, state);
    QFETCH(bool, indicatorShown);

    ManagerFixture f;
    f.state = state;
    QSignalSpy shown(&f.manager, &NotificationManager::showNotification);

    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Do Not Disturb: %1").arg(state)));
    f.manager.onReceiveData(120, NotificationType::Lighting);
    Notification *indicator = f.window(NotificationType::Lighting);
    QCOMPARE(indicator->isShown(), indicatorShown);
    QCOMPARE(indicator->view()->isVisible(), indicatorShown);
    QCOMPARE(indicator->property("brightnessLevel").toInt(), 120);
    // The indicator never announces itself through showNotification, not even in the row where it
    // is shown.
    QCOMPARE(shown.count(), 0);

    f.manager.onReceiveData(items({"CPU"}), NotificationType::Warning);
    QVERIFY(f.window(NotificationType::Warning)->isShown());
    QVERIFY(f.window(NotificationType::Warning)->view()->isVisible());
    QCOMPARE(shown.count(), 1);
    // The state is asked for once per onReceiveData(), for the warning as well, although its
    // answer does not hold the warning back.
    QCOMPARE(f.queries, 2);
}

// Each change while the indicator is shown pushes its close 3 s further; then it closes.
void TestNotificationWindows::indicatorClosesAfterLastChange()
{
    ManagerFixture f;
    Notification *indicator = f.window(NotificationType::Lighting);
    QTimer *timer = autoCloseTimer(indicator);
    QVERIFY(timer);

    f.manager.onReceiveData(10, NotificationType::Lighting);
    QVERIFY(indicator->view()->isVisible());
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 3000);
    // Lets at least 300 ms of the 3000 pass. Without this wait the time left would be above 2700
    // anyway, and the check after the second change could not tell a restarted timer from one that
    // kept running.
    QTRY_VERIFY(timer->remainingTime() < 2700);

    f.manager.onReceiveData(20, NotificationType::Lighting);
    QVERIFY(timer->remainingTime() > 2700);
    QVERIFY(indicator->isShown());

    // The indicator needs about 3 s to close, so the limit of 10 s leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!indicator->view()->isVisible(), 10000);
    QVERIFY(!indicator->isShown());

    // After closing by itself the indicator must open again and start its timer anew on the next
    // change.
    f.manager.onReceiveData(30, NotificationType::Lighting);
    QVERIFY(indicator->view()->isVisible());
    QVERIFY(timer->isActive());
}

namespace {

// A Qt message handler is a plain function without user data, so the target list is passed through
// this pointer. It is set only while outgoingConnections() is collecting.
QStringList *capturedLines = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLines->append(message);
}

// The connections going out of the object's signals, as Qt lists them.
int outgoingConnections(QObject *object)
{
    QStringList lines;
    // The pointer is set before the handler is installed and cleared after the previous one is
    // back, so captureMessage() does not meet a null pointer.
    capturedLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    object->dumpObjectInfo();
    // Restored straight after the dump, so that later messages reach the test log again and not a
    // list that is about to go out of scope.
    qInstallMessageHandler(previous);
    capturedLines = nullptr;

    int count = 0;
    for (const QString &line : qAsConst(lines)) {
        // The dump lists outgoing signals first; everything from this heading on concerns incoming
        // connections and is left out of the count.
        if (line.contains(QLatin1String("SIGNALS IN")))
            break;
        // A connection to a slot is listed with an arrow, one to a lambda or function pointer with
        // the bracketed text, so both forms have to be looked for.
        if (line.contains(QLatin1String("-->")) || line.contains(QLatin1String("<functor or function pointer>")))
            ++count;
    }
    return count;
}

} // namespace

void TestNotificationWindows::indicatorTimerConnectedOnce()
{
    ManagerFixture f;
    Notification *indicator = f.window(NotificationType::Lighting);
    QTimer *timer = autoCloseTimer(indicator);
    QCOMPARE(outgoingConnections(timer), 1);

    // Twenty restarts, a close and a reopening must leave the count at one. If showing the
    // indicator connected the timer each time, the count would climb and one timeout would run the
    // close many times over.
    for (int level = 1; level <= 20; ++level)
        f.manager.onReceiveData(level, NotificationType::Lighting);
    indicator->onCloseWidget();
    f.manager.onReceiveData(0, NotificationType::Lighting);
    QCOMPARE(outgoingConnections(timer), 1);
}

void TestNotificationWindows::modalExceptIndicator()
{
    ManagerFixture f;
    f.manager.onReceiveData(50, NotificationType::Lighting);
    f.manager.onReceiveData(items({"GPU"}), NotificationType::Warning);
    QCOMPARE(f.window(NotificationType::Lighting)->view()->modality(), Qt::NonModal);
    QCOMPARE(f.window(NotificationType::Warning)->view()->modality(), Qt::ApplicationModal);
}

// After sleep, only windows that still have a message come back, even if the user
// closed them; the indicator and the alerts without a message do not.
void TestNotificationWindows::resumeShowsPendingMessages()
{
    ManagerFixture f;
    f.manager.onReceiveData(items({"CPU"}), NotificationType::Warning);
    f.manager.onReceiveData(items({"Lighting"}), NotificationType::UndetectedDevice);
    // The empty list takes the message back and closes the window, so nothing is left for it to
    // show on resume. That is also why the loop below does not close it.
    f.manager.onReceiveData(QVariantList(), NotificationType::UndetectedDevice);
    f.manager.onInstallFullSystemNoti(items({"Firmware"}), NotificationType::Install);
    f.manager.onReceiveData(70, NotificationType::Lighting);
    for (Notification *window : {f.window(NotificationType::Warning), f.window(NotificationType::Install),
                                 f.window(NotificationType::Lighting)})
        window->onCloseWidget();

    // Attached after the earlier windows were shown, so the count at the end covers the resume
    // alone: one announcement for the one window that returns.
    QSignalSpy shown(&f.manager, &NotificationManager::showNotification);
    QTest::ignoreMessage(QtDebugMsg, "Show notification after sleep");
    f.manager.resumeNotification();

    QVERIFY(f.window(NotificationType::Warning)->view()->isVisible());
    QVERIFY(f.window(NotificationType::Warning)->isShown());
    for (auto type : {NotificationType::Lighting, NotificationType::UndetectedDevice, NotificationType::Install,
                      NotificationType::Abnormal}) {
        QVERIFY(!f.window(type)->isShown());
        QVERIFY(!f.window(type)->view()->isVisible());
    }
    QCOMPARE(shown.count(), 1);
}

void TestNotificationWindows::closedFromOutsideShowsAgain_data()
{
    QTest::addColumn<bool>("closeEvent");

    QTest::newRow("hidden") << false;
    QTest::newRow("closed by the window manager") << true;
}

// A view the window manager or the session hid shows again on the next data, and a
// close from the window manager never counts as the application's last window closing.
void TestNotificationWindows::closedFromOutsideShowsAgain()
{
    QFETCH(bool, closeEvent);

    ManagerFixture f;
    Notification *warning = f.window(NotificationType::Warning);
    // exec() also returns 0 when the application quits because its last window closed, so the
    // return value cannot reveal that case; this spy does.
    QSignalSpy lastClosed(qGuiApp, &QGuiApplication::lastWindowClosed);
    f.manager.onReceiveData(items({"CPU"}), NotificationType::Warning);
    // The window has to be really on screen before it is taken away, or the test would not cover
    // what a window manager does.
    QVERIFY(QTest::qWaitForWindowExposed(warning->view()));

    // Inside the event loop, as in the running program: only there does the
    // application notice a last window closing.
    QTimer::singleShot(0, this, [&] {
        // close() goes through a close event as a window manager's request does, while hide() only
        // makes the view invisible. Both must leave the notification in the same state.
        if (closeEvent)
            warning->view()->close();
        else
            warning->view()->hide();
        QCoreApplication::exit(0);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!warning->view()->isVisible());
    // The shown state has to follow the view even though onCloseWidget() was not called.
    QVERIFY(!warning->isShown());
    QCOMPARE(lastClosed.count(), 0);

    f.manager.onReceiveData(items({"CPU", "GPU"}), NotificationType::Warning);
    QVERIFY(warning->isShown());
    QVERIFY(QTest::qWaitForWindowExposed(warning->view()));
    // The title lacks "overheating" because this test never calls onIsVelmoraChange(false) and so
    // sees the flag the manager starts with.
    QCOMPARE(warning->property("warningMessage").toString(), QStringLiteral("CPU, GPU alert"));
}

void TestNotificationWindows::abnormalAndInstallAlerts()
{
    ManagerFixture f;
    QSignalSpy shown(&f.manager, &NotificationManager::showNotification);
    Notification *abnormal = f.window(NotificationType::Abnormal);

    QTest::ignoreMessage(QtDebugMsg, "state true");
    f.manager.onAbnormalNoti(true);
    QVERIFY(abnormal->view()->isVisible());
    QCOMPARE(abnormal->view()->modality(), Qt::ApplicationModal);
    QCOMPARE(shown.count(), 1);
    QTest::ignoreMessage(QtDebugMsg, "state false");
    f.manager.onAbnormalNoti(false);
    QVERIFY(!abnormal->view()->isVisible());
    QVERIFY(!abnormal->isShown());
    // Closing the alert is not announced, so the count stays at the one from showing it.
    QCOMPARE(shown.count(), 1);

    f.manager.onInstallFullSystemNoti(items({"Unsupported"}), NotificationType::Install);
    Notification *install = f.window(NotificationType::Install);
    QVERIFY(install->view()->isVisible());
    QCOMPARE(install->property("installMessage").toString(), QStringLiteral("Unsupported"));
    QCOMPARE(shown.count(), 2);
}

void TestNotificationWindows::modelFlagReachesEverything()
{
    ManagerFixture f;
    const QList<NotificationType::Type> types{NotificationType::Lighting, NotificationType::Warning,
                                              NotificationType::UndetectedDevice, NotificationType::Install,
                                              NotificationType::Abnormal};
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    // Spies are added in the order of the types, which lets one index address both below.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (NotificationType::Type type : types)
        spies.push_back(std::make_unique<QSignalSpy>(f.window(type), &Notification::isVelmoraChanged));

    f.manager.onIsVelmoraChange(false);
    QVERIFY(!f.manager.package()->isVelmora());
    for (int i = 0; i < types.size(); ++i) {
        QVERIFY(!f.window(types.at(i))->isVelmora());
        QCOMPARE(spies.at(i)->count(), 1);
    }
}

// The models' signals reach the windows through the package and the manager.
void TestNotificationWindows::modelsWired()
{
    ManagerFixture f;
    LightingModel lighting(QStringLiteral("Static"), QColor(128, 128, 128), 255);
    CoolerModel cpu(DeviceType::CpuCooler);
    CoolerModel gpu(DeviceType::GpuCooler);
    f.manager.connectModels(&lighting, &cpu, &gpu);
    // Switches to the texts that name the overheating component; the title expected below depends
    // on it.
    f.manager.onIsVelmoraChange(false);
    Notification *warning = f.window(NotificationType::Warning);
    Notification *undetected = f.window(NotificationType::UndetectedDevice);

    // The GPU reports first on purpose: the title lists the items in the order they arrived, "GPU,
    // CPU", and not in a fixed one.
    emit gpu.overHeat(DeviceType::GpuCooler);
    emit cpu.overHeat(DeviceType::CpuCooler);
    QVERIFY(warning->isShown());
    QCOMPARE(warning->property("warningMessage").toString(), QStringLiteral("GPU, CPU overheating alert"));
    // The items are withdrawn one at a time, and the warning must be closed once the last one is
    // gone.
    emit gpu.noOverHeat(DeviceType::GpuCooler);
    emit cpu.noOverHeat(DeviceType::CpuCooler);
    QVERIFY(!warning->isShown());

    emit lighting.unDetected(DeviceType::Lighting);
    emit cpu.unDetected(DeviceType::CpuCooler);
    QVERIFY(undetected->isShown());
    QCOMPARE(undetected->messageText(), QStringLiteral("Lighting, CPU Cooler are "));
    emit lighting.detected(DeviceType::Lighting);
    emit cpu.detected(DeviceType::CpuCooler);
    QVERIFY(!undetected->isShown());
    // The list was emptied just before, so the new report stands alone and takes the singular:
    // "GPU Cooler is ".
    emit gpu.unDetected(DeviceType::GpuCooler);
    QCOMPARE(undetected->messageText(), QStringLiteral("GPU Cooler is "));

    // The fixture's default state accepts notifications, so the indicator is not held back and
    // must show the level that came from the model.
    emit lighting.brightnessLevelChangedWidget(77, NotificationType::Lighting);
    Notification *indicator = f.window(NotificationType::Lighting);
    QVERIFY(indicator->isShown());
    QCOMPARE(indicator->property("brightnessLevel").toInt(), 77);
}

// Creates the application object the views need and runs the test functions. The class is declared
// in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestNotificationWindows)
#include "tst_notificationwindows.moc"
