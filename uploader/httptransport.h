#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

class MultipartForm;
class TransferStop;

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

// The longest answer body read: a successful answer is judged on its status and this
// much of its body, and the request ends there.
constexpr int kMaxBodyBytes = 64 * 1024;

// The address a request for url goes to: https to any host; plain http only to this
// machine (127.0.0.0/8, ::1, localhost), which never puts the access key and the dump on
// a network in clear. url in the form it was checked in (the host as an address is read
// once, here); empty for any other address.
QByteArray allowedServerUrl(const QByteArray &url);

// POSTs form to url (see allowedServerUrl; redirects are answers, not followed) in
// chunked transfer encoding, with the header "ApplicationAccessKey" (line breaks removed).
// Blocks until the request ends or stop (may be null) is pulled; any thread.
HttpResult postMultipart(const QByteArray &url, const MultipartForm &form, const QByteArray &accessKey,
                         const ProgressCallback &progress, const TransportSettings &settings, TransferStop *stop);
