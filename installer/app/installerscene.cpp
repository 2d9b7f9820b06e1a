/*
 * Prepares a QML engine for the setup pages: the constructor registers the style singleton and the
 * controller's type, publishes the shared objects in the root context and ties language changes to
 * the engine. It has to run before the main page is loaded, because the page looks these names up
 * while it is built.
 */
#include "installerscene.h"

#include "dataminingmgr.h"
#include "installationcontroller.h"

#include <QFont>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <QtQml>

InstallerScene::InstallerScene(QQmlEngine &engine, InstallationController *controller, DataMiningMgr *dataMining,
                               bool isUninstallerBuild)
    : QObject(&engine)
{
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/ui/Style/UiStyle.qml")), "AppStyle", 1, 0, "AppStyle");
    qmlRegisterUncreatableType<InstallationController>("Pellix.Installer", 1, 0, "InstallationController",
                                                       QStringLiteral("the program's controller is mainController"));

    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("BUILD_UNINSTALLER"), isUninstallerBuild);
    // The context refers to the controller and the manager without owning them, so both must
    // outlive the pages.
    context->setContextProperty(QStringLiteral("mainController"), controller);
    context->setContextProperty(QStringLiteral("dataMiningMgr"), dataMining);

    // The controller has installed the new catalogue by the time it signals.
    connect(controller, &InstallationController::currentLanguageChanged, &engine, &QQmlEngine::retranslate);
}

void InstallerScene::loadFonts()
{
    // A font that fails to load is not reported; the text then appears in another family.
    for (const char *weight : {"Regular", "Semibold", "Bold"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/font/OpenSans-%1.ttf").arg(QLatin1String(weight)));
    // The title's typeface is not ours to ship: Open Sans stands in for it.
    QFont::insertSubstitution(QStringLiteral("Gotham"), QStringLiteral("Open Sans"));
}
