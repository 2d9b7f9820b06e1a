// The five notification windows' QML components, each loaded from the scene's resources
// into a frameless, transparent, stay-on-top tool view as the notification manager shows
// them, on a real X display. Small stand-ins take the place of the window classes; any
// QML warning fails the test. Every card is saved as a PNG in the temporary folder
// (notifyqml-<row>.png) for a look at the drawing.

#include "app/dashboardscene.h"
#include "app/sceneqml.h"
#include "quickitems.h"
#include "warningrecorder.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

namespace {

// Loads one notification component per test row into a real window and checks its size, text,
// focus, accessible name and drawn pixels, and what it does on mouse and key input. load() builds
// the fixture the component binds to, sets its properties and shows the view; the tests then find
// items by object name in m_loaded and drive them. The components report back through the
// fixture's close count and through SettingsFixture, which stands in as the desktop's handler for
// https links. init() empties both the warnings and the opened links before each row, and
// cleanup() destroys the view and fails the row on a recorded warning. The message builders come
// in pairs, one as displayed and one as read aloud, so their wordings must change together.
const QString kPhone = QStringLiteral("+1 800-555-0199");
const QString kFirmwareLink = QStringLiteral("https://downloads.example/lighting-firmware");
const QString kDownloadsPage = QStringLiteral("https://downloads.example/dashboard");

// The breaks set the line count that cards() expects: three of them give 4 lines for velmora, one
// gives 2 lines otherwise. Moving or adding a <br/> means changing that count in cards_data().
QString warningDescription(bool velmora)
{
    return velmora ? QStringLiteral("Overheating detected, restart your PC.<br/>If the problem persists, please shutdown the"
                                    "<br/>PC, and contact Support for further<br/>assistance: <u>%1</u>").arg(kPhone)
                   : QStringLiteral("Please shutdown the PC and contact support if<br/>overheating continues: <u>%1</u>").arg(kPhone);
}

// The same words as warningDescription() without tags, each break turned into a space. It is set
// on the fixture and is also the expected tail of the accessible name, which is compared exactly.
QString warningDescriptionRead(bool velmora)
{
    return velmora ? QStringLiteral("Overheating detected, restart your PC. If the problem persists, please shutdown the "
                                    "PC, and contact Support for further assistance: %1").arg(kPhone)
                   : QStringLiteral("Please shutdown the PC and contact support if overheating continues: %1").arg(kPhone);
}

// The items must bring their own verb and trailing space, as in "Lighting is ", because the fixed
// text follows directly. The parentheses make arg() work on the chosen template only, so the items
// are never scanned for place markers. Two breaks give 3 lines for velmora, one gives 2 otherwise.
QString undetectedMessage(const QString &items, bool velmora)
{
    return items + (velmora ? QStringLiteral("not being detected, restart your<br/>PC. If the problem persists, please contact "
                                             "Support<br/>for further assistance: <u>%1</u>")
                            : QStringLiteral("not being detected. Please contact<br/>Support for further assistance: <u>%1</u>"))
                       .arg(kPhone);
}

QString undetectedMessageRead(const QString &items, bool velmora)
{
    return items + (velmora ? QStringLiteral("not being detected, restart your PC. If the problem persists, please contact "
                                             "Support for further assistance: %1")
                            : QStringLiteral("not being detected. Please contact Support for further assistance: %1"))
                       .arg(kPhone);
}

const QString kUnsupportedSystem = QStringLiteral("Pellix Dashboard has been installed to unsupported system.");
// The arg() call binds to the first literal alone, before the pieces are joined. HTML collapses
// the run of 41 spaces, so the single <br> accounts for the 2 lines expected in cards_data().
// kFirmwareLink has to stay defined above: constants at this level are initialised in order of
// definition.
const QString kFirmwareMessage = QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please<br>proceed to "
                                                "<font color=\"#ffff00\"><a href=\"%1\">Link</a></font>")
                                     .arg(kFirmwareLink)
    + QString(41, QLatin1Char(' ')) + QStringLiteral("to update the Firmware with the latest version.");
// The two spaces before "Link" are part of the string; the accessible name is compared character
// by character, so they must come through unchanged.
const QString kFirmwareMessageRead = QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please proceed to  "
                                                    "Link to update the Firmware with the latest version.");
// AbnormalFixture has no text properties, so nothing hands this wording to the component: it must
// produce the same text by itself.
const QString kAbnormalRead = QStringLiteral("Abnormal cooling behavior detected, shutdown your PC and restart it. If the "
                                             "problem persists, please contact Support for further assistance: %1")
                                  .arg(kPhone);

// Maps the item's whole box, not only its position, so a scale or an offset of a parent in between
// is included. cards() relies on this to compare items that have different parents.
QRectF rectIn(QQuickItem *item, QQuickItem *root)
{
    return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
}

// Pixels of the picture inside rect whose colour is within 0x30 per channel of colour.
int pixelsOf(const QImage &picture, const QRectF &rect, const QColor &colour)
{
    int count = 0;
    // toAlignedRect() grows the area to whole pixels and the intersection keeps pixel() inside the
    // picture. QRect's bottom() and right() are inclusive, hence <= in the loops; an empty area
    // runs no loop and gives 0. Item units are used as pixel positions, which needs a picture at
    // scale 1; cards() checks that through the size of the shot.
    const QRect area = rect.toAlignedRect().intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The tolerance of 0x30 is 48 per channel, so softened glyph edges count too. For
            // #FF0A0A a pixel passes with red at least 207 and green and blue at most 58.
            const QRgb pixel = picture.pixel(x, y);
            if (qAbs(qRed(pixel) - colour.red()) <= 0x30 && qAbs(qGreen(pixel) - colour.green()) <= 0x30
                && qAbs(qBlue(pixel) - colour.blue()) <= 0x30)
                ++count;
        }
    }
    return count;
}

} // namespace

// Test fixtures standing in for the window classes: the properties and invokables their
// components read, writable here so the test can set them, and a count of onCloseWidget().
class NotificationFixture : public QObject
{
    Q_OBJECT
public:
    // Kept in the base class so that the tests can read it through m_loaded.fixture whatever
    // component is loaded.
    int closeCount = 0;
public slots:
    void onCloseWidget() { ++closeCount; }
};

// The sizes are fixed at construction and have no change signal, so QML gets them by calling the
// invokables and is not told of changes. UndetectedDeviceFixture derives from the plain base
// instead and offers no size.
class SizedNotificationFixture : public NotificationFixture
{
    Q_OBJECT
public:
    SizedNotificationFixture(int width, int height) : m_width(width), m_height(height) {}
    Q_INVOKABLE int getWidth() const { return m_width; }
    Q_INVOKABLE int getHeight() const { return m_height; }

private:
    int m_width;
    int m_height;
};

// The MEMBER properties emit their NOTIFY signal when written through setProperty() with a new
// value. Assigning to the public fields directly emits nothing and would leave the bindings of a
// shown card stale, which is why the tests use setProperty().
class WarningFixture : public SizedNotificationFixture
{
    Q_OBJECT
    Q_PROPERTY(QString warningMessage MEMBER warningMessage NOTIFY warningMessageChanged)
    Q_PROPERTY(QString warningDescription MEMBER warningDescription NOTIFY warningDescriptionChanged)
    Q_PROPERTY(QString warningDescriptionRead MEMBER warningDescriptionRead NOTIFY warningDescriptionReadChanged)
    Q_PROPERTY(int windowsHeight MEMBER windowsHeight NOTIFY windowsHeightChanged)
public:
    WarningFixture() : SizedNotificationFixture(521, 400) {}
    QString warningMessage;
    QString warningDescription;
    QString warningDescriptionRead;
    // Differs from the 400 that getHeight() returns: the card's height is expected to follow this
    // property, 328 by default and 380 in the velmora row.
    int windowsHeight = 328;
signals:
    void warningMessageChanged();
    void warningDescriptionChanged();
    void warningDescriptionReadChanged();
    void windowsHeightChanged();
};

class LightingFixture : public SizedNotificationFixture
{
    Q_OBJECT
    Q_PROPERTY(int brightnessLevel MEMBER brightnessLevel NOTIFY brightnessLevelChanged)
public:
    LightingFixture() : SizedNotificationFixture(276, 50) {}
    // Runs from 0 to 255 for an empty to a full bar; brightnessBar() also sets 300 to check that
    // the fill stops at its full width.
    int brightnessLevel = 0;
signals:
    void brightnessLevelChanged();
};

class UndetectedDeviceFixture : public NotificationFixture
{
    Q_OBJECT
    Q_PROPERTY(QString message MEMBER message NOTIFY messageChanged)
    Q_PROPERTY(QString messageRead MEMBER messageRead NOTIFY messageReadChanged)
public:
    QString message;
    QString messageRead;
signals:
    void messageChanged();
    void messageReadChanged();
};

class InstallFixture : public SizedNotificationFixture
{
    Q_OBJECT
    Q_PROPERTY(QString installMessage MEMBER installMessage NOTIFY installMessageChanged)
    Q_PROPERTY(QString installMessageRead MEMBER installMessageRead NOTIFY installMessageReadChanged)
    Q_PROPERTY(bool isHardwareConected MEMBER isHardwareConected NOTIFY isHardwareConectedChanged)
public:
    InstallFixture() : SizedNotificationFixture(550, 300) {}
    QString installMessage;
    QString installMessageRead;
    // The spelling is the property name used by the tests' property maps, so it has to match in
    // all of them. True stands for the installation alert, whose OK opens the downloads page;
    // false stands for the firmware alert.
    bool isHardwareConected = true;
signals:
    void installMessageChanged();
    void installMessageReadChanged();
    void isHardwareConectedChanged();
};

class AbnormalFixture : public SizedNotificationFixture
{
    Q_OBJECT
public:
    AbnormalFixture() : SizedNotificationFixture(515, 356) {}
};

// The settings' downloads page, and the URLs the components hand to the desktop.
class SettingsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString downloadsPageUrl MEMBER downloadsPageUrl CONSTANT)
public:
    QString downloadsPageUrl = kDownloadsPage;
    // In order of opening and with duplicates kept, so a link opened twice shows up in a
    // comparison. init() empties it before each row.
    QList<QUrl> openedUrls;
public slots:
    // Called by name through the meta-object system, so it has to remain a slot or invokable
    // taking a single QUrl.
    void openUrl(const QUrl &url) { openedUrls.append(url); }
};

// One component in its own view, as the window classes show it.
struct LoadedNotification {
    // Declared before the view because members are destroyed in reverse order: the view, whose
    // bindings read the fixture, goes first even without cleanup().
    std::unique_ptr<NotificationFixture> fixture;
    std::unique_ptr<QQuickView> view;
    // Owned by the view and not to be deleted; it dangles once the view is reset, so cleanup()
    // sets it back to null.
    QQuickItem *root = nullptr;

    QQuickItem *item(const QString &objectName) const { return findItem(root, objectName); }
};

class TestNotificationQml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cards_data();
    void cards();
    void closeButtonAndEscapeClose_data();
    void closeButtonAndEscapeClose();
    void okButtonConfirms_data();
    void okButtonConfirms();
    void firmwareLinkOpensInTheBrowser();
    void installTitleFollowsTheHardwareState();
    void warningFollowsTheModel();
    void brightnessBar_data();
    void brightnessBar();

private:
    void load(const QString &component, const QVariantMap &properties);
    void click(QQuickItem *target);

    std::unique_ptr<WarningRecorder> m_warnings;
    // Both the URL handler and the context of each view hold a plain pointer to this object. It is
    // declared before m_loaded and so outlives the view.
    SettingsFixture m_settings;
    LoadedNotification m_loaded;
};

void TestNotificationQml::initTestCase()
{
    m_warnings = std::make_unique<WarningRecorder>();
    DashboardScene::loadFonts();
    // Has to run before the first load(), which reads the components from qrc:/Components.
    registerSceneQml();
    // Diverts https links, and only that scheme, to m_settings for the whole run, so that no
    // browser starts. Both the firmware link and the downloads page are https addresses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_settings, "openUrl");
}

void TestNotificationQml::cleanupTestCase()
{
    // The handler is a plain pointer to m_settings, so it is taken out while that object still
    // exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    m_warnings.reset();
}

void TestNotificationQml::init()
{
    // Each row is judged on its own warnings only; what an earlier row recorded has already been
    // reported by its cleanup().
    m_warnings->clear();
    m_settings.openedUrls.clear();
}

void TestNotificationQml::cleanup()
{
    // The view first: its bindings read the fixture until it is gone.
    m_loaded.view.reset();
    m_loaded.fixture.reset();
    m_loaded.root = nullptr;
    // Checked after the teardown so that warnings written while the view and its bindings are
    // destroyed count as well. A failure here fails the row that has just run.
    QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
}

// Loads qrc:/Components/<component>.qml on a fixture with the given property values and
// shows it active, as the notification manager does.
void TestNotificationQml::load(const QString &component, const QVariantMap &properties)
{
    // The name under which the component's QML looks up its model. It differs per component and
    // must match the QML to the letter, "ligtingNotification" included.
    QString contextName;
    if (component == QLatin1String("WarningNotification")) {
        m_loaded.fixture = std::make_unique<WarningFixture>();
        contextName = QStringLiteral("warningNotification");
    } else if (component == QLatin1String("LightingNotification")) {
        m_loaded.fixture = std::make_unique<LightingFixture>();
        contextName = QStringLiteral("ligtingNotification");
    } else if (component == QLatin1String("UndetecedDeviceNotification")) {
        m_loaded.fixture = std::make_unique<UndetectedDeviceFixture>();
        contextName = QStringLiteral("undetectedDeviceNotification");
    } else if (component == QLatin1String("InstallAllSystemNotification")) {
        m_loaded.fixture = std::make_unique<InstallFixture>();
        contextName = QStringLiteral("installNotification");
    } else {
        // An unknown component name ends here as a failure. QCOMPARE returns from load() only, not
        // from the calling test, which is why the callers look at currentTestFailed() before using
        // m_loaded.
        QCOMPARE(component, QStringLiteral("AbnormalCoolingNotification"));
        m_loaded.fixture = std::make_unique<AbnormalFixture>();
        contextName = QStringLiteral("abnormalNotification");
    }
    // Set before the QML is loaded, so the first evaluation of the bindings already sees the row's
    // values. setProperty() returns false for a name the fixture does not declare, so a misspelt
    // key fails the row. An empty map leaves the fixture's defaults.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        QVERIFY2(m_loaded.fixture->setProperty(it.key().toLatin1(), it.value()), qPrintable(it.key()));

    m_loaded.view = std::make_unique<QQuickView>();
    QQuickView &view = *m_loaded.view;
    // Both context properties have to be in place before setSource(): a binding evaluated without
    // them would write a reference error, and cleanup() would fail the row.
    view.rootContext()->setContextProperty(contextName, m_loaded.fixture.get());
    view.rootContext()->setContextProperty(QStringLiteral("appSettings"), &m_settings);
    view.setSource(QUrl(QStringLiteral("qrc:/Components/%1.qml").arg(component)));
    // A qrc source is loaded synchronously, so the status is final here and needs no waiting.
    QCOMPARE(view.status(), QQuickView::Ready);
    view.setColor(Qt::transparent);
    view.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view.show();
    view.requestActivate();
    // Active focus and key events need an active window; without this wait the focus checks and
    // keyClick() calls would depend on the window manager's timing.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // Set last, so root stays null when a check above has failed.
    m_loaded.root = view.rootObject();
    QVERIFY(m_loaded.root);
}

// Clicks the middle of the item, for a 20 x 20 button 10 pixels in from its corner, in window
// coordinates. A missing or hidden target fails here instead of sending the click to whatever lies
// under that point. Such a failure returns from click() only; the caller goes on to its own
// checks.
void TestNotificationQml::click(QQuickItem *target)
{
    QVERIFY(target);
    QVERIFY(target->isVisible());
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_loaded.view.get(), Qt::LeftButton, {}, centre.toPoint());
}

// Each card at its size and in its colours, focused, named for assistive technology, its
// parts inside the card and apart from each other, its message broken only where the text
// breaks it, and its title and icon drawn.
void TestNotificationQml::cards_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<int>("messageLines");

    // Gives the rows "warning-other" and "warning-velmora". The height goes into windowsHeight and
    // comes back in the expected size, so the row checks that the card follows its model.
    for (bool velmora : {false, true}) {
        const QString title = velmora ? QStringLiteral("Overheating alert") : QStringLiteral("CPU, GPU overheating alert");
        QTest::addRow("warning-%s", velmora ? "velmora" : "other")
            << "WarningNotification"
            << QVariantMap{{"warningMessage", title}, {"warningDescription", warningDescription(velmora)},
                           {"warningDescriptionRead", warningDescriptionRead(velmora)},
                           {"windowsHeight", velmora ? 380 : 328}}
            << QSize(521, velmora ? 380 : 328) << title << title + ". " + warningDescriptionRead(velmora)
            << (velmora ? 4 : 2);
    }

    struct Undetected {
        const char *row;
        QString items;
        bool velmora;
        int lines;
    };
    // The line counts follow the breaks in undetectedMessage(), not the length of the items: the
    // row listing three devices still has to fit into 2 lines.
    const QList<Undetected> undetected = {
        {"undetected-other-one", QStringLiteral("Lighting is "), false, 2},
        {"undetected-other-all", QStringLiteral("CPU Cooler, GPU Cooler, Lighting are "), false, 2},
        {"undetected-velmora-one", QStringLiteral("Cooling System is "), true, 3},
        {"undetected-velmora-all", QStringLiteral("Cooling System, Lighting are "), true, 3},
    };
    for (const Undetected &row : undetected) {
        QTest::newRow(row.row) << "UndetecedDeviceNotification"
                               << QVariantMap{{"message", undetectedMessage(row.items, row.velmora)},
                                              {"messageRead", undetectedMessageRead(row.items, row.velmora)}}
                               << QSize(484, 322) << "Device not detected"
                               << "Device not detected. " + undetectedMessageRead(row.items, row.velmora) << row.lines;
    }

    // Without properties: title, message and accessible name all have to come from the component.
    QTest::newRow("abnormal") << "AbnormalCoolingNotification" << QVariantMap() << QSize(515, 356)
                              << "Abnormal Cooling Behavior" << "Abnormal Cooling Behavior. " + kAbnormalRead << 3;
    QTest::newRow("install-unsupported")
        << "InstallAllSystemNotification"
        << QVariantMap{{"installMessage", kUnsupportedSystem}, {"installMessageRead", kUnsupportedSystem},
                       {"isHardwareConected", true}}
        << QSize(550, 300) << "Installation alert" << "Installation alert. " + kUnsupportedSystem << 1;
    QTest::newRow("install-firmware")
        << "InstallAllSystemNotification"
        << QVariantMap{{"installMessage", kFirmwareMessage}, {"installMessageRead", kFirmwareMessageRead},
                       {"isHardwareConected", false}}
        << QSize(550, 300) << "Firmware Update" << "Firmware Update. " + kFirmwareMessageRead << 2;
}

void TestNotificationQml::cards()
{
    QFETCH(QString, component);
    QFETCH(QVariantMap, properties);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, accessibleName);
    QFETCH(int, messageLines);

    load(component, properties);
    // The checks in load() return from that function only; going on would use a null root.
    if (QTest::currentTestFailed())
        return;
    QQuickItem *root = m_loaded.root;
    QCOMPARE(root->size(), QSizeF(size));
    // By default a QQuickView takes the size of its root object, so the window has to match the
    // card exactly.
    QCOMPARE(m_loaded.view->size(), size);
    QCOMPARE(root->property("radius").toReal(), 8.0);
    QCOMPARE(root->property("color").value<QColor>(), QColor("#1F1F1F"));
    // "border" is a grouped property: its value is an object, whose own colour and width are read
    // through a second property() call.
    QCOMPARE(root->property("border").value<QObject *>()->property("color").value<QColor>(), QColor("#4B4B4C"));
    QCOMPARE(root->property("border").value<QObject *>()->property("width").toReal(), 1.0);
    // The card itself must take the focus when shown, because Escape, Enter and Space are sent to
    // it without a click first.
    QVERIFY(root->hasActiveFocus());

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(root);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);

    QQuickItem *titleText = m_loaded.item(QStringLiteral("title"));
    QVERIFY(titleText);
    QCOMPARE(titleText->property("text").toString(), title);
    QCOMPARE(titleText->property("color").value<QColor>(), QColor("#FF0A0A"));
    QCOMPARE(titleText->property("font").value<QFont>().family(), QStringLiteral("Saira"));
    QCOMPARE(titleText->property("lineCount").toInt(), 1);

    QQuickItem *message = m_loaded.item(QStringLiteral("message"));
    QVERIFY(message);
    QCOMPARE(message->property("font").value<QFont>().family(), QStringLiteral("Saira"));
    QCOMPARE(message->property("lineCount").toInt(), messageLines);
    // Together with the line count this shows that only the text's own breaks are used: an extra
    // wrap would raise lineCount, and a line too long to fit would make contentWidth exceed the
    // width.
    QVERIFY(message->property("contentWidth").toReal() <= message->width());

    QQuickItem *icon = m_loaded.item(QStringLiteral("titleIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->property("status").toInt(), 1); // Image.Ready

    // Nothing leaves the card (nor touches its border), nothing overlaps.
    QList<QQuickItem *> parts = {m_loaded.item(QStringLiteral("closeButton")), icon, titleText, message,
                                 m_loaded.item(QStringLiteral("okButton"))};
    // The two buttons are not checked for null before this point, so a lookup that found nothing
    // is dropped here and the loops can use each entry.
    parts.removeAll(nullptr);
    // A margin of 4 on each side: for a card of 521 x 328 the parts must lie within x 4 to 517 and
    // y 4 to 324.
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4);
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts[i]->isVisible())
            continue;
        const QRectF rect = rectIn(parts[i], root);
        QVERIFY2(inside.contains(rect), qPrintable(parts[i]->objectName()));
        // Starting at i + 1 compares each pair once. QRectF::intersects() is false for boxes that
        // merely share an edge, so parts may touch but not overlap. Hidden parts are left out, as
        // they take up no visible room.
        for (int j = i + 1; j < parts.size(); ++j) {
            if (parts[j]->isVisible())
                QVERIFY2(!rect.intersects(rectIn(parts[j], root)),
                         qPrintable(parts[i]->objectName() + " overlaps " + parts[j]->objectName()));
        }
    }
    // The checks above use the item's box; this one makes sure that the text does not run out
    // below it.
    QVERIFY(message->height() >= message->property("contentHeight").toReal());

    const QImage shot = m_loaded.view->grabWindow();
    QCOMPARE(shot.size(), size);
    // Named after the data row, so rows do not overwrite each other, while a new run replaces the
    // pictures of the last one.
    const QString path = QDir::temp().filePath(QStringLiteral("notifyqml-%1.png").arg(QTest::currentDataTag()));
    QVERIFY(shot.save(path));
    qInfo("Screenshot: %s", qPrintable(path));
    const QColor red("#FF0A0A");
    // The counts only tell drawn from not drawn. The card's #1F1F1F is 224 away from red and white
    // in the red channel, far beyond the tolerance of 48, so the background adds nothing.
    QVERIFY2(pixelsOf(shot, rectIn(titleText, root), red) > 50, "title not drawn red");
    QVERIFY2(pixelsOf(shot, rectIn(icon, root), red) > 50, "icon not drawn");
    QVERIFY2(pixelsOf(shot, rectIn(message, root), Qt::white) > 200, "message not drawn");
}

void TestNotificationQml::closeButtonAndEscapeClose_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<bool>("byKey");

    for (const char *component : {"WarningNotification", "UndetecedDeviceNotification", "AbnormalCoolingNotification"}) {
        QTest::addRow("%s-button", component) << component << false;
        QTest::addRow("%s-escape", component) << component << true;
    }
    // Escape only: this card keeps its close button hidden, which okButtonConfirms() checks, so
    // there is nothing to click.
    QTest::addRow("install-escape") << "InstallAllSystemNotification" << true;
}

void TestNotificationQml::closeButtonAndEscapeClose()
{
    QFETCH(QString, component);
    QFETCH(bool, byKey);

    // No properties, so the cards run on the fixtures' defaults, with empty messages; closing must
    // not depend on the text.
    load(component, {});
    if (QTest::currentTestFailed())
        return;
    QQuickItem *close = m_loaded.item(QStringLiteral("closeButton"));
    // Required in the Escape rows too, so the item has to exist in the install card as well, even
    // though it is hidden there.
    QVERIFY(close);
    if (byKey) {
        QTest::keyClick(m_loaded.view.get(), Qt::Key_Escape);
    } else {
        QCOMPARE(close->size(), QSizeF(20, 20));
        QCOMPARE(close->property("source").toUrl(), QUrl(QStringLiteral("qrc:/asset/close_icon.png")));
        click(close);
    }
    // Exactly one call: a key or click handled by both the button and the card would give 2.
    QCOMPARE(m_loaded.fixture->closeCount, 1);
    QVERIFY(m_settings.openedUrls.isEmpty());
}

// OK by mouse or key, on the button or on the card just shown: the installation alert opens
// the downloads page first, the firmware alert only closes.
void TestNotificationQml::okButtonConfirms_data()
{
    QTest::addColumn<bool>("hardwareConnected");
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::addColumn<bool>("focusOnButton");
    QTest::addColumn<QList<QUrl>>("opened");

    const QList<QUrl> downloads = {QUrl(kDownloadsPage)};
    QTest::newRow("installation, click") << true << 0 << false << downloads;
    QTest::newRow("installation, Enter on the button") << true << int(Qt::Key_Enter) << true << downloads;
    QTest::newRow("installation, Return on the button") << true << int(Qt::Key_Return) << true << downloads;
    QTest::newRow("installation, Space on the button") << true << int(Qt::Key_Space) << true << downloads;
    // In the "on the card" rows no Tab is sent, so the key arrives at the card that took the focus
    // when it was shown.
    QTest::newRow("installation, Enter on the card") << true << int(Qt::Key_Enter) << false << downloads;
    QTest::newRow("installation, Space on the card") << true << int(Qt::Key_Space) << false << downloads;
    QTest::newRow("firmware, click") << false << 0 << false << QList<QUrl>();
    QTest::newRow("firmware, Enter on the button") << false << int(Qt::Key_Enter) << true << QList<QUrl>();
    QTest::newRow("firmware, Space on the card") << false << int(Qt::Key_Space) << false << QList<QUrl>();
}

void TestNotificationQml::okButtonConfirms()
{
    QFETCH(bool, hardwareConnected);
    QFETCH(int, key);
    QFETCH(bool, focusOnButton);
    QFETCH(QList<QUrl>, opened);

    load(QStringLiteral("InstallAllSystemNotification"),
         {{"installMessage", kUnsupportedSystem}, {"isHardwareConected", hardwareConnected}});
    if (QTest::currentTestFailed())
        return;
    QQuickItem *ok = m_loaded.item(QStringLiteral("okButton"));
    QVERIFY(ok);
    QCOMPARE(ok->size(), QSizeF(100, 40));
    QCOMPARE(ok->property("color").value<QColor>(), QColor("#F7EC2B"));
    QVERIFY(!m_loaded.item(QStringLiteral("closeButton"))->isVisible());

    if (focusOnButton) {
        // A single Tab from the freshly shown card has to reach the button; another focusable item
        // in between would fail the next check.
        QTest::keyClick(m_loaded.view.get(), Qt::Key_Tab);
        QVERIFY(ok->hasActiveFocus());
    }
    if (key == 0)
        click(ok);
    else
        QTest::keyClick(m_loaded.view.get(), Qt::Key(key));
    // Compares the whole list, so an address opened twice fails, as does one opened by the
    // firmware alert.
    QCOMPARE(m_settings.openedUrls, opened);
    QCOMPARE(m_loaded.fixture->closeCount, 1);
}

// The link of the firmware alert opens the firmware download and leaves the alert open.
void TestNotificationQml::firmwareLinkOpensInTheBrowser()
{
    load(QStringLiteral("InstallAllSystemNotification"),
         {{"installMessage", kFirmwareMessage}, {"installMessageRead", kFirmwareMessageRead}, {"isHardwareConected", false}});
    if (QTest::currentTestFailed())
        return;
    QQuickItem *message = m_loaded.item(QStringLiteral("message"));
    QVERIFY(message);

    // Negative means not found yet. The link's position depends on font and layout, so the message
    // is probed on a grid of 2 pixels, row by row. The break leaves the inner loop only; the outer
    // one ends through its test of linkPoint.x().
    QPointF linkPoint(-1, -1);
    for (qreal y = 1; y < message->height() && linkPoint.x() < 0; y += 2) {
        for (qreal x = 1; x < message->width(); x += 2) {
            QString link;
            // linkAt() is reached through the meta-object system, as the item is known here only
            // as a QQuickItem. The argument types have to match its signature, or the call returns
            // false.
            QVERIFY(QMetaObject::invokeMethod(message, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y)));
            if (!link.isEmpty()) {
                QCOMPARE(link, kFirmwareLink);
                // The first hit lies at the link's upper left edge; 3 pixels further in, rounding
                // to whole pixels cannot push the click off it. A hit at (101, 21) is clicked at
                // (104, 24).
                linkPoint = QPointF(x + 3, y + 3);
                break;
            }
        }
    }
    QVERIFY2(linkPoint.x() >= 0, "no link in the message");
    QTest::mouseClick(m_loaded.view.get(), Qt::LeftButton, {}, message->mapToScene(linkPoint).toPoint());
    QCOMPARE(m_settings.openedUrls, QList<QUrl>{QUrl(kFirmwareLink)});
    QCOMPARE(m_loaded.fixture->closeCount, 0);
}

void TestNotificationQml::installTitleFollowsTheHardwareState()
{
    load(QStringLiteral("InstallAllSystemNotification"),
         {{"installMessage", kUnsupportedSystem}, {"installMessageRead", kUnsupportedSystem}, {"isHardwareConected", true}});
    if (QTest::currentTestFailed())
        return;
    QQuickItem *title = m_loaded.item(QStringLiteral("title"));
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), QStringLiteral("Installation alert"));

    // The change signal is emitted inside setProperty() and the bindings are evaluated at once, so
    // the title can be compared without waiting. Only the first part of the accessible name
    // changes, since installMessageRead is left alone.
    m_loaded.fixture->setProperty("isHardwareConected", false);
    QCOMPARE(title->property("text").toString(), QStringLiteral("Firmware Update"));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_loaded.root)->text(QAccessible::Name),
             "Firmware Update. " + kUnsupportedSystem);
}

// The model changing while the warning shows: the card and its window follow at once.
void TestNotificationQml::warningFollowsTheModel()
{
    load(QStringLiteral("WarningNotification"),
         {{"warningMessage", "GPU overheating alert"}, {"warningDescription", warningDescription(false)},
          {"warningDescriptionRead", warningDescriptionRead(false)}, {"windowsHeight", 328}});
    if (QTest::currentTestFailed())
        return;
    QQuickItem *message = m_loaded.item(QStringLiteral("message"));
    QVERIFY(message);
    QCOMPARE(message->property("lineCount").toInt(), 2);

    m_loaded.fixture->setProperty("warningDescription", warningDescription(true));
    m_loaded.fixture->setProperty("windowsHeight", 380);
    QCOMPARE(m_loaded.root->height(), 380.0);
    // The card's height changes with the binding, but the window's size may have to pass through
    // the window system, so it gets up to 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded.view->height(), 380, 5000);
    QCOMPARE(message->property("lineCount").toInt(), 4);
    // 376 is the same margin of 4 that cards() demands, here after the card has grown while shown.
    QVERIFY(rectIn(message, m_loaded.root).bottom() < 380 - 4);
}

void TestNotificationQml::brightnessBar_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qreal>("filled");
    QTest::addColumn<QString>("accessibleName");

    // The bar is 194 wide, so the fill is 194 * level / 255: level 128 gives about 97.4, and 128 /
    // 255 is 50.2 %, read as 50 %. Level 300 would give about 228 and 118 %, so width and name
    // must both be capped.
    QTest::newRow("0") << 0 << 0.0 << "Brightness. 0 %";
    QTest::newRow("128") << 128 << 194.0 * 128 / 255 << "Brightness. 50 %";
    QTest::newRow("255") << 255 << 194.0 << "Brightness. 100 %";
    QTest::newRow("beyond 255") << 300 << 194.0 << "Brightness. 100 %";
}

void TestNotificationQml::brightnessBar()
{
    QFETCH(int, level);
    QFETCH(qreal, filled);
    QFETCH(QString, accessibleName);

    load(QStringLiteral("LightingNotification"), {{"brightnessLevel", level}});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_loaded.root->size(), QSizeF(276, 50));
    QCOMPARE(m_loaded.root->property("radius").toReal(), 8.0);
    QVERIFY(m_loaded.root->hasActiveFocus());
    QQuickItem *bar = m_loaded.item(QStringLiteral("brightnessBar"));
    QQuickItem *fill = m_loaded.item(QStringLiteral("brightnessFill"));
    QVERIFY(bar);
    QVERIFY(fill);
    QCOMPARE(bar->size(), QSizeF(194, 5));
    // QCOMPARE compares floating-point values with a tolerance, so rounding in the component's own
    // formula does no harm.
    QCOMPARE(fill->width(), filled);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_loaded.root)->text(QAccessible::Name), accessibleName);

    const QImage shot = m_loaded.view->grabWindow();
    const QString path = QDir::temp().filePath(QStringLiteral("notifyqml-lighting-%1.png").arg(level));
    QVERIFY(shot.save(path));
    qInfo("Screenshot: %s", qPrintable(path));
    // The area left of the bar over the full height of the card; its left edge is taken from the
    // laid-out bar, so it moves with the layout.
    const QRectF icon(0, 0, bar->mapToItem(m_loaded.root, QPointF(0, 0)).x(), 50);
    QVERIFY2(pixelsOf(shot, icon, Qt::white) > 30, "sun not drawn");
    const QRectF barRect = rectIn(bar, m_loaded.root);
    // Compares two truth values: white must appear in the bar exactly when the level is above 0.
    // The empty track therefore has to stay outside the tolerance around white.
    QCOMPARE(pixelsOf(shot, barRect, Qt::white) > 0, level > 0);
}

int main(int argc, char **argv)
{
    // The scene's QML lives in the dashboard's static library, which registers it on request.
    QGuiApplication application(argc, argv);
    // Created after the application and so destroyed before it, as its windows need a living
    // QGuiApplication. qExec() returns a nonzero value when tests fail, which becomes the exit
    // code.
    TestNotificationQml test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notificationqml.moc"
