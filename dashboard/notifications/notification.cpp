#include "notifications/notification.h"

#include "notifications/usernotificationstate.h"
#include "notifications/windowshape.h"
#include "settings/appsettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTimer>

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kAlphaBits = 8;

} // namespace

Notification::Notification()
    : m_autoCloseTimer(new QTimer(this))
{
    m_autoCloseTimer->setObjectName(QStringLiteral("autoCloseTimer"));
    m_autoCloseTimer->setSingleShot(true);
    connect(m_autoCloseTimer, &QTimer::timeout, this, &Notification::onCloseWidget);
}

// The view goes first: its QML reads this object to the end.
Notification::~Notification()
{
    m_view.reset();
}

void Notification::setIsVelmora(bool isVelmora)
{
    m_isVelmora = isVelmora;
    emit isVelmoraChanged();
}

void Notification::showWindow(bool modeless)
{
    const int state = m_stateQuery ? m_stateQuery() : UserNotificationState::AcceptsNotifications;
    qDebug("Do Not Disturb: %d", state);
    const bool isIndicator = m_type == NotificationType::Lighting;
    if (isIndicator
        && (state == UserNotificationState::Busy || state == UserNotificationState::RunningFullScreen))
        return;

    if (!m_isShown) {
        m_isShown = true;
        // Once modal, a window stays modal.
        if (!modeless)
            m_view->setModality(Qt::ApplicationModal);
        m_view->show();
        if (!isIndicator) {
            m_view->raise();
            m_view->requestActivate();
            return;
        }
    } else if (!isIndicator) {
        return;
    }
    m_autoCloseTimer->start(m_autoCloseSeconds * kMsPerSecond);
}

void Notification::onCloseWidget()
{
    m_autoCloseTimer->stop();
    m_view->hide();
    m_isShown = false;
}

void Notification::closeApp()
{
    QCoreApplication::quit();
}

// A close from the window manager (its close button, Alt+F4) hides the view like the
// window's own close button. Let through, it would destroy the view's native window
// and, with the main window in the tray, let the application take it for its last
// window closing and quit.
bool Notification::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view.get() && event->type() == QEvent::Close) {
        event->ignore();
        onCloseWidget();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Notification::createView()
{
    m_view = std::make_unique<QQuickView>();
    m_view->setGeometry(m_geometry);
    m_view->rootContext()->setContextProperty(m_contextName, this);
    if (m_settings)
        m_view->rootContext()->setContextProperty(QStringLiteral("appSettings"), m_settings);
    m_view->setSource(m_source);
    // The rounded corners need a surface that can be see-through.
    QSurfaceFormat format = m_view->format();
    format.setAlphaBufferSize(kAlphaBits);
    m_view->setFormat(format);
    m_view->setColor(Qt::transparent);
    m_view->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_view->installEventFilter(this);
    connect(m_view.get(), &QWindow::visibleChanged, this, &Notification::onViewVisibleChanged);
    connect(m_view.get(), &QWindow::widthChanged, this, &Notification::updateShape);
    connect(m_view.get(), &QWindow::heightChanged, this, &Notification::updateShape);
    updateShape();
}

void Notification::updateShape()
{
    const QQuickItem *card = m_view->rootObject();
    const int radius = card ? qRound(card->property("radius").toReal()) : 0;
    m_view->setMask(radius > 0 ? WindowShape::roundedRect(m_view->size(), radius) : QRegion());
}

// The view can be hidden behind the window's back (by the window manager or the
// session); it must then show again on the next data.
void Notification::onViewVisibleChanged(bool visible)
{
    if (visible)
        return;
    m_autoCloseTimer->stop();
    m_isShown = false;
}
