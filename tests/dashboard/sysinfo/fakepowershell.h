#pragma once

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
        writeFile(program(),
                  "#!/bin/sh\n"
                  "dir='" + m_dir.path().toUtf8() + "'\n"
                  "current=\"$dir/current.$$\"\n"
                  "printf '%s\\037' \"$@\" > \"$current\"\n"
                  "{ cat \"$current\"; printf '\\036'; } >> \"$dir/calls\"\n"
                  "for args in \"$dir\"/q*.args; do\n"
                  "  [ -e \"$args\" ] || break\n"
                  "  if cmp -s \"$current\" \"$args\"; then\n"
                  "    rm -f \"$current\"\n"
                  "    query=${args%.args}\n"
                  "    if [ -e \"$query.hold\" ]; then\n"
                  "      while [ ! -e \"$dir/released\" ]; do sleep 0.02; done\n"
                  "    fi\n"
                  "    cat \"$query.out\"\n"
                  "    if [ -e \"$query.hang\" ]; then echo $$ > \"$dir/hung.pid\"; exec sleep 60; fi\n"
                  "    exit 0\n"
                  "  fi\n"
                  "done\n"
                  "rm -f \"$current\"\n"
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
        writeFile(m_dir.filePath(QStringLiteral("q%1.hold").arg(m_answers.indexOf(arguments), 3, 10, QLatin1Char('0'))),
                  QByteArray());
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

    void record(const QStringList &arguments, const QByteArray &output, bool hangs)
    {
        int index = m_answers.indexOf(arguments);
        if (index < 0) {
            index = m_answers.size();
            m_answers.append(arguments);
        }
        const QString base = m_dir.filePath(QStringLiteral("q%1").arg(index, 3, 10, QLatin1Char('0')));
        QByteArray argumentBytes;
        for (const QString &argument : arguments)
            argumentBytes += argument.toUtf8() + '\x1f';
        writeFile(base + QStringLiteral(".args"), argumentBytes);
        writeFile(base + QStringLiteral(".out"), output);
        QFile::remove(base + QStringLiteral(".hold"));
        if (hangs)
            writeFile(base + QStringLiteral(".hang"), QByteArray());
        else
            QFile::remove(base + QStringLiteral(".hang"));
    }

    QTemporaryDir m_dir;
    QList<QStringList> m_answers;
};
