#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

namespace FuzzSupport {

void init(int *argc, char ***argv)
{
    qInstallMessageHandler(dropMessage);
    // Lives as long as the process, like a program's application object.
    new QCoreApplication(*argc, *argv);
}

QString temporaryFolder()
{
    return folder().path();
}

void runPostedCalls()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace FuzzSupport
