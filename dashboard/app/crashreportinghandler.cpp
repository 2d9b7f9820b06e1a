/*
 * Finds, loads and starts an external crash handler through C function pointers resolved at run
 * time. The short start() adds the application directory and the stored server and key, then hands
 * over to the long one. That one works in a fixed order: files present, library loaded, icon
 * settled, entry points resolved, initialisation, language. Each failure except a missing icon
 * logs a message and returns false, and no entry point is called until all four are found.
 */
#include "app/crashreportinghandler.h"

#include "platform/executablename.h"
#include "settings/appsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace {

// The entry points of the crash handler library (C calling convention). The pointer
// arguments of ZelInitialize that the dashboard leaves null are lists the library
// accepts (extra files, extra annotations); the integers are its application id, whether
// it starts the uploader after a crash, and whether the uploader shows its errors.
using ZelInitializeFunction = int (*)(const char *serverUrl, const char *serviceKey, const char *userId,
                                      const char *productName, const char *version, const char *iconPath,
                                      const char *const *supplementalPaths, const char *const *extraAnnotations,
                                      int applicationId, int startUploader, int errorMessages);
using ZelSetCrashUploaderLanguageFunction = void (*)(const char *languageCode);

constexpr int kApplicationId = 432485;
constexpr int kStartUploader = 1;
constexpr int kErrorMessages = 0;

} // namespace

CrashReportingHandler &CrashReportingHandler::instance()
{
    // Allocated once, on the first call, and never deleted, so no destructor runs for it at exit.
    static CrashReportingHandler *const handler = new CrashReportingHandler;
    return *handler;
}

bool CrashReportingHandler::start(const QString &name, const QString &version, const QString &icon,
                                  const QString &language)
{
    const AppSettings *settings = AppSettings::instance();
    return start(QCoreApplication::applicationDirPath(), settings->crashReportServerUrl(), settings->crashServiceKey(),
                 name, version, icon, language);
}

bool CrashReportingHandler::start(const QString &directory, const QString &serverUrl, const QString &serviceKey,
                                  const QString &name, const QString &version, const QString &icon,
                                  const QString &language)
{
    const QString libraryPath = directory + QLatin1Char('/') + sharedLibraryFileName(QStringLiteral("Vexhold"));
    if (!QFileInfo::exists(libraryPath)
        || !QFileInfo::exists(directory + QLatin1Char('/') + executableFileName(QStringLiteral("Relaypost")))
        || !QFileInfo::exists(directory + QLatin1Char('/') + executableFileName(QStringLiteral("crashpad_handler")))) {
        qDebug().noquote() << QStringLiteral("Failed to start CrashHandler. ")
                                  + QStringLiteral("Vexhold or Relaypost.exe or crashpad_handler.exe do not exist.");
        return false;
    }

    // Destroying a QLibrary does not unload the library, so its code stays in place after this
    // local goes out of scope.
    QLibrary library(libraryPath);
    if (!library.load()) {
        qDebug().noquote() << QStringLiteral("Failed to start CrashHandler. Vexhold.dll does not load.")
                                  + library.errorString();
        return false;
    }

    // The icon is tried as given, then relative to directory. If neither is a file, the path
    // becomes empty and the start goes on without it. An empty icon ends up the same way, since
    // directory plus a slash names no file.
    QString iconPath = icon;
    if (!QFileInfo(iconPath).isFile())
        iconPath = directory + QLatin1Char('/') + icon;
    if (!QFileInfo(iconPath).isFile())
        iconPath.clear();

    const auto initialize = reinterpret_cast<ZelInitializeFunction>(library.resolve("ZelInitialize"));
    const auto setLanguage =
        reinterpret_cast<ZelSetCrashUploaderLanguageFunction>(library.resolve("ZelSetCrashUploaderLanguage"));
    // The last two symbols are only checked for presence, not called here; a library lacking
    // either is turned down before initialisation.
    if (!initialize || !setLanguage || !library.resolve("ZelDeinitialize") || !library.resolve("ZelHookQFatal")) {
        qDebug("Failed to start CrashHandler. Vexhold.dll does not exist.");
        return false;
    }

    // Named locals keep the UTF-8 buffers alive for the whole call, as constData() only points
    // into them.
    const QByteArray serverText = serverUrl.toUtf8();
    const QByteArray keyText = serviceKey.toUtf8();
    const QByteArray nameText = name.toUtf8();
    const QByteArray versionText = version.toUtf8();
    const QByteArray iconText = iconPath.toUtf8();
    // A result of 0 counts as failure, any other value as success.
    if (initialize(serverText.constData(), keyText.constData(), "", nameText.constData(), versionText.constData(),
                   iconText.constData(), nullptr, nullptr, kApplicationId, kStartUploader, kErrorMessages)
        == 0) {
        qDebug("Failed to start CrashHandler. Can't init.");
        return false;
    }

    setLanguage(language.toUtf8().constData());
    qDebug("Started CrashHandler.");
    return true;
}
