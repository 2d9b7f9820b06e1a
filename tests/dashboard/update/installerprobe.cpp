// A stand-in installer for the update tests: writes the path it knows itself by (as
// the setup program reads it to start itself again with root rights), whether that
// path is a file, and its arguments, one per line, to the file named by
// PELLIX_INSTALLER_PROBE_OUTPUT.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QFile output(qEnvironmentVariable("PELLIX_INSTALLER_PROBE_OUTPUT"));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QString self = QCoreApplication::applicationFilePath();
    QStringList lines{self, QFileInfo(self).isFile() ? QStringLiteral("file") : QStringLiteral("no file")};
    lines += QCoreApplication::arguments().mid(1);
    output.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return 0;
}
