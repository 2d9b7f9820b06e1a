#pragma once

#include "httptransport.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class MultipartForm;
struct DumpAnalysis;

// One report's upload to the crash server: the values of its two requests, all texts
// UTF-8. PROTOCOL.md beside this file lists the requests and their fields.
struct CrashUploadRequest
{
    using Annotations = QMap<QString, QString>;

    QByteArray applicationAccessKey;
    // Always ends with "/" (see crashServerUrl).
    QByteArray serverUrl;
    QByteArray stacktrace;
    QByteArray exceptionCode;
    QByteArray osName;
    QByteArray productName;
    QByteArray osBuildNumber;
    // The report's creation time in UTC, "2026-12-16T07:10:02Z".
    QByteArray timestamp;
    QByteArray comment;
    QByteArray architecture;
    // "1" when stacktrace is zlib data, else "0".
    QByteArray compressed;
    QString dumpArchivePath;
    // Empty when the report has no supplemental archive.
    QString supplementalArchivePath;
    // Whether the add request carries the archives; the check request's answer decides.
    bool attach = true;
    ProgressCallback progress;
    ProgressCallback checkProgress;
    // Ends either request at once when pulled; may be null.
    TransferStop *stop = nullptr;

    // Takes the dump's analysis and the annotations into the request's values.
    void fill(const Annotations &annotations, const DumpAnalysis &analysis);

    // The form of the check request ("api/crash/check").
    MultipartForm checkForm(const Annotations &annotations) const;
    // The form of the add request ("api/crash/add") into form; false when the request
    // must not be sent: the archives are to be attached and the dump archive cannot be
    // opened. A supplemental archive that cannot be opened is left out.
    bool addForm(const Annotations &annotations, MultipartForm *form) const;

    // Runs the check request and takes its answer into attach; on failure the error
    // text is in errorText.
    bool check(const Annotations &annotations, const TransportSettings &settings, QByteArray *errorText);
    // Runs the add request; on failure the error text is in errorText.
    bool add(const Annotations &annotations, const TransportSettings &settings, QByteArray *errorText) const;
};

// The base URL the requests add their paths to: url in UTF-8 with "/" appended when it
// has at least two characters and does not end with one.
QByteArray crashServerUrl(const QString &url);

// Whether the add request carries the archives after this check answer: always, except
// when the body holds {"message":"Crash dump has not been found" right after its first
// byte.
bool attachAfterCheck(const QByteArray &checkBody);
