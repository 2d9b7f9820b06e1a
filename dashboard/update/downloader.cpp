/*
 * Runs one HTTP transfer at a time into a device owned by the caller, steered by a two-state
 * machine. setTarget() must come before each transfer, since the end of one drops the device.
 * start() enters the loading state, which sends the request; arriving data is then copied to the
 * device in pieces, and the finished reply is checked as a whole. Success, failure and stop() all
 * pass through handle() to returnToIdle(), which clears the reply, byte count and timer before
 * finished() is emitted.
 */
#include "update/downloader.h"

#include "update/downloadstate.h"

#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QtDebug>

namespace {

// The body is copied to the target in pieces of at most this size as it arrives.
constexpr qint64 kChunkSize = 1024 * 1024;
constexpr int kHttpOk = 200;

} // namespace

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_state(std::make_unique<FtpDownload::IdleState>())
    , m_manager(new QNetworkAccessManager(this))
    , m_progressInterval(new QTimer(this))
{
    m_progressInterval->setSingleShot(true);
    m_progressInterval->setInterval(kProgressIntervalMs);
    connect(m_progressInterval, &QTimer::timeout, this, &Downloader::onProgressInterval);
    // Even an empty list fills m_tls with the defaults and the TLS 1.2 minimum, so the owner need
    // not call this.
    setExtraCaCertificates({});
}

Downloader::~Downloader()
{
    // Called directly instead of through stop(), so no finished() comes from an object being
    // destroyed. A device that is still set gets closed here and must therefore still exist.
    returnToIdle();
}

void Downloader::setTarget(QIODevice *device, const QUrl &url)
{
    m_target = device;
    m_url = url;
}

void Downloader::setExtraCaCertificates(const QList<QSslCertificate> &certificates)
{
    // Starting again from the defaults makes a new list replace the earlier one. A running
    // transfer keeps the copy already in its request.
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Setting authorities turns off the on-demand loading of the system's, so they are
    // listed here too.
    if (!certificates.isEmpty())
        m_tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + certificates);
}

void Downloader::setTransferTimeout(int milliseconds)
{
    m_transferTimeoutMs = milliseconds;
}

void Downloader::setMaximumSize(qint64 bytes)
{
    m_maximumSize = bytes;
}

bool Downloader::isLoading() const
{
    // Only LoadingState accepts this event.
    return m_state->canHandle(FtpDownload::StopOrFinished);
}

void Downloader::start()
{
    if (m_url.isEmpty() || !m_target || !handle(FtpDownload::Start))
        return;
    // No reply means the device could not be opened: stop() then leaves the loading state and
    // reports the failure.
    if (!m_reply)
        stop();
}

void Downloader::stop()
{
    // Refused when idle; then only the signal below is sent.
    handle(FtpDownload::StopOrFinished);
    emit finished(false);
}

bool Downloader::handle(int event)
{
    if (!m_state->canHandle(event))
        return false;
    if (event == FtpDownload::Start)
        m_state = std::make_unique<FtpDownload::LoadingState>();
    else
        m_state = std::make_unique<FtpDownload::IdleState>();
    // The new state is stored before enter() runs, so isLoading() is already right for code called
    // from there.
    m_state->enter(*this);
    return true;
}

void Downloader::sendRequest()
{
    // A device that is already open is used as it stands, without being truncated.
    if (!m_target->isOpen() && !m_target->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qWarning().noquote() << "Cannot write the download of" << m_url.toDisplayString() << "-"
                             << m_target->errorString();
        return;
    }

    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(m_transferTimeoutMs);
    // The body is written as it comes, so its byte count can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setSslConfiguration(m_tls);

    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &Downloader::onErrorOccurred);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::onFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(m_reply, &QNetworkReply::sslErrors, this, &Downloader::onSslErrors);
}

void Downloader::returnToIdle()
{
    m_written = 0;
    m_progressInterval->stop();
    m_progressPending = false;
    if (m_reply) {
        // abort() makes the reply emit finished(); disconnecting first keeps that from reaching
        // onFinished() in the middle of this clean-up.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        // This can run inside a slot called by the reply itself, so the reply must not be deleted
        // at once.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_target) {
        m_target->close();
        m_target = nullptr;
    }
}

// QNetworkReply's own progress signal is held back for a while after the start and
// after each report, so bytes that arrive just before a pause went unreported.
void Downloader::reportProgress()
{
    if (m_progressInterval->isActive()) {
        m_progressPending = true;
        return;
    }
    emitProgress();
}

void Downloader::onProgressInterval()
{
    // With nothing pending the timer stays stopped, and the next bytes are reported immediately.
    if (m_progressPending)
        emitProgress();
}

void Downloader::emitProgress()
{
    m_progressPending = false;
    m_progressInterval->start();
    bool hasLength = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    // 250 of 1000 bytes gives 0.25. An absent or zero length gives 0.0, which also avoids a
    // division by zero.
    const double fraction = hasLength && length > 0 ? qMin(1.0, double(m_written) / double(length)) : 0.0;
    emit progressChanged(fraction);
}

// A failed reply goes on to finished(), which ends the transfer.
void Downloader::onErrorOccurred(QNetworkReply::NetworkError error)
{
    qWarning().noquote() << "Download of" << m_url.toDisplayString() << "failed:" << error
                         << m_reply->errorString();
}

void Downloader::onReadyRead()
{
    const qint64 limit = bodyLimit();
    // Tested before the first read, so nothing of an oversized announced body reaches the device.
    if (limit < 0) {
        qWarning().noquote() << "Download of" << m_url.toDisplayString() << "refused: it announces more than"
                             << m_maximumSize << "bytes";
        stop();
        return;
    }
    while (m_reply->bytesAvailable() > 0) {
        // One byte past the limit is enough to tell that the body is too long.
        const QByteArray chunk = m_reply->read(qMin(kChunkSize, limit - m_written + 1));
        // With a limit of 1000 and 990 bytes written, at most 11 are read. If all 11 are there the
        // total would be 1001, and the transfer ends without writing them.
        if (m_written + chunk.size() > limit) {
            qWarning().noquote() << "Download of" << m_url.toDisplayString() << "cut off: longer than" << limit
                                 << "bytes";
            stop();
            return;
        }
        // A short write, as on a full disk, is a failure too.
        if (m_target->write(chunk) != chunk.size()) {
            qWarning().noquote() << "Cannot write the download of" << m_url.toDisplayString() << "-"
                                 << m_target->errorString();
            stop();
            return;
        }
        m_written += chunk.size();
    }
    reportProgress();
}

// The errors are never ignored: the handshake fails and the reply finishes with an error.
void Downloader::onSslErrors(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors)
        qWarning().noquote() << "Download of" << m_url.toDisplayString() << "refused:" << error.errorString();
}

void Downloader::onFinished()
{
    // Takes what is left in the reply. This may call stop(), which clears m_reply and emits
    // finished(false) itself; the check below prevents a second signal.
    onReadyRead();
    if (!m_reply)
        return;
    // Judged before handle(), because returning to idle resets the reply, the device and the byte
    // count it looks at.
    const bool success = isCompleteBody();
    handle(FtpDownload::StopOrFinished);
    emit finished(success);
}

qint64 Downloader::bodyLimit() const
{
    bool hasLength = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    if (!hasLength)
        return m_maximumSize;
    // With a maximum of 1000, an announced 600 gives 600, 1000 gives 1000, and 1001 gives -1.
    return length < 0 || length > m_maximumSize ? -1 : length;
}

bool Downloader::isCompleteBody() const
{
    if (m_reply->error() != QNetworkReply::NoError)
        return false;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Other success codes, such as 204 or 206, fail as well.
    if (status != kHttpOk) {
        qWarning().noquote() << "Download of" << m_url.toDisplayString() << "answered with status" << status;
        return false;
    }
    bool hasLength = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    // Catches a body that ended early; without a Content-Length there is nothing to compare.
    if (hasLength && length != m_written) {
        qWarning().noquote() << "Download of" << m_url.toDisplayString() << "ended after" << m_written << "of"
                             << length << "bytes";
        return false;
    }
    auto *file = qobject_cast<QFileDevice *>(m_target);
    // File writes are buffered, so a full disk may show only on flushing. Other kinds of device
    // need no such step here.
    return !file || file->flush();
}
