// The single-instance peer: who is the instance, delivery with acknowledgement, the
// timeout against an instance that does not answer, take-over after a crash or a normal
// end, the receiver's handling of bad connections, and the privacy of its files.
// Each test gets a runtime folder of its own; frames are built here from the wire format
// in the header, not with the peer's encoder.

#include "app/qtlocalpeer.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plays instance and clients in one process, sharing an id and a folder, and watches
// messageReceived through a signal spy. A peer's role is settled when isClient() or sendMessage()
// asks for it, so each test makes its intended instance ask first; a later peer then finds the
// lock taken. Where the other side must misbehave, a bare lock file, a silent server, a raw socket
// or a separate process that can be killed takes its place. init() and cleanup() give each test an
// empty folder, so no lock or socket reaches the next one.
const QString kId = QStringLiteral("/opt/pellix/bin/PellixDashboard");

// Four bytes, most significant first: the shifts run 24, 16, 8, 0, so a length of 10 becomes 00 00
// 00 0A.
QByteArray lengthField(quint32 length)
{
    QByteArray field;
    for (int shift = 24; shift >= 0; shift -= 8)
        field += char((length >> shift) & 0xFF);
    return field;
}

// The length counts the payload's bytes, not its characters, and leaves out the four bytes of the
// field itself: "Wake up!" gives a frame of 4 + 8 = 12 bytes.
QByteArray frame(const QByteArray &payload)
{
    return lengthField(quint32(payload.size())) + payload;
}

// The result stays all zero when the path does not exist, so a missing file fails the S_ISSOCK and
// S_ISDIR checks without a check of its own.
struct stat statOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

class TestQtLocalPeer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstPeerIsTheInstanceLaterOnesAreClients();
    void differentIdsDoNotMeetAndNamesStayShort();
    void deliversTheExactText_data();
    void deliversTheExactText();
    void keepsTheOrderOfMessages();
    void refusesAMessageOverTheLimit_data();
    void refusesAMessageOverTheLimit();
    void unansweredSendFailsAtTheTimeout_data();
    void unansweredSendFailsAtTheTimeout();
    void sendWithoutAnInstanceFailsAtOnce();
    void takesOverFromAKilledInstance();
    void takesOverALockFileNobodyHolds_data();
    void takesOverALockFileNobodyHolds();
    void nextPeerTakesOverWhenTheInstanceEnds();
    void receiverHandlesRawConnections_data();
    void receiverHandlesRawConnections();
    void keepsFolderAndSocketPrivate();
    void refusesAFolderOthersCanEnter_data();
    void refusesAFolderOthersCanEnter();
    void defaultFolderIsTheUsersRuntimeFolder();

private:
    // Owns the folder on disk and deletes it when reset. The peers are locals of the test
    // functions, so they are gone before cleanup() takes the folder away.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestQtLocalPeer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
    // The peer refuses a folder that others can enter, so without mode 0700 here the tests would
    // fail for a reason that has nothing to do with what they check.
    QCOMPARE(statOf(m_folder).st_mode & 0777, mode_t(0700));
}

void TestQtLocalPeer::cleanup()
{
    // cleanup() also runs after a failed test, so the folder set by the default-folder test cannot
    // leak into another one.
    qunsetenv("XDG_RUNTIME_DIR");
    m_dir.reset();
}

void TestQtLocalPeer::firstPeerIsTheInstanceLaterOnesAreClients()
{
    QtLocalPeer first(kId, m_folder);
    QCOMPARE(first.applicationId(), kId);
    QVERIFY(!first.isClient());
    // Asked again, the instance must not mistake its own lock for somebody else's.
    QVERIFY(!first.isClient());

    QtLocalPeer second(kId, m_folder);
    QVERIFY(second.isClient());
    QVERIFY(second.isClient());
    QCOMPARE(second.lockFilePath(), first.lockFilePath());

    // However old its lock, a live instance keeps its place: a hung one is not replaced.
    QFile lock(first.lockFilePath());
    // ReadWrite opens the file without emptying it, so only its time changes and the lock's
    // contents stay as the instance wrote them.
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();
    QVERIFY(second.isClient());

    // The clients' attempts left the instance's lock and socket in place.
    QSignalSpy received(&first, &QtLocalPeer::messageReceived);
    QVERIFY(second.sendMessage(QStringLiteral("Wake up!"), 5000));
    // Read without any waiting: once sendMessage() has returned true, the instance must already
    // have emitted the message.
    QCOMPARE(received.count(), 1);
    QVERIFY(!first.isClient());
}

void TestQtLocalPeer::differentIdsDoNotMeetAndNamesStayShort()
{
    // More than 4000 characters, some outside ASCII. A local socket's path may have only about a
    // hundred bytes, so the file name cannot simply contain the id.
    const QString longId = QStringLiteral("/home/ünïcode user/") + QString(4000, QLatin1Char('d'))
        + QStringLiteral("/PellixDashboard");
    QtLocalPeer dashboard(kId, m_folder);
    QtLocalPeer elsewhere(QStringLiteral("/usr/local/bin/PellixDashboard"), m_folder);
    QtLocalPeer deep(longId, m_folder);
    QVERIFY(!dashboard.isClient());
    QVERIFY(!elsewhere.isClient());
    QVERIFY(!deep.isClient());
    QVERIFY(dashboard.socketPath() != elsewhere.socketPath());

    for (const QtLocalPeer *peer : {&dashboard, &deep}) {
        QCOMPARE(QFileInfo(peer->socketPath()).absolutePath(), m_folder);
        QVERIFY2(QFileInfo(peer->socketPath()).fileName().size() <= 40, qPrintable(peer->socketPath()));
    }

    // A second peer with the same long id must arrive at the same short name, or it would not find
    // the instance.
    QtLocalPeer deepClient(longId, m_folder);
    QSignalSpy received(&deep, &QtLocalPeer::messageReceived);
    QVERIFY(deepClient.sendMessage(QStringLiteral("Wake up!"), 5000));
    QCOMPARE(received.count(), 1);
}

void TestQtLocalPeer::deliversTheExactText_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("wake up") << QStringLiteral("Wake up!");
    QTest::newRow("quit") << QStringLiteral("quit");
    // The smallest frame, a length field of zero with nothing after it. It still has to be
    // acknowledged and emitted.
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Überhitzung – 温度 🌡");
    QTest::newRow("control characters and NUL")
        << (QStringLiteral("line one\r\nline two\t") + QChar(0) + QStringLiteral("end"));
    // Each x is one byte in UTF-8, so the character count equals the byte limit exactly.
    QTest::newRow("largest") << QString(QtLocalPeer::kMaxMessageBytes, QLatin1Char('x'));
    // 21845 characters of three bytes each: 65535 bytes.
    QTest::newRow("largest in three-byte characters") << QString(QtLocalPeer::kMaxMessageBytes / 3, QChar(0x6E29));
}

void TestQtLocalPeer::deliversTheExactText()
{
    QFETCH(QString, message);
    QtLocalPeer instance(kId, m_folder);
    QVERIFY(!instance.isClient());
    QSignalSpy received(&instance, &QtLocalPeer::messageReceived);
    QtLocalPeer client(kId, m_folder);

    QVERIFY(client.sendMessage(message, 5000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);
}

void TestQtLocalPeer::keepsTheOrderOfMessages()
{
    QtLocalPeer instance(kId, m_folder);
    QVERIFY(!instance.isClient());
    QSignalSpy received(&instance, &QtLocalPeer::messageReceived);
    QtLocalPeer one(kId, m_folder);
    QtLocalPeer two(kId, m_folder);

    // The repeated "Wake up!" shows that equal messages are not merged into one.
    const QStringList sent = {QStringLiteral("show"), QStringLiteral("Wake up!"), QStringLiteral("quiet"),
                              QStringLiteral("Wake up!"), QStringLiteral("quit")};
    // Even positions go out through one client and odd ones through the other. Each send returns
    // before the next starts, so the order of arrival is fully determined.
    for (int i = 0; i < sent.size(); ++i)
        QVERIFY((i % 2 ? two : one).sendMessage(sent.at(i), 5000));

    QStringList got;
    for (const QList<QVariant> &signal : received)
        got << signal.at(0).toString();
    QCOMPARE(got, sent);
}

void TestQtLocalPeer::refusesAMessageOverTheLimit_data()
{
    QTest::addColumn<QString>("message");
    // With the limit of 65535 the second row has 21846 characters, a third of the limit plus one,
    // but 65538 bytes. A check that counted characters would let it pass.
    QTest::newRow("one byte over") << QString(QtLocalPeer::kMaxMessageBytes + 1, QLatin1Char('x'));
    // Fewer characters than the limit, more bytes in UTF-8.
    QTest::newRow("three-byte characters") << QString(QtLocalPeer::kMaxMessageBytes / 3 + 1, QChar(0x6E29));
}

void TestQtLocalPeer::refusesAMessageOverTheLimit()
{
    QFETCH(QString, message);
    QtLocalPeer instance(kId, m_folder);
    QVERIFY(!instance.isClient());
    QSignalSpy received(&instance, &QtLocalPeer::messageReceived);
    QtLocalPeer client(kId, m_folder);

    QVERIFY(!client.sendMessage(message, 5000));
    // A refusal must leave the client usable. The single message counted below also shows that
    // nothing of the refused one got through.
    QVERIFY(client.sendMessage(QStringLiteral("Wake up!"), 5000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Wake up!"));
}

void TestQtLocalPeer::unansweredSendFailsAtTheTimeout_data()
{
    QTest::addColumn<bool>("listening");
    // The instance's socket accepts (as the kernel does for a stopped process) but nobody reads.
    QTest::newRow("accepts, never answers") << true;
    // The lock is held by a live holder that never gets to listening.
    QTest::newRow("holds the lock, never listens") << false;
}

void TestQtLocalPeer::unansweredSendFailsAtTheTimeout()
{
    QFETCH(bool, listening);
    constexpr int kTimeoutMs = 700;
    QtLocalPeer client(kId, m_folder);
    // The test itself takes the lock under the peer's file name, so the client sees a living
    // holder that never behaves like an instance.
    QLockFile heldLock(client.lockFilePath());
    QVERIFY(heldLock.tryLock(0));
    QLocalServer silent;
    // Without this listener there is no socket to connect to. As the lock is held, the client must
    // still use up its whole timeout, in case the holder starts to listen.
    if (listening)
        QVERIFY(silent.listen(client.socketPath()));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!client.sendMessage(QStringLiteral("Wake up!"), kTimeoutMs));
    const qint64 elapsed = clock.elapsed();
    // Accepts 690 to 5699 ms. The 10 ms below the timeout allow for timer granularity, the 5 s
    // above it for a busy machine.
    QVERIFY2(elapsed >= kTimeoutMs - 10, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < kTimeoutMs + 5000, qPrintable(QString::number(elapsed)));
    // Silence is no reason to take over: while the lock is held, the peer stays a client.
    QVERIFY(client.isClient());

    if (listening) {
        // What reached the silent instance is one whole frame.
        QVERIFY(silent.hasPendingConnections());
        QLocalSocket *connection = silent.nextPendingConnection();
        QTRY_COMPARE(connection->bytesAvailable(), qint64(frame("Wake up!").size()));
        QCOMPARE(connection->readAll(), frame("Wake up!"));
    }
}

// The counterpart to the unanswered send: here nobody holds the lock, so there is nobody to wait
// for. The bound of 30 s, half the timeout, separates an immediate failure from one that waited.
void TestQtLocalPeer::sendWithoutAnInstanceFailsAtOnce()
{
    constexpr int kTimeoutMs = 60000;
    QtLocalPeer lonely(kId, m_folder);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!lonely.sendMessage(QStringLiteral("Wake up!"), kTimeoutMs));
    QVERIFY2(clock.elapsed() < kTimeoutMs / 2, "waited for an instance that does not exist");

    // Asking made it the instance.
    QVERIFY(!lonely.isClient());
    QtLocalPeer client(kId, m_folder);
    QVERIFY(client.isClient());
}

void TestQtLocalPeer::takesOverFromAKilledInstance()
{
    QProcess holder;
    // The instance has to be a process of its own, because only a killed process leaves its files
    // behind without running a destructor. The helper's path comes from the build as
    // LOCALPEER_HOLDER.
    holder.start(QStringLiteral(LOCALPEER_HOLDER), {kId, m_folder});
    QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 10000);
    // The helper prints this line when it is ready. Going on earlier could make the peer below the
    // instance instead.
    QCOMPARE(holder.readLine(), QByteArray("listening\n"));

    QtLocalPeer peer(kId, m_folder);
    QVERIFY(peer.isClient());
    QVERIFY(peer.sendMessage(QStringLiteral("Wake up!"), 5000));
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 10000);
    QCOMPARE(holder.readLine(), QByteArray("Wake up!\n"));

    holder.kill();
    // Waiting also collects the ended process, so its id no longer belongs to anything when the
    // peer next examines the lock.
    QVERIFY(holder.waitForFinished());
    // Both leftovers must really be there, or the take-over below would only prove a start in an
    // empty folder.
    QVERIFY(QFileInfo::exists(peer.lockFilePath()));
    QVERIFY(S_ISSOCK(statOf(peer.socketPath()).st_mode));

    // The same object that was a client becomes the instance: the role of a client is looked at
    // anew with each question.
    QVERIFY(!peer.isClient());
    QSignalSpy received(&peer, &QtLocalPeer::messageReceived);
    QtLocalPeer next(kId, m_folder);
    QVERIFY(next.sendMessage(QStringLiteral("after the crash"), 5000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("after the crash"));
}

void TestQtLocalPeer::takesOverALockFileNobodyHolds_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty, left by a crash while writing") << QByteArray();
    QTest::newRow("unreadable") << QByteArray("\x01\x02 not a lock file");
    // A live process id, but under another host name, so the id cannot be judged.
    QTest::newRow("another host name")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\nPellixDashboard\nformer-hostname\n";
}

void TestQtLocalPeer::takesOverALockFileNobodyHolds()
{
    QFETCH(QByteArray, contents);
    QtLocalPeer peer(kId, m_folder);
    // Written as a plain file, not through QLockFile, so there is contents to read but no lock
    // held on it.
    QFile leftover(peer.lockFilePath());
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(contents);
    leftover.close();

    QVERIFY(!peer.isClient());
    qint64 pid = 0;
    QString host;
    QString application;
    // A fresh QLockFile reads the details from disk, so this shows that the leftover was replaced
    // by a lock naming this process, not merely ignored.
    QVERIFY(QLockFile(peer.lockFilePath()).getLockInfo(&pid, &host, &application));
    QCOMPARE(pid, QCoreApplication::applicationPid());
    QtLocalPeer client(kId, m_folder);
    QVERIFY(client.isClient());
}

void TestQtLocalPeer::nextPeerTakesOverWhenTheInstanceEnds()
{
    auto first = std::make_unique<QtLocalPeer>(kId, m_folder);
    QVERIFY(!first->isClient());
    QtLocalPeer second(kId, m_folder);
    QVERIFY(second.isClient());

    // Unlike a killed process, an instance destroyed normally removes both its lock file and its
    // socket.
    first.reset();
    QVERIFY(!QFileInfo::exists(second.lockFilePath()));
    QVERIFY(!QFileInfo::exists(second.socketPath()));

    QVERIFY(!second.isClient());
    QSignalSpy received(&second, &QtLocalPeer::messageReceived);
    QtLocalPeer third(kId, m_folder);
    QVERIFY(third.isClient());
    QVERIFY(third.sendMessage(QStringLiteral("Wake up!"), 5000));
    QCOMPARE(received.count(), 1);
}

void TestQtLocalPeer::receiverHandlesRawConnections_data()
{
    // Each piece is written on its own. The receive timeout tells the two kinds of drop apart: 200
    // ms lets the deadline strike, while 600000 ms lies far beyond the 10 s the test waits, so the
    // receiver must close by its own decision.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("receiveTimeoutMs");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("message");

    // Dropped only at the receive deadline: the connection stays open until then.
    QTest::newRow("connects, sends nothing") << QByteArrayList() << 200 << false << QString();
    QTest::newRow("half a length field") << QByteArrayList{QByteArray(2, '\0')} << 200 << false << QString();
    // Announces ten bytes but sends only four, so the message never becomes complete.
    QTest::newRow("half a message") << QByteArrayList{lengthField(10) + "Wake"} << 200 << false << QString();
    // Dropped at once: the deadline is far beyond the test's wait.
    QTest::newRow("length over the limit")
        << QByteArrayList{lengthField(QtLocalPeer::kMaxMessageBytes + 1) + "Wake up!"} << 600000 << false << QString();
    // Read as a signed 32-bit number this length is -1, which would slip under a signed comparison
    // with the limit.
    QTest::newRow("largest length field") << QByteArrayList{lengthField(0xFFFFFFFF)} << 600000 << false << QString();
    // Accepted.
    QTest::newRow("invalid UTF-8") << QByteArrayList{frame("\xFF\xFE ok \xC3")} << 600000 << true
                                   << QString::fromUtf8("\xFF\xFE ok \xC3");
    // The first frame counts and the rest is ignored: neither a second message nor a reason to
    // reject the first.
    QTest::newRow("bytes after the message") << QByteArrayList{frame("quit") + "trailing"} << 600000 << true
                                             << QStringLiteral("quit");
    // The length 00 00 00 08 is itself split: three zero bytes come first, then the 08 together
    // with "Wake", then " up!". The receiver must keep partial input between reads.
    QTest::newRow("message in pieces")
        << QByteArrayList{lengthField(8).left(3), lengthField(8).mid(3) + "Wake", " up!"} << 600000 << true
        << QStringLiteral("Wake up!");
}

void TestQtLocalPeer::receiverHandlesRawConnections()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, receiveTimeoutMs);
    QFETCH(bool, answered);
    QFETCH(QString, message);

    QtLocalPeer instance(kId, m_folder);
    // Set before isClient() makes the peer the instance, so the timeout already holds for its
    // first connection.
    instance.setReceiveTimeout(receiveTimeoutMs);
    QVERIFY(!instance.isClient());
    QSignalSpy received(&instance, &QtLocalPeer::messageReceived);

    QLocalSocket raw;
    QByteArray answer;
    connect(&raw, &QLocalSocket::readyRead, this, [&] { answer += raw.readAll(); });
    raw.connectToServer(instance.socketPath());
    QVERIFY(raw.waitForConnected(5000));
    for (const QByteArray &piece : pieces) {
        raw.write(piece);
        QVERIFY(raw.waitForBytesWritten(5000));
        // Lets the instance's events run between the pieces. Written back to back, they could
        // arrive in a single read and the split would go untested.
        QTest::qWait(20);
    }

    // The open raw connection does not hold up anyone else.
    QtLocalPeer client(kId, m_folder);
    QVERIFY(client.sendMessage(QStringLiteral("from another start"), 5000));

    // The receiver closes the connection in every row, accepted or not. Only after that is the
    // collected answer final, so an unwanted acknowledgement would be seen too.
    QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(answer, answered ? QByteArray(1, QtLocalPeer::kAckByte) : QByteArray());
    QStringList expected{QStringLiteral("from another start")};
    if (answered)
        expected << message;
    QStringList got;
    for (const QList<QVariant> &signal : received)
        got << signal.at(0).toString();
    // Raw connection and client are independent of each other, so the order of their messages is
    // left out of the comparison.
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);
}

void TestQtLocalPeer::keepsFolderAndSocketPrivate()
{
    // With a umask that hides nothing, whatever the peer creates decides its own modes.
    const QString folder = m_folder + QStringLiteral("/runtime");
    // The umask applies to the whole process. It is put back before the first check, because a
    // failing QVERIFY returns from the function at once.
    const mode_t formerMask = ::umask(0);
    QtLocalPeer peer(kId, folder);
    const bool client = peer.isClient();
    ::umask(formerMask);
    QVERIFY(!client);

    const struct stat folderInfo = statOf(folder);
    QVERIFY(S_ISDIR(folderInfo.st_mode));
    // The mask 07777 also covers the set-id and sticky bits, so the mode must be exactly 0700.
    QCOMPARE(folderInfo.st_mode & 07777, mode_t(0700));
    QCOMPARE(folderInfo.st_uid, ::geteuid());

    const struct stat socketInfo = statOf(peer.socketPath());
    QVERIFY(S_ISSOCK(socketInfo.st_mode));
    // Only the bits of group and others are checked; the owner's own bits may vary.
    QCOMPARE(socketInfo.st_mode & 077, mode_t(0));
    QCOMPARE(socketInfo.st_uid, ::geteuid());
    QCOMPARE(QFileInfo(peer.lockFilePath()).absolutePath(), folder);
}

void TestQtLocalPeer::refusesAFolderOthersCanEnter_data()
{
    // A mode of -1 stands for a plain file in the folder's place.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<QString>("warning");
    const QString notPrivate = QStringLiteral("is not this user's alone");
    QTest::newRow("readable by all") << 0755 << false << notPrivate;
    QTest::newRow("writable by all") << 0777 << false << notPrivate;
    QTest::newRow("open to the group") << 0770 << false << notPrivate;
    // The mode alone would be acceptable here, so only a check of the owner can refuse this
    // folder.
    QTest::newRow("another user's") << 0700 << true << notPrivate;
    QTest::newRow("a plain file") << -1 << false << QStringLiteral("is not a folder");
}

void TestQtLocalPeer::refusesAFolderOthersCanEnter()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(QString, warning);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");

    const QString folder = m_folder + QStringLiteral("/runtime");
    if (mode < 0) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkdir(folder));
        // The umask can take bits away from a new folder, so chmod sets the exact mode afterwards.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
        if (otherOwner)
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    }

    // Has to be announced before the peer looks at the folder. The test also fails if the warning
    // never comes, so the refusal cannot be silent.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    QtLocalPeer peer(kId, folder);
    // Not being a client does not make this peer a working instance: it has no folder to use, so
    // sending must fail as well.
    QVERIFY(!peer.isClient());
    QVERIFY(!peer.sendMessage(QStringLiteral("Wake up!"), 1000));
    // Neither lock nor socket may be left in a refused folder. Hidden and System are needed
    // because a plain listing leaves out dot files and sockets.
    if (mode >= 0)
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestQtLocalPeer::defaultFolderIsTheUsersRuntimeFolder()
{
    // Qt hands over a missing XDG_RUNTIME_DIR as it is; the peer creates it privately.
    const QString runtime = m_folder + QStringLiteral("/xdg");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCOMPARE(QtLocalPeer::defaultFolder(), runtime);

    // Without a folder argument the peer must use the default one, which the checks below confirm
    // by its mode and the socket in it.
    QtLocalPeer peer(kId);
    QVERIFY(!peer.isClient());
    QCOMPARE(statOf(runtime).st_mode & 07777, mode_t(0700));
    QCOMPARE(QFileInfo(peer.socketPath()).absolutePath(), runtime);
    QVERIFY(S_ISSOCK(statOf(peer.socketPath()).st_mode));
}

// Supplies a QCoreApplication, so timers and local sockets get an event loop without any need for
// a display.
QTEST_GUILESS_MAIN(TestQtLocalPeer)
#include "tst_qtlocalpeer.moc"
