#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the application's event loop on SIGTERM, SIGINT and SIGHUP, so that a session
// logout, a service manager or Ctrl-C still runs the dashboard's shutdown steps. The
// handler only writes a byte to a socket pair; the quit happens on the thread of this
// object. One instance per process.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // One of the signals arrived; the event loop is asked to quit right after.
    void received(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
