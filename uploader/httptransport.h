#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

class MultipartForm;

// Called with the number of request body bytes sent so far, during the upload and
// again while the answer is read and while the request waits. Answering any other
// number stops the request, which then fails like a broken connection.
using ProgressCallback = std::function<quint64(quint64)>;

struct TransportSettings
{
    // How long name resolution and connecting may take, and how long sending or
    // receiving may go on without a byte moving, before the request fails.
    std::chrono::seconds stallTimeout{10000};
    // A file of certificate authorities trusted instead of the system's (a test
    // server's); empty: the system's. Certificates are always verified.
    QString caFile;
};

struct HttpResult
{
    // True for a complete answer with status 200 to 203.
    bool succeeded = false;
    // The HTTP status; 0 when no answer came.
    long status = 0;
    // The answer's body (at most kMaxBodyBytes of it) on success, else the error text:
    // "Connection could not be established with <url>" without an answer,
    // "HTTP_ERROR : <status>\n" with one outside 200 to 203.
    QByteArray text;
};

// The largest answer body kept; more is read and dropped.
constexpr int kMaxBodyBytes = 64 * 1024;

// POSTs form to url (http or https only; redirects are answers, not followed) in chunked
// transfer encoding, with the header "ApplicationAccessKey" (line breaks removed).
// Blocks until the request ends; any thread.
HttpResult postMultipart(const QByteArray &url, const MultipartForm &form, const QByteArray &accessKey,
                         const ProgressCallback &progress, const TransportSettings &settings);
