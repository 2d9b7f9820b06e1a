/*
 * Turns one crash report into two multipart posts: a check that sends the fields describing the
 * crash, and an add that sends the report itself. fill() has to come first, because both forms
 * read the members it sets. check() stores in attach whether the archives go along, and add()
 * obeys it through addForm(). Both posts share the server URL, access key, settings and stop, and
 * a failure's text reaches the caller through errorText.
 */
#include "crashuploadrequest.h"

#include "dumpanalysis.h"
#include "multipartform.h"
#include "stacktracecompression.h"

#include <QFile>

namespace {

const QByteArray kCompressionLibrary = QByteArrayLiteral("Zlib");
const QByteArray kCompressionLibraryVersion = QByteArrayLiteral("1.2.11");
const QByteArray kArchiveType = QByteArrayLiteral("application/octet-stream");
const QByteArray kNotFoundMessage = QByteArrayLiteral("\"message\":\"Crash dump has not been found\"");
constexpr int kNotFoundMessageOffset = 1;

QByteArray annotation(const CrashUploadRequest::Annotations &annotations, const char *key)
{
    return annotations.value(QLatin1String(key)).toUtf8();
}

} // namespace

void CrashUploadRequest::fill(const Annotations &annotations, const DumpAnalysis &analysis)
{
    // A trace supplied in the annotations wins; the dump's own stack lines are used only when it
    // is empty.
    QByteArray trace = annotation(annotations, "stackTrace");
    if (trace.isEmpty()) {
        // The line break goes before each line, so "a" and "b" give "\na\nb"; with no lines the
        // trace stays empty.
        for (const QByteArray &line : analysis.stackLines)
            trace += '\n' + line;
    }
    const CompressedStackTrace packed = compressStackTrace(trace);
    stacktrace = packed.bytes;
    compressed = packed.compressed ? "1" : "0";
    // toUpper() applies to the digits alone, keeping the prefix in lower case: 0xc0000005 becomes
    // "0xC0000005".
    exceptionCode = "0x" + QByteArray::number(analysis.exceptionCode, 16).toUpper();
    osName = analysis.osShort;
    osBuildNumber = analysis.osVersion;
    architecture = analysis.cpu;
    applicationAccessKey = annotation(annotations, "ApplicationAccessKey");
    productName = annotation(annotations, "productName");
    if (productName.isEmpty())
        productName = analysis.os;
}

MultipartForm CrashUploadRequest::checkForm(const Annotations &annotations) const
{
    // Field names here differ in case from those in addForm() ("osName" there is "OSName"), so the
    // lists are not interchangeable.
    MultipartForm form;
    form.addField("applicationVersion", annotation(annotations, "version"));
    form.addField("osName", osName);
    form.addField("exceptionCode", exceptionCode);
    form.addField("stackTrace", stacktrace);
    form.addField("Architecture", architecture);
    form.addField("CompressionLibrary", kCompressionLibrary);
    form.addField("CompressionLibraryVersion", kCompressionLibraryVersion);
    form.addField("Compressed", compressed);
    return form;
}

bool CrashUploadRequest::addForm(const Annotations &annotations, MultipartForm *form) const
{
    QByteArray installation = annotation(annotations, "userId");
    if (installation.isEmpty())
        installation = annotation(annotations, "guid");
    form->addField("applicationVersion", annotation(annotations, "version"));
    form->addField("OSName", osName);
    form->addField("OSBuildNumber", osBuildNumber);
    form->addField("ExceptionCode", exceptionCode);
    form->addField("Stacktrace", stacktrace);
    form->addField("Timestamp", timestamp);
    form->addField("comment", comment);
    form->addField("Architecture", architecture);
    form->addField("CompressionLibrary", kCompressionLibrary);
    form->addField("CompressionLibraryVersion", kCompressionLibraryVersion);
    form->addField("Compressed", compressed);
    form->addField("InstallationIdentifier", installation);
    form->addField("Platform", annotation(annotations, "Platform"));
    if (!attach)
        return true;
    // The dump archive is required once attach is set: failing to add it fails the whole form.
    if (!form->addFile("DumpFile", dumpArchivePath, "dump.zip", kArchiveType))
        return false;
    // A supplemental archive that cannot be opened is left out.
    if (!supplementalArchivePath.isEmpty())
        form->addFile("AttachedFile", supplementalArchivePath, "upload.zip", kArchiveType);
    return true;
}

bool CrashUploadRequest::check(const Annotations &annotations, const TransportSettings &settings,
                               QByteArray *errorText)
{
    const HttpResult result = postMultipart(serverUrl + "api/crash/check", checkForm(annotations),
                                            applicationAccessKey, checkProgress, settings, stop);
    if (!result.succeeded) {
        *errorText = result.text;
        return false;
    }
    // Reached only after a successful post, so a failed check leaves attach as it was.
    attach = attachAfterCheck(result.text);
    return true;
}

bool CrashUploadRequest::add(const Annotations &annotations, const TransportSettings &settings,
                             QByteArray *errorText) const
{
    MultipartForm form;
    // The form is completed before posting, so an unreadable dump archive means nothing is sent.
    if (!addForm(annotations, &form)) {
        *errorText = "The archives of the report could not be read: " + QFile::encodeName(dumpArchivePath);
        return false;
    }
    const HttpResult result = postMultipart(serverUrl + "api/crash/add", form, applicationAccessKey, progress,
                                            settings, stop);
    if (!result.succeeded)
        *errorText = result.text;
    return result.succeeded;
}

QByteArray crashServerUrl(const QString &url)
{
    QByteArray base = url.toUtf8();
    if (base.size() >= 2 && !base.endsWith('/'))
        base += '/';
    return base;
}

bool attachAfterCheck(const QByteArray &checkBody)
{
    // The match is exact and starts at index 1, just past an opening brace. A body of
    // {"message":"Crash dump has not been found"} gives false; an empty body, or one with a space
    // after the brace, gives true.
    return checkBody.mid(kNotFoundMessageOffset, kNotFoundMessage.size()) != kNotFoundMessage;
}
