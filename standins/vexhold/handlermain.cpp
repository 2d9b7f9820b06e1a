// crashpad_handler: run by libVexhold.so in a crashed process once the dump is written.
//
//   crashpad_handler --database <folder> --dump <new/…dmp> [--no-uploader]
//   standard input: the annotations, a JSON object of texts
//
// Commits the dump as a new pending report of the database and starts the uploader
// beside this program, detached, as "Relaypost --d <database> --i <report id>". The
// annotations (with the access key) go only into the report's private .meta file.
// Exit code 0 when the report was committed.

#include "crashdatabase.h"
#include "platform/executablename.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>

namespace {

// Far more than any annotations a program sets; a larger input is not ours.
constexpr qint64 kMaxAnnotationBytes = 1 << 20;

CrashReport::Annotations readAnnotations()
{
    QFile input;
    CrashReport::Annotations annotations;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return annotations;
    const QJsonObject object = QJsonDocument::fromJson(input.read(kMaxAnnotationBytes)).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        annotations.insert(it.key(), it.value().toString());
    return annotations;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("Crash report database."),
                                            QStringLiteral("folder"));
    const QCommandLineOption dumpOption(QStringLiteral("dump"), QStringLiteral("Minidump to commit."),
                                        QStringLiteral("file"));
    const QCommandLineOption noUploaderOption(QStringLiteral("no-uploader"),
                                              QStringLiteral("Keep the report without starting the uploader."));
    parser.addOptions({databaseOption, dumpOption, noUploaderOption});
    parser.process(application);
    if (!parser.isSet(databaseOption) || !parser.isSet(dumpOption)) {
        qCritical("crashpad_handler: --database and --dump are required");
        return 2;
    }

    const CrashDatabase database(parser.value(databaseOption));
    if (!database.isValid()) {
        qCritical("crashpad_handler: cannot open the crash report database %s",
                  qPrintable(parser.value(databaseOption)));
        return 1;
    }
    const QString id = database.commitReport(parser.value(dumpOption), readAnnotations());
    if (id.isEmpty()) {
        qCritical("crashpad_handler: cannot commit %s", qPrintable(parser.value(dumpOption)));
        return 1;
    }
    if (parser.isSet(noUploaderOption))
        return 0;

    const QString uploader =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + executableFileName(QStringLiteral("Relaypost"));
    if (!QFileInfo(uploader).isExecutable()) {
        qWarning("crashpad_handler: report %s kept; no uploader at %s", qPrintable(id), qPrintable(uploader));
        return 0;
    }
    if (!QProcess::startDetached(uploader, {QStringLiteral("--d"), database.path(), QStringLiteral("--i"), id}))
        qWarning("crashpad_handler: report %s kept; %s did not start", qPrintable(id), qPrintable(uploader));
    return 0;
}
