// The update manifest as the update check takes it: readManifest with the package
// factory, the trust decision of SwPkgMgr with a release key, the installer path checks
// of InstallerFile and the choice of the newest version, offered through SwInfo.

#include "fuzzsupport.h"
#include "update/installerfile.h"
#include "update/manifestreader.h"
#include "update/releasekey.h"
#include "update/swinfo.h"
#include "update/swpkginfo.h"
#include "update/swpkgmgr.h"

#include <QBuffer>
#include <QVersionNumber>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The public half of the key that signed the signed entry of the seed corpus.
const QByteArray kSeedReleaseKey = QByteArrayLiteral("eQyiXEIBGGODKHPZLSJy9lzIp7abEUOpOZMDd5AANR0=");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ReleaseKey key(kSeedReleaseKey);
    QBuffer manifest;
    manifest.setData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    SwPkgMgr packages;
    // A manifest beyond its bounds is refused whole.
    if (!readManifest(manifest, packages.factory(), packages.packages()) && !packages.packages().empty())
        std::abort();

    // Every entry, trusted or not, goes through the checks a trusted one meets next.
    QList<SwPkgInfo *> entries;
    for (const std::unique_ptr<XmlElement> &element : packages.packages()) {
        if (auto *package = dynamic_cast<SwPkgInfo *>(element.get())) {
            entries.append(package);
            ReleaseKey::signedText(*package);
            if (InstallerFile::isSafeRelativeUrl(package->url()))
                InstallerFile::fileName(package->url());
        }
    }
    const QVersionNumber running(3, 3, 16);
    const QList<SwPkgInfo *> trusted = SwPkgMgr::trustedPackages(packages.packages(), key);
    SwInfo offer(running.toString());
    if (packages.hasNewerVersion(running, trusted))
        offer.setPackage(*packages.currentPackage());
    if (packages.hasNewerVersion(running, entries))
        offer.setPackage(*packages.currentPackage());
    FuzzSupport::runPostedCalls();
    return 0;
}
