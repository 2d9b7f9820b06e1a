// Holds the single-instance place of an application id the way a running program does,
// for tests that need the instance in a process of its own: prints "listening" once it
// is the instance, then every message it receives on a line of its own, until killed.
// Arguments: the application id and the folder of the lock and the socket.

#include "app/qtlocalpeer.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    QtLocalPeer peer(arguments.at(1), arguments.at(2));
    if (peer.isClient())
        return 1;
    QTextStream out(stdout);
    QObject::connect(&peer, &QtLocalPeer::messageReceived, [&out](const QString &message) {
        out << message << '\n';
        out.flush();
    });
    out << "listening\n";
    out.flush();
    return app.exec();
}
