/*
 * Ties the application object to a local peer keyed by the program's file path; calls pass to the
 * peer, and its incoming messages are re-emitted here.
 */
#include "app/qtsingleapplication.h"

#include "app/qtlocalpeer.h"

// The base class comes first because applicationFilePath() needs an existing application object.
QtSingleApplication::QtSingleApplication(int &argc, char **argv, bool)
    : QApplication(argc, argv)
    , m_peer(new QtLocalPeer(applicationFilePath(), QtLocalPeer::defaultFolder(), this))
{
    connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
}

bool QtSingleApplication::isRunning()
{
    return m_peer->isClient();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    return m_peer->sendMessage(message, timeout);
}

QString QtSingleApplication::id() const
{
    return m_peer->applicationId();
}
