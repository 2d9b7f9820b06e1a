#pragma once

#include "notifications/notification.h"

#include <QRect>
#include <QString>
#include <QUrl>

class AppSettings;

// Builds one notification window: its type, QML component, the name it is published
// under, its auto-close time and its place on the screen. Each window class has a
// builder of its own that knows these values. The window is made on the first build()
// and belongs to the caller; later calls return the same window.
class SetupNotification
{
public:
    virtual ~SetupNotification();
    SetupNotification(const SetupNotification &) = delete;
    SetupNotification &operator=(const SetupNotification &) = delete;

    SetupNotification &setContextName(const QString &contextName);
    SetupNotification &setSource(const QUrl &source);
    SetupNotification &setAutoClose(int seconds);
    SetupNotification &setType(NotificationType::Type type);
    // The area of the screen the window is placed on: the primary screen's available
    // geometry.
    SetupNotification &setAvailableGeometry(const QRect &available);

    // The window's geometry on an available area of width W and height H, counted from
    // the area's top left corner.
    virtual QRect placeOnScreen(int availableWidth, int availableHeight) const = 0;

    virtual Notification *build();

protected:
    // settings are published to the window's QML as "appSettings"; without a state
    // query the window is shown as if the user accepted notifications.
    SetupNotification(AppSettings *settings, Notification::StateQuery stateQuery);

    virtual Notification *createWindow() const = 0;

private:
    AppSettings *const m_settings;
    const Notification::StateQuery m_stateQuery;
    QRect m_available;
    int m_autoCloseSeconds = 0;
    NotificationType::Type m_type = NotificationType::Warning;
    QUrl m_source;
    QString m_contextName;
    Notification *m_window = nullptr;
};
