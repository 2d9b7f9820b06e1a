// pellix-installroot: installs the product into a system of its own through the setup
// program's own installation, so that the Uninstaller can be watched removing it
// (scripts/run-uninstaller). A development tool, never shipped.
//
// Usage: PELLIX_SYSTEM_ROOT=<root> pellix-installroot <product folder> <install folder>
// The product folder's files are packed as the installer's package and installed into
// the install folder, which must lie below the system root; the installation refuses it
// when a folder from it up to the system root is another user's or writable by others
// (a umask of 022 when the root is made keeps them so). The system store, desktop
// entries, udev rule and service unit land below the root. The environment decides the
// rest as it does for the Uninstaller: HOME for the desktop, systemctl from PATH.

#include "installationcontroller.h"
#include "installationprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        err << "Usage: PELLIX_SYSTEM_ROOT=<root> pellix-installroot <product folder> <install folder>\n";
        return 2;
    }
    const QString root = qEnvironmentVariable("PELLIX_SYSTEM_ROOT");
    if (root.isEmpty()) {
        err << "PELLIX_SYSTEM_ROOT is not set: refusing to install on this machine's own system\n";
        return 2;
    }
    const QString product = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QString target = QDir::cleanPath(QFileInfo(arguments.at(2)).absoluteFilePath());
    const QString rootFolder = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    if (!target.startsWith(rootFolder + QLatin1Char('/'))) {
        err << "The install folder " << target << " is not below the system root " << rootFolder << "\n";
        return 2;
    }
    if (!QFileInfo(product).isDir()) {
        err << "No product folder at " << product << "\n";
        return 2;
    }

    QTemporaryDir packing;
    const QString package = packing.filePath(QStringLiteral("package.tar.gz"));
    if (!packing.isValid()
        || QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-czf"), package, QStringLiteral("-C"), product,
                                                     QStringLiteral(".")})
            != 0) {
        err << "The product folder could not be packed\n";
        return 1;
    }

    InstallationProcess installation;
    InstallationParameters parameters;
    parameters.mode = InstallationController::ModeInstall;
    parameters.targetDir = target;
    parameters.createDesktopShortcut = true;
    parameters.createStartMenuShortcut = true;
    parameters.version = QVersionNumber(3, 2, 0);
    installation.setParameters(parameters);
    installation.packagePath = package;
    int result = InstallationController::ERR_UNKNOWN;
    QObject::connect(&installation, &InstallationProcess::resultReported, &installation,
                     [&result](int value) { result = value; }, Qt::DirectConnection);
    installation.start();
    installation.wait();

    if (result != InstallationController::ERR_NONE) {
        err << "The installation failed with result " << result << "\n";
        return 1;
    }
    QTextStream(stdout) << "Installed into " << target << "\n";
    return 0;
}
