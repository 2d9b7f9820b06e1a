#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One instance per application id and user. The instance holding the lock file listens
// on a local socket beside it; any other peer of the same id is a client that hands its
// message to that instance. Both files live in a folder that only this user may enter
// and are named from a short hash of the id and the user, so the socket path stays
// short however long the id is.
//
// Wire format, one message per connection:
//   client -> server: 4-byte big-endian length N (0 .. kMaxMessageBytes), then N bytes
//                     of UTF-8 text;
//   server -> client: the byte kAckByte once the whole message is in, then the server
//                     closes the connection and emits messageReceived.
// A declared length over the limit, or a connection that has not delivered its whole
// message within the receive timeout, is closed without an answer and without a signal.
class QtLocalPeer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 64 * 1024;
    static constexpr char kAckByte = '\x06';
    static constexpr int kDefaultReceiveTimeoutMs = 5000;

    // The user's runtime folder (XDG_RUNTIME_DIR, or Qt's private fallback when that is
    // unset or not the user's alone); empty when Qt finds no usable folder.
    static QString defaultFolder();

    // The folder is created with mode 0700 when missing. A folder that is not this
    // user's, or that others may enter, is refused with a warning: the peer then never
    // finds another instance and never receives.
    explicit QtLocalPeer(const QString &applicationId, const QString &folder = defaultFolder(),
                         QObject *parent = nullptr);
    // Stops listening before the lock is released, so the socket of an instance that
    // takes over is never removed.
    ~QtLocalPeer() override;

    // Decided afresh at every call: false when this peer holds the lock or takes it now
    // (it then listens for messages), true while another live process or peer holds it.
    // A lock file that no live holder keeps locked is left over from a crash and taken
    // over at once, with the socket file beside it.
    bool isClient();

    // Hands the message to the instance holding the lock. True only when it acknowledged
    // the whole message within timeoutMs (a negative value counts as 0). Returns false at
    // once when this peer is, or now becomes, that instance, or when the message is over
    // kMaxMessageBytes in UTF-8. Waits in a local event loop that leaves user input
    // queued, so a peer on the same thread still answers; the call never outlasts the
    // timeout.
    bool sendMessage(const QString &message, int timeoutMs);

    QString applicationId() const;
    QString lockFilePath() const;
    QString socketPath() const;

    // How long a connection may take to deliver its message before it is dropped.
    void setReceiveTimeout(int ms);

signals:
    void messageReceived(const QString &message);

private:
    bool takeLock();
    void listen();
    void onNewConnection();
    void receive(QLocalSocket *socket);

    const QString m_applicationId;
    const bool m_folderUsable;
    const QString m_lockFilePath;
    const QString m_socketPath;
    QLockFile m_lock;
    QLocalServer *m_server;
    int m_receiveTimeoutMs = kDefaultReceiveTimeoutMs;
};
