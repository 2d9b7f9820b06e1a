/*
 * Lets an uninstaller remove the folder it runs from by leaving the last part to a detached shell
 * script. start records the identity of the uninstaller file, writes the text from scriptText into
 * a new temporary folder and launches it with the process to wait for. The script enters the
 * folder, waits, and deletes when the uninstaller still has the recorded identity, so the identity
 * built in start and the stat format in the script must stay alike.
 */
#include "selfdelete.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace SelfDelete {

// The one arg call replaces %1; stat's %d, %i and %.9Z pass through because no digit follows their
// percent sign. When the wait runs out with the process still alive, the script goes on to the
// identity check all the same. The three patterns of the last loop cover visible names, names with
// one leading dot and names with two, but not "." and "..". Plain files other than the uninstaller
// and the libraries stay, and rmdir then leaves the folder in place.
QString scriptText(const QString &uninstallerName)
{
    // The uninstaller's name is one of ours: a plain word, quoted all the same.
    return QStringLiteral(
               "#!/bin/sh\n"
               "# Removes the uninstaller's folder once the uninstaller has ended.\n"
               "# Usage: sh Uninstall.sh PID SECONDS FOLDER IDENTITY\n"
               "pid=$1\n"
               "seconds=$2\n"
               "folder=$3\n"
               "identity=$4\n"
               "script=$0\n"
               "case $pid in ''|*[!0-9]*) exit 1 ;; esac\n"
               "case $seconds in ''|*[!0-9]*) exit 1 ;; esac\n"
               "case $identity in ''|*[!0-9:.]*) exit 1 ;; esac\n"
               "case $folder in /*) ;; *) exit 1 ;; esac\n"
               "case $folder in *[!/]*) ;; *) exit 1 ;; esac\n"
               "case /$folder/ in */./*|*/../*) exit 1 ;; esac\n"
               "if [ -L \"$folder\" ] || [ ! -d \"$folder\" ]; then exit 1; fi\n"
               "# Entered once, before waiting: from here on every name is relative to this\n"
               "# folder, so one renamed or swapped for a link meanwhile leads nowhere else.\n"
               "cd -P -- \"$folder\" || exit 1\n"
               "if [ \"$(pwd -P)\" != \"$folder\" ]; then exit 1; fi\n"
               "here=$(stat -c %d:%i .) || exit 1\n"
               "name=${folder##*/}\n"
               "uninstaller=./%1\n"
               "if [ -L \"$uninstaller\" ] || [ ! -f \"$uninstaller\" ]; then exit 1; fi\n"
               "waited=0\n"
               "while kill -0 \"$pid\" 2>/dev/null && [ \"$waited\" -lt \"$seconds\" ]; do\n"
               "    sleep 1\n"
               "    waited=$((waited + 1))\n"
               "done\n"
               "# Another uninstaller there now: the folder was installed afresh and stays.\n"
               "if [ \"$(stat -c %d:%i:%.9Z -- \"$uninstaller\" 2>/dev/null)\" = \"$identity\" ]; then\n"
               "    rm -f -- \"$uninstaller\"\n"
               "    for file in ./libQt5* ./*.so ./*.so.*; do\n"
               "        if [ -f \"$file\" ] || [ -L \"$file\" ]; then rm -f -- \"$file\"; fi\n"
               "    done\n"
               "    for sub in ./* ./.[!.]* ./..?*; do\n"
               "        if [ -L \"$sub\" ]; then rm -f -- \"$sub\";\n"
               "        elif [ -d \"$sub\" ]; then rm -rf --one-file-system -- \"$sub\"; fi\n"
               "    done\n"
               "    # The folder itself, when empty and still the one entered under its name.\n"
               "    if cd .. && [ \"$(stat -c %d:%i -- \"$name\" 2>/dev/null)\" = \"$here\" ]; then\n"
               "        rmdir -- \"$name\" 2>/dev/null\n"
               "    fi\n"
               "fi\n"
               "rm -f -- \"$script\"\n"
               "rmdir -- \"${script%/*}\" 2>/dev/null\n"
               "exit 0\n")
        .arg(uninstallerName);
}

bool start(const QString &folder, qint64 waitForPid, int waitSeconds, const QString &uninstallerName)
{
    // cleanPath also resolves spellings such as "/usr/.." to "/", so the root is refused in those
    // forms too.
    if (folder.isEmpty() || QDir::isRelativePath(folder) || QDir::cleanPath(folder) == QLatin1String("/"))
        return false;
    // mkdtemp: a new folder only this user can enter, so nobody can swap the script.
    // The uninstaller as it is now: the script removes nothing once another one has
    // taken its place (inode and change time tell a file installed since).
    struct stat uninstaller;
    // lstat does not follow a link, so a link in the uninstaller's place is refused here as it is
    // by the script's own test.
    if (::lstat(QFile::encodeName(QDir(folder).filePath(uninstallerName)).constData(), &uninstaller) != 0
        || !S_ISREG(uninstaller.st_mode))
        return false;
    // Device 2049, inode 77 and a change time of 1700000000 seconds and 5 nanoseconds give
    // "2049:77:1700000000.000000005". The nanoseconds are padded to nine digits as %.9Z prints
    // them; without the zeros the script's comparison would fail and nothing would be removed.
    const QString identity = QStringLiteral("%1:%2:%3.%4")
                                 .arg(quint64(uninstaller.st_dev))
                                 .arg(quint64(uninstaller.st_ino))
                                 .arg(qint64(uninstaller.st_ctim.tv_sec))
                                 .arg(qint64(uninstaller.st_ctim.tv_nsec), 9, 10, QLatin1Char('0'));
    QTemporaryDir privateFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("pellix-uninstall-XXXXXX")));
    if (!privateFolder.isValid())
        return false;
    const QString scriptPath = privateFolder.filePath(QStringLiteral("Uninstall.sh"));
    QFile script(scriptPath);
    // The flush brings a write error to light here, before a shell could run a script cut short.
    if (!script.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || script.write(scriptText(uninstallerName).toUtf8()) < 0 || !script.flush())
        return false;
    script.close();
    // The arguments are passed as a list in the order of the script's $1 to $4, so a folder name
    // with spaces needs no quoting. True means that the shell was started; the script's own checks
    // can still end it without removing anything.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {scriptPath, QString::number(waitForPid), QString::number(waitSeconds), folder, identity},
                                 QDir::rootPath()))
        return false;
    // From here on the temporary folder belongs to the script, which deletes it at its end. On the
    // earlier returns the QTemporaryDir removes it.
    privateFolder.setAutoRemove(false);
    return true;
}

} // namespace SelfDelete
