#include "crashdatabase.h"

#include "platform/userfolders.h"
#include "reportfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

using namespace ReportFiles;

namespace {

// A dump in new/ is being written, or waits for its crash handler, for much less than
// this; older ones were left by a handler that never ran.
constexpr qint64 kOrphanAgeSeconds = 60;

QString newReportId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QStringList filesWithSuffix(const QString &folder, const QString &suffix)
{
    return QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::NoDotAndDotDot);
}

QString baseId(const QString &fileName, const QString &suffix)
{
    return fileName.left(fileName.size() - suffix.size());
}

// Moves a dump into a report's place, readable by its owner only.
bool moveDump(const QString &from, const QString &to)
{
    const QByteArray target = QFile::encodeName(to);
    return ::rename(QFile::encodeName(from).constData(), target.constData()) == 0 && ::chmod(target.constData(), 0600) == 0;
}

} // namespace

CrashDatabase::CrashDatabase(const QString &path)
    : m_path(QDir::cleanPath(QDir(path).absolutePath()))
{
    if (!QDir().mkpath(QFileInfo(m_path).path()) || !makePrivateFolder(m_path))
        return;
    for (const QString &folder : {kNewFolder, kPendingFolder, kCompletedFolder, kAttachmentsFolder, kLocksFolder}) {
        if (!makePrivateFolder(m_path + QLatin1Char('/') + folder))
            return;
    }
    m_clientId = readOrMakeClientId();
}

QString CrashDatabase::defaultPath()
{
    return QDir::cleanPath(localAppDataFolder() + QStringLiteral("/Vorlant/CrashData/reports"));
}

bool CrashDatabase::isReportId(const QString &text)
{
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")));
    return uuid.match(text).hasMatch();
}

QString CrashDatabase::newFolder() const
{
    return m_path + QLatin1Char('/') + kNewFolder;
}

QString CrashDatabase::readOrMakeClientId() const
{
    const QString settings = m_path + QLatin1Char('/') + kSettingsFile;
    const auto read = [&] {
        QByteArray document;
        if (!readBoundedFile(settings, kMaxSettingsBytes, &document))
            return QString();
        const QString id = QJsonDocument::fromJson(document).object().value(QStringLiteral("clientId")).toString();
        return isReportId(id) ? id : QString();
    };
    if (!QFile::exists(settings)) {
        const QJsonObject object{{QStringLiteral("clientId"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
        // Two first openings at once: one file wins, both read it.
        createPrivateFileExclusively(settings, QJsonDocument(object).toJson());
    }
    return read();
}

QStringList CrashDatabase::pendingReports() const
{
    if (!isValid())
        return {};
    recoverOrphans();
    QVector<QPair<qint64, QString>> reports;
    const QString folder = m_path + QLatin1Char('/') + kPendingFolder;
    for (const QString &name : filesWithSuffix(folder, kMetaSuffix)) {
        const QString id = baseId(name, kMetaSuffix);
        Meta meta;
        if (isReportId(id) && readMeta(folder + QLatin1Char('/') + name, id, &meta))
            reports.append({meta.creationTime, id});
    }
    std::sort(reports.begin(), reports.end());
    QStringList ids;
    for (const auto &report : qAsConst(reports))
        ids.append(report.second);
    return ids;
}

CrashReport CrashDatabase::lockReport(const QString &id) const
{
    if (!isValid())
        return CrashReport(m_path, id, CrashDbStatus::DatabaseError);
    if (!isReportId(id))
        return CrashReport(m_path, id, CrashDbStatus::ReportNotFound);
    finishInterruptedChanges();
    return CrashReport(m_path, id.toLower(), CrashDbStatus::NoError);
}

QString CrashDatabase::commitReport(const QString &dumpPath, const CrashReport::Annotations &annotations) const
{
    if (!isValid())
        return {};
    const QString id = newReportId();
    bool busy = false;
    const int lock = takeReportLock(m_path, id, &busy);
    if (lock < 0)
        return {};
    // The dump moves in first, the .meta written last commits the report. Under the
    // lock, nobody takes the dump for an orphan in between.
    const Meta meta{CrashReport::State::Pending, QDateTime::currentSecsSinceEpoch(), annotations, false, 0, 0, false};
    const QString attachments = attachmentsFolder(m_path, id);
    // A refused attachments folder is not ours to remove; the dump stays where it is.
    if (!makePrivateFolder(attachments)) {
        releaseReportLock(lock, m_path, id, true);
        return {};
    }
    const bool committed = moveDump(dumpPath, reportFile(m_path, kPendingFolder, id, kDumpSuffix))
                           && writePrivateFileAtomically(reportFile(m_path, kPendingFolder, id, kMetaSuffix),
                                                         metaDocument(id, meta));
    releaseReportLock(lock, m_path, id, !committed);
    if (!committed)
        QDir(attachments).removeRecursively();
    return committed ? id : QString();
}

void CrashDatabase::recoverOrphans() const
{
    finishInterruptedChanges();
    recoverUncommittedDumps();
}

// Dumps without a .meta: those in new/ old enough that their crash handler is not coming
// and those in pending/ whose handler stopped before the commit. They become pending
// reports without annotations, so no crash is lost.
void CrashDatabase::recoverUncommittedDumps() const
{
    const QString newDir = m_path + QLatin1Char('/') + kNewFolder;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &name : filesWithSuffix(newDir, kDumpSuffix)) {
        const QFileInfo dump(newDir + QLatin1Char('/') + name);
        if (now - dump.lastModified().toSecsSinceEpoch() < kOrphanAgeSeconds)
            continue;
        const QString id = newReportId();
        bool busy = false;
        const int lock = takeReportLock(m_path, id, &busy);
        if (lock < 0)
            continue;
        const QString pendingDump = reportFile(m_path, kPendingFolder, id, kDumpSuffix);
        const Meta meta{CrashReport::State::Pending, dump.lastModified().toSecsSinceEpoch(), {}, false, 0, 0, true};
        // Another reader may have taken this dump a moment ago: then the rename fails.
        const bool committed = moveDump(dump.filePath(), pendingDump)
                               && writePrivateFileAtomically(reportFile(m_path, kPendingFolder, id, kMetaSuffix),
                                                             metaDocument(id, meta));
        releaseReportLock(lock, m_path, id, !committed);
    }

    const QString pendingDir = m_path + QLatin1Char('/') + kPendingFolder;
    for (const QString &name : filesWithSuffix(pendingDir, kDumpSuffix)) {
        const QString id = baseId(name, kDumpSuffix);
        const QString metaPath = reportFile(m_path, kPendingFolder, id, kMetaSuffix);
        if (!isReportId(id) || QFile::exists(metaPath))
            continue;
        bool busy = false;
        const int lock = takeReportLock(m_path, id, &busy);
        if (lock < 0)
            continue;
        const QFileInfo dump(pendingDir + QLatin1Char('/') + name);
        const Meta meta{CrashReport::State::Pending, dump.lastModified().toSecsSinceEpoch(), {}, false, 0, 0, true};
        if (dump.exists() && !QFile::exists(metaPath))
            writePrivateFileAtomically(metaPath, metaDocument(id, meta));
        releaseReportLock(lock, m_path, id, false);
    }
}

// A .meta without its dump: a completion that stopped after moving the dump (the dump is
// in completed/) is finished, a delete that stopped before the .meta went is finished.
void CrashDatabase::finishInterruptedChanges() const
{
    for (const QString &folder : {kPendingFolder, kCompletedFolder}) {
        for (const QString &name : filesWithSuffix(m_path + QLatin1Char('/') + folder, kMetaSuffix)) {
            const QString id = baseId(name, kMetaSuffix);
            const QString metaPath = reportFile(m_path, folder, id, kMetaSuffix);
            if (!isReportId(id) || QFile::exists(reportFile(m_path, folder, id, kDumpSuffix)))
                continue;
            bool busy = false;
            const int lock = takeReportLock(m_path, id, &busy);
            if (lock < 0)
                continue;
            const QString dumpPath = reportFile(m_path, folder, id, kDumpSuffix);
            const QString completedMeta = reportFile(m_path, kCompletedFolder, id, kMetaSuffix);
            const bool moving = folder == kPendingFolder
                                && QFile::exists(reportFile(m_path, kCompletedFolder, id, kDumpSuffix));
            // Its holder may have finished the change before the lock came free.
            const bool stillInterrupted = QFile::exists(metaPath) && !QFile::exists(dumpPath);
            Meta meta;
            if (stillInterrupted && moving && !QFile::exists(completedMeta) && readMeta(metaPath, id, &meta)) {
                meta.state = CrashReport::State::Completed;
                meta.completionTime = QDateTime::currentSecsSinceEpoch();
                if (writePrivateFileAtomically(completedMeta, metaDocument(id, meta)))
                    QFile::remove(metaPath);
            } else if (stillInterrupted) {
                QFile::remove(metaPath);
                if (!moving)
                    QDir(attachmentsFolder(m_path, id)).removeRecursively();
            }
            releaseReportLock(lock, m_path, id, stillInterrupted && !moving);
        }
    }
}
