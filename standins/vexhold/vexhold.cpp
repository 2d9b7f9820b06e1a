// libVexhold.so: the crash handler library the dashboard loads at start. It captures a
// crash with Breakpad's exception handler into the new/ folder of the crash report
// database and runs crashpad_handler beside it, which commits the report and starts the
// uploader. The arguments of ZelInitialize and the annotations they become are listed in
// standins/crashdb/PROTOCOL.md.

#include "crashdatabase.h"
#include "handlerlaunch.h"
#include "platform/executablename.h"

#include <client/linux/handler/exception_handler.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <utility>

#define ZEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;
CrashReport::Annotations g_annotations;
std::unique_ptr<google_breakpad::ExceptionHandler> g_exceptionHandler;
HandlerLaunch g_launchTemplate;
bool g_fatalMessagesHooked = false;
QtMessageHandler g_previousMessageHandler = nullptr;
// Read by the crash-time code, which must not take the mutex. A replaced launch is never
// freed: the crash may be reading it at that very moment, and it changes only a few
// times in a process's life.
std::atomic<const HandlerLaunch *> g_launch{nullptr};

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Publishes the annotations for the crash-time code. Called with g_mutex held.
void publishLaunch()
{
    QJsonObject object;
    for (auto it = g_annotations.cbegin(); it != g_annotations.cend(); ++it)
        object.insert(it.key(), it.value());
    auto *launch = new HandlerLaunch(g_launchTemplate);
    launch->annotations = QJsonDocument(object).toJson(QJsonDocument::Compact);
    g_launch.store(launch);
}

bool onMinidumpWritten(const google_breakpad::MinidumpDescriptor &descriptor, void *, bool succeeded)
{
    const HandlerLaunch *launch = g_launch.load();
    if (succeeded && launch)
        runCrashHandler(*launch, descriptor.path());
    // Not handled: the signal goes on to end the process as it would have.
    return false;
}

void recordFatalMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_annotations.insert(QStringLiteral("fatalMessage"), message);
        publishLaunch();
    }
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
}

// The folder this library was loaded from, where crashpad_handler is delivered beside it.
QString libraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&onMinidumpWritten), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

ZEL_EXPORT int ZelInitialize(const char *serverUrl, const char *serviceKey, const char *userId,
                             const char *productName, const char *version, const char *iconPath,
                             const char *const *supplementalPaths, const char *const *extraAnnotations,
                             int applicationId, int startUploader, int errorMessages)
{
    const QString handler = libraryFolder() + QLatin1Char('/') + executableFileName(QStringLiteral("crashpad_handler"));
    if (!QFileInfo(handler).isExecutable())
        return 0;
    const CrashDatabase database(CrashDatabase::defaultPath());
    if (!database.isValid())
        return 0;

    CrashReport::Annotations annotations{
        {QStringLiteral("serverUrl"), text(serverUrl)},
        {QStringLiteral("ApplicationAccessKey"), text(serviceKey)},
        {QStringLiteral("userId"), text(userId)},
        {QStringLiteral("productName"), text(productName)},
        {QStringLiteral("applicationName"), text(productName)},
        {QStringLiteral("version"), text(version)},
        {QStringLiteral("iconPath"), text(iconPath)},
        {QStringLiteral("applicationId"), QString::number(applicationId)},
    };
    int pathCount = 0;
    for (; supplementalPaths && supplementalPaths[pathCount]; ++pathCount)
        annotations.insert(QStringLiteral("supplementalPath-%1").arg(pathCount), text(supplementalPaths[pathCount]));
    annotations.insert(QStringLiteral("supplementalPathCount"), QString::number(pathCount));
    for (int i = 0; extraAnnotations && extraAnnotations[i] && extraAnnotations[i + 1]; i += 2)
        annotations.insert(text(extraAnnotations[i]), text(extraAnnotations[i + 1]));
    if (errorMessages != 0)
        annotations.insert(QStringLiteral("errorMessage"), QString());

    const std::lock_guard<std::mutex> lock(g_mutex);
    g_annotations = annotations;
    g_launchTemplate.handlerPath = QFile::encodeName(handler);
    g_launchTemplate.databasePath = QFile::encodeName(database.path());
    g_launchTemplate.startUploader = startUploader != 0;
    publishLaunch();
    g_exceptionHandler.reset();
    g_exceptionHandler = std::make_unique<google_breakpad::ExceptionHandler>(
        google_breakpad::MinidumpDescriptor(QFile::encodeName(database.newFolder()).toStdString()), nullptr,
        onMinidumpWritten, nullptr, true, -1);
    return 1;
}

ZEL_EXPORT void ZelSetCrashUploaderLanguage(const char *languageCode)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_annotations.insert(QStringLiteral("languageCode"), text(languageCode));
    publishLaunch();
}

ZEL_EXPORT void ZelDeinitialize()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_exceptionHandler.reset();
}

// A qFatal ends the process through abort(), which the exception handler captures; the
// report then carries the fatal message.
ZEL_EXPORT void ZelHookQFatal()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!std::exchange(g_fatalMessagesHooked, true))
        g_previousMessageHandler = qInstallMessageHandler(recordFatalMessage);
}
