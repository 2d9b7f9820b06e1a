// pellix-svgrender: build-time tool that turns an SVG of the dashboard scene into the
// form its resource needs. Used by add_custom_command only; never shipped.
//
//   pellix-svgrender [--color #RRGGBB] --svg            in.svg out.svg
//   pellix-svgrender [--color #RRGGBB] --png SIZE       in.svg out.png
//   pellix-svgrender [--color #RRGGBB] --png WxH        in.svg out.png
//   pellix-svgrender [--color #RRGGBB] --ico 16,32,...  in.svg out.ico

#include "svgrender.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

namespace {
// The offscreen platform warns about a missing XDG_RUNTIME_DIR, which a build does not
// need; every other message (an SVG that Qt cannot draw, say) still shows.
QtMessageHandler defaultHandler = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith("QStandardPaths: "))
        defaultHandler(type, context, message);
}

int fail(const QString &message)
{
    QTextStream(stderr) << "pellix-svgrender: " << message << '\n';
    return 1;
}

QList<int> parseSizes(const QString &text)
{
    QList<int> sizes;
    for (const QString &part : text.split(',')) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size <= 0 || size > 256)
            return {};
        sizes << size;
    }
    return sizes;
}

// "SIZE" for a square, "WIDTHxHEIGHT" otherwise; an empty size when it is neither.
QSize parsePngSize(const QString &text)
{
    constexpr int kLargestSide = 4096;
    QList<int> sides;
    for (const QString &part : text.split('x')) {
        bool ok = false;
        const int side = part.trimmed().toInt(&ok);
        if (!ok || side <= 0 || side > kLargestSide)
            return {};
        sides << side;
    }
    if (sides.size() == 1)
        return {sides[0], sides[0]};
    if (sides.size() == 2)
        return {sides[0], sides[1]};
    return {};
}
}

int main(int argc, char *argv[])
{
    // Rendering needs a GUI application but no display: always off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Recolours an SVG, or renders it to PNG or ICO.");
    parser.addHelpOption();
    const QCommandLineOption colourOption("color", "Replace currentColor by <colour>.", "colour");
    const QCommandLineOption svgOption("svg", "Write the (recoloured) SVG.");
    const QCommandLineOption pngOption("png", "Render a PNG of <size> (SIZE or WIDTHxHEIGHT).", "size");
    const QCommandLineOption icoOption("ico", "Render an ICO with the comma-separated <sizes>.", "sizes");
    parser.addOptions({colourOption, svgOption, pngOption, icoOption});
    parser.addPositionalArgument("input", "SVG file to read.");
    parser.addPositionalArgument("output", "File to write.");
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    const int modes = int(parser.isSet(svgOption)) + int(parser.isSet(pngOption)) + int(parser.isSet(icoOption));
    if (files.size() != 2 || modes != 1)
        return fail("give one of --svg, --png, --ico and an input and an output file (see --help)");

    QFile input(files[0]);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QString("cannot read %1: %2").arg(files[0], input.errorString()));
    QByteArray svg = input.readAll();

    if (parser.isSet(colourOption)) {
        const QColor colour(parser.value(colourOption));
        if (!colour.isValid())
            return fail(QString("not a colour: %1").arg(parser.value(colourOption)));
        svg = recolouredSvg(svg, colour);
    }
    if (!QSvgRenderer(svg).isValid())
        return fail(QString("not a valid SVG: %1").arg(files[0]));

    QByteArray output;
    if (parser.isSet(svgOption)) {
        output = svg;
    } else if (parser.isSet(pngOption)) {
        const QSize size = parsePngSize(parser.value(pngOption));
        if (size.isEmpty())
            return fail(QString("not a size: %1").arg(parser.value(pngOption)));
        const QImage image = renderedSvg(svg, size);
        QBuffer buffer(&output);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return fail("cannot encode the PNG");
    } else {
        const QList<int> sizes = parseSizes(parser.value(icoOption));
        if (sizes.isEmpty())
            return fail(QString("not a list of sizes: %1").arg(parser.value(icoOption)));
        QList<QImage> images;
        for (int size : sizes)
            images << renderedSvg(svg, QSize(size, size));
        output = icoFile(images);
        if (output.isEmpty())
            return fail("Qt's ICO image plugin (imageformats/libqico.so) is missing or failed");
    }

    QSaveFile file(files[1]);
    if (!file.open(QIODevice::WriteOnly) || file.write(output) != output.size() || !file.commit())
        return fail(QString("cannot write %1: %2").arg(files[1], file.errorString()));
    return 0;
}
