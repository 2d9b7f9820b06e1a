// Uploads one report in a process of its own, so a test can kill an upload midway.
//
//   uploadrunner DATABASE ARCHIVES LOGS SERVER_URL CA_FILE REPORT_ID
//
// Exits 0 when the report was sent, 1 when not (the error on standard error).

#include "uploadhelper.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 7)
        return 2;
    UploadHelper helper(arguments[1], arguments[2], arguments[3]);
    helper.setServerUrl(arguments[4]);
    TransportSettings settings;
    settings.caFile = arguments[5];
    helper.setTransportSettings(settings);
    helper.uploadReport(arguments[6]);
    if (!helper.lastUploadSucceeded()) {
        std::fprintf(stderr, "%s\n", helper.lastError().constData());
        return 1;
    }
    return 0;
}
