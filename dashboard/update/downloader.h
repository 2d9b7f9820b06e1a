#pragma once

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QSslError;
class QTimer;

namespace FtpDownload {
class DownloadState;
class IdleState;
class LoadingState;
}

// Fetches one file at a time over HTTPS (or HTTP) into a device, writing the body as
// it arrives, and reports the fraction done and the end.
//
// A transfer succeeds only with status 200 and, when the server gave a Content-Length,
// exactly that many bytes. A body never grows past the maximum size nor past its
// Content-Length: a server that announces more than the maximum, or sends more than
// either, fails the transfer at once. Redirects are followed up to 5 times and never from HTTPS
// to HTTP. TLS errors are never ignored; extra certificate authorities are trusted
// only when given through setExtraCaCertificates(). A transfer during which nothing
// arrives for the transfer time-out fails. finished() is emitted once per transfer.
// Progress follows the bytes written, at most every kProgressIntervalMs, and the last
// bytes before a pause are always reported within that interval.
//
// GUI thread only.
class Downloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kProgressIntervalMs = 100;
    // The largest body a transfer accepts unless setMaximumSize() says less: 2 GiB.
    static constexpr qint64 kMaxBodySize = qint64(2) * 1024 * 1024 * 1024;

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    // Where the next transfer writes and what it fetches. The device stays the caller's;
    // it is opened for writing (emptied) at the start and closed at the end.
    // Never call it while a transfer runs.
    void setTarget(QIODevice *device, const QUrl &url);
    // Certificate authorities trusted besides the system's (a test or private server).
    void setExtraCaCertificates(const QList<QSslCertificate> &certificates);
    // A transfer fails when nothing arrives for this long.
    void setTransferTimeout(int milliseconds);
    int transferTimeout() const { return m_transferTimeoutMs; }
    // The largest body a transfer accepts; it holds for the transfers that follow.
    void setMaximumSize(qint64 bytes);
    qint64 maximumSize() const { return m_maximumSize; }

    // Begins the transfer; ignored without a signal while one runs or without a target.
    void start();
    // Aborts the transfer and emits finished(false), also when idle.
    void stop();
    bool isLoading() const;

signals:
    // True only for a complete body (see above).
    void finished(bool success);
    // Fraction 0.0 to 1.0; 0 while the size is unknown.
    void progressChanged(double fraction);

private slots:
    void onProgressInterval();
    void onErrorOccurred(QNetworkReply::NetworkError error);
    void onFinished();
    void onReadyRead();
    void onSslErrors(const QList<QSslError> &errors);

private:
    friend class FtpDownload::IdleState;
    friend class FtpDownload::LoadingState;

    // Switches to the state for event when the current one accepts it.
    bool handle(int event);
    void sendRequest();
    void returnToIdle();
    bool isCompleteBody() const;
    // Reports the bytes written now, or at the end of the running interval.
    void reportProgress();
    void emitProgress();
    // How many bytes the body may have; -1 when the server announced more than allowed.
    qint64 bodyLimit() const;

    std::unique_ptr<FtpDownload::DownloadState> m_state;
    QUrl m_url;
    QIODevice *m_target = nullptr;
    qint64 m_written = 0;
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_progressInterval;
    bool m_progressPending = false;
    QSslConfiguration m_tls;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    qint64 m_maximumSize = kMaxBodySize;
};
