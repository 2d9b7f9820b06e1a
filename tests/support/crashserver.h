#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// The local crash server of crashserver.py for tests: HTTPS with a test certificate
// authority made at start, the same with a certificate for the wrong host name, and
// plain HTTP, all on free ports of 127.0.0.1, plus a port without a listener. How it
// answers "api/crash/check" and "api/crash/add" is set with setScenario(); every request
// it received is listed, decoded, by requests(). The process ends with the object.
class CrashServer
{
public:
    enum Listener { Https, WrongHost, Http, Closed };

    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray data;
    };

    struct Request
    {
        QString listener;
        QString method;
        QString path;
        // Names in lower case.
        QMap<QString, QString> headers;
        bool chunked = false;
        // The decoded body and its multipart parts in their order.
        QByteArray body;
        QVector<Part> parts;

        QStringList partNames() const;
        // The first part of that name; a part without data when there is none.
        Part part(const QString &name) const;
    };

    CrashServer();
    ~CrashServer();

    // Starts it and waits for its ports; false (with the reason in error()) if not.
    bool start();
    QString error() const { return m_error; }

    // The crash server's base URL on a listener, e.g. "https://127.0.0.1:4711/crashes".
    QString baseUrl(Listener listener = Https) const;
    // The PEM file of the test certificate authority.
    QString caFile() const;

    // The answers of "check" and "add", as described in crashserver.py; {} answers 200.
    void setScenario(const QJsonObject &scenario) const;
    // Every request since the last clearRequests(), oldest first.
    QVector<Request> requests() const;
    void clearRequests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_ports;
    QString m_error;
};
