#pragma once

#include <QEventLoop>
#include <QList>
#include <QNetworkReply>
#include <QSslError>

class DataMiningMgr;

// The analytics client's reply handling: one request at a time, each reply ending in
// one of the slots, which ends the client's local event loop. Sending is not part of
// this program; nothing is sent unless the user's consent is on when it is sent.
class MParticleClient : public QEventLoop
{
    Q_OBJECT

public:
    // identity receives the analytics identity of an identity reply.
    explicit MParticleClient(DataMiningMgr *identity, QObject *parent = nullptr);
    ~MParticleClient() override;

    bool isSent() const { return m_sent; }
    // Awaits reply: connects it to the slots; the client owns it from now on.
    void awaitReply(QNetworkReply *reply, bool identityRequest);

signals:
    void dataSent();

private slots:
    void onFinished();
    void onErrorOccurred(QNetworkReply::NetworkError error);
    void onSslErrors(QList<QSslError> errors);
    void onIdSyncFinished();

private:
    void dropReply();

    DataMiningMgr *m_identity;
    QNetworkReply *m_reply = nullptr;
    bool m_sent = false;
};
