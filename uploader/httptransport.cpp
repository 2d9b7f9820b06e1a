/*
 * POSTs a multipart form with libcurl and turns the outcome into an HttpResult. postMultipart
 * checks the address, builds the handle, the parts and the headers, and hands them to perform, a
 * multi-handle loop that a TransferStop can wake. While it runs, curl calls back into receive,
 * reportProgress and the file functions, which work on the Transfer on postMultipart's stack and
 * on the files the form owns. The form, the header list and the Transfer therefore have to live
 * until perform returns.
 */
#include "httptransport.h"

#include "multipartform.h"
#include "transferstop.h"

#include <QUrl>

#include <curl/curl.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 203;
const char kUserAgent[] = "Relaypost";
// The longest wait for the network in one go; a stop wakes it at once, this only paces
// the progress calls of a request on which nothing moves.
constexpr int kPollMilliseconds = 1000;
// 127.0.0.0/8: the first byte of the address.
constexpr uint32_t kLoopbackNetwork = 127;
constexpr int kNetworkShift = 24;

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// curl's headers by default define both CURL and CURLM as void, so an overload for CURLM in
// CurlDeleter would clash with the one for CURL.
struct MultiDeleter
{
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};

// The state of one request that receive and reportProgress share; it owns neither the handle nor
// the callback.
struct Transfer
{
    CURL *curl = nullptr;
    const ProgressCallback *progress = nullptr;
    QByteArray body;
    // The body went on past kMaxBodyBytes and was not read further.
    bool bodyCut = false;
};

bool isSuccessStatus(long status)
{
    return status >= kFirstSuccessStatus && status <= kLastSuccessStatus;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    in_addr address {};
    return ::inet_pton(AF_INET, host.toLatin1().constData(), &address) == 1
           && ntohl(address.s_addr) >> kNetworkShift == kLoopbackNetwork;
}

// Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR.
// postMultipart then tells a refused error body from a cut one by the status and bodyCut.
size_t receive(char *data, size_t size, size_t count, void *transferPointer)
{
    auto *transfer = static_cast<Transfer *>(transferPointer);
    long status = 0;
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
    // Only a successful answer's body is read.
    if (!isSuccessStatus(status))
        return 0;
    const size_t bytes = size * count;
    // The body never grows past the limit, so room cannot be negative. With 65000 bytes held, room
    // is 536: a block of 1000 adds 536 and ends the request, while a block of exactly 536 is taken
    // whole and nothing is cut.
    const auto room = static_cast<size_t>(kMaxBodyBytes - transfer->body.size());
    if (bytes > room) {
        // An answer that goes on and on ends the request here, judged on what came.
        transfer->body.append(data, static_cast<int>(room));
        transfer->bodyCut = true;
        return 0;
    }
    transfer->body.append(data, static_cast<int>(bytes));
    return bytes;
}

int reportProgress(void *transferPointer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    const auto *transfer = static_cast<Transfer *>(transferPointer);
    const auto count = static_cast<quint64>(sent);
    // A result of 1 makes curl abort. After 4096 bytes the callback has to answer 4096 to go on;
    // before the first byte an answer of 0 also goes on.
    return (*transfer->progress)(count) == count ? 0 : 1;
}

size_t readFilePart(char *buffer, size_t size, size_t count, void *filePointer)
{
    const qint64 read = static_cast<QFile *>(filePointer)->read(buffer, static_cast<qint64>(size * count));
    // A read of 0 tells curl the file has ended; an error has to become the abort code, as -1 cast
    // to size_t would be a huge count.
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

int seekFilePart(void *filePointer, curl_off_t offset, int origin)
{
    // curl seeks to rewind a part when the body has to be sent again, which needs only offsets
    // from the start.
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return static_cast<QFile *>(filePointer)->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

bool buildMime(CURL *curl, curl_mime *mime, const MultipartForm &form)
{
    for (const MultipartForm::Part &formPart : form.parts()) {
        curl_mimepart *part = curl_mime_addpart(mime);
        if (!part || curl_mime_name(part, formPart.name.constData()) != CURLE_OK)
            return false;
        CURLcode result = CURLE_OK;
        if (formPart.file) {
            // The file may have been read by an earlier transfer of the same form.
            formPart.file->seek(0);
            // curl keeps only the pointer to the QFile; with no free callback the form goes on
            // owning it. The size is the one taken when the file was added.
            result = curl_mime_data_cb(part, formPart.fileSize, readFilePart, seekFilePart, nullptr,
                                       formPart.file.get());
            if (result == CURLE_OK)
                result = curl_mime_filename(part, formPart.fileName.constData());
            if (result == CURLE_OK)
                result = curl_mime_type(part, formPart.contentType.constData());
        } else {
            // curl copies the value; passing its length lets it hold zero bytes.
            result = curl_mime_data(part, formPart.value.constData(), static_cast<size_t>(formPart.value.size()));
        }
        if (result != CURLE_OK)
            return false;
    }
    return curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime) == CURLE_OK;
}

QByteArray accessKeyHeader(QByteArray key)
{
    // A line break kept here would start a header of its own: "ab\r\nX: 1" is sent as "abX: 1".
    key.replace('\r', QByteArray()).replace('\n', QByteArray());
    // "Name;" sends the header with an empty value; "Name:" would drop it.
    return key.isEmpty() ? QByteArrayLiteral("ApplicationAccessKey;") : "ApplicationAccessKey: " + key;
}

HttpResult connectionFailure(const QByteArray &url)
{
    // Each failure without an HTTP status ends in this one text, a pulled stop included, with the
    // URL as the caller gave it.
    return {false, 0, "Connection could not be established with " + url};
}

// Runs the transfer of handle until it ends or stop is pulled: its result, or
// CURLE_ABORTED_BY_CALLBACK for a stop. The wait is curl's own poll, which a stop wakes.
CURLcode perform(CURL *handle, TransferStop *stop)
{
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        return CURLE_FAILED_INIT;
    // curl_multi_wakeup may be called from another thread. A wake that comes between the loop's
    // check and the poll is kept and ends that poll at once.
    if (stop)
        stop->setWake([waiting = multi.get()] { curl_multi_wakeup(waiting); });
    // Stays the result when the loop's own condition ends it, which happens only for a stop. One
    // pulled before setWake is also seen there.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    while (!stop || !stop->isStopped()) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // The multi handle holds a single transfer, so none running means it has ended and its
        // result waits in the message queue.
        if (running == 0) {
            int queued = 0;
            const CURLMsg *message = curl_multi_info_read(multi.get(), &queued);
            result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // Taken back before multi is destroyed, or a later stop would wake a freed handle.
    if (stop)
        stop->setWake({});
    // Removal makes the queued message invalid, which is why its result was copied; the easy
    // handle can still be asked for its status afterwards.
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

} // namespace

QByteArray allowedServerUrl(const QByteArray &url)
{
    const QUrl address(QString::fromUtf8(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // A text such as "crash/check" parses as a valid relative URL; its empty host is what refuses
    // it.
    if (!address.isValid() || address.host().isEmpty())
        return {};
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(address.host())))
        return address.toEncoded();
    return {};
}

HttpResult postMultipart(const QByteArray &url, const MultipartForm &form, const QByteArray &accessKey,
                         const ProgressCallback &progress, const TransportSettings &settings, TransferStop *stop)
{
    const QByteArray target = allowedServerUrl(url);
    if (target.isEmpty()) {
        qWarning("Not sending to %s: only https, or http to this machine, carries a crash report", url.constData());
        return connectionFailure(url);
    }
    if (stop && stop->isStopped())
        return connectionFailure(url);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return connectionFailure(url);
    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(curl.get()));
    if (!mime || !buildMime(curl.get(), mime.get(), form))
        return connectionFailure(url);

    curl_slist *headers = nullptr;
    for (const QByteArray &header : {accessKeyHeader(accessKey), QByteArrayLiteral("Transfer-Encoding: chunked"),
                                     // Waiting for "100 Continue" only delays the body.
                                     QByteArrayLiteral("Expect:")}) {
        // curl copies the text, so the temporary arrays may go; the list itself is only referenced
        // and is kept by headerList.
        headers = curl_slist_append(headers, header.constData());
    }
    std::unique_ptr<curl_slist, CurlDeleter> headerList(headers);

    Transfer transfer;
    transfer.curl = curl.get();
    // Echoes the count, so a request without a callback is not stopped by reportProgress.
    const ProgressCallback passThrough = [](quint64 count) { return count; };
    transfer.progress = progress ? &progress : &passThrough;
    const long stallSeconds = static_cast<long>(settings.stallTimeout.count());
    const QByteArray caFile = settings.caFile.toLocal8Bit();

    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, target.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect's target would not have passed allowedServerUrl, so a 302 is reported as
    // "HTTP_ERROR : 302\n".
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    // Keeps curl from using signals for its timeouts, which would not suit calls from several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A stopped request does not wait for a name lookup that has not ended.
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    // Covers the name lookup and the connecting: 10000 seconds become 10000000 ms. A stallTimeout
    // of 0 does not mean "at once": curl takes 0 here as its default and 0 in LOW_SPEED_TIME as no
    // limit.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, stallSeconds * 1000);
    // Slow links are fine; a transfer fails only when nothing moves for the whole time.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Called about once a second also while nothing moves; a different answer stops the
    // request like a pulled stop.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = perform(handle, stop);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Comes before the look at result: receive refuses the body of such an answer, so curl reports
    // a write error although the server did answer.
    if (status != 0 && !isSuccessStatus(status))
        return {false, status, "HTTP_ERROR : " + QByteArray::number(static_cast<qlonglong>(status)) + "\n"};
    // A body cut at the limit counts as an answer; one broken off by the network does not, even
    // with status 200.
    const bool answered = result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.bodyCut);
    if (!answered || status == 0)
        return connectionFailure(url);
    return {true, status, transfer.body};
}
