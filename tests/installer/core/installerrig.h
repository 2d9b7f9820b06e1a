#pragma once

#include "installationcontroller.h"
#include "installationprocess.h"
#include "installerplatform.h"
#include "systemregistry.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A whole system of its own in a temporary folder for the setup program: the system
// root, a home with its data, cache and configuration folders, fake systemctl and a
// product package made of small fake programs. The environment points at it, with the
// fake systemctl first on PATH.
class InstallerRig
{
public:
    QTemporaryDir dir;

    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString root() const { return path(QStringLiteral("system")); }
    QString home() const { return path(QStringLiteral("home")); }
    QString fakes() const { return path(QStringLiteral("fakes")); }
    QString package() const { return path(QStringLiteral("package.tar.gz")); }
    // The install folder: a blank in its name, as the product's own default has.
    QString target() const { return QDir(root()).filePath(QStringLiteral("opt/Vorlant/Pellix Dashboard")); }
    QString unitFile() const { return QDir(root()).filePath(QStringLiteral("etc/systemd/system/Airloom.service")); }
    QString desktopShortcut() const { return QDir(home()).filePath(QStringLiteral("Desktop/Pellix Dashboard.desktop")); }
    QString startMenuShortcut() const
    {
        return QDir(root()).filePath(QStringLiteral("usr/share/applications/Vorlant/Pellix Dashboard.desktop"));
    }
    QString appData() const { return path(QStringLiteral("home/.local/share")); }
    QString localAppData() const { return path(QStringLiteral("home/.cache")); }

    // Sets up the folders and the environment; the calling test fails when it cannot.
    // With an uninstaller program given, the package carries a copy of it in place of
    // the fake one.
    void setUp(const QString &uninstaller = QString())
    {
        QVERIFY(dir.isValid());
        // Folders made as on a system: the installation and removal refuse folders others may write.
        ::umask(022);
        for (const char *folder : {"system", "home/Desktop", "home/.config", "home/.local/share", "home/.cache", "fakes", "bin"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
        qputenv("PELLIX_SYSTEM_ROOT", QFile::encodeName(root()));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("AppData", QFile::encodeName(appData()));
        qputenv("LocalAppData", QFile::encodeName(localAppData()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("home/.config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(appData()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(localAppData()));
        qputenv("FAKE_DIR", QFile::encodeName(fakes()));
        qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));

        writeProgram(path(QStringLiteral("bin/systemctl")),
                     "echo \"$*\" >> \"$FAKE_DIR/systemctl.log\"\n"
                     "if [ -f \"$FAKE_DIR/systemctl-hangs\" ]; then exec sleep 30; fi\n"
                     "if [ -f \"$FAKE_DIR/systemctl-fails\" ]; then exit 1; fi\n");
        // Nothing may reach the real systemd.
        QCOMPARE(QStandardPaths::findExecutable(QStringLiteral("systemctl")), path(QStringLiteral("bin/systemctl")));

        const QString content = path(QStringLiteral("package"));
        writeProgram(QDir(content).filePath(QStringLiteral("PellixDashboard")),
                     "echo \"$*\" >> \"$FAKE_DIR/dashboard.log\"\n"
                     "if [ -f \"$FAKE_DIR/dashboard-hangs\" ]; then exec sleep 30; fi\n"
                     "if [ -f \"$FAKE_DIR/dashboard-slow\" ]; then sleep 2; fi\n");
        writeProgram(QDir(content).filePath(QStringLiteral("Airloom")), "");
        const QString packagedUninstaller = QDir(content).filePath(QStringLiteral("Uninstaller"));
        if (uninstaller.isEmpty())
            writeProgram(packagedUninstaller, "");
        else
            QVERIFY(QFile::copy(uninstaller, packagedUninstaller));
        writeFile(QDir(content).filePath(QStringLiteral("libQt5Core.so.5")), QByteArray(4096, 'q'));
        writeFile(QDir(content).filePath(QStringLiteral("data/defaults/quietmode.xml")), "<profile/>\n");
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-czf"), package(), QStringLiteral("-C"),
                                                           content, QStringLiteral(".")}),
                 0);
    }

    static void writeProgram(const QString &file, const QByteArray &body)
    {
        writeFile(file, "#!/bin/sh\n" + body + "exit 0\n");
        QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    }

    void setFake(const QString &flag, bool on) const
    {
        const QString file = QDir(fakes()).filePath(flag);
        if (on)
            writeFile(file, "");
        else
            QFile::remove(file);
    }

    QStringList log(const QString &name) const
    {
        return QString::fromUtf8(readFile(QDir(fakes()).filePath(name + QStringLiteral(".log")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void clearLogs() const
    {
        QFile::remove(QDir(fakes()).filePath(QStringLiteral("systemctl.log")));
        QFile::remove(QDir(fakes()).filePath(QStringLiteral("dashboard.log")));
    }

    QString registryFile() const { return QDir(root()).filePath(QStringLiteral("etc/pellix/hklm.ini")); }

    QVariant registryValue(const QString &key, const QString &name) const
    {
        return SystemRegistry(registryFile()).value(key, name);
    }

    // Every file and link below folder, as paths relative to it, sorted.
    static QStringList filesBelow(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

// A worker of its own with bounds short enough for tests.
struct TestWorker
{
    InstallationProcess process;
    QVector<double> progress;
    QVector<int> results;

    explicit TestWorker(const InstallerRig &rig, int mode)
    {
        InstallationParameters parameters;
        parameters.mode = mode;
        parameters.targetDir = rig.target();
        parameters.createDesktopShortcut = true;
        parameters.createStartMenuShortcut = true;
        parameters.version = QVersionNumber(3, 2, 0);
        process.setParameters(parameters);
        process.packagePath = rig.package();
        process.freeSpace = [] { return qint64(1) << 30; };
        process.timeouts.quitSettle = 0;
        process.timeouts.selfDeleteWait = 0;
        QObject::connect(&process, &InstallationProcess::progressReported, &process,
                         [this](double value) { progress << value; }, Qt::DirectConnection);
        QObject::connect(&process, &InstallationProcess::resultReported, &process,
                         [this](int value) { results << value; }, Qt::DirectConnection);
    }

    // Runs the whole worker on its thread and returns its result.
    int run()
    {
        process.start();
        if (!process.wait(60000))
            return -1;
        return results.isEmpty() ? -2 : results.last();
    }
};
