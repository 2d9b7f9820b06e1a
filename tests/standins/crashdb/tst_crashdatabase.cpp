// The crash report database: commit order and recovery of what interrupted writers left,
// the report lock against a concurrent delete, private modes and folders that are not
// private, the client id and ids that are not report ids.

#include "crashdatabase.h"
#include "reportfiles.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Goes into commitReport and is compared with what lockReport gives back, so equality shows that
// the annotations survived being written to the .meta and read again.
const CrashReport::Annotations kAnnotations{
    {QStringLiteral("version"), QStringLiteral("3.3.16")},
    {QStringLiteral("ApplicationAccessKey"), QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65")},
};

// Permission bits, with setuid, setgid and sticky included, so a stray special bit also fails a
// comparison with 0700. A path that cannot be examined gives -1, which equals no expected mode.
// stat follows links, so for a link this is the mode of its target.
int mode(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The form without braces is the one report ids have; the same UUID in braces is a refused row
// further down.
QString freshId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Sets the modification time back without touching the content. The file has to be open for
// setFileTime, and ReadWrite opens it without truncating. A failing QVERIFY returns from this
// helper only: the test is marked failed, but its caller goes on.
void age(const QString &path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// A database in a folder of its own, and dumps to put into it.
struct Fixture
{
    QTemporaryDir dir;
    // Not created here. The constructor of CrashDatabase finds nothing at this path and has to
    // make the folder with its own mode, unless a test plants something there first.
    QString path() const { return dir.filePath(QStringLiteral("db")); }
    // An empty relative path gives "db/", which still names the database folder itself; the loop
    // over folder modes relies on that.
    QString file(const QString &relative) const { return path() + QLatin1Char('/') + relative; }

    // A dump written outside the database, as a crashed process leaves it in new/.
    QString dump(const QString &name = QStringLiteral("crash.dmp")) const
    {
        // Lies beside db and not in it, so a test can tell from this path whether the dump was
        // moved or left alone.
        const QString dumpPath = dir.filePath(name);
        writeFile(dumpPath, "MDMP dump");
        return dumpPath;
    }
};

// What stands where a private folder goes, instead of a folder of this user's alone.
enum class Planted { OtherOwner, OpenMode, Link, File };

} // namespace

// Lets addColumn and QFETCH carry a Planted. The macro specialises a global template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Planted)

class TestCrashDatabase : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared. Before a test it calls the slot of the same
    // name with _data added, and then runs the test once for each row, so the two names must stay
    // in step.
    void newDatabaseIsPrivateWithOneClientId();
    void committedReportIsPendingWithItsAnnotations();
    void recoveryFinishesWhatWritersLeft_data();
    void recoveryFinishesWhatWritersLeft();
    void lockedReportIsBusyForEveryoneElse();
    void completionMovesTheReportOnce();
    void supplementalPathsFollowTheirCount_data();
    void supplementalPathsFollowTheirCount();
    void creationTimesThatAreNoTimeReadAsZero_data();
    void creationTimesThatAreNoTimeReadAsZero();
    void textsThatAreNotReportIdsAreRefused_data();
    void textsThatAreNotReportIdsAreRefused();
    void foldersThatAreNotPrivateAreRefused_data();
    void foldersThatAreNotPrivateAreRefused();
    void metaBeyondItsBoundsIsNotDecoded_data();
    void metaBeyondItsBoundsIsNotDecoded();
};

// Opening an absent folder creates the whole layout at once: the folders, the settings file and a
// client id that keeps its value when the folder is opened again.
void TestCrashDatabase::newDatabaseIsPrivateWithOneClientId()
{
    Fixture f;
    const CrashDatabase first(f.path());
    QVERIFY(first.isValid());
    QVERIFY(CrashDatabase::isReportId(first.clientId()));
    // The empty entry stands for the database folder itself.
    for (const QString &folder : {QString(), QStringLiteral("new"), QStringLiteral("pending"),
                                  QStringLiteral("completed"), QStringLiteral("attachments"), QStringLiteral("locks")})
        QCOMPARE(mode(f.file(folder)), 0700);
    QCOMPARE(mode(f.file(QStringLiteral("settings.json"))), 0600);

    // Opened again, and by a second user of the same folder: the same client.
    QCOMPARE(CrashDatabase(f.path()).clientId(), first.clientId());
    // The pattern also matches names that continue after .json, so a count of 1 shows that no
    // temporary copy of the settings was left beside the file.
    QCOMPARE(QDir(f.path()).entryList({QStringLiteral("settings.json*")}, QDir::Files).size(), 1);
}

// Follows one report from commit to lock and checks it twice: through the CrashReport, and in the
// files on disk that another process would find.
void TestCrashDatabase::committedReportIsPendingWithItsAnnotations()
{
    Fixture f;
    const CrashDatabase database(f.path());
    // Taken before the commit. Creation times are whole seconds, so a commit within the same
    // second gives exactly this value and the lower bound must be inclusive.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString dump = f.dump();
    const QString id = database.commitReport(dump, kAnnotations);
    QVERIFY(CrashDatabase::isReportId(id));
    QVERIFY2(!QFile::exists(dump), "the dump moves into the database");
    QCOMPARE(database.pendingReports(), QStringList{id});

    const CrashReport report = database.lockReport(id);
    QVERIFY(report.isLocked());
    QCOMPARE(report.state(), CrashReport::State::Pending);
    QCOMPARE(report.annotations(), kAnnotations);
    QVERIFY(report.creationTime() >= before && report.creationTime() <= QDateTime::currentSecsSinceEpoch());
    QCOMPARE(report.dumpPath(), f.file(QStringLiteral("pending/%1.dmp").arg(id)));
    QCOMPARE(readFile(report.dumpPath()), QByteArray("MDMP dump"));
    QCOMPARE(report.attachmentsFolder(), f.file(QStringLiteral("attachments/") + id));
    QCOMPARE(mode(report.attachmentsFolder()), 0700);
    QCOMPARE(mode(report.dumpPath()), 0600);
    const QString meta = f.file(QStringLiteral("pending/%1.meta").arg(id));
    QCOMPARE(mode(meta), 0600);
    const QJsonObject document = QJsonDocument::fromJson(readFile(meta)).object();
    QCOMPARE(document.value(QStringLiteral("state")).toString(), QStringLiteral("pending"));
    // The .meta holds the attachments folder relative to the database, while attachmentsFolder()
    // gives the full path.
    QCOMPARE(document.value(QStringLiteral("attachments")).toString(), QStringLiteral("attachments/") + id);
    // The two files are the .dmp and the .meta; a third would be a leftover from writing them.
    QCOMPARE(QDir(f.file(QStringLiteral("pending"))).entryList(QDir::Files).size(), 2);
}

// Each row leaves the files an interrupted writer leaves, then lists the pending reports.
void TestCrashDatabase::recoveryFinishesWhatWritersLeft_data()
{
    // The test matches this text by its beginning, its end or as a whole. A text that matches
    // nothing falls into the branch that commits a report and removes its dump, so a new row needs
    // its own case there.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("completed");

    // This dump and the next differ only in age. An old one counts as abandoned and becomes a
    // pending report, while a fresh one may still be growing under its writer and must stay
    // unlisted.
    QTest::newRow("handler never ran") << "old new dump" << 1 << 0;
    QTest::newRow("dump still being written") << "fresh new dump" << 0 << 0;
    QTest::newRow("handler stopped before the meta") << "pending dump only" << 1 << 0;
    // The dump is already in completed/ and the .meta still in pending/. Recovery carries the move
    // through, and does not bring the report back as pending.
    QTest::newRow("completion stopped after the dump moved") << "completing" << 0 << 1;
    // The dump is gone and only the .meta remains, so recovery finishes the delete.
    QTest::newRow("delete stopped before the meta went") << "deleting" << 0 << 0;
}

void TestCrashDatabase::recoveryFinishesWhatWritersLeft()
{
    QFETCH(QString, situation);
    QFETCH(int, pending);
    QFETCH(int, completed);

    Fixture f;
    const CrashDatabase database(f.path());
    const QString id = freshId();
    if (situation.endsWith(QLatin1String("new dump"))) {
        // The groups have 8, 4, 4 and 16 digits, not the 8-4-4-4-12 of a UUID. That is why the
        // test takes the id of the recovered report from pendingReports and not from this name.
        writeFile(f.file(QStringLiteral("new/a1b2c3d4-0000-0000-0000000000000000.dmp")), "MDMP");
        if (situation.startsWith(QLatin1String("old")))
            age(f.file(QStringLiteral("new/a1b2c3d4-0000-0000-0000000000000000.dmp")), 120);
    } else if (situation == QLatin1String("pending dump only")) {
        // A dump under a proper id without a .meta: the move into pending/ happened, the
        // description did not.
        writeFile(f.file(QStringLiteral("pending/%1.dmp").arg(id)), "MDMP");
    } else {
        // Both remaining situations begin with a complete report and then undo part of it by hand,
        // in the state a writer stopped midway would leave.
        const QString committed = database.commitReport(f.dump(), kAnnotations);
        const QString from = f.file(QStringLiteral("pending/%1.dmp").arg(committed));
        if (situation == QLatin1String("completing"))
            QVERIFY(QFile::rename(from, f.file(QStringLiteral("completed/%1.dmp").arg(committed))));
        else
            QVERIFY(QFile::remove(from));
    }

    // The database was opened before these files were planted, so recovery cannot rest on the
    // constructor: this call has to do it. The checks below look at the folders only after it.
    const QStringList ids = database.pendingReports();
    QCOMPARE(ids.size(), pending);
    // Completed reports are counted by their .meta files. In the completing row that file gets
    // there only if recovery moved it after its dump.
    QCOMPARE(QDir(f.file(QStringLiteral("completed"))).entryList({QStringLiteral("*.meta")}, QDir::Files).size(),
             completed);
    // A report found without a .meta still gets one. Its annotations are lost with the process
    // that knew them, so the map is empty and the recovered flag says why.
    if (pending == 1) {
        const CrashReport report = database.lockReport(ids.constFirst());
        QVERIFY(report.isLocked());
        QCOMPARE(readFile(report.dumpPath()), QByteArray("MDMP"));
        QVERIFY(report.annotations().isEmpty());
        QVERIFY(QJsonDocument::fromJson(readFile(f.file(QStringLiteral("pending/%1.meta").arg(ids.constFirst()))))
                    .object()
                    .value(QStringLiteral("recovered"))
                    .toBool());
    }
    if (completed == 1) {
        const QString completedMeta =
            QDir(f.file(QStringLiteral("completed"))).entryList({QStringLiteral("*.meta")}, QDir::Files).constFirst();
        // chopped(5) takes off ".meta" and leaves the id.
        const CrashReport report = database.lockReport(completedMeta.chopped(5));
        QVERIFY(report.isLocked());
        QCOMPARE(report.state(), CrashReport::State::Completed);
        // Unlike the recovered dumps, this report had a full .meta from its commit, and the
        // annotations must come through the finished move.
        QCOMPARE(report.annotations(), kAnnotations);
    }
    // Nothing is left half-done: every dump of a report has its .meta and the reverse.
    for (const QString &folder : {QStringLiteral("pending"), QStringLiteral("completed")}) {
        const QDir dir(f.file(folder));
        // Comparing counts is enough here, since each row deals with one report at most.
        QCOMPARE(dir.entryList({QStringLiteral("*.dmp")}, QDir::Files).size(),
                 dir.entryList({QStringLiteral("*.meta")}, QDir::Files).size());
    }
}

// Two CrashDatabase objects on one folder stand for two programs. The lock must therefore hold
// between objects and not merely inside one of them.
void TestCrashDatabase::lockedReportIsBusyForEveryoneElse()
{
    Fixture f;
    const CrashDatabase uploader(f.path());
    const CrashDatabase discarder(f.path());
    const QString id = uploader.commitReport(f.dump(), kAnnotations);

    {
        // The block sets how long the lock lives: it is released when this CrashReport is
        // destroyed at the closing brace.
        CrashReport uploading = uploader.lockReport(id);
        QVERIFY(uploading.isLocked());
        CrashReport deleting = discarder.lockReport(id);
        QVERIFY(!deleting.isLocked());
        QCOMPARE(deleting.status(), CrashDbStatus::Busy);
        // Without the lock remove() changes nothing and reports the same status as the failed
        // lock, so a caller that skips isLocked() still deletes nothing.
        QCOMPARE(deleting.remove(), CrashDbStatus::Busy);
        QVERIFY2(QFile::exists(uploading.dumpPath()), "a busy delete removes nothing");
        // Listing takes no notice of the lock: a report being uploaded is still pending.
        QCOMPARE(uploader.pendingReports(), QStringList{id});

        // The holder deletes it and keeps it locked until it lets go.
        QCOMPARE(uploading.remove(), CrashDbStatus::NoError);
        // The files are gone by now, but the answer is Busy and not ReportNotFound, because the
        // lock outlives them until the holder is destroyed.
        QCOMPARE(discarder.lockReport(id).status(), CrashDbStatus::Busy);
    }
    // Whoever comes next finds no report, and no stale lock.
    QCOMPARE(discarder.lockReport(id).status(), CrashDbStatus::ReportNotFound);
    QVERIFY(discarder.pendingReports().isEmpty());
    QVERIFY(!QDir(f.file(QStringLiteral("attachments/") + id)).exists());
    // The lock file goes away on release. The lookup just above, for a report that no longer
    // exists, must not leave a new one either.
    QVERIFY(QDir(f.file(QStringLiteral("locks"))).entryList(QDir::Files).isEmpty());
}

void TestCrashDatabase::completionMovesTheReportOnce()
{
    Fixture f;
    const CrashDatabase database(f.path());
    const QString id = database.commitReport(f.dump(), kAnnotations);
    {
        // The block drops the lock, so that the second lockReport reads the completed state from
        // disk and not from this object.
        CrashReport report = database.lockReport(id);
        // The arguments come back below as uploaded() and completionReason().
        QCOMPARE(report.markCompleted(false, 7), CrashDbStatus::NoError);
        QCOMPARE(report.state(), CrashReport::State::Completed);
        // The object follows its own move: the path points into completed/ without a new lock.
        QCOMPARE(report.dumpPath(), f.file(QStringLiteral("completed/%1.dmp").arg(id)));
        // A second completion is refused, and its values must not be stored. The later checks
        // still find reason 7 and not uploaded, instead of 0 and uploaded.
        QCOMPARE(report.markCompleted(true, 0), CrashDbStatus::CannotRequestUpload);
    }
    QVERIFY(database.pendingReports().isEmpty());
    CrashReport report = database.lockReport(id);
    QVERIFY(report.isLocked());
    QCOMPARE(report.state(), CrashReport::State::Completed);
    QCOMPARE(report.completionReason(), 7);
    QVERIFY(!report.uploaded());
    QCOMPARE(report.annotations(), kAnnotations);
    QCOMPARE(mode(f.file(QStringLiteral("completed/%1.meta").arg(id))), 0600);
    QCOMPARE(report.remove(), CrashDbStatus::NoError);
    QVERIFY(QDir(f.file(QStringLiteral("completed"))).entryList(QDir::Files).isEmpty());
}

void TestCrashDatabase::supplementalPathsFollowTheirCount_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("paths");
    const QStringList both{QStringLiteral("/var/log/a.log"), QStringLiteral("/tmp/b b")};
    QTest::newRow("both") << QStringLiteral("2") << both;
    QTest::newRow("first only") << QStringLiteral("1") << QStringList{both.first()};
    QTest::newRow("none") << QStringLiteral("0") << QStringList();
    // The missing third path becomes an empty entry instead of being dropped, so the position in
    // the list stays the number in the annotation's name.
    QTest::newRow("a missing one is empty") << QStringLiteral("3") << both + QStringList{QString()};
    // Damaged counts: never more entries than the report has annotations.
    QTest::newRow("two billion") << QStringLiteral("2000000000") << both + QStringList{QString(), QString()};
    QTest::newRow("negative") << QStringLiteral("-5") << QStringList();
    QTest::newRow("no number") << QStringLiteral("two") << QStringList();
}

void TestCrashDatabase::supplementalPathsFollowTheirCount()
{
    QFETCH(QString, count);
    QFETCH(QStringList, paths);
    Fixture f;
    const CrashDatabase database(f.path());
    // Four annotations, which is the limit for the damaged count: 2000000000 is cut to 4, giving
    // paths 0 and 1 and then two empty entries for 2 and 3.
    const CrashReport::Annotations annotations{
        {QStringLiteral("version"), QStringLiteral("3.3.16")},
        {QStringLiteral("supplementalPathCount"), count},
        {QStringLiteral("supplementalPath-0"), QStringLiteral("/var/log/a.log")},
        {QStringLiteral("supplementalPath-1"), QStringLiteral("/tmp/b b")},
    };
    const CrashReport report = database.lockReport(database.commitReport(f.dump(), annotations));
    QVERIFY(report.isLocked());
    QCOMPARE(report.supplementalPaths(), paths);
}

// A damaged .meta may carry any JSON value as the time; the report stays readable.
void TestCrashDatabase::creationTimesThatAreNoTimeReadAsZero_data()
{
    // Raw JSON text that is pasted into the .meta as it stands, so the text row brings its own
    // quotes.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("creationTime");
    QTest::newRow("a time") << QByteArray("1781594202") << qint64(1781594202);
    // Negative times are valid: -86400 is one day before the epoch. Zero is for values that cannot
    // be a time, not for early ones.
    QTest::newRow("before 1970") << QByteArray("-86400") << qint64(-86400);
    QTest::newRow("fraction") << QByteArray("1781594202.75") << qint64(1781594202);
    // Up to 2^53 a double holds every whole number exactly. In milliseconds this is about
    // 9.007e18, still below the 64-bit limit of about 9.223e18.
    QTest::newRow("2^53") << QByteArray("9007199254740992") << qint64(9007199254740992);
    // Converting a double outside the range of qint64 is undefined in C++, so the range has to be
    // checked before the conversion.
    QTest::newRow("beyond 64 bits") << QByteArray("1e300") << qint64(0);
    QTest::newRow("far before 1970") << QByteArray("-1e19") << qint64(0);
    // Fits into 64 bits as seconds, but times 1000 it is 9.3e18, past the limit of about 9.223e18.
    QTest::newRow("milliseconds would overflow") << QByteArray("9.3e15") << qint64(0);
    QTest::newRow("text") << QByteArray("\"yesterday\"") << qint64(0);
}

void TestCrashDatabase::creationTimesThatAreNoTimeReadAsZero()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, creationTime);
    Fixture f;
    const CrashDatabase database(f.path());
    const QString id = database.commitReport(f.dump(), kAnnotations);
    const QString meta = f.file(QStringLiteral("pending/%1.meta").arg(id));
    const QByteArray document = readFile(meta);
    // Finds the value by the exact spelling of the key, with one space after the colon. Everything
    // up to the next comma is replaced, so the test depends on the writer's layout and on another
    // key following this one.
    const int start = document.indexOf("\"creationTime\": ") + int(qstrlen("\"creationTime\": "));
    writeFile(meta, document.left(start) + value + document.mid(document.indexOf(',', start)));

    const CrashReport report = database.lockReport(id);
    QVERIFY(report.isLocked());
    QCOMPARE(report.creationTime(), creationTime);
    // One damaged value must not cost the rest of the .meta.
    QCOMPARE(report.annotations(), kAnnotations);
}

void TestCrashDatabase::textsThatAreNotReportIdsAreRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("short number") << QStringLiteral("1234");
    // Joined to a folder name this would lead out of that folder, although a valid id stands at
    // its end.
    QTest::newRow("relative path") << QStringLiteral("../pending/7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65");
    QTest::newRow("braces") << QStringLiteral("{7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65}");
    QTest::newRow("with a suffix") << QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65.dmp");
    QTest::newRow("not hexadecimal") << QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a6g");
    // In a regular expression $ also matches before a final line break, so a check that ends in $
    // would let this one through.
    QTest::newRow("line break") << QStringLiteral("7c2e9d41-5b08-4f3a-a6d2-913b0e4f7a65\n");
}

void TestCrashDatabase::textsThatAreNotReportIdsAreRefused()
{
    QFETCH(QString, id);
    Fixture f;
    const CrashDatabase database(f.path());
    QVERIFY(!CrashDatabase::isReportId(id));
    CrashReport report = database.lockReport(id);
    QVERIFY(!report.isLocked());
    QCOMPARE(report.status(), CrashDbStatus::ReportNotFound);
    QCOMPARE(report.remove(), CrashDbStatus::ReportNotFound);
    // The id has to be checked before a lock file is made, since the lock would carry the text in
    // its name.
    QVERIFY2(QDir(f.file(QStringLiteral("locks"))).entryList(QDir::Files).isEmpty(), "no file is named after it");
}

void TestCrashDatabase::foldersThatAreNotPrivateAreRefused_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("reason");
    // The database's own folder, and one of its state folders.
    for (const QString &folder : {QString(), QStringLiteral("pending")}) {
        const QByteArray where = folder.isEmpty() ? QByteArray("database") : folder.toUtf8();
        // 4242 is the owner the test gives the folder. The other number is the effective user,
        // known only at run time.
        QTest::addRow("%s owned by another user", where.constData())
            << folder << Planted::OtherOwner << QStringLiteral("it belongs to user 4242, not to user %1").arg(::geteuid());
        QTest::addRow("%s with mode 0755", where.constData())
            << folder << Planted::OpenMode << QStringLiteral("its mode is 0755, not 0700");
        QTest::addRow("%s a link to a private folder", where.constData())
            << folder << Planted::Link << QStringLiteral("it is a link");
        QTest::addRow("%s a file", where.constData()) << folder << Planted::File << QStringLiteral("it is not a folder");
    }
}

void TestCrashDatabase::foldersThatAreNotPrivateAreRefused()
{
    QFETCH(QString, folder);
    QFETCH(Planted, planted);
    QFETCH(QString, reason);
    Fixture f;
    // A private folder of this user that a link could lead to.
    const QString elsewhere = f.dir.filePath(QStringLiteral("elsewhere"));
    // The link's target is a proper private folder, so being a link is the only thing left to
    // refuse. The mode is set with chmod because mkdir alone is subject to the umask.
    QVERIFY(QDir().mkdir(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
    // For a state folder the database folder around it must exist and be private, or the refusal
    // would come from the outer folder and name the wrong path.
    if (!folder.isEmpty())
        QVERIFY(QDir().mkdir(f.path()) && ::chmod(QFile::encodeName(f.path()).constData(), 0700) == 0);
    const QString target = folder.isEmpty() ? f.path() : f.file(folder);
    const QByteArray native = QFile::encodeName(target);
    switch (planted) {
    case Planted::OtherOwner:
        // Mode 0700 leaves the owner as the only reason for a refusal.
        QVERIFY(QDir().mkdir(target) && ::chmod(native.constData(), 0700) == 0);
        if (::chown(native.constData(), 4242, 4242) != 0)
            QSKIP("giving a folder to another user needs root");
        break;
    case Planted::OpenMode:
        QVERIFY(QDir().mkdir(target) && ::chmod(native.constData(), 0755) == 0);
        break;
    case Planted::Link:
        QVERIFY(QFile::link(elsewhere, target));
        break;
    case Planted::File:
        writeFile(target, "not a folder");
        break;
    }
    // lstat looks at a link itself and not at its target, so the comparison at the end notices if
    // the link was replaced.
    struct stat before {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    // Has to be set before the constructor that prints the warning. QtTest also fails the test if
    // the message never comes, so this checks the wording as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Refusing %1 as a private folder, nothing is written there: %2")
                                                      .arg(target, reason)));
    const CrashDatabase database(f.path());
    QVERIFY(!database.isValid());
    const QString dump = f.dump();
    QVERIFY(database.commitReport(dump, kAnnotations).isEmpty());
    // A refused database leaves the dump where the caller put it, with its content.
    QCOMPARE(readFile(dump), QByteArray("MDMP dump"));
    QVERIFY(database.pendingReports().isEmpty());

    // Left as it was, with nothing written into it or through it.
    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_uid, before.st_uid);
    // st_mode holds the file type besides the permissions, so this also shows that a link is still
    // a link and a file still a file.
    QCOMPARE(after.st_mode, before.st_mode);
    // Hidden and system entries are included, so that dot files, broken links and special files
    // count as something written.
    QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    if (planted == Planted::File)
        QCOMPARE(readFile(target), QByteArray("not a folder"));
    else
        QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestCrashDatabase::metaBeyondItsBoundsIsNotDecoded_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("readable");
    // Leaves 4096 bytes for the braces, the keys and the id around the text, which keeps the whole
    // .meta under the bound.
    const int longText = int(ReportFiles::kMaxMetaBytes) - 4096;
    QTest::newRow("a long text within the size") << '"' + QByteArray(longText, 'x') + '"' << true;
    // The text alone has as many bytes as the bound allows; its quotes and the rest of the
    // document take it over.
    QTest::newRow("a text past the size") << '"' + QByteArray(int(ReportFiles::kMaxMetaBytes), 'x') + '"' << false;
    // The document adds two levels, its own object and the annotations, so the arrays reach 1002.
    QTest::newRow("nested 1000 deep") << QByteArray(1000, '[') + QByteArray(1000, ']') << true;
    QTest::newRow("nested 100000 deep") << QByteArray(100000, '[') + QByteArray(100000, ']') << false;
    // Each brace becomes the five bytes of an opened object with key a, 500000 bytes in all, and
    // none is ever closed. A reader has to give up on depth or on the missing end without
    // recursing through it.
    QTest::newRow("opened 100000 deep") << QByteArray(100000, '{').replace("{", "{\"a\":") << false;
}

// A .meta of any size or depth is judged without decoding more than the bound, and
// without a recursion that it can deepen.
void TestCrashDatabase::metaBeyondItsBoundsIsNotDecoded()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, readable);
    Fixture f;
    const CrashDatabase database(f.path());
    const QString id = database.commitReport(f.dump(), kAnnotations);
    // Replaces the .meta of a real commit, so the dump and the name are in order and only the
    // document decides. It has no creationTime, and the readable rows are accepted without it.
    writeFile(f.file(QStringLiteral("pending/%1.meta").arg(id)),
              "{\"format\": 1, \"id\": \"" + id.toLatin1()
                  + "\", \"state\": \"pending\", \"annotations\": {\"version\": \"3.3.16\", \"a\": " + value + "}}");

    const CrashReport report = database.lockReport(id);
    QCOMPARE(report.isLocked(), readable);
    // A report whose .meta cannot be read is left out of the list as well.
    QCOMPARE(database.pendingReports(), readable ? QStringList{id} : QStringList());
    if (readable)
        QCOMPARE(report.annotations().value(QStringLiteral("version")), QStringLiteral("3.3.16"));
    else
        QCOMPARE(report.status(), CrashDbStatus::DatabaseError);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCrashDatabase)
#include "tst_crashdatabase.moc"
