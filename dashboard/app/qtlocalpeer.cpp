#include "app/qtlocalpeer.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHeaderBytes = 4;
// Pause before connecting again while the lock holder is not listening yet.
constexpr int kConnectRetryMs = 20;

// The lock and the socket decide which process is the instance: a folder others may
// enter would let them take its place or listen in its stead.
bool preparePrivateFolder(const QString &folder)
{
    if (folder.isEmpty()) {
        qWarning("Single instance: no runtime folder; this process runs on its own");
        return false;
    }
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning().noquote() << "Single instance: cannot create the folder" << folder << ":" << qt_error_string(errno);
        return false;
    }
    struct stat info;
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        qWarning().noquote() << "Single instance:" << folder << "is not a folder";
        return false;
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        qWarning().noquote() << "Single instance: the folder" << folder
                             << "is not this user's alone (owner" << info.st_uid << ", mode"
                             << QString::number(info.st_mode & 07777, 8) << "); this process runs on its own";
        return false;
    }
    return true;
}

// 16 hexadecimal digits of the id and the user: a fixed, short file name whatever the id.
QString baseName(const QString &applicationId)
{
    const QByteArray key = applicationId.toUtf8() + '\0' + QByteArray::number(::geteuid());
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("singleapp-") + QString::fromLatin1(digest);
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString QtLocalPeer::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QtLocalPeer::QtLocalPeer(const QString &applicationId, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_applicationId(applicationId)
    , m_folderUsable(preparePrivateFolder(folder))
    , m_lockFilePath(QDir(folder).filePath(baseName(applicationId) + QStringLiteral(".lock")))
    , m_socketPath(QDir(folder).filePath(baseName(applicationId) + QStringLiteral(".socket")))
    , m_lock(m_lockFilePath)
    , m_server(new QLocalServer(this))
{
    // Never stale by age: a live instance that hangs keeps its place. A dead holder's
    // lock is recognised at once by its process id and by the native lock it left free.
    m_lock.setStaleLockTime(0);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::onNewConnection);
}

QtLocalPeer::~QtLocalPeer()
{
    m_server->close();
    m_lock.unlock();
}

bool QtLocalPeer::isClient()
{
    if (!m_folderUsable || m_lock.isLocked())
        return false;
    if (takeLock()) {
        listen();
        return false;
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return true;
    qWarning().noquote() << "Single instance: cannot use the lock file" << m_lockFilePath << "; this process runs on its own";
    return false;
}

bool QtLocalPeer::takeLock()
{
    if (m_lock.tryLock(0))
        return true;
    if (m_lock.error() != QLockFile::LockFailedError)
        return false;
    // A crash can leave a lock file Qt cannot judge by its process id (written only in
    // part, or naming another host name). Whoever holds a lock keeps its native lock, so
    // the removal succeeds only for a dead holder's file. The ".rmlock" guard is the one
    // QLockFile takes for its own removals, so two removers never meet.
    QLockFile removal(m_lockFilePath + QStringLiteral(".rmlock"));
    return removal.tryLock(0) && m_lock.removeStaleLockFile() && m_lock.tryLock(0);
}

void QtLocalPeer::listen()
{
    // Only the lock holder gets here, so a socket file in the way is left from a crash.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        qWarning().noquote() << "Single instance: cannot listen on" << m_socketPath << ":" << m_server->errorString();
}

bool QtLocalPeer::sendMessage(const QString &message, int timeoutMs)
{
    const QByteArray text = message.toUtf8();
    if (text.size() > kMaxMessageBytes || !isClient())
        return false;
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian(quint32(text.size()), frame.data());
    frame += text;

    bool finished = false;
    bool acknowledged = false;
    QEventLoop loop;
    const auto finish = [&](bool ok) {
        if (finished)
            return;
        finished = true;
        acknowledged = ok;
        loop.quit();
    };
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.setTimerType(Qt::PreciseTimer);
    QTimer retry;
    retry.setSingleShot(true);
    retry.setInterval(kConnectRetryMs);
    // Declared last so that it goes first: whatever it emits on the way out still finds
    // the timers and the loop.
    QLocalSocket socket;

    connect(&giveUp, &QTimer::timeout, &loop, [&] { finish(false); });
    connect(&retry, &QTimer::timeout, &socket, [&] { socket.connectToServer(m_socketPath); });
    connect(&socket, &QLocalSocket::connected, &socket, [&] { socket.write(frame); });
    connect(&socket, &QLocalSocket::readyRead, &socket, [&] { finish(socket.read(1) == QByteArray(1, kAckByte)); });
    connect(&socket, &QLocalSocket::errorOccurred, &socket, [&](QLocalSocket::LocalSocketError error) {
        // The lock holder may be between taking the lock and listening.
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            retry.start();
        else
            finish(false);
    });

    giveUp.start(qMax(timeoutMs, 0));
    socket.connectToServer(m_socketPath);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return acknowledged;
}

void QtLocalPeer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(kHeaderBytes + kMaxMessageBytes);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(m_receiveTimeoutMs, socket, [socket] { drop(socket); });
    }
}

void QtLocalPeer::receive(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    uchar header[kHeaderBytes];
    socket->peek(reinterpret_cast<char *>(header), kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > quint32(kMaxMessageBytes)) {
        drop(socket);
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + qint64(length))
        return;
    socket->skip(kHeaderBytes);
    const QByteArray text = socket->read(length);
    // With the size given: Qt 5 ends a QByteArray's text at its first NUL.
    const QString message = QString::fromUtf8(text.constData(), text.size());

    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->putChar(kAckByte);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
}

QString QtLocalPeer::applicationId() const
{
    return m_applicationId;
}

QString QtLocalPeer::lockFilePath() const
{
    return m_lockFilePath;
}

QString QtLocalPeer::socketPath() const
{
    return m_socketPath;
}

void QtLocalPeer::setReceiveTimeout(int ms)
{
    m_receiveTimeoutMs = ms;
}
