// The values and forms of the check and add requests, built from a dump's analysis and
// the report's annotations, and the judging of the check answer.

#include "crashuploadrequest.h"
#include "dumpanalysis.h"
#include "multipartform.h"
#include "packedreaders.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>


namespace {

// Gives the part names in the order the form holds them, repeats included, so that one comparison
// with a string list catches a missing, extra, repeated or misplaced field.
QStringList partNames(const MultipartForm &form)
{
    QStringList names;
    for (const MultipartForm::Part &part : form.parts())
        names.append(QString::fromUtf8(part.name));
    return names;
}

// Takes the first part of that name. The "<missing>" text keeps a part that is not there apart
// from one that is there with an empty value, so a failed comparison shows which of the two it
// was.
QByteArray partValue(const MultipartForm &form, const QByteArray &name)
{
    for (const MultipartForm::Part &part : form.parts()) {
        if (part.name == name)
            return part.value;
    }
    return "<missing>";
}

// Everything but the exception code is fixed. The two stack lines are the source of the computed
// trace that the value rows expect, so a change here needs the same change in those rows.
DumpAnalysis analysis(quint32 exceptionCode)
{
    DumpAnalysis dump;
    dump.os = "Linux";
    dump.osShort = "linux";
    dump.osVersion = "6.1.0 #1 SMP";
    dump.cpu = "amd64";
    dump.exceptionCode = exceptionCode;
    dump.stackLines = {"0|0|crashprogram||||0x1234", "0|1|libc.so.6||||0x29d90"};
    return dump;
}

// The two forms spell some fields differently: osName, exceptionCode and stackTrace here, OSName,
// ExceptionCode and Stacktrace in the add form. The list is compared position by position, so both
// case and order count.
const QStringList kCheckFields{"applicationVersion", "osName", "exceptionCode", "stackTrace", "Architecture",
                               "CompressionLibrary", "CompressionLibraryVersion", "Compressed"};
// Only the fields sent with or without archives. The tests append the names of the file parts,
// which come last in the form.
const QStringList kAddFields{"applicationVersion", "OSName", "OSBuildNumber", "ExceptionCode", "Stacktrace",
                             "Timestamp", "comment", "Architecture", "CompressionLibrary",
                             "CompressionLibraryVersion", "Compressed", "InstallationIdentifier", "Platform"};

} // namespace

class TestCrashUploadRequest : public QObject
{
    Q_OBJECT

private slots:
    void serverUrlEndsWithSlash_data();
    void serverUrlEndsWithSlash();
    void checkAnswerDecidesAttachment_data();
    void checkAnswerDecidesAttachment();
    void valuesComeFromAnalysisAndAnnotations_data();
    void valuesComeFromAnalysisAndAnnotations();
    void formsHoldTheFieldsInOrder_data();
    void formsHoldTheFieldsInOrder();
};

// The base column is the address the request paths are appended to: a missing slash is added, and
// one that is there is not doubled.
void TestCrashUploadRequest::serverUrlEndsWithSlash_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("base");

    QTest::newRow("without slash") << "https://crash.example/v1" << QByteArray("https://crash.example/v1/");
    QTest::newRow("with slash") << "https://crash.example/v1/" << QByteArray("https://crash.example/v1/");
    // Text of fewer than two characters comes back as it is: "h" does not become "h/", and an
    // empty address stays empty rather than turning into a lone slash.
    QTest::newRow("one character") << "h" << QByteArray("h");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestCrashUploadRequest::serverUrlEndsWithSlash()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, base);
    QCOMPARE(crashServerUrl(url), base);
}

// The attach column says whether the add request is to carry the archives. Only an answer that
// begins with the not-found message turns that off.
void TestCrashUploadRequest::checkAnswerDecidesAttachment_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("attach");

    QTest::newRow("not found message") << QByteArray("{\"message\":\"Crash dump has not been found\"}") << false;
    QTest::newRow("not found message and more") << QByteArray("{\"message\":\"Crash dump has not been found\",\"id\":3}")
                                                << false;
    // The match is on the very start of the body, not on parsed JSON: a single space after the
    // brace is enough for the same message to count as another answer.
    QTest::newRow("not found message later") << QByteArray("{ \"message\":\"Crash dump has not been found\"}") << true;
    QTest::newRow("other message") << QByteArray("{\"message\":\"ok\"}") << true;
    QTest::newRow("empty body") << QByteArray() << true;
}

void TestCrashUploadRequest::checkAnswerDecidesAttachment()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, attach);
    QCOMPARE(attachAfterCheck(body), attach);
}

void TestCrashUploadRequest::valuesComeFromAnalysisAndAnnotations_data()
{
    QTest::addColumn<quint32>("exceptionCode");
    QTest::addColumn<QString>("stackTrace");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QByteArray>("sentCode");
    QTest::addColumn<QByteArray>("sentTrace");
    QTest::addColumn<QByteArray>("sentProduct");

    // Each stack line is preceded by a line break, so the joined text begins with one.
    const QByteArray computed = "\n0|0|crashprogram||||0x1234\n0|1|libc.so.6||||0x29d90";
    QTest::newRow("access violation, computed trace") << 0xC0000005u << "" << "" << QByteArray("0xC0000005")
                                                      << computed << QByteArray("Linux");
    // The u suffix matters: a plain 0 is an int, and QtTest stops on a value whose type is not the
    // column's quint32. The row also shows that a given product name wins over "Linux", which is
    // sent when the annotation is empty.
    QTest::newRow("code zero") << 0u << "" << "Pellix" << QByteArray("0x0") << computed << QByteArray("Pellix");
    // A trace given by the program replaces the computed one completely and gets no leading line
    // break.
    QTest::newRow("the program's own trace") << 0xBu << "main.cpp:12 crash()\nmain.cpp:40 main()" << ""
                                             << QByteArray("0xB") << QByteArray("main.cpp:12 crash()\nmain.cpp:40 main()")
                                             << QByteArray("Linux");
}

void TestCrashUploadRequest::valuesComeFromAnalysisAndAnnotations()
{
    QFETCH(quint32, exceptionCode);
    QFETCH(QString, stackTrace);
    QFETCH(QString, productName);
    QFETCH(QByteArray, sentCode);
    QFETCH(QByteArray, sentTrace);
    QFETCH(QByteArray, sentProduct);

    CrashUploadRequest request;
    // Rows without a trace or product name still pass those keys, with an empty value, so an empty
    // annotation has to lead to the same fallback as none.
    request.fill({{"stackTrace", stackTrace}, {"productName", productName}, {"ApplicationAccessKey", "key-1"}},
                 analysis(exceptionCode));

    QCOMPARE(request.exceptionCode, sentCode);
    QCOMPARE(request.compressed, QByteArray("1"));
    // The trace is held compressed. It is compared after unpacking, because the packed bytes
    // depend on the zlib build while the text does not.
    QCOMPARE(inflated(request.stacktrace), sentTrace);
    QCOMPARE(request.productName, sentProduct);
    QCOMPARE(request.osName, QByteArray("linux"));
    QCOMPARE(request.osBuildNumber, QByteArray("6.1.0 #1 SMP"));
    QCOMPARE(request.architecture, QByteArray("amd64"));
    QCOMPARE(request.applicationAccessKey, QByteArray("key-1"));
}

// The installation column shows which identifier is sent: the userId annotation if it has text,
// otherwise the guid annotation, which is the same in each row.
void TestCrashUploadRequest::formsHoldTheFieldsInOrder_data()
{
    QTest::addColumn<bool>("attach");
    QTest::addColumn<bool>("supplemental");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QStringList>("fileParts");
    QTest::addColumn<QByteArray>("installation");

    QTest::newRow("archives attached") << true << true << "user-7" << QStringList{"DumpFile", "AttachedFile"}
                                       << QByteArray("user-7");
    QTest::newRow("no supplemental archive") << true << false << "" << QStringList{"DumpFile"}
                                             << QByteArray("4c1e0c0a-5f0e-4a8e-9f55-0d3c8a1b2c3d");
    // The supplemental archive exists here, yet neither file part is expected: attach switches off
    // both, not just the dump.
    QTest::newRow("not attached") << false << true << "" << QStringList{}
                                  << QByteArray("4c1e0c0a-5f0e-4a8e-9f55-0d3c8a1b2c3d");
}

void TestCrashUploadRequest::formsHoldTheFieldsInOrder()
{
    QFETCH(bool, attach);
    QFETCH(bool, supplemental);
    QFETCH(QString, userId);
    QFETCH(QStringList, fileParts);
    QFETCH(QByteArray, installation);

    QTemporaryDir dir;
    CrashUploadRequest request;
    // Both archives hold plain text instead of zip data. That is enough, since building the form
    // needs readable files and nothing here unpacks them.
    request.dumpArchivePath = dir.filePath(QStringLiteral("r.zip"));
    writeFile(request.dumpArchivePath, "PK-dump");
    // In the row without extras the path keeps its initial value, which must leave out the
    // AttachedFile part rather than make the form fail.
    if (supplemental) {
        request.supplementalArchivePath = dir.filePath(QStringLiteral("r-supplemental.zip"));
        writeFile(request.supplementalArchivePath, "PK-extra");
    }
    request.attach = attach;
    request.timestamp = "2026-12-16T07:10:02Z";
    request.comment = QStringLiteral("Grüße").toUtf8();
    const CrashUploadRequest::Annotations annotations{{"version", "3.4.0"},
                                                      {"userId", userId},
                                                      {"guid", "4c1e0c0a-5f0e-4a8e-9f55-0d3c8a1b2c3d"},
                                                      {"Platform", "Velmora"}};
    // Has to come before both forms are built, as they carry the values it sets. The comment,
    // timestamp, archive paths and attach flag set above must survive it.
    request.fill(annotations, analysis(0xB));

    const MultipartForm check = request.checkForm(annotations);
    QCOMPARE(partNames(check), kCheckFields);
    QCOMPARE(partValue(check, "applicationVersion"), QByteArray("3.4.0"));
    QCOMPARE(partValue(check, "osName"), QByteArray("linux"));
    QCOMPARE(partValue(check, "exceptionCode"), QByteArray("0xB"));
    // Compared with the request's own packed bytes: this shows that the form passes them on
    // unchanged, while their content is checked in the test of the values.
    QCOMPARE(partValue(check, "stackTrace"), request.stacktrace);
    QCOMPARE(partValue(check, "CompressionLibrary"), QByteArray("Zlib"));
    QCOMPARE(partValue(check, "CompressionLibraryVersion"), QByteArray("1.2.11"));

    MultipartForm add;
    QVERIFY(request.addForm(annotations, &add));
    QCOMPARE(partNames(add), kAddFields + fileParts);
    QCOMPARE(partValue(add, "OSBuildNumber"), QByteArray("6.1.0 #1 SMP"));
    QCOMPARE(partValue(add, "Timestamp"), QByteArray("2026-12-16T07:10:02Z"));
    QCOMPARE(partValue(add, "comment"), QStringLiteral("Grüße").toUtf8());
    QCOMPARE(partValue(add, "Compressed"), QByteArray("1"));
    QCOMPARE(partValue(add, "InstallationIdentifier"), installation);
    QCOMPARE(partValue(add, "Platform"), QByteArray("Velmora"));
    // The loop looks at file parts only and checks nothing in the row without attachments; that
    // there are none is already settled by the comparison of the names.
    for (const MultipartForm::Part &part : add.parts()) {
        if (part.file) {
            QCOMPARE(part.contentType, QByteArray("application/octet-stream"));
            QCOMPARE(part.fileName, part.name == "DumpFile" ? QByteArray("dump.zip") : QByteArray("upload.zip"));
        }
    }

    // Without its dump archive the add request is not sent at all, unless nothing is attached.
    QVERIFY(QFile::remove(request.dumpArchivePath));
    // A fresh form, so that no part of the earlier one is left in it. With attach set the call has
    // to return false, since the dump cannot be read; without it the missing file is never needed
    // and the call returns true.
    MultipartForm withoutDump;
    QCOMPARE(request.addForm(annotations, &withoutDump), !attach);
}

QTEST_GUILESS_MAIN(TestCrashUploadRequest)
#include "tst_crashuploadrequest.moc"
