// The dashboard's update check and installer download as the settings screen runs
// them, on an update server named by the settings in the data folder: resident memory
// before the download, after it and at its peak, and the time it took. The installer
// is written to disk as it arrives, so the memory stays flat whatever its size.

#include "settings/appsettings.h"
#include "update/installerfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTimeoutMs = 10 * 60 * 1000;

// A field of /proc/self/status in MB.
double statusMegabytes(const char *name)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(name);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':')
            kilobytes = std::atof(line + length + 1);
    }
    if (status)
        std::fclose(status);
    return kilobytes / 1024.0;
}

// Peak resident memory from here on.
void resetPeak()
{
    if (FILE *clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_updatedownload DATA_FOLDER NATIVE_STORE_FILE\n");
        return 2;
    }
    AppSettings settings(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    QTimer::singleShot(kTimeoutMs, &application, [] { QCoreApplication::exit(1); });

    QObject::connect(&settings, &AppSettings::checkSwUpdateFinished, &application, [&] {
        if (!settings.hasNewVersion()) {
            std::fprintf(stderr, "bench_updatedownload: no update offered\n");
            QCoreApplication::exit(1);
        }
    });
    double before = 0;
    QElapsedTimer clock;
    QObject::connect(&settings, &AppSettings::updateStateChanged, &application, [&] {
        const QString state = settings.getUpdateState();
        if (state == QLatin1String("Download")) {
            resetPeak();
            before = statusMegabytes("VmRSS");
            clock.start();
            settings.downloadSwUpdates();
        } else if (state == QLatin1String("Install") || state == QLatin1String("InstallFailed")) {
            QCoreApplication::exit(state == QLatin1String("Install") ? 0 : 1);
        }
    });
    settings.checkForUpdate();
    const int result = QCoreApplication::exec();
    const double seconds = clock.isValid() ? clock.elapsed() / 1000.0 : 0;
    const SwPkgInfo *package = settings.swModel()->package();
    const QString installer =
        package ? QDir(settings.installerFolder()).filePath(InstallerFile::fileName(package->url())) : QString();

    std::printf("installer: %.1f MB in %.2f s (%s)\n", QFileInfo(installer).size() / 1048576.0, seconds,
                result == 0 ? "verified" : "failed");
    std::printf("resident memory before the download: %.1f MB\n", before);
    std::printf("resident memory after the download: %.1f MB\n", statusMegabytes("VmRSS"));
    std::printf("peak resident memory during the download: %.1f MB\n", statusMegabytes("VmHWM"));
    return result;
}
