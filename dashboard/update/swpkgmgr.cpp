/*
 * Filters manifest entries by version, installer path and signature, then picks the highest
 * version above the running one. The lists and the current package hold plain pointers to entries
 * owned by the XmlElements they came from, so they must not be used once those are replaced.
 */
#include "update/swpkgmgr.h"

#include "update/installerfile.h"
#include "update/releasekey.h"
#include "update/swpkginfo.h"

#include <QtDebug>

namespace {

// The whole text must be a version number: "3.4.0" is one, "3.4.0-beta" is not.
QVersionNumber versionOf(const SwPkgInfo &package)
{
    int suffixIndex = 0;
    const QVersionNumber version = QVersionNumber::fromString(package.version(), &suffixIndex);
    // Parsing stops at the first unusable character: "3.4.0-beta" gives suffixIndex 5 against a
    // size of 10, hence null.
    return suffixIndex == package.version().size() ? version : QVersionNumber();
}

} // namespace

SwPkgMgr::SwPkgMgr(QObject *parent)
    : QObject(parent)
{
}

SwPkgMgr::~SwPkgMgr() = default;

QList<SwPkgInfo *> SwPkgMgr::trustedPackages(const XmlElements &packages, const ReleaseKey &key)
{
    QList<SwPkgInfo *> trusted;
    for (const std::unique_ptr<XmlElement> &element : packages) {
        auto *package = dynamic_cast<SwPkgInfo *>(element.get());
        if (!package)
            continue;
        if (versionOf(*package).isNull() || !InstallerFile::isSafeRelativeUrl(package->url())
            || !key.isSignedEntry(*package)) {
            qWarning().noquote() << "Update manifest entry not trusted:" << package->version() << package->url();
            continue;
        }
        trusted.append(package);
    }
    return trusted;
}

bool SwPkgMgr::hasNewerVersion(const QVersionNumber &running, const QList<SwPkgInfo *> &trusted)
{
    m_currentPackage = nullptr;
    QVersionNumber best = running;
    for (SwPkgInfo *package : trusted) {
        const QVersionNumber version = versionOf(*package);
        // Normalizing drops trailing zeros, so 3.4.0 is not newer than 3.4; on a tie the earlier
        // entry stays.
        if (version.normalized() > best.normalized()) {
            best = version;
            m_currentPackage = package;
        }
    }
    return m_currentPackage != nullptr;
}

void SwPkgMgr::setPackages(XmlElements packages)
{
    // Cleared first, because the assignment destroys the entry it may point to.
    m_currentPackage = nullptr;
    m_packages = std::move(packages);
}
