#pragma once

#include <QByteArray>

#include <memory>

class SwPkgInfo;
struct evp_pkey_st;

// The maker's Ed25519 release key, which signs every entry of the update manifest.
// An entry is trusted only when its "Signature" attribute is the key's signature of
// the UTF-8 text "PellixDashboardVersion3\n<Version>\n<URL>\n<SHA256>\n", its digest
// is 64 lower-case hexadecimal digits and the attribute texts are used as written.
class ReleaseKey
{
public:
    // base64 of the 32 raw bytes of the public key; anything else gives a key that
    // trusts nothing.
    explicit ReleaseKey(const QByteArray &base64);
    ~ReleaseKey();
    ReleaseKey(const ReleaseKey &) = delete;
    ReleaseKey &operator=(const ReleaseKey &) = delete;

    bool isValid() const { return m_key != nullptr; }
    bool isSignedEntry(const SwPkgInfo &package) const;

    // The text the signature of package covers.
    static QByteArray signedText(const SwPkgInfo &package);

private:
    struct Free {
        void operator()(evp_pkey_st *key) const;
    };
    std::unique_ptr<evp_pkey_st, Free> m_key;
};
