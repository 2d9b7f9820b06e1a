/*
 * Follows one network reply at a time and ends this object's event loop when the reply finishes or
 * fails. awaitReply() makes a reply current and picks its finish slot; only a finish without error
 * sets m_sent and emits dataSent().
 */
#include "mparticleclient.h"

#include "dataminingmgr.h"

#include <QJsonDocument>
#include <QJsonObject>

MParticleClient::MParticleClient(DataMiningMgr *identity, QObject *parent)
    : QEventLoop(parent)
    , m_identity(identity)
{
    // Queued connections can carry these argument types only once they are registered.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
}

MParticleClient::~MParticleClient()
{
    delete m_reply;
}

void MParticleClient::awaitReply(QNetworkReply *reply, bool identityRequest)
{
    dropReply();
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this,
            identityRequest ? &MParticleClient::onIdSyncFinished : &MParticleClient::onFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &MParticleClient::onErrorOccurred);
    connect(reply, &QNetworkReply::sslErrors, this, &MParticleClient::onSslErrors);
}

void MParticleClient::dropReply()
{
    if (!m_reply)
        return;
    // Disconnecting first keeps late signals of this reply from ending the wait for the next one.
    // The deletion is deferred because this can run inside one of the reply's own signals.
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
}

void MParticleClient::onFinished()
{
    if (m_reply && m_reply->error() == QNetworkReply::NoError) {
        dropReply();
        m_sent = true;
        emit dataSent();
    }
    quit();
}

void MParticleClient::onErrorOccurred(QNetworkReply::NetworkError)
{
    dropReply();
    quit();
}

// Certificate errors are never ignored: the reply is dropped like any other error.
void MParticleClient::onSslErrors(QList<QSslError>)
{
    dropReply();
    quit();
}

void MParticleClient::onIdSyncFinished()
{
    if (m_reply && m_reply->error() == QNetworkReply::NoError) {
        m_reply->disconnect(this);
        // The body has to be read before dropReply() clears m_reply. If it is no JSON object or
        // has no string "mpid", the value passed on is empty.
        const QJsonDocument document = QJsonDocument::fromJson(m_reply->readAll());
        m_identity->setMpid(document.object().value(QStringLiteral("mpid")).toString());
        dropReply();
        m_sent = true;
        emit dataSent();
    }
    quit();
}
