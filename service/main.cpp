// Airloom: the background service that reads the CPU and GPU sensors once a second,
// publishes them to the dashboard and reports them to the fan controller.

#include "service.h"

#include <QCoreApplication>

#include <hidapi/hidapi.h>

int main(int argc, char *argv[])
{
    hid_init();

    QCoreApplication::setOrganizationName(QStringLiteral("Vorlant"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("com.vorlant"));
    QCoreApplication::setApplicationName(QStringLiteral("Airloom"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    Service service(argc, argv);
    return service.exec();
}
