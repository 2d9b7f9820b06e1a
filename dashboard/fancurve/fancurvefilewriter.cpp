/*
 * Moves file writes off the interface thread. A profile document first waits in a single
 * coalescing slot, then queueWrite puts it into the shared list and drain() writes it on the
 * worker thread; the result returns through the finished list to applyFinished, which settles the
 * bookkeeping and emits profileSaved. Tool state documents skip the slot and report nothing back.
 * Both threads use the members of Shared, under its lock; the path and document bookkeeping
 * outside it belongs to the interface thread.
 */
#include "fancurve/fancurvefilewriter.h"

#include "core/atomicfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include <condition_variable>
#include <mutex>

namespace {

// Copies a damaged profile to "<path>.bad"; false when it could not be kept.
bool keepAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString kept = path + QStringLiteral(".bad");
    // QFile::copy does not overwrite, so an older copy has to go first.
    QFile::remove(kept);
    if (!QFile::copy(path, kept)) {
        qWarning() << "Fan curve profile" << path << "could not be kept aside; it is left as it is";
        return false;
    }
    qWarning() << "Fan curve profile" << path << "was damaged; its old contents are kept in" << kept;
    return true;
}

} // namespace

// What the thread and the interface thread share, under the lock.
struct FanCurveFileWriter::Shared {
    struct Write {
        QString path;
        QByteArray document;
        bool profile = false;
    };
    struct Finished {
        QString path;
        bool saved = false;
    };

    std::mutex lock;
    // Announces that draining turned false.
    std::condition_variable idle;
    // Asked for and not yet taken by the thread.
    QVector<Write> writes;
    // A job that takes them is posted or running.
    bool draining = false;
    // Profiles to keep aside before they are first written over.
    QSet<QString> damaged;
    // Profile writes done and not yet taken by the interface thread.
    QVector<Finished> finished;

    // On the thread: writes until the list is empty.
    void drain(QObject *writer);
};

void FanCurveFileWriter::Shared::drain(QObject *writer)
{
    for (;;) {
        Write write;
        bool damagedFile = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The empty check and the end of draining share one lock, so a new write is either
            // seen here or finds draining false and posts a new job.
            if (writes.isEmpty()) {
                draining = false;
                idle.notify_all();
                return;
            }
            write = writes.takeFirst();
            damagedFile = write.profile && damaged.contains(write.path);
        }
        // Disk work runs without the lock, so queueWrite need not wait for it. A damaged profile
        // that could not be kept aside is not written.
        bool saved = !damagedFile || keepAside(write.path);
        if (saved && !writeFileAtomically(write.path, write.document)) {
            qWarning() << (write.profile ? "Fan curve profile" : "Fan curve tool state") << write.path
                       << "could not be written";
            saved = false;
        }
        if (!write.profile)
            continue;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Only a successful write ends the damage; after a failure the next write tries to
            // keep the file aside again.
            if (saved)
                damaged.remove(write.path);
            // Reported before the loop can set draining to false, so a caller that waited for idle
            // finds its result here.
            finished.append({write.path, saved});
        }
        QMetaObject::invokeMethod(writer, "takeFinished", Qt::QueuedConnection);
    }
}

FanCurveFileWriter::FanCurveFileWriter(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_thread(QStringLiteral("Fan curve files"))
{
    m_coalesceTimer.setSingleShot(true);
    m_coalesceTimer.setInterval(kCoalesceMs);
    connect(&m_coalesceTimer, &QTimer::timeout, this, &FanCurveFileWriter::submitPending);
}

FanCurveFileWriter::~FanCurveFileWriter()
{
    // A change from the last 250 ms may still be in the slot and has to be queued before the
    // thread stops.
    submitPending();
    m_thread.stop();
}

void FanCurveFileWriter::profileRead(const QString &path, const QByteArray &contents, bool damaged)
{
    m_expected.insert(path, contents);
    if (damaged) {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->damaged.insert(path);
    }
}

void FanCurveFileWriter::saveProfile(const QString &path, const QByteArray &document)
{
    // Compared with what the file will hold, not what it holds now: going from A to B and back to
    // A within the interval still stores A, since B is expected by then.
    const auto expected = m_expected.constFind(path);
    if (expected != m_expected.cend() && *expected == document)
        return;
    m_expected.insert(path, document);
    // The slot holds one profile, so another one's document is queued first, which also keeps the
    // order.
    if (!m_coalescedPath.isEmpty() && m_coalescedPath != path)
        submitPending();
    m_coalescedPath = path;
    m_coalescedDocument = document;
    if (!m_coalesceTimer.isActive())
        m_coalesceTimer.start();
}

bool FanCurveFileWriter::saveProfileAndWait(const QString &path, const QByteArray &document)
{
    // A coalesced document of the same profile is superseded by this one; what the
    // file holds is not known any more.
    if (m_coalescedPath == path) {
        m_coalesceTimer.stop();
        m_coalescedPath.clear();
        m_coalescedDocument.clear();
        m_expected.remove(path);
    }
    submitPending();
    // While a write of this profile is outstanding its contents are not certain, as it may fail,
    // so even an equal document is written again.
    if (!m_queued.contains(path) && m_expected.contains(path) && m_expected.value(path) == document)
        return true;
    m_expected.insert(path, document);
    queueWrite(path, document, true);
    waitUntilWritten();
    return applyFinished(path);
}

void FanCurveFileWriter::submitPending()
{
    m_coalesceTimer.stop();
    if (m_coalescedPath.isEmpty())
        return;
    queueWrite(m_coalescedPath, m_coalescedDocument, true);
    m_coalescedPath.clear();
    m_coalescedDocument.clear();
}

std::optional<QByteArray> FanCurveFileWriter::pendingDocument(const QString &path) const
{
    // The slot is newer than any queued document of the same profile, so it comes first.
    if (!m_coalescedPath.isEmpty() && m_coalescedPath == path)
        return m_coalescedDocument;
    const auto queued = m_queued.constFind(path);
    if (queued != m_queued.cend())
        return queued->document;
    return std::nullopt;
}

void FanCurveFileWriter::saveToolState(const QString &path, const QByteArray &document)
{
    queueWrite(path, document, false);
}

void FanCurveFileWriter::flush()
{
    submitPending();
    waitUntilWritten();
    applyFinished();
}

void FanCurveFileWriter::takeFinished()
{
    applyFinished();
}

void FanCurveFileWriter::queueWrite(const QString &path, const QByteArray &document, bool profile)
{
    if (profile) {
        // Counts the write until applyFinished takes it off again; the first one creates the
        // entry, starting from 0.
        Queued &queued = m_queued[path];
        ++queued.writes;
        queued.document = document;
    }
    bool startDrain = false;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->writes.append({path, document, profile});
        startDrain = !m_shared->draining;
        m_shared->draining = true;
    }
    // A job already draining takes this write too.
    if (startDrain)
        m_thread.post([shared = m_shared, this] { shared->drain(this); });
}

void FanCurveFileWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> guard(m_shared->lock);
    // Waiting releases the lock so that the thread can go on; the condition covers early wake-ups
    // and a thread that is already idle.
    m_shared->idle.wait(guard, [this] { return !m_shared->draining; });
}

bool FanCurveFileWriter::applyFinished(const QString &path)
{
    QVector<Shared::Finished> finished;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // Taken under the lock but handled outside it: a slot of profileSaved may ask for a new
        // save, which needs the same lock.
        finished.swap(m_shared->finished);
    }
    bool saved = false;
    for (const Shared::Finished &write : qAsConst(finished)) {
        const auto queued = m_queued.find(write.path);
        // Only the last outstanding write decides what is expected: when the first of two fails
        // and the second succeeds, the second document stays expected.
        if (--queued->writes == 0) {
            m_queued.erase(queued);
            // The file keeps contents of its own: the next save of any document writes it.
            if (!write.saved && m_coalescedPath != write.path)
                m_expected.remove(write.path);
        }
        if (write.path == path)
            saved = write.saved;
        emit profileSaved(write.path, write.saved);
    }
    return saved;
}
