/*
 * Verifies manifest entries with OpenSSL against one Ed25519 public key. The constructor decodes
 * the key and leaves m_key null on any failure, which makes isSignedEntry() refuse every entry.
 * Otherwise the entry's signature is checked over the text that signedText() rebuilds from its
 * attributes.
 */
#include "update/releasekey.h"

#include "update/swpkginfo.h"

#include <QRegularExpression>

#include <openssl/evp.h>

namespace {

constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;

bool isDigestText(const QString &text)
{
    // InstallerFile compares the digest with toHex() output, which is lower-case, so upper-case
    // digits could not match there.
    static const QRegularExpression digest(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    return digest.match(text).hasMatch();
}

} // namespace

void ReleaseKey::Free::operator()(evp_pkey_st *key) const
{
    EVP_PKEY_free(key);
}

ReleaseKey::ReleaseKey(const QByteArray &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeySize)
        return;
    m_key.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                                            kPublicKeySize));
}

ReleaseKey::~ReleaseKey() = default;

QByteArray ReleaseKey::signedText(const SwPkgInfo &package)
{
    // The three-argument arg() substitutes in one pass, so a "%2" inside the version stays literal
    // text.
    return QStringLiteral("PellixDashboardVersion3\n%1\n%2\n%3\n")
        .arg(package.version(), package.url(), package.sha256())
        .toUtf8();
}

bool ReleaseKey::isSignedEntry(const SwPkgInfo &package) const
{
    if (!m_key || !isDigestText(package.sha256()))
        return false;
    // Unlike the key, the signature is not trimmed: surrounding spaces make the decoding fail.
    const auto signature = QByteArray::fromBase64Encoding(package.signature().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != kSignatureSize)
        return false;

    const QByteArray text = signedText(package);
    // Both calls must return exactly 1, since OpenSSL can report errors as negative values that a
    // plain truth test would accept.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes the message itself: no digest is named.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) == 1
           && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.decoded.constData()),
                               signature.decoded.size(), reinterpret_cast<const unsigned char *>(text.constData()),
                               text.size())
                  == 1;
}
