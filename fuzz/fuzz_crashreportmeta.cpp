// A crash report's .meta document and its annotations as the uploader takes them: the
// input is a pending report's .meta, locked and read by CrashDatabase, its annotations
// turned into the files to send with it and handed to Relaypost's settings. What readMeta accepts must be written back by
// metaDocument and read again to the same fields.

#include "crashdatabase.h"
#include "fuzzsupport.h"
#include "relaypostcommandline.h"
#include "reportfiles.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kReportId = QStringLiteral("0c5b3a3e-8a7d-4f8e-9b41-2f6a1d9c7e55");

bool sameMeta(const ReportFiles::Meta &a, const ReportFiles::Meta &b)
{
    const bool completed = a.state == CrashReport::State::Completed;
    return a.state == b.state && a.creationTime == b.creationTime && a.annotations == b.annotations
           && a.recovered == b.recovered
           && (!completed
               || (a.uploaded == b.uploaded && a.completionReason == b.completionReason
                   && a.completionTime == b.completionTime));
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Qt 5.15's JSON parser loses a container when a document repeats a key (corpus file
// leak-repeated-keys); the leak is Qt's, not the reader's. Its suppression needs whole
// stacks: Qt is built without frame pointers, so the fast unwinder stops inside it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CrashDatabase database(FuzzSupport::temporaryFolder() + QStringLiteral("/reports"));
    if (!database.isValid())
        qFatal("cannot make the fuzz target's crash report database");
    const QString metaPath =
        ReportFiles::reportFile(database.path(), ReportFiles::kPendingFolder, kReportId, ReportFiles::kMetaSuffix);
    writeFile(ReportFiles::reportFile(database.path(), ReportFiles::kPendingFolder, kReportId,
                                      ReportFiles::kDumpSuffix),
              QByteArrayLiteral("MDMP"));
    writeFile(metaPath, QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));

    ReportFiles::Meta meta;
    if (ReportFiles::readMeta(metaPath, kReportId, &meta)) {
        writeFile(metaPath, ReportFiles::metaDocument(kReportId, meta));
        ReportFiles::Meta reread;
        if (!ReportFiles::readMeta(metaPath, kReportId, &reread) || !sameMeta(meta, reread))
            std::abort();
        writeFile(metaPath, QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    }

    const CrashReport report = database.lockReport(kReportId);
    if (report.isLocked()) {
        report.supplementalPaths();
        RelaypostSettings settings;
        settings.reportId = kReportId;
        if (takesSettingsFromAnnotations(settings))
            applyAnnotations(settings, report.annotations());
    }
    return 0;
}
