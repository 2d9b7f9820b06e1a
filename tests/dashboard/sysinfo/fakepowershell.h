#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A PowerShell program for tests: a small shell script that prints the output recorded
// for an exact argument list, hangs on the lists told to, and fails with a message on
// standard error for anything else. It logs every call.
class FakePowerShell
{
public:
    FakePowerShell()
    {
        // The answers are files named after the MD5 sum of the argument list, so one
        // call costs a few processes only.
        writeFile(program(),
                  "#!/bin/sh\n"
                  "dir='" + m_dir.path().toUtf8() + "'\n"
                  "printf '%s\\037' \"$@\" >> \"$dir/calls\"\n"
                  "printf '\\036' >> \"$dir/calls\"\n"
                  "set -- $(printf '%s\\037' \"$@\" | md5sum)\n"
                  "query=\"$dir/q$1\"\n"
                  "if [ -e \"$query.out\" ]; then\n"
                  "  if [ -e \"$query.hold\" ]; then\n"
                  "    while [ ! -e \"$dir/released\" ]; do sleep 0.02; done\n"
                  "  fi\n"
                  "  cat \"$query.out\"\n"
                  "  if [ -e \"$query.hang\" ]; then echo $$ > \"$dir/hung.pid\"; exec sleep 60; fi\n"
                  "  exit 0\n"
                  "fi\n"
                  "if [ -e \"$dir/any.out\" ]; then cat \"$dir/any.out\"; exit 0; fi\n"
                  "echo 'fake powershell: nothing recorded for this query' >&2\n"
                  "exit 1\n");
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString program() const { return m_dir.filePath(QStringLiteral("powershell")); }

    // Prints output for exactly these arguments (a later call for the same list wins).
    void answer(const QStringList &arguments, const QByteArray &output) { record(arguments, output, false); }
    // Prints output, then never ends.
    void hang(const QStringList &arguments, const QByteArray &output = QByteArray())
    {
        record(arguments, output, true);
    }
    // Prints output for exactly these arguments once release() was called.
    void answerWhenReleased(const QStringList &arguments, const QByteArray &output)
    {
        record(arguments, output, false);
        writeFile(answerBase(arguments) + QStringLiteral(".hold"), QByteArray());
    }
    void release() { writeFile(m_dir.filePath(QStringLiteral("released")), QByteArray()); }

    // Prints output for every argument list without an answer of its own.
    void answerAnythingElse(const QByteArray &output) { writeFile(m_dir.filePath(QStringLiteral("any.out")), output); }

    // The argument lists of every call so far, in order.
    QList<QStringList> calls() const
    {
        QList<QStringList> result;
        QFile file(m_dir.filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QList<QByteArray> records = file.readAll().split('\x1e');
        for (const QByteArray &record : records) {
            if (record.isEmpty())
                continue;
            QStringList arguments = QString::fromUtf8(record).split(QChar(0x1f));
            arguments.removeLast();  // each argument ends with the separator
            result.append(arguments);
        }
        return result;
    }

    // The process id of the last query that hung, or 0.
    qint64 hungProcessId() const
    {
        QFile file(m_dir.filePath(QStringLiteral("hung.pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QString answerBase(const QStringList &arguments) const
    {
        QByteArray argumentBytes;
        for (const QString &argument : arguments)
            argumentBytes += argument.toUtf8() + '\x1f';
        const QByteArray sum = QCryptographicHash::hash(argumentBytes, QCryptographicHash::Md5).toHex();
        return m_dir.filePath(QStringLiteral("q") + QString::fromLatin1(sum));
    }

    void record(const QStringList &arguments, const QByteArray &output, bool hangs)
    {
        const QString base = answerBase(arguments);
        writeFile(base + QStringLiteral(".out"), output);
        QFile::remove(base + QStringLiteral(".hold"));
        if (hangs)
            writeFile(base + QStringLiteral(".hang"), QByteArray());
        else
            QFile::remove(base + QStringLiteral(".hang"));
    }

    QTemporaryDir m_dir;
};
