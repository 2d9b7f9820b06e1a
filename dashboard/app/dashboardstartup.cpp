#include "app/dashboardstartup.h"

#include "app/crashreportinghandler.h"
#include "app/dashboardscene.h"
#include "app/desktopsession.h"
#include "app/eventmanager.h"
#include "app/hotkeyhandler.h"
#include "app/litefoldercleanup.h"
#include "app/qtsingleapplication.h"
#include "app/quitsignals.h"
#include "devices/zephmanager.h"
#include "hid/hidtransport.h"
#include "platform/executablename.h"
#include "settings/appsettings.h"
#include "sysinfo/settingsinfomanager.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <hidapi.h>

#include <exception>
#include <memory>
#include <utility>

namespace {

const QString kQuitArgument = QStringLiteral("--quit");
const QString kQuietArgument = QStringLiteral("--quiet");
const QString kTestCrashArgument = QStringLiteral("--testcrash");
const QString kQuitMessage = QStringLiteral("quit");
const QString kWakeUpMessage = QStringLiteral("Wake up!");

constexpr int kMessageTimeoutMs = 5000;
// How long "--quit" waits for the running dashboard to end. An endless wait would
// hang the installer, which runs "--quit" before it changes files.
constexpr int kQuitWaitMs = 30000;
constexpr int kServiceTerminationPeriodMs = 40;
constexpr int kPlatformStartDelayMs = 500;

const QUrl kMainQml(QStringLiteral("qrc:/main.qml"));

void setHighDpiAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// Ends the running dashboard and, until it is gone, the service process that it
// talks to; the service manager restarts the service.
int endRunningDashboard(QtSingleApplication &application)
{
    application.sendMessage(kQuitMessage, kMessageTimeoutMs);
    const QString service = executableFileName(QStringLiteral("Airloom"));
    terminateProcessesByName(service);
    const QDeadlineTimer deadline(kQuitWaitMs);
    while (application.isRunning()) {
        if (deadline.hasExpired()) {
            qWarning("The running dashboard did not end within %d s", kQuitWaitMs / 1000);
            return 1;
        }
        terminateProcessesByName(service);
        QThread::msleep(kServiceTerminationPeriodMs);
    }
    return 0;
}

// Exercises the crash capture: an integer division by zero ends the process with SIGFPE.
// Both operands are volatile: with a constant dividend of 1 the compiler would replace
// the division by comparisons, and nothing would fault.
[[noreturn]] void crashForTest()
{
    volatile int dividend = 1;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    static_cast<void>(quotient);
    std::terminate();
}

void followScaleChanges(QQuickWindow *window)
{
    QObject::connect(window, &QWindow::screenChanged, window, [](QScreen *screen) {
        if (screen)
            QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    });
    QObject::connect(QGuiApplication::primaryScreen(), &QScreen::physicalDotsPerInchChanged, window, [] {
        qDebug("Change scale ");
        qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", QByteArrayLiteral("1"));
        setHighDpiAttributes();
    });
}

// The moment the user first sees the window, for start-up measurements. The render
// thread may have swapped again before the first report arrives here.
void noteFirstFrame(QQuickWindow *window)
{
    auto noted = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [noted] {
        if (std::exchange(*noted, true))
            return;
        qDebug().noquote() << "First frame shown at" << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    });
}

} // namespace

int runDashboard(int &argc, char **argv)
{
    const QString firstArgument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // "--quit" runs from the installer and from scripts, often without a display.
    if (firstArgument == kQuitArgument)
        useOffscreenPlatformWithoutDisplay();

    setHighDpiAttributes();
    QtSingleApplication application(argc, argv);

    // A second start only talks to the first one, so it is decided before anything of
    // the platform is built: no threads, no settings, no device access for it.
    const bool otherRunning = application.isRunning();
    if (firstArgument == kQuitArgument)
        return otherRunning ? endRunningDashboard(application) : 0;
    if (otherRunning)
        return application.sendMessage(kWakeUpMessage, kMessageTimeoutMs) ? 0 : 1;

    hid_init();
    AppSettings *settings = AppSettings::instance();
    ZephManager *zeph = ZephManager::instance();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    CrashReportingHandler::instance().start(QStringLiteral("Pellix Dashboard"), settings->currentVersion(),
                                            QStringLiteral("icon.ico"), QStringLiteral("en"));
    DashboardScene::loadFonts();

    if (firstArgument == kTestCrashArgument)
        crashForTest();

    QuitSignals quitSignals;
    auto scene = std::make_unique<DashboardScene>(*engine, zeph, settings, SettingsInfoManager::instance());
    EventManager *eventManager = scene->eventManager();
    const QMetaObject::Connection messages = QObject::connect(
        &application, &QtSingleApplication::messageReceived, eventManager, &EventManager::handleMessage);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, eventManager,
                     [messages] { QObject::disconnect(messages); });
    HotKeyHandler *hotKeys = scene->hotKeyHandler();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, hotKeys, &HotKeyHandler::onAboutToQuit);
    hotKeys->startListening();

    LiteFolderCleanup liteCleanup;
    const auto shutDown = [&] {
        hotKeys->onAboutToQuit();
        zeph->shutdown();
        settings->save();
        liteCleanup.stop();
        SettingsInfoManager::instance()->stop();
        // The window and its bindings go before the objects they read.
        engine.reset();
        scene.reset();
    };

    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreated, &application,
        [](QObject *object, const QUrl &url) {
            if (!object && url == kMainQml)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine->load(kMainQml);

    auto *window = engine->rootObjects().isEmpty() ? nullptr
                                                   : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!window) {
        qCritical(" No main window found!");
        shutDown();
        return -1;
    }
    followScaleChanges(window);
    noteFirstFrame(window);

    emit application.messageReceived(firstArgument == kQuietArgument ? QStringLiteral("quiet")
                                                                     : QStringLiteral("show"));
    QTimer::singleShot(kPlatformStartDelayMs, zeph, [zeph] { zeph->start(); });

    liteCleanup.start();

    int exitCode = 0;
    try {
        exitCode = QCoreApplication::exec();
    } catch (const std::exception &error) {
        qCritical("The event loop ended on an exception: %s", error.what());
        exitCode = 1;
    }

    shutDown();
    return exitCode;
}
