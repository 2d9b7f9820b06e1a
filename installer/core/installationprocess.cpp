/*
 * Installs or removes the product on a thread of its own and reports progress and a result code
 * through signals. run() settles the parameters, then goes to the removal or, with administrator
 * rights only, to the installation, which first clears away a Lite edition. The installation
 * checks space, ends running programs, unpacks the package and writes the registry entries, and an
 * error in these steps ends it; shortcuts, device access and the service follow, where a failure
 * is logged and the work goes on. Removal happens in this process when it is privileged and
 * through the helper otherwise. The folder and archive checks must pass before tar writes
 * anything.
 */
#include "installationprocess.h"

#include "dataminingmgr.h"
#include "desktopentry.h"
#include "folderremoval.h"
#include "foldertrust.h"
#include "helperprotocol.h"
#include "installationcontroller.h"
#include "installerplatform.h"
#include "platform/executablename.h"
#include "platform/userfolders.h"
#include "privilegedhelper.h"
#include "privilegedremoval.h"
#include "qtservicecontroller.h"
#include "systemregistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

using Controller = InstallationController;

// The packaging files compiled into this library (the polkit action).
static void initPackagingResources()
{
    // Q_INIT_RESOURCE must stand outside any namespace, hence this function apart from the ones
    // below. It registers the resources explicitly, since a linker may drop their own initialiser
    // from a static library.
    Q_INIT_RESOURCE(packaging);
}

namespace {

// The limit itself is not enough: runInstall() refuses at 150 MiB and accepts from 151.
constexpr qint64 kMinimumFreeMiB = 150;
constexpr int kLiteRemovalPauseMs = 1000;
// Together with the interval below this allows 100 x 100 ms, so about 10 seconds of waiting.
constexpr int kFolderGonePolls = 100;
constexpr int kFolderGonePollMs = 100;
constexpr int kFinalPauseMs = 100;
constexpr int kKillWaitMs = 5000;
// Applied to the start and to the end of the listing separately.
constexpr int kArchiveListMs = 120000;

// Gives both the title and the file name of the shortcuts. Installation and removal build the path
// from it, so a changed name would leave shortcuts of earlier installations behind.
const QString kShortcutName = QStringLiteral("Pellix Dashboard");
const QString kShortcutDescription = QStringLiteral("Shortcut Description");

QString desktopShortcut(const QString &name)
{
    return QDir(InstallerPlatform::desktopFolder()).filePath(DesktopEntry::shortcutFileName(name));
}

QString startMenuShortcut()
{
    return QDir(InstallerPlatform::startMenuFolder()).filePath(DesktopEntry::shortcutFileName(kShortcutName));
}

// Adds to the counters without clearing them, so the caller sets them to zero. The folder itself
// is not counted: one holding a subfolder with a 10-byte file gives 1 folder, 1 file and 10 bytes.
// A missing folder adds nothing.
void measureTree(const QString &folder, quint64 *folders, quint64 *files, quint64 *bytes)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // Following a link could lead out of the tree or round in a circle.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            ++*folders;
            measureTree(entry.filePath(), folders, files, bytes);
        } else {
            ++*files;
            *bytes += static_cast<quint64>(entry.size());
        }
    }
}

QString policyText(const QString &uninstaller)
{
    initPackagingResources();
    QFile file(QStringLiteral(":/installer/com.vorlant.pellix.uninstall.policy"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The angle brackets tie the match to the whole content of an element. The path is escaped
    // because a folder name may hold characters such as an ampersand that would break the XML.
    return text.replace(QStringLiteral(">/opt/Vorlant/Pellix Dashboard/Uninstaller<"),
                        QLatin1Char('>') + uninstaller.toHtmlEscaped() + QLatin1Char('<'));
}

// Creates path and the folders above it that are missing, none of them writable by others.
bool makeFolders(const QString &path)
{
    // Climbs until it meets something that exists, then creates folders on the way back. For
    // /opt/Vorlant/Pellix Dashboard with only /opt present, Vorlant is made first and Pellix
    // Dashboard second.
    const QFileInfo folder(path);
    // exists() follows links and is false for a dangling one, so the link test is needed to end
    // here with false instead of trying to create a folder over it.
    if (folder.exists() || folder.isSymLink())
        return folder.isDir();
    // EEXIST counts as success, since the path may have appeared after the check above. The umask
    // can take bits away from 0755 but not add any.
    return makeFolders(folder.path())
        && (::mkdir(QFile::encodeName(path).constData(), 0755) == 0 || errno == EEXIST);
}

// Why the gzip-compressed tar archive may not be unpacked, or an empty text: every
// member must be a plain file or a folder with a relative name that never climbs out
// with "..". tar's own listing tells them, each name quoted in C style.
QString refusalForArchive(const QString &archive)
{
    QProcess tar;
    // With no input to read, tar cannot sit waiting for an answer.
    tar.setStandardInputFile(QProcess::nullDevice());
    tar.setStandardErrorFile(QProcess::nullDevice());
    // A listed line looks like: -rw-r--r-- 0/0 123 (date and time) "dir/file". C quoting turns a
    // line break in a name into an escape, so one line is one member. Numeric owners keep owner
    // names from the archive out of the line, where a quote sign would be taken for the start of
    // the member's name.
    tar.start(QStringLiteral("tar"), {QStringLiteral("--list"), QStringLiteral("--verbose"), QStringLiteral("--numeric-owner"),
                                      QStringLiteral("--quoting-style=c"), QStringLiteral("-zf"), archive});
    if (!tar.waitForStarted(kArchiveListMs) || !tar.waitForFinished(kArchiveListMs)) {
        // Killed and waited for, so that the process has ended before the QProcess object is
        // destroyed.
        tar.kill();
        tar.waitForFinished(kKillWaitMs);
        return QStringLiteral("its content could not be listed");
    }
    // A listing that ended in an error may be incomplete, so its lines are not used at all.
    if (tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0)
        return QStringLiteral("it is no readable archive");
    const QList<QByteArray> lines = tar.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // The final line break leaves an empty piece after the split.
        if (line.isEmpty())
            continue;
        const int open = line.indexOf('"');
        // Looks for the closing quote and steps over a backslash together with the character it
        // escapes. In "a\"b" the quotes stand at 0 and 5: from 1 the scan goes to the backslash at
        // 2, jumps to 4 and stops at 5.
        int close = open + 1;
        while (open >= 0 && close < line.size() && line.at(close) != '"')
            close += line.at(close) == '\\' ? 2 : 1;
        // Either no quote was found at all, or the text ended before the closing one. A line that
        // cannot be understood refuses the whole archive.
        if (open < 0 || close >= line.size())
            return QStringLiteral("an entry cannot be read: %1").arg(QString::fromUtf8(line));
        // The name keeps its escapes. Slashes and dots are not escaped in this style, so the path
        // tests below still work on it.
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const char type = line.at(0);
        // The first letter of the mode column tells the type. A link is refused because a later
        // member could be written through it to another place.
        if (type != '-' && type != 'd')
            return QStringLiteral("the member %1 is a link or a special file").arg(QString::fromUtf8(name));
        // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes.
        if (name.isEmpty() || name.startsWith('/') || name.split('/').contains(".."))
            return QStringLiteral("the member %1 would land outside the install folder").arg(QString::fromUtf8(name));
    }
    return QString();
}

} // namespace

InstallationProcess *InstallationProcess::instance()
{
    // A local static is initialised once, even when several threads arrive together. The worker is
    // never deleted.
    static InstallationProcess *worker = [] {
        auto *process = new InstallationProcess;
        // Only this shared worker copies its parameters from the controller; one created
        // separately runs with the values already in m_parameters.
        process->m_readsController = true;
        InstallationController *controller = InstallationController::instance();
        connect(process, &InstallationProcess::progressReported, controller,
                &InstallationController::setInstallingProgress, Qt::QueuedConnection);
        // The controller as context object makes the lambda run in its thread and drops the
        // connection when it is destroyed.
        connect(
            process, &InstallationProcess::resultReported, controller,
            [controller](int result) {
                controller->setFinalResult(static_cast<InstallationController::FinalResult>(result));
            },
            Qt::QueuedConnection);
        return process;
    }();
    return worker;
}

InstallationProcess::InstallationProcess(QObject *parent)
    : QThread(parent)
{
    // applicationFilePath() needs an application object; without one the command is not set here.
    // pkexec starts this same program again, with the option that makes it the helper.
    if (QCoreApplication::instance())
        helperCommand = QStringList{QStringLiteral("pkexec"), QCoreApplication::applicationFilePath(),
                                    QString::fromLatin1(kPrivilegedHelperOption)};
}

void InstallationProcess::run()
{
    // Copied once at the start, so a choice changed on a page afterwards does not affect the
    // running work.
    if (m_readsController) {
        const InstallationController *controller = InstallationController::instance();
        m_parameters.mode = controller->mode();
        m_parameters.targetDir = controller->targetDir();
        m_parameters.createDesktopShortcut = controller->isCreateDesktopShortcut();
        m_parameters.createStartMenuShortcut = controller->isCreateShortcutInStartMenu();
        m_parameters.version = controller->version();
    }

    DataMiningMgr::instance()->querySystemInfo(timeouts.systemInfo);
    // The controller accepts only growing values, so the smaller shares that extractPackage()
    // reports at first do not show: the bar stands at 0.1 until a tenth of the expected bytes is
    // on disk.
    emit progressReported(0.1);

    int result = Controller::ERR_NONE;
    // Every mode other than ModeUninstall takes one of the installing branches below.
    if (m_parameters.mode == Controller::ModeUninstall) {
        result = runUninstall();
    } else if (!InstallerPlatform::isPrivileged()) {
        qWarning() << "Installing needs administrator rights: start the setup program as root";
        result = Controller::ERR_UNKNOWN;
    } else {
        SystemRegistry registry;
        // The Lite edition is recognised by its uninstall key, which removeLiteEdition() deletes
        // at its end.
        if (registry.hasSubKey(SystemRegistry::uninstallKeys(), Controller::liteDisplayName())) {
            msleep(kLiteRemovalPauseMs);
            result = removeLiteEdition();
            // Waits until the target folder is gone, looking every 100 ms. When it is still there
            // after the last poll, the installation goes ahead all the same.
            for (int poll = 0; result == Controller::ERR_NONE && poll < kFolderGonePolls
                 && QFileInfo::exists(m_parameters.targetDir);
                 ++poll)
                msleep(kFolderGonePollMs);
        }
        if (result == Controller::ERR_NONE)
            result = runInstall();
    }

    // Reached on every route through run(), so a failed installation also delivers its result and
    // fills the bar.
    emit resultReported(result);
    emit progressReported(1.0);
    msleep(kFinalPauseMs);
}

// ---- Installation ----

int InstallationProcess::runInstall()
{
    const QString root = InstallerPlatform::systemRoot();
    // The shift by 20 turns bytes into whole MiB, rounding down. A storage that cannot be read
    // reports -1, which is refused like too little space. A freeSpace function, when set, replaces
    // the measurement.
    const qint64 freeMiB = (freeSpace ? freeSpace() : QStorageInfo(root).bytesAvailable()) >> 20;
    if (freeMiB <= kMinimumFreeMiB)
        return Controller::ERR_NOT_ENOUGH_SPACE;

    // Ended before unpacking, so that no old program keeps running while its files are replaced.
    InstallerPlatform::terminateProcessesByName(Controller::dashboardExecutable());
    InstallerPlatform::terminateProcessesByName(executableFileName(Controller::liteDashboardProgramName()));
    InstallerPlatform::terminateProcessesByName(executableFileName(QStringLiteral("Airloom")));

    // One code stands for every reason extractPackage() can fail, including a refused folder or
    // package; the log tells which it was.
    if (!extractPackage())
        return Controller::ERR_COMPRESS_FAILED;

    // The chain stops at the first entry that fails, so the later ones are then not written.
    if (!writeUninstallEntry() || !writePrivacyConsent() || !writeRunEntry())
        return Controller::ERR_REG_KEY_FAILED;

    const QString dashboard = QDir(m_parameters.targetDir).filePath(Controller::dashboardExecutable());
    // A missing shortcut leaves the product usable, so it costs a warning and does not change the
    // result.
    if (m_parameters.createStartMenuShortcut && !createShortcut(startMenuShortcut(), dashboard, false))
        qWarning() << "The start menu entry could not be created";
    if (m_parameters.createDesktopShortcut && !createShortcut(desktopShortcut(kShortcutName), dashboard, true))
        qWarning() << "The desktop shortcut could not be created";

    // From here on the product is unpacked and registered. A failure is remembered as ERR_UNKNOWN,
    // but the remaining steps still run.
    int result = Controller::ERR_NONE;
    if (!writeDeviceAccess()) {
        qWarning() << "The udev rule or the polkit action could not be written";
        result = Controller::ERR_UNKNOWN;
    }
    if (!registerService()) {
        qWarning() << "The service Airloom could not be registered or started";
        if (result == Controller::ERR_NONE)
            result = Controller::ERR_UNKNOWN;
    }
    return result;
}

bool InstallationProcess::extractPackage()
{
    const QString target = QDir(m_parameters.targetDir).absolutePath();
    // Tests the parameter and not target, because an empty path would have become the current
    // directory.
    if (m_parameters.targetDir.isEmpty())
        return false;
    // Root installs here and systemd runs the service from here as root: nobody else
    // may be able to change the folder or a folder above it.
    const QString untrusted = FolderTrust::refusalFor(target);
    if (!untrusted.isEmpty()) {
        qWarning().noquote() << "Nothing installed into" << target << "because it could be changed by others:" << untrusted;
        return false;
    }

    QFile package(packagePath);
    // tar cannot read Qt resources, so a package inside them is first copied to a temporary file.
    // createNativeFile() gives null for a file already on disk, but also for a resource it cannot
    // open, hence the test for the leading colon. The copy is deleted with this object, which must
    // therefore live until tar has ended.
    std::unique_ptr<QTemporaryFile> copy(QTemporaryFile::createNativeFile(package));
    QString archive;
    if (copy && copy->open())
        archive = copy->fileName();
    else if (!copy && QFileInfo(packagePath).isFile() && !packagePath.startsWith(QLatin1Char(':')))
        archive = packagePath; // already a file on disk
    if (archive.isEmpty()) {
        qWarning() << "The package" << packagePath << "could not be opened";
        return false;
    }
    // Run on the very file that tar unpacks below, and before any folder is created, so a refused
    // package leaves no new folder behind.
    const QString refusal = refusalForArchive(archive);
    if (!refusal.isEmpty()) {
        qWarning().noquote() << "The package" << packagePath << "is refused:" << refusal;
        return false;
    }
    if (!makeFolders(target)) {
        qWarning() << "The install folder" << target << "could not be created";
        return false;
    }

    // The shell serves only to set the umask; exec then replaces it with tar, so kill() reaches
    // tar itself. The second sh becomes $0 and the rest arrives as "$@", which keeps a target path
    // with blanks in one piece.
    QProcess tar;
    // Error messages join the file names in one stream, so either kind counts as a sign of life
    // below.
    tar.setProcessChannelMode(QProcess::MergedChannels);
    // Written as root's own files, whatever owners and modes the archive holds: the
    // archive's permissions go through umask 022, so nothing is left writable to others.
    tar.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("umask 022 && exec tar \"$@\""), QStringLiteral("sh"),
                                     QStringLiteral("--no-same-owner"), QStringLiteral("--no-same-permissions"),
                                     QStringLiteral("-xzvf"), archive, QStringLiteral("-C"), target});
    if (!tar.waitForStarted(timeouts.tarStart)) {
        qWarning() << "tar could not be started:" << tar.errorString();
        tar.kill();
        tar.waitForFinished(kKillWaitMs);
        return false;
    }
    // The limit applies to silence, not to the whole run: each output from tar starts it anew, so
    // a large package may take as long as it needs.
    while (tar.state() != QProcess::NotRunning) {
        // waitForReadyRead() also returns false when the process ends, so the state is checked
        // again before tar is taken for stuck.
        if (!tar.waitForReadyRead(timeouts.tarSilence) && tar.state() != QProcess::NotRunning) {
            qWarning() << "tar gave no sign of life for" << timeouts.tarSilence << "ms and was ended";
            tar.kill();
            tar.waitForFinished(kKillWaitMs);
            return false;
        }
        // The names themselves are not used; reading them keeps the buffer from growing.
        tar.readAll();
        quint64 folders = 0, files = 0, bytes = 0;
        measureTree(target, &folders, &files, &bytes);
        // With 30 MB on disk of 120 MB expected this reports 0.25. Files already in the folder
        // count too, so the share can pass 1, and the controller drops such values.
        emit progressReported(double(bytes) / double(expectedPackageBytes));
    }
    // Counted afresh once tar has ended, as the loop may have missed the last files. The totals
    // are set even when tar failed.
    folderCount = fileCount = byteCount = 0;
    measureTree(target, &folderCount, &fileCount, &byteCount);
    if (tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0) {
        qWarning() << "tar failed to unpack the package, exit code" << tar.exitCode();
        return false;
    }
    return true;
}

bool InstallationProcess::writeUninstallEntry()
{
    const QDir target(m_parameters.targetDir);
    const QVersionNumber version = m_parameters.version;
    const QString targetDir = QDir::toNativeSeparators(m_parameters.targetDir);
    const QString uninstaller = target.filePath(executableFileName(Controller::uninstallerProgramName()));
    // The uninstall command is put in quotes because the product's folder name holds a blank,
    // which would otherwise split the path.
    return SystemRegistry().setValues(
        SystemRegistry::uninstallKey(Controller::appName()),
        {
            {QStringLiteral("DisplayIcon"), QDir::toNativeSeparators(target.filePath(Controller::dashboardExecutable()))},
            {QStringLiteral("DisplayName"), Controller::appName()},
            {QStringLiteral("DisplayVersion"), version.toString()},
            {QStringLiteral("ExecutableName"), Controller::dashboardExecutable()},
            {QStringLiteral("InstallLocation"), targetDir},
            {QStringLiteral("UninstallString"), QLatin1Char('"') + QDir::toNativeSeparators(uninstaller) + QLatin1Char('"')},
            {QStringLiteral("NoModify"), 1},
            {QStringLiteral("NoRepair"), 1},
            {QStringLiteral("Publisher"), QStringLiteral("Vorlant")},
            {QStringLiteral("Contact"), QStringLiteral("Vorlant<%1>").arg(supportEmail)},
            {QStringLiteral("VersionMajor"), version.majorVersion()},
            {QStringLiteral("VersionMinor"), version.minorVersion()},
        });
}

bool InstallationProcess::writePrivacyConsent()
{
    // Stores the choice made on the pages together with its time, as DataMiningMgr holds them at
    // this moment.
    const DataMiningMgr *consent = DataMiningMgr::instance();
    return SystemRegistry().setValues(SystemRegistry::privacyKey(Controller::appName()),
                                      {
                                          {QStringLiteral("DataSharingEnabled"), consent->dataSharingEnabled()},
                                          {QStringLiteral("DataSharingEnabledTimestamp"), consent->dataSharingTimestamp()},
                                          {QStringLiteral("mpid"), consent->storedMpid()},
                                      });
}

bool InstallationProcess::writeRunEntry()
{
    SystemRegistry registry;
    // An existing entry counts as success and is left alone, together with its autostart file, so
    // installing again does not rewrite them.
    if (registry.contains(SystemRegistry::runKey(), Controller::appName()))
        return true;
    const QString dashboard = QDir(m_parameters.targetDir).filePath(Controller::dashboardExecutable());
    const QString autostart = DesktopEntry::autostartText(Controller::appName(), dashboard);
    // The file comes before the registry value: if writing it fails, no value is stored, and the
    // check above lets the next installation try again.
    if (!DesktopEntry::writeFile(InstallerPlatform::autostartEntryFile(), autostart))
        return false;
    return registry.setValues(SystemRegistry::runKey(),
                              {{Controller::appName(),
                                QLatin1Char('"') + QDir::toNativeSeparators(dashboard) + QStringLiteral("\" --quiet")}});
}

bool InstallationProcess::createShortcut(const QString &file, const QString &executable, bool forUser)
{
    // The executable is given as an absolute path, so the shortcut does not depend on the folder
    // it is opened from.
    const QString text =
        DesktopEntry::shortcutText(kShortcutName, kShortcutDescription, QFileInfo(executable).absoluteFilePath(),
                                   QDir::toNativeSeparators(m_parameters.targetDir));
    return DesktopEntry::writeFile(file, text, forUser);
}

bool InstallationProcess::writeDeviceAccess()
{
    // The polkit action names the uninstaller by its full path, so its text is built for the
    // folder chosen in this installation.
    const QString uninstaller =
        QDir(m_parameters.targetDir).absoluteFilePath(executableFileName(Controller::uninstallerProgramName()));
    // The action is written only after the rule succeeded. The reload below runs in either case,
    // and its outcome is not part of the return value.
    const bool written = DesktopEntry::writeFile(InstallerPlatform::udevRuleFile(), DesktopEntry::udevRuleText())
        && DesktopEntry::writeFile(InstallerPlatform::polkitActionFile(), policyText(uninstaller));
    InstallerPlatform::reloadDeviceRules(timeouts.command);
    return written;
}

bool InstallationProcess::registerService()
{
    QtServiceSystem system;
    system.unitDirectory = InstallerPlatform::unitFolder();
    const int timeoutMs = timeouts.command;
    system.run = [timeoutMs](const QString &program, const QStringList &arguments) {
        const InstallerPlatform::CommandResult result = InstallerPlatform::runCommand(program, arguments, timeoutMs);
        // A command that did not start or ran out of time gives -1, which no exit code of a
        // finished program equals on Linux.
        return result.started && result.finished ? result.exitCode : -1;
    };
    QtServiceController airloom(QStringLiteral("Airloom"), system);
    const QString service = QDir(m_parameters.targetDir).absoluteFilePath(executableFileName(QStringLiteral("Airloom")));
    // Over an existing installation the unit stays as it is, as the service does.
    const bool registered = airloom.isInstalled()
        || airloom.install(service, QStringLiteral("Airloom."), QtServiceController::AutoStartup, false,
                           QStringLiteral("LocalSystem"));
    // Also needed when the service was already registered, because runInstall() ended the Airloom
    // process before unpacking.
    return registered && airloom.start();
}

// ---- Removal ----

int InstallationProcess::runUninstall()
{
    int result = Controller::ERR_NONE;
    const auto problem = [](const QString &text) { qWarning().noquote() << "Removal:" << text; };
    // Both routes use the same callbacks. With the helper, its quit request comes back here, so
    // the dashboard is asked from the interface's process.
    const auto quit = [this](const QString &dashboard) { quitDashboard(dashboard); };
    const auto progress = [this](double value) { emit progressReported(value); };

    // alwaysUseHelper forces the helper route even for a privileged process.
    if (InstallerPlatform::isPrivileged() && !alwaysUseHelper) {
        PrivilegedRemoval removal;
        removal.mode = m_parameters.mode;
        removal.timeouts = timeouts;
        removal.interfacePid = QCoreApplication::applicationPid();
        removal.progress = progress;
        removal.quitDashboard = quit;
        result = removal.run();
    } else {
        // A refused authorisation comes back as ERR_UNKNOWN, like a helper that ended without a
        // result.
        result = HelperProtocol::runHelper(helperCommand, timeouts.helper, {progress, quit, problem});
    }

    // Done in this process on both routes, after the privileged part, and even when that part
    // failed.
    if (m_parameters.mode != Controller::ModeReinstall && !removeIfPresent(desktopShortcut(kShortcutName))) {
        problem(QStringLiteral("the desktop shortcut could not be removed"));
        // An error from the removal itself is more telling and is not overwritten.
        if (result == Controller::ERR_NONE)
            result = Controller::ERR_UNKNOWN;
    }
    emit progressReported(1.0);
    return result;
}

void InstallationProcess::quitDashboard(const QString &dashboard)
{
    // Without a dashboard to start there is nothing to ask, and the removal simply continues.
    if (!QFileInfo(dashboard).isExecutable()) {
        qDebug() << "No dashboard to ask to quit at" << dashboard;
        return;
    }
    // The dashboard of the user who asked for the removal, not root's own.
    const InstallerPlatform::CommandResult quit =
        InstallerPlatform::runCommandAsRequestingUser(dashboard, {QStringLiteral("--quit")}, timeouts.dashboardQuit);
    // The exit code is not looked at; only a command that did not finish leads to ending the
    // dashboard by name.
    if (!quit.finished) {
        qWarning() << "The dashboard did not quit within" << timeouts.dashboardQuit << "ms; ending it";
        InstallerPlatform::terminateProcessesByName(Controller::dashboardExecutable());
    }
}

int InstallationProcess::removeLiteEdition()
{
    SystemRegistry registry;
    const QString liteKey = SystemRegistry::uninstallKey(Controller::liteDisplayName());
    const QString uninstaller = executableFileName(Controller::uninstallerProgramName());
    // The service goes before its process, since a unit still registered could start the process
    // again.
    if (!PrivilegedRemoval::removeService(timeouts.command))
        qWarning() << "The service Airloom could not be removed from systemd";
    InstallerPlatform::terminateProcessesByName(executableFileName(QStringLiteral("Airloom")));

    // Read before the key is deleted further down. An empty or missing location skips the folder,
    // but the remaining traces are still removed.
    const QString location = registry.value(liteKey, QStringLiteral("InstallLocation")).toString();
    if (!location.isEmpty() && QFileInfo::exists(location)) {
        // The path comes from a stored text and is about to be deleted with everything in it, so
        // it has to pass this check first.
        const QString refusal = FolderRemoval::refusalForInstallFolder(location, uninstaller);
        if (refusal.isEmpty()) {
            const QString dashboard = QDir(location).filePath(executableFileName(Controller::liteDashboardProgramName()));
            if (QFileInfo(dashboard).isExecutable())
                InstallerPlatform::runCommandAsRequestingUser(dashboard, {QStringLiteral("--quit")}, timeouts.dashboardQuit);
            msleep(static_cast<unsigned long>(timeouts.quitSettle));
            // Removed here and now, uninstaller and all: a script removing it after we
            // end could take the folder just installed into the same place.
            const FolderRemoval::Outcome outcome = FolderRemoval::removeRecursively(location);
            if (!outcome.succeeded())
                qWarning() << "Left of the Lite edition:" << outcome.failed;
        } else {
            qWarning().noquote() << "Lite edition: nothing removed from the install location:" << refusal;
        }
    }

    // This is the entry under the full edition's name; runInstall() creates it again when it is
    // wanted.
    removeStartMenuShortcut();
    removeFileForced(desktopShortcut(Controller::liteDisplayName()));
    FolderRemoval::removeRecursively(
        QDir(appDataFolder()).filePath(QStringLiteral("Vorlant/") + Controller::liteDisplayName()));
    // Must come before the Lite key is deleted: removeCacheFolders() looks for that key to decide
    // which edition's folders to remove.
    removeCacheFolders();
    registry.removeKey(liteKey);
    registry.removeValue(SystemRegistry::runKey(), Controller::liteDisplayName());
    // Leftovers do not stop the installation; failures above are at most logged.
    return Controller::ERR_NONE;
}

// ---- Helpers shared with the controller's states ----

void InstallationProcess::removeCacheFolders()
{
    // With the Lite key present the folders PellixDashboardLite and PellixInstallerLite go,
    // otherwise PellixDashboard and PellixInstaller. The Uninstaller folder goes in both cases.
    const bool lite = SystemRegistry().hasSubKey(SystemRegistry::uninstallKeys(),
                                                 Controller::liteDisplayName());
    QStringList names;
    if (lite)
        names << Controller::liteDashboardProgramName() << Controller::liteInstallerProgramName();
    else
        names << Controller::dashboardProgramName() << Controller::installerProgramName();
    names << Controller::uninstallerProgramName();
    const QDir cache(localAppDataFolder());
    for (const QString &name : qAsConst(names)) {
        const FolderRemoval::Outcome outcome = FolderRemoval::removeRecursively(cache.filePath(name));
        if (!outcome.succeeded())
            qWarning() << "Cache files left:" << outcome.failed;
    }
}

bool InstallationProcess::removeFileForced(const QString &path)
{
    QFile file(path);
    // Tries a plain removal first and, if the owner's write permission is missing, adds it and
    // tries once more. A file that does not exist gives false; removeIfPresent() treats that case
    // as success.
    if (file.remove())
        return true;
    if (!(file.permissions() & QFileDevice::WriteOwner) && file.setPermissions(file.permissions() | QFileDevice::WriteOwner))
        return file.remove();
    return false;
}

bool InstallationProcess::removeIfPresent(const QString &path)
{
    const QFileInfo file(path);
    // exists() is false for a dangling link, so the link test makes sure such a shortcut is
    // removed as well.
    return (!file.exists() && !file.isSymLink()) || removeFileForced(path);
}

bool InstallationProcess::removeStartMenuShortcut()
{
    const bool removed = removeIfPresent(startMenuShortcut());
    // Only the product's own folder goes, and only when empty: never a parent.
    const QString folder = InstallerPlatform::startMenuFolder();
    // rmdir() refuses a folder with content. The result is true when the folder is missing, was
    // removed, or still holds other entries; only an empty folder that cannot be removed gives
    // false.
    const bool folderGone = !QFileInfo::exists(folder) || QDir().rmdir(folder) || !QDir(folder).isEmpty();
    return removed && folderGone;
}
