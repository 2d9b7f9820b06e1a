/*
 * Builds the objects the QML screens use and puts them into the engine's root context, then
 * connects them to the managers that feed them. The constructor does it in one pass: QML types
 * first, then the context properties, and last the finished models go to the notification manager
 * and zeph. The scene owns what it makes itself, while the engine, zeph, the settings and the
 * system information manager are borrowed. The root context holds bare pointers to the scene's
 * objects, so the main QML file is to be loaded after construction and torn down before the scene.
 */
#include "app/dashboardscene.h"

#include "app/cursorprovider.h"
#include "app/customcursorarea.h"
#include "app/eventmanager.h"
#include "app/hotkeyhandler.h"
#include "app/sceneqml.h"
#include "app/traynotice.h"
#include "app/utils.h"
#include "core/sharedmetatypes.h"
#include "devices/zephmanager.h"
#include "fancurve/devicefancurvemodel.h"
#include "models/coolermodel.h"
#include "models/fanmodel.h"
#include "models/lightingmodel.h"
#include "notifications/notificationmanager.h"
#include "settings/appsettings.h"
#include "sysinfo/helpcentermanager.h"
#include "sysinfo/helpcentermodel.h"
#include "sysinfo/sectionsettingsmodel.h"
#include "sysinfo/settingsinfomanager.h"
#include "sysinfo/socialmodel.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// Both sides alike: the fan model, then the cooler model of that type that feeds it.
std::unique_ptr<CoolerModel> makeCooler(DeviceType::Type type, FanModel *fans)
{
    fans->init();
    auto cooler = std::make_unique<CoolerModel>(type);
    // The cooler gets a bare pointer. DashboardScene declares each fan model before its cooler, so
    // the cooler is destroyed first.
    cooler->setFanModel(fans);
    return cooler;
}

} // namespace

void DashboardScene::loadFonts()
{
    // The weight fills %1: "Bold" loads :/font/Saira-Bold.ttf. The font database needs the
    // QGuiApplication to exist already.
    for (const char *weight : {"Light", "Regular", "SemiBold", "Bold", "ExtraBold"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/font/Saira-%1.ttf").arg(QLatin1String(weight)));
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/Inter.ttf"));
    QGuiApplication::setFont(QFont(QStringLiteral("Saira")));
}

DashboardScene::DashboardScene(QQmlEngine &engine, ZephManager *zeph, AppSettings *settings,
                               SettingsInfoManager *systemInfo)
    : m_systemInfo(systemInfo)
{
    // Type registrations hold for the whole process, not for one engine, and must be in place
    // before QML that imports them is loaded.
    qmlRegisterType<CustomCursorArea>("CustomComponents", 1, 0, "CustomCursorArea");
    qmlRegisterSingletonInstance("Qt.zephManager.qobjectSingleton", 1, 0, "Zeph", zeph);
    // The fan curve tool hands the screens its model by its own type.
    qmlRegisterAnonymousType<DeviceFanCurveModel>("Qt.zephManager.qobjectSingleton", 1);
    registerSceneQml();

    // setContextProperty() takes no ownership, so each object is kept in a member and only its
    // address is published.
    QQmlContext *context = engine.rootContext();
    m_cursorProvider = std::make_unique<CursorProvider>();
    context->setContextProperty(QStringLiteral("cursorProvider"), m_cursorProvider.get());
    m_eventManager = std::make_unique<EventManager>();
    context->setContextProperty(QStringLiteral("eventManager"), m_eventManager.get());
    m_hotKeyHandler = std::make_unique<HotKeyHandler>();
    context->setContextProperty(QStringLiteral("hotKeyHandler"), m_hotKeyHandler.get());
    m_utils = std::make_unique<Utils>();
    context->setContextProperty(QStringLiteral("Utils"), m_utils.get());
    // The availability check is passed as a function and is not called here.
    m_trayNotice = std::make_unique<TrayNotice>(settings->dataDirectory() + QStringLiteral("/notices.ini"),
                                                &TrayNotice::isSystemTrayAvailable);
    context->setContextProperty(QStringLiteral("trayNotice"), m_trayNotice.get());
    context->setContextProperty(QStringLiteral("appSettings"), settings);
    // Read once: the screens keep this value even if the factor changes later.
    context->setContextProperty(QStringLiteral("exactScaleFactor"), settings->getWindowsScaleFactor());

    // Connected before runDashboard() starts zeph, so the first device report already reaches the
    // settings.
    QObject::connect(zeph, &ZephManager::deviceConnectedChange, settings, &AppSettings::setDeviceInfo);

    m_systemInformationModel = std::make_unique<SectionSettingsModel>();
    context->setContextProperty(QStringLiteral("systemInformationModel"), m_systemInformationModel.get());
    // The model goes in before start(), so it is in place when the manager begins; the destructor
    // takes it out again.
    systemInfo->setSectionModel(m_systemInformationModel.get());
    systemInfo->start();

    m_helpCenterModel = std::make_unique<HelpCenterModel>(settings->homepageUrl());
    context->setContextProperty(QStringLiteral("helpCenterModel"), m_helpCenterModel.get());
    m_helpCenterManager = std::make_unique<HelpCenterManager>();
    context->setContextProperty(QStringLiteral("helpCenterManager"), m_helpCenterManager.get());
    m_socialModel = std::make_unique<SocialModel>();
    context->setContextProperty(QStringLiteral("socialModel"), m_socialModel.get());

    // Gets no context property of its own; it is handed to the notification manager and zeph
    // below.
    m_lightingModel = std::make_unique<LightingModel>(QStringLiteral("Static"),
                                                      QColor(kStartGrey, kStartGrey, kStartGrey, 255),
                                                      kStartBrightness);

    m_cpuFanModel = std::make_unique<FanModel>();
    m_cpuCooler = makeCooler(DeviceType::CpuCooler, m_cpuFanModel.get());
    context->setContextProperty(QStringLiteral("cpuFanModel"), m_cpuFanModel.get());
    context->setContextProperty(QStringLiteral("CPUcooler"), m_cpuCooler.get());
    m_gpuFanModel = std::make_unique<FanModel>();
    m_gpuCooler = makeCooler(DeviceType::GpuCooler, m_gpuFanModel.get());
    context->setContextProperty(QStringLiteral("gpuFanModel"), m_gpuFanModel.get());
    context->setContextProperty(QStringLiteral("GPUcooler"), m_gpuCooler.get());

    // The windows are built hidden, once for the whole process.
    NotificationManager *notifications = NotificationManager::instance();
    // Takes bare pointers to all three models, so this has to follow their creation.
    notifications->connectModels(m_lightingModel.get(), m_cpuCooler.get(), m_gpuCooler.get());
    notifications->connectPlatform(zeph);
    context->setContextProperty(QStringLiteral("notificationManager"), notifications);

    // Queued signals can carry only argument types that Qt's meta-type system knows, so this runs
    // before zeph gets the models.
    registerSharedMetaTypes();
    zeph->setModels(m_lightingModel.get(), m_cpuCooler.get(), m_gpuCooler.get());
}

DashboardScene::~DashboardScene()
{
    // This body runs before the members are destroyed, so the manager lets go of the section model
    // while it still exists. The manager must therefore outlive the scene.
    m_systemInfo->setSectionModel(nullptr);
}
