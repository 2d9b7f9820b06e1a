// The dashboard's update check of a large manifest, on an update server named by the
// settings in the data folder: the time the manifest's reading and signature checks
// take, and the longest the interface thread is held while the check runs. The
// reading and checks run on a worker, so the interface thread stays free whatever
// the manifest holds within its bounds.

#include "settings/appsettings.h"
#include "update/manifestreader.h"
#include "update/releasekey.h"
#include "update/swpkginfofactory.h"
#include "update/swpkgmgr.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kTimeoutMs = 60 * 1000;
// The interface thread's tick: each gap between two ticks beyond it was time held.
constexpr int kTickMs = 1;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_updatecheck DATA_FOLDER NATIVE_STORE_FILE MANIFEST_FILE PUBLIC_KEY\n");
        return 2;
    }
    QFile manifestFile(QString::fromLocal8Bit(argv[3]));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_updatecheck: cannot read %s\n", argv[3]);
        return 2;
    }
    const QByteArray manifest = manifestFile.readAll();

    // The same work the check hands to its worker, here on this thread to time it.
    QElapsedTimer direct;
    direct.start();
    QBuffer device;
    device.setData(manifest);
    XmlElements packages;
    const bool readable = readManifest(device, SwPkgInfoFactory(), packages);
    const int trusted = SwPkgMgr::trustedPackages(packages, ReleaseKey(QByteArray(argv[4]))).size();
    const double directMs = direct.nsecsElapsed() / 1e6;

    AppSettings settings(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    QTimer::singleShot(kTimeoutMs, &application, [] { QCoreApplication::exit(1); });
    QElapsedTimer sinceTick;
    qint64 longestHoldNs = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &application, [&] {
        longestHoldNs = qMax(longestHoldNs, sinceTick.nsecsElapsed());
        sinceTick.start();
    });
    QObject::connect(&settings, &AppSettings::checkSwUpdateFinished, &application,
                     [&] { QCoreApplication::exit(settings.hasNewVersion() ? 0 : 1); });
    sinceTick.start();
    tick.start(kTickMs);
    settings.checkForUpdate();
    const int result = QCoreApplication::exec();

    std::printf("manifest: %d bytes, %zu entries, %d trusted (%s)\n", int(manifest.size()), packages.size(), trusted,
                readable ? "read" : "refused");
    std::printf("reading and checking the manifest: %.1f ms\n", directMs);
    std::printf("longest hold of the interface thread during the check: %.1f ms (%s)\n", longestHoldNs / 1e6,
                result == 0 ? "update offered" : "no update offered");
    return result;
}
