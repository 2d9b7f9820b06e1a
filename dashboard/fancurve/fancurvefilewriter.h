#pragma once

#include "core/workerthread.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

// Writes the fan curve tool's files (custom profiles and the tool state) atomically on
// a thread of its own, in the order they were asked for, so that no disk flush runs on
// the interface thread.
//
// Profile saves come with every step of a point drag. A document equal to what the
// file holds, or will hold once the writes asked for are done, writes nothing; changed
// documents coalesce, the latest one being written kCoalesceMs after the first change
// (so a long drag writes a few times a second at most). Until a write has finished,
// pendingDocument() gives what it leaves in the file: the file is never read while
// it is being written.
//
// A profile read as damaged is copied to "<path>.bad" before it is first written
// over; when that copy fails it is not written over.
//
// The writes wait in a list under a lock, which one job on the thread empties; the
// results come back the same way, announced by a queued call that carries nothing.
// ThreadSanitizer sees that lock, not the order of Qt's event queue into a busy thread.
//
// Interface thread only. The destructor writes everything still pending and waits.
class FanCurveFileWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCoalesceMs = 250;

    explicit FanCurveFileWriter(QObject *parent = nullptr);
    ~FanCurveFileWriter() override;

    // The profile at path was read from disk with these contents; damaged when its
    // curves could not all be read. Only for a path without a pending write.
    void profileRead(const QString &path, const QByteArray &contents, bool damaged);
    // Asks for document to be written to path, coalesced with the changes that follow.
    void saveProfile(const QString &path, const QByteArray &document);
    // Writes document to path after everything asked for before, and waits for it:
    // true when the file holds it.
    bool saveProfileAndWait(const QString &path, const QByteArray &document);
    // Hands the coalesced document to the thread now.
    void submitPending();
    // What the file at path holds once the writes asked for are done, as long as one
    // of them has not finished.
    std::optional<QByteArray> pendingDocument(const QString &path) const;
    // Asks for the tool state document to be written to path, in turn.
    void saveToolState(const QString &path, const QByteArray &document);
    // Submits the coalesced document and waits until every write has finished.
    void flush();

signals:
    // A profile write has finished; saved is false when the file kept its old contents.
    void profileSaved(const QString &path, bool saved);

private slots:
    void takeFinished();

private:
    struct Shared;
    struct Queued {
        int writes = 0;         // handed to the thread and not yet reported back
        QByteArray document;    // the last of them
    };

    void queueWrite(const QString &path, const QByteArray &document, bool profile);
    void waitUntilWritten();
    // Applies the results the thread has reported so far; the result of the last write
    // of path among them, false when there is none.
    bool applyFinished(const QString &path = QString());

    std::shared_ptr<Shared> m_shared;
    WorkerThread m_thread;
    QTimer m_coalesceTimer;
    QString m_coalescedPath;
    QByteArray m_coalescedDocument;
    QHash<QString, Queued> m_queued;
    // What each profile holds once the writes asked for are done, as far as known.
    QHash<QString, QByteArray> m_expected;
};
