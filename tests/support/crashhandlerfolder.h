#pragma once

// A program folder for tests of what follows a crash: copies of the built crash handler
// (libVexhold.so and crashpad_handler) beside an uploader "Relaypost", and a local
// application data folder of its own for the crash report database. The uploader is a
// copy of the built one when its path is given, else a fake that records its arguments,
// its command line and its environment.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class CrashHandlerFolder
{
public:
    CrashHandlerFolder(const QString &libraryPath, const QString &handlerPath, const QString &uploaderPath = QString())
    {
        const QString uploader = filePath(QStringLiteral("Relaypost"));
        m_valid = QFile::copy(libraryPath, filePath(QStringLiteral("libVexhold.so")))
                  && QFile::copy(handlerPath, filePath(QStringLiteral("crashpad_handler")))
                  && (uploaderPath.isEmpty() ? writeFakeUploader(uploader) : QFile::copy(uploaderPath, uploader));
    }

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Where libVexhold.so keeps its reports with environment().
    QString databasePath() const { return filePath(QStringLiteral("local/Vorlant/CrashData/reports")); }
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const
    {
        base.insert(QStringLiteral("LocalAppData"), filePath(QStringLiteral("local")));
        return base;
    }

    // The fake uploader's arguments, one a line; empty until it has run.
    QByteArray uploaderArguments() const { return read(QStringLiteral("uploader.args")); }
    // What uploaderArguments() holds when the handler started it for one report.
    static QByteArray uploaderArgumentsFor(const QString &database, const QString &id)
    {
        return "--d\n" + QFile::encodeName(database) + "\n--i\n" + id.toLatin1() + "\n";
    }
    // Everything the uploader process was given: command line and environment.
    QByteArray uploaderProcessRecord() const
    {
        return read(QStringLiteral("uploader.cmdline")) + read(QStringLiteral("uploader.environ"));
    }

private:
    static bool writeFakeUploader(const QString &path)
    {
        QFile script(path);
        // Each record is written aside and renamed, so a reader never sees a part.
        return script.open(QIODevice::WriteOnly)
               && script.write("#!/bin/sh\n"
                               "here=$(dirname \"$0\")\n"
                               "tr '\\0' '\\n' </proc/$$/cmdline >\"$here/uploader.cmdline\"\n"
                               "tr '\\0' '\\n' </proc/$$/environ >\"$here/uploader.environ\"\n"
                               "printf '%s\\n' \"$@\" >\"$here/uploader.tmp\"\n"
                               "mv \"$here/uploader.tmp\" \"$here/uploader.args\"\n")
                      > 0
               && script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    QByteArray read(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    bool m_valid = false;
};
