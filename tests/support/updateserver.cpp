/*
 * Runs the Python update server as a child process and steers it through files in a temporary
 * folder: routes.json says what it answers, requests.log lists what it was asked. start() has to
 * come first, because it fetches both the ports and the public keys. publishRelease() joins the
 * other helpers: it hashes the installer, signs version, URL and hash with the release key, wraps
 * them in a manifest and routes both files.
 */
#include "updateserver.h"

#include "serverscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

const QString kScript = QStringLiteral(PELLIX_UPDATE_SERVER_SCRIPT);
constexpr int kToolTimeoutMs = 10000;

} // namespace

UpdateServer::UpdateServer() = default;

UpdateServer::~UpdateServer()
{
    stopServerScript(m_process);
}

bool UpdateServer::start()
{
    m_ports = startServerScript(m_process, kScript, m_dir.path());
    if (m_ports.isEmpty()) {
        m_error = QStringLiteral("the update server did not start: ") + m_process.errorString();
        return false;
    }
    // Done after the ports have arrived, as the key files are read from the server's folder.
    for (const Key key : {Release, Foreign}) {
        // The last 32 bytes of the DER public key are the raw key.
        const QByteArray der = openssl({QStringLiteral("pkey"), QStringLiteral("-in"), keyFile(key),
                                        QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
        // An Ed25519 public key is 44 bytes in DER, a 12-byte prefix and the 32 key bytes, which
        // become 44 base64 characters.
        m_publicKeys[key] = der.right(32).toBase64();
    }
    return true;
}

QString UpdateServer::baseUrl(Listener listener) const
{
    // Same order as Listener, which indexes it; the names are the keys of the ports object.
    static const char *const names[] = {"https", "wronghost", "http"};
    const int port = m_ports.value(QLatin1String(names[listener])).toInt();
    const QString scheme = listener == Http ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://127.0.0.1:%2/software").arg(scheme).arg(port);
}

QString UpdateServer::path(const QString &name)
{
    return QStringLiteral("/software/") + name;
}

QString UpdateServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

QString UpdateServer::keyFile(Key key) const
{
    return m_dir.filePath(key == Release ? QStringLiteral("release.pem") : QStringLiteral("foreign.pem"));
}

QByteArray UpdateServer::publicKey(Key key) const
{
    return m_publicKeys[key];
}

QByteArray UpdateServer::sign(const QByteArray &text, Key key) const
{
    // The same signing as updateserver.py's, run directly: one openssl per signature.
    QTemporaryFile message;
    if (!message.open())
        return QByteArray();
    message.write(text);
    // Closing flushes the text to disk for openssl to read; the file itself stays until message
    // goes out of scope.
    message.close();
    // -rawin passes the text itself instead of a digest, as Ed25519 signs the whole message.
    return openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                    QStringLiteral("-inkey"), keyFile(key), QStringLiteral("-in"), message.fileName()})
        .toBase64();
}

// Blocks until the tool ends or 10 seconds pass; the output is raw bytes, and empty when the tool
// cannot start.
QByteArray UpdateServer::openssl(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("openssl"), arguments);
    tool.waitForFinished(kToolTimeoutMs);
    return tool.readAllStandardOutput();
}

// Holds the plain values, while entry() escapes them for XML: a URL with an ampersand is signed as
// it is but written escaped, so a signature matches only the unescaped attributes.
QByteArray UpdateServer::signedText(const QString &version, const QString &url, const QByteArray &sha256)
{
    return "PellixDashboardVersion3\n" + version.toUtf8() + "\n" + url.toUtf8() + "\n" + sha256 + "\n";
}

QByteArray UpdateServer::entry(const QString &version, const QString &url, const QByteArray &sha256,
                               const QByteArray &signature)
{
    QByteArray element = "<CurrentVersion Version=\"" + version.toHtmlEscaped().toUtf8() + "\" URL=\""
                         + url.toHtmlEscaped().toUtf8() + "\" SHA256=\"" + sha256 + "\"";
    if (!signature.isEmpty())
        element += " Signature=\"" + signature + "\"";
    return element + "/>\n";
}

QByteArray UpdateServer::manifest(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Software>\n<Versions>\n" + entries + "</Versions>\n</Software>\n";
}

void UpdateServer::publishRelease(const QString &version, const QString &url, const QByteArray &installer) const
{
    // 64 lower-case hex digits; the same text goes into the signature and the SHA256 attribute.
    const QByteArray sha256 = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    const QByteArray manifestText = manifest(entry(version, url, sha256, sign(signedText(version, url, sha256))));
    // addFile() runs while the argument is built, so the installer is on disk before the routes
    // name it. A url of "a/setup.exe" is stored as files/release/a/setup.exe and served at
    // /software/a/setup.exe.
    setRoutes({{path(QStringLiteral("PellixDashboardVersion3.xml")),
                QJsonObject{{QStringLiteral("body"), QString::fromUtf8(manifestText)}}},
               {path(url), QJsonObject{{QStringLiteral("file"), addFile(QStringLiteral("release/") + url, installer)}}}});
}

QString UpdateServer::addFile(const QString &name, const QByteArray &bytes) const
{
    // The files subfolder keeps served files apart from routes.json, the log and the keys; writing
    // a name again replaces its content.
    const QString filePath = m_dir.filePath(QStringLiteral("files/") + name);
    QDir().mkpath(QFileInfo(filePath).path());
    QFile file(filePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return filePath;
}

void UpdateServer::setRoutes(const QJsonObject &routes) const
{
    // Replaced whole, so a request never reads half a file.
    QSaveFile file(m_dir.filePath(QStringLiteral("routes.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(routes).toJson());
        file.commit();
    }
}

QStringList UpdateServer::requests() const
{
    QFile file(m_dir.filePath(QStringLiteral("requests.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void UpdateServer::clearRequests() const
{
    QFile::remove(m_dir.filePath(QStringLiteral("requests.log")));
}
