// Uninstaller: removes Pellix Dashboard and its service. Started with the privileged
// helper option it is the part of the removal that needs root (see privilegedhelper.h).

#include "dataminingmgr.h"
#include "installationcontroller.h"
#include "installerscene.h"
#include "privilegedhelper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kPrivilegedHelperOption) == 0)
        return runPrivilegedHelper(argc, argv);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    // The pages go before the controller they show.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    InstallerScene::loadFonts();

    InstallationController *controller = InstallationController::instance(InstallationController::ModeUninstall);
    new InstallerScene(*engine, controller, DataMiningMgr::instance(), true);

    const QUrl mainUrl(QString::fromLatin1(InstallerScene::kMainUrl));
    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreated, &app,
        [mainUrl](QObject *object, const QUrl &url) {
            if (!object && url == mainUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    if (controller->mode() != InstallationController::ModeHeadless)
        engine->load(mainUrl);

    const int exitCode = app.exec();
    engine.reset();
    delete controller;
    return exitCode;
}
