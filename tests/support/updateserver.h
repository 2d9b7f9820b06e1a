#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The local update server of updateserver.py for tests: HTTPS with a test certificate
// authority made at start, the same with a certificate for the wrong host name, and
// plain HTTP, all on free ports of 127.0.0.1, with the release key that signs manifests
// and a foreign one. What it answers is set with setRoutes(); every request it receives
// is listed by requests(). The process ends with the object.
class UpdateServer
{
public:
    enum Listener { Https, WrongHost, Http };
    enum Key { Release, Foreign };

    UpdateServer();
    ~UpdateServer();

    // Starts it and waits for its ports; false (with the reason in error()) if not.
    bool start();
    QString error() const { return m_error; }

    // The update server's base URL on a listener, e.g. "https://127.0.0.1:4711/software".
    QString baseUrl(Listener listener = Https) const;
    // The request path of a file under the base URL: "/software/<name>".
    static QString path(const QString &name);
    // The PEM file of the test certificate authority.
    QString caFile() const;
    // base64 of the key's 32 raw public bytes.
    QByteArray publicKey(Key key = Release) const;
    // The base64 Ed25519 signature of text.
    QByteArray sign(const QByteArray &text, Key key = Release) const;

    // What the release key signs for a manifest entry.
    static QByteArray signedText(const QString &version, const QString &url, const QByteArray &sha256);
    // A "CurrentVersion" element; without a signature when it is empty.
    static QByteArray entry(const QString &version, const QString &url, const QByteArray &sha256,
                            const QByteArray &signature);
    // A manifest document listing these entries.
    static QByteArray manifest(const QByteArray &entries);
    // Serves a release as the maker publishes one: the manifest with its entry signed by
    // the release key, and the installer at url under the base URL. Replaces the routes.
    void publishRelease(const QString &version, const QString &url, const QByteArray &installer) const;

    // Writes a file into the server's folder and returns its path, for a route's "file".
    QString addFile(const QString &name, const QByteArray &bytes) const;
    // Request path to route, as described in updateserver.py.
    void setRoutes(const QJsonObject &routes) const;
    // "<listener> GET <path>" for every request since the last clearRequests().
    QStringList requests() const;
    void clearRequests() const;

private:
    static QByteArray openssl(const QStringList &arguments);
    QString keyFile(Key key) const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_ports;
    QByteArray m_publicKeys[2];
    QString m_error;
};
