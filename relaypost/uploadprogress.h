#pragma once

#include <QString>
#include <QtGlobal>

// The share of a report's upload that was sent, from the byte counts that the transport
// reports for each request body in turn; a count that falls back starts a new request.
class UploadProgress
{
public:
    // totalBytes: the archives' size; checkBytes: the check request's body.
    void setTotalBytes(quint64 totalBytes) { m_totalBytes = totalBytes; }
    void setCheckBytes(quint64 checkBytes) { m_checkBytes = checkBytes; }
    // Takes the count of the current request body; the percentage sent, 0 to 100
    // (0 while nothing is known to be sent).
    int update(quint64 count);

private:
    quint64 m_totalBytes = 0;
    quint64 m_checkBytes = 0;
    quint64 m_lastBytes = 0;
    quint64 m_accumulatedBytes = 0;
};

// The report size line's value: "(12.3 KB)." in KB up to 1024 KB, then MB, then GB,
// cut (not rounded) after the first decimal.
QString reportSizeText(quint64 bytes);
