/*
 * Creates the sensor server when the service starts and asks the application to quit if the server
 * cannot start. The loop ends through stop(), the application's aboutToQuit signal or the server's
 * destructor, whichever comes first.
 */
#include "service.h"

#include "cpuidsdkserver.h"

#include <QDebug>
#include <QDir>

Service::Service(int argc, char **argv)
    : QtService<QCoreApplication>(argc, argv, QStringLiteral("Airloom"))
{
    setServiceDescription(QStringLiteral("Airloom."));
    setServiceFlags(QtServiceBase::CannotBeStopped);
    setStartupType(QtServiceController::AutoStartup);
}

Service::~Service()
{
    delete server;
}

void Service::start()
{
    QCoreApplication *app = application();
    if (!app) {
        qDebug("Can't start service");
        return;
    }
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // On a repeated start the earlier server is deleted, which stops its loop before the new one
    // begins.
    delete server;
    server = new CpuidSdkServer;
    QObject::connect(app, &QCoreApplication::aboutToQuit, server, &CpuidSdkServer::stop);
    if (!server->start())
        app->quit();
}

void Service::stop()
{
    if (server)
        server->stop();
}
