/*
 * Places logs and archives beside the reports by taking the parent of the database's default path.
 */
#include "crashdatafolders.h"

#include "crashdatabase.h"
#include "reportfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString crashDataFolder()
{
    // The database's default folder is "<crash data>/reports".
    return QFileInfo(CrashDatabase::defaultPath()).path();
}

} // namespace

QString crashLogFolder()
{
    return crashDataFolder() + QStringLiteral("/logs");
}

QString crashArchiveFolder()
{
    return crashDataFolder() + QStringLiteral("/archives");
}

bool makeArchiveFolder(const QString &path)
{
    // mkpath() gets only the parent, so the folder itself is left for makePrivateFolder() to
    // create.
    return QDir().mkpath(QFileInfo(path).path()) && ReportFiles::makePrivateFolder(path);
}
