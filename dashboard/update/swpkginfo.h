#pragma once

#include "update/xmlelement.h"

#include <QString>

// One "CurrentVersion" entry of the update manifest: an installer of one version.
// Its attributes are kept as the manifest wrote them; whether the entry can be
// trusted is decided by ReleaseKey and InstallerFile.
class SwPkgInfo : public XmlElement
{
public:
    QString tagName() const override;
    void setAttribute(QStringView name, QStringView value) override;
    // Entries carry no children; any are dropped.
    void addChild(std::unique_ptr<XmlElement> child) override;
    QString text() const override;

    QString version() const { return m_version; }
    // The installer's path relative to the update server's base URL.
    QString url() const { return m_url; }
    // The installer's SHA-256 as the manifest gives it (64 lower-case hexadecimal digits).
    QString sha256() const { return m_sha256; }
    // The base64 Ed25519 signature of the entry.
    QString signature() const { return m_signature; }

private:
    QString m_version;
    QString m_url;
    QString m_sha256;
    QString m_signature;
};
