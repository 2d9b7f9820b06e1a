// Packs a minidump into its report archive and analyses it as the uploader does before
// an upload, printing the time and the peak resident memory of each step. Run by
// bench/uploader/run with a large dump.
//
//   bench_uploadpack DUMP WORK_FOLDER

#include "dumpanalysis.h"
#include "reportarchive.h"
#include "stacktracecompression.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

// A field of /proc/self/status in MB, e.g. "VmRSS" or "VmHWM" (the peak since the last reset).
double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Starts a new peak: the kernel sets VmHWM back to the current resident size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double megabytes(qint64 bytes)
{
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString dump = arguments[1];
    const QString folder = arguments[2];
    const QString reportId = QStringLiteral("5d0f3b8e-2c4a-4f61-9b7d-0e1a2b3c4d5e");
    std::printf("dump size: %.1f MB\n", megabytes(QFileInfo(dump).size()));

    resetPeak();
    const double before = statusMegabytes("VmRSS");
    std::printf("resident memory before: %.1f MB\n", before);

    QElapsedTimer timer;
    timer.start();
    if (!packageReport(folder, dump, reportId, {})) {
        std::fprintf(stderr, "packing failed\n");
        return 1;
    }
    const double packSeconds = timer.elapsed() / 1000.0;
    const double packPeak = statusMegabytes("VmHWM");
    std::printf("packing: %.2f s, peak resident memory %.1f MB (growth %.1f MB), archive %.1f MB\n", packSeconds,
                packPeak, packPeak - before, megabytes(QFileInfo(reportArchivePaths(folder, reportId).dump).size()));

    resetPeak();
    const double beforeAnalysis = statusMegabytes("VmRSS");
    timer.restart();
    const DumpAnalysis analysis = analyseDump(dump);
    QByteArray trace;
    for (const QByteArray &line : analysis.stackLines)
        trace += '\n' + line;
    const CompressedStackTrace compressed = compressStackTrace(trace);
    const double analyseSeconds = timer.elapsed() / 1000.0;
    const double analysePeak = statusMegabytes("VmHWM");
    std::printf("analysing: %.2f s, peak resident memory %.1f MB (growth %.1f MB), %d stack lines, "
                "trace %d bytes compressed to %d\n",
                analyseSeconds, analysePeak, analysePeak - beforeAnalysis, int(analysis.stackLines.size()),
                int(trace.size()), int(compressed.bytes.size()));
    return analysis.stackLines.isEmpty() ? 1 : 0;
}
