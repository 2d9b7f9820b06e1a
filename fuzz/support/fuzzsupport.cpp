/*
 * Gives the fuzz targets a Qt application with messages dropped, one scratch folder per process,
 * and input bytes turned into reply text.
 */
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

QString replyText(const uint8_t *data, size_t size)
{
    QString text;
    // Each byte adds three characters: the bytes 0x0a 0xff give " 0A FF", six characters, without
    // regrowing the text.
    text.reserve(static_cast<int>(size) * 3);
    for (size_t i = 0; i < size; ++i)
        text += QStringLiteral(" %1").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace FuzzSupport
