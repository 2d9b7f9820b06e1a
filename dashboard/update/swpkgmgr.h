#pragma once

#include "update/manifestreader.h"
#include "update/swpkginfofactory.h"

#include <QObject>
#include <QVersionNumber>

class ReleaseKey;
class SwPkgInfo;

// The packages of the last update manifest read, and the choice of the one to offer.
class SwPkgMgr : public QObject
{
    Q_OBJECT
public:
    explicit SwPkgMgr(QObject *parent = nullptr);
    ~SwPkgMgr() override;

    const XmlObjectFactory &factory() const { return m_factory; }
    XmlElements &packages() { return m_packages; }

    // The entries of packages that can be offered: signed by key, with a version number, a digest
    // and a safe installer path. One signature check per entry: a manifest of many
    // entries takes its time, so the update check runs this off the interface thread.
    static QList<SwPkgInfo *> trustedPackages(const XmlElements &packages, const ReleaseKey &key);
    // Makes the highest version of trusted (from trustedPackages()) above running the
    // current package and returns true; without one the current package is null and the
    // result false.
    bool hasNewerVersion(const QVersionNumber &running, const QList<SwPkgInfo *> &trusted);
    SwPkgInfo *currentPackage() const { return m_currentPackage; }

    // Replaces the packages with those of a newer manifest, so a version the server has
    // withdrawn is not offered again; the current package is null.
    void setPackages(XmlElements packages);

private:
    SwPkgInfoFactory m_factory;
    XmlElements m_packages;
    SwPkgInfo *m_currentPackage = nullptr;
};
