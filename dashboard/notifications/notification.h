#pragma once

#include "core/notificationtype.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class AppSettings;
class QQuickView;
class QTimer;

// One notification window: a frameless Qt Quick view of its own that stays on top of
// the other windows, made once by its builder (SetupNotification) and then hidden and
// shown for the life of the process. The view publishes this object to its QML under
// the builder's context name.
//
// The object itself is a plain QObject: only its view is ever on screen.
class Notification : public QObject
{
    Q_OBJECT
public:
    // The desktop's do-not-disturb state, numbered as in UserNotificationState.
    using StateQuery = std::function<int()>;

    ~Notification() override;

    NotificationType::Type type() const { return m_type; }
    QString contextName() const { return m_contextName; }
    QUrl source() const { return m_source; }
    QRect geometry() const { return m_geometry; }
    int autoCloseSeconds() const { return m_autoCloseSeconds; }
    QQuickView *view() const { return m_view.get(); }
    bool isShown() const { return m_isShown; }
    // The composed message of the warning and undetected-device windows; empty for the
    // others.
    QString messageText() const { return m_messageText; }
    bool isVelmora() const { return m_isVelmora; }
    // Announces the change even when the value stays, so the texts refresh.
    void setIsVelmora(bool isVelmora);

    // Hands the window its data: the item list, the brightness or the alert texts.
    virtual void setData(const QVariant &data) = 0;

    // Shows the view, modal unless modeless. The brightness indicator is the only
    // window the do-not-disturb state holds back, and the only one that closes by
    // itself: each call while it is shown pushes its close further.
    void showWindow(bool modeless);

signals:
    void isVelmoraChanged();

public slots:
    void onCloseWidget();
    void closeApp();

protected:
    Notification();

    bool eventFilter(QObject *watched, QEvent *event) override;

    QString m_messageText;

private:
    friend class SetupNotification;

    // The builder's last step, once its values are in place.
    void createView();
    void onViewVisibleChanged(bool visible);
    // Gives the window the rounded shape of its card (the root item's radius).
    void updateShape();

    std::unique_ptr<QQuickView> m_view;
    QTimer *const m_autoCloseTimer;
    QRect m_geometry;
    int m_autoCloseSeconds = 0;
    NotificationType::Type m_type = NotificationType::Warning;
    QUrl m_source;
    QString m_contextName;
    bool m_isShown = false;
    bool m_isVelmora = true;
    AppSettings *m_settings = nullptr;
    StateQuery m_stateQuery;
};
