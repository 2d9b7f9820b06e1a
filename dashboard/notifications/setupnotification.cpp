/*
 * Collects a window's values through chained setters and applies them in one go on the first
 * build(). Derived builders call the setters in their constructors and supply createWindow() and
 * placeOnScreen().
 */
#include "notifications/setupnotification.h"

#include <utility>

SetupNotification::SetupNotification(AppSettings *settings, Notification::StateQuery stateQuery)
    : m_settings(settings)
    , m_stateQuery(std::move(stateQuery))
{
}

SetupNotification::~SetupNotification() = default;

SetupNotification &SetupNotification::setContextName(const QString &contextName)
{
    m_contextName = contextName;
    return *this;
}

SetupNotification &SetupNotification::setSource(const QUrl &source)
{
    m_source = source;
    return *this;
}

SetupNotification &SetupNotification::setAutoClose(int seconds)
{
    m_autoCloseSeconds = seconds;
    return *this;
}

SetupNotification &SetupNotification::setType(NotificationType::Type type)
{
    m_type = type;
    return *this;
}

SetupNotification &SetupNotification::setAvailableGeometry(const QRect &available)
{
    m_available = available;
    return *this;
}

Notification *SetupNotification::build()
{
    // Values set after the first build() no longer reach the window, since they are handed over
    // only once, below.
    if (m_window)
        return m_window;
    m_window = createWindow();
    m_window->m_contextName = m_contextName;
    // placeOnScreen() counts from the area's own corner, so a y of 342 in an area that starts at y
    // = 40 becomes 382.
    m_window->m_geometry = placeOnScreen(m_available.width(), m_available.height()).translated(m_available.topLeft());
    m_window->m_source = m_source;
    m_window->m_autoCloseSeconds = m_autoCloseSeconds;
    m_window->m_type = m_type;
    m_window->m_settings = m_settings;
    m_window->m_stateQuery = m_stateQuery;
    // Comes last, so that the view is created with all the values above in place.
    m_window->createView();
    return m_window;
}
