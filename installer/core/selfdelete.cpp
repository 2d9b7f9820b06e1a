#include "selfdelete.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace SelfDelete {

QString scriptText(const QString &uninstallerName)
{
    // The uninstaller's name is one of ours: a plain word, quoted all the same.
    return QStringLiteral(
               "#!/bin/sh\n"
               "# Removes the uninstaller's folder once the uninstaller has ended.\n"
               "# Usage: sh Uninstall.sh PID SECONDS FOLDER\n"
               "pid=$1\n"
               "seconds=$2\n"
               "folder=$3\n"
               "script=$0\n"
               "case $pid in ''|*[!0-9]*) exit 1 ;; esac\n"
               "case $seconds in ''|*[!0-9]*) exit 1 ;; esac\n"
               "case $folder in /*) ;; *) exit 1 ;; esac\n"
               "case $folder in *[!/]*) ;; *) exit 1 ;; esac\n"
               "case /$folder/ in */./*|*/../*) exit 1 ;; esac\n"
               "if [ -L \"$folder\" ] || [ ! -d \"$folder\" ]; then exit 1; fi\n"
               "uninstaller=\"$folder/%1\"\n"
               "if [ -L \"$uninstaller\" ] || [ ! -f \"$uninstaller\" ]; then exit 1; fi\n"
               "waited=0\n"
               "while kill -0 \"$pid\" 2>/dev/null && [ \"$waited\" -lt \"$seconds\" ]; do\n"
               "    sleep 1\n"
               "    waited=$((waited + 1))\n"
               "done\n"
               "rm -f -- \"$uninstaller\"\n"
               "for file in \"$folder\"/libQt5* \"$folder\"/*.so \"$folder\"/*.so.*; do\n"
               "    if [ -f \"$file\" ] || [ -L \"$file\" ]; then rm -f -- \"$file\"; fi\n"
               "done\n"
               "for sub in \"$folder\"/* \"$folder\"/.[!.]* \"$folder\"/..?*; do\n"
               "    if [ -d \"$sub\" ] && [ ! -L \"$sub\" ]; then rm -rf --one-file-system -- \"$sub\"; fi\n"
               "done\n"
               "rmdir -- \"$folder\" 2>/dev/null\n"
               "rm -f -- \"$script\"\n"
               "rmdir -- \"${script%/*}\" 2>/dev/null\n"
               "exit 0\n")
        .arg(uninstallerName);
}

bool start(const QString &folder, qint64 waitForPid, int waitSeconds, const QString &uninstallerName)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder) || QDir::cleanPath(folder) == QLatin1String("/"))
        return false;
    // mkdtemp: a new folder only this user can enter, so nobody can swap the script.
    QTemporaryDir privateFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("pellix-uninstall-XXXXXX")));
    if (!privateFolder.isValid())
        return false;
    const QString scriptPath = privateFolder.filePath(QStringLiteral("Uninstall.sh"));
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || script.write(scriptText(uninstallerName).toUtf8()) < 0 || !script.flush())
        return false;
    script.close();
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {scriptPath, QString::number(waitForPid), QString::number(waitSeconds), folder},
                                 QDir::rootPath()))
        return false;
    privateFolder.setAutoRemove(false);
    return true;
}

} // namespace SelfDelete
