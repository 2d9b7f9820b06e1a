#include "httptransport.h"

#include "multipartform.h"

#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 203;
const char kUserAgent[] = "Relaypost";

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

struct Transfer
{
    CURL *curl = nullptr;
    const ProgressCallback *progress = nullptr;
    QByteArray body;
};

bool isSuccessStatus(long status)
{
    return status >= kFirstSuccessStatus && status <= kLastSuccessStatus;
}

bool isWebAddress(const QByteArray &url)
{
    const QUrl address(QString::fromUtf8(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

size_t receive(char *data, size_t size, size_t count, void *transferPointer)
{
    auto *transfer = static_cast<Transfer *>(transferPointer);
    long status = 0;
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
    // Only a successful answer's body is read.
    if (!isSuccessStatus(status))
        return 0;
    const size_t bytes = size * count;
    const int room = kMaxBodyBytes - transfer->body.size();
    transfer->body.append(data, static_cast<int>(std::min<size_t>(bytes, static_cast<size_t>(std::max(room, 0)))));
    return bytes;
}

int reportProgress(void *transferPointer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    const auto *transfer = static_cast<Transfer *>(transferPointer);
    const auto count = static_cast<quint64>(sent);
    return (*transfer->progress)(count) == count ? 0 : 1;
}

size_t readFilePart(char *buffer, size_t size, size_t count, void *filePointer)
{
    const qint64 read = static_cast<QFile *>(filePointer)->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

int seekFilePart(void *filePointer, curl_off_t offset, int origin)
{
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
            formPart.file->seek(0);
            result = curl_mime_data_cb(part, formPart.fileSize, readFilePart, seekFilePart, nullptr,
                                       formPart.file.get());
            if (result == CURLE_OK)
                result = curl_mime_filename(part, formPart.fileName.constData());
            if (result == CURLE_OK)
                result = curl_mime_type(part, formPart.contentType.constData());
        } else {
            result = curl_mime_data(part, formPart.value.constData(), static_cast<size_t>(formPart.value.size()));
        }
        if (result != CURLE_OK)
            return false;
    }
    return curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime) == CURLE_OK;
}

QByteArray accessKeyHeader(QByteArray key)
{
    key.replace('\r', QByteArray()).replace('\n', QByteArray());
    // "Name;" sends the header with an empty value; "Name:" would drop it.
    return key.isEmpty() ? QByteArrayLiteral("ApplicationAccessKey;") : "ApplicationAccessKey: " + key;
}

HttpResult connectionFailure(const QByteArray &url)
{
    return {false, 0, "Connection could not be established with " + url};
}

} // namespace

HttpResult postMultipart(const QByteArray &url, const MultipartForm &form, const QByteArray &accessKey,
                         const ProgressCallback &progress, const TransportSettings &settings)
{
    if (!isWebAddress(url))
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
        headers = curl_slist_append(headers, header.constData());
    }
    std::unique_ptr<curl_slist, CurlDeleter> headerList(headers);

    Transfer transfer;
    transfer.curl = curl.get();
    const ProgressCallback passThrough = [](quint64 count) { return count; };
    transfer.progress = progress ? &progress : &passThrough;
    const long stallSeconds = static_cast<long>(settings.stallTimeout.count());
    const QByteArray caFile = settings.caFile.toLocal8Bit();

    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, stallSeconds * 1000);
    // Slow links are fine; a transfer fails only when nothing moves for the whole time.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Called at least once a second, also while nothing moves, so a stop answer ends
    // even a stalled request at once.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 0 && !isSuccessStatus(status))
        return {false, status, "HTTP_ERROR : " + QByteArray::number(static_cast<qlonglong>(status)) + "\n"};
    if (result != CURLE_OK || status == 0)
        return connectionFailure(url);
    return {true, status, transfer.body};
}
