// A program that starts the crash handler library in the given folder as the dashboard
// does, then dies of an integer division by zero.
//   vexholdcrasher <folder> <server address> <service key>
// Exit code 1 when the crash handler did not start.

#include "app/crashreportinghandler.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    if (!CrashReportingHandler::instance().start(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                                 QString::fromLocal8Bit(argv[3]), QStringLiteral("Pellix Dashboard"),
                                                 QStringLiteral("3.3.16"), QStringLiteral("icon.ico"),
                                                 QStringLiteral("de")))
        return 1;
    volatile int dividend = 1;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    return quotient;
}
