#pragma once

#include <QApplication>

class QtLocalPeer;

// The application object of a program that runs once per user: a second start asks
// isRunning(), hands its wish to the running instance with sendMessage() and ends;
// the running instance gets it as messageReceived(). The default id is the program's
// own file path, so copies installed in different folders do not see each other; the
// peer adds the user to it.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    // Qt 5's QApplication always has a graphical interface; the flag is accepted for
    // programs written against the component's interface and has no effect.
    QtSingleApplication(int &argc, char **argv, bool GUIenabled = true);

    // True while another instance runs; otherwise this one becomes the instance.
    bool isRunning();
    // True when the running instance acknowledged the message within timeout ms.
    bool sendMessage(const QString &message, int timeout = 5000);
    QString id() const;

signals:
    void messageReceived(const QString &message);

private:
    QtLocalPeer *m_peer;
};
