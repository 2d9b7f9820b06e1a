// The resources of dashboard_assets: every picture, font and licence text the scene names,
// loadable as the scene and the shell load them. The test never calls Q_INIT_RESOURCE:
// linking the OBJECT library must be enough to register them.

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QSvgRenderer>
#include <QtTest>

namespace {
// Paths shared by more than one test.
const QString kLogo = QStringLiteral(":/asset/logoicon/logo.svg");
const QString kCursor = QStringLiteral(":/asset/Hand_Icon.svg");
const QString kTrayIcon = QStringLiteral(":/asset/logoicon/Vorlant_ZEPH_Icon_64x64.ico");

// Reads resource paths and ordinary disk paths alike. A file that cannot be opened gives an empty
// array, the same as an empty file, so callers must check the content before relying on what it
// lacks.
QByteArray resourceData(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws the SVG stretched over the whole size × size square, so a drawing that is not square would
// come out distorted rather than padded.
QImage renderedSvg(const QString &path, int size)
{
    QSvgRenderer renderer(path);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without the fill, undrawn pixels would have random
    // colours and alpha.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Back to plain alpha, so that soft edges keep their true colour. White at alpha 0x80 is
    // stored premultiplied as 0x80 in each channel, which would look grey to countPixels;
    // converted, it is 0xFF again.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Light and dark pixels are subsets of the opaque ones, while offColour is counted separately and
// also takes in half-transparent pixels.
struct PixelCounts {
    int opaque = 0;      // alpha of at least 3/4
    int light = 0;       // opaque and each channel at least 0xE0
    int dark = 0;        // opaque and each channel at most 0x40
    int offColour = 0;   // visible (alpha of at least 1/4) but off the icon colour by more than 0x0F
};

// Classifies each pixel by alpha and channel values. The icon colour affects offColour alone, so
// callers interested in the other counts can leave it at white.
PixelCounts countPixels(const QImage &image, const QColor &iconColour = Qt::white)
{
    PixelCounts counts;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Each channel is compared on its own, with 0x0F still accepted. Against the red FF 0A 0A, a
    // pixel of F0 19 0A passes, while EF 0A 0A is off by 0x10 in red.
    const auto off = [&iconColour](QRgb pixel) {
        return qAbs(qRed(pixel) - iconColour.red()) > 0x0F || qAbs(qGreen(pixel) - iconColour.green()) > 0x0F
            || qAbs(qBlue(pixel) - iconColour.blue()) > 0x0F;
    };
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // The lowest channel decides light and the highest decides dark, so a saturated red
            // (lowest near 0, highest near 0xFF) is neither.
            const int lowest = qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
            const int highest = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
            // This has to come before the opacity cut below, so that a wrong colour in a soft edge
            // is noticed too. Fainter pixels are left out: at very low alpha, premultiplied
            // channels have few steps, and rounding alone can shift the colour.
            if (qAlpha(pixel) >= 0x40 && off(pixel))
                ++counts.offColour;
            if (qAlpha(pixel) < 0xC0)
                continue;
            ++counts.opaque;
            if (lowest >= 0xE0)
                ++counts.light;
            if (highest <= 0x40)
                ++counts.dark;
        }
    }
    return counts;
}
}

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row and picks
// up its columns with QFETCH by name and type.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void everyResourceIsThere();
    void recolouredIcons_data();
    void recolouredIcons();
    void drawings_data();
    void drawings();
    void cursorReadsOnLightAndDark();
    void effectPictures_data();
    void effectPictures();
    void colourDiscShine();
    void trayIconHasFourSizes();
    void fonts_data();
    void fonts();
    void licences_data();
    void licences();
};

// Compares in both directions: a missing resource fails, and so does an extra one. Whatever is
// added under :/asset or :/font must therefore be listed here too.
void TestAssets::everyResourceIsThere()
{
    const QStringList expected = {
        ":/asset/Help_icon.svg", ":/asset/Icon_Fan.svg", ":/asset/Icon_Temp.svg",
        ":/asset/DropDownIcon.svg", ":/asset/HideIcon.svg", ":/asset/Hand_Icon.svg",
        ":/asset/Device-icon.svg", ":/asset/Alert-icon.svg", ":/asset/Increase.svg",
        ":/asset/settings.png", ":/asset/minimize_icon.png", ":/asset/close_icon.png",
        ":/asset/Tabler-Icons-LICENSE.txt", kLogo, kTrayIcon,
        ":/asset/ActiveRgbEffect/Rainbow.png", ":/asset/ActiveRgbEffect/ColorCycle.png",
        ":/asset/ActiveRgbEffect/Static.png", ":/asset/ActiveRgbEffect/Breathing.png",
        ":/asset/ActiveRgbEffect/StarryNight.png", ":/asset/ActiveRgbEffect/Strobing.png",
        ":/asset/ActiveRgbEffect/RGBAColor.png",
        ":/asset/Zeph_Image.png", ":/asset/FansImage.png",
        ":/asset/right_arrow.png", ":/asset/grey_refresh_button.png", ":/asset/white_refresh_button.png",
        ":/asset/black_refresh_button.png", ":/asset/download_button.svg", ":/asset/Icon_Close-01-01.svg",
        ":/asset/completed.png", ":/asset/download.png",
        ":/asset/book-01.svg", ":/asset/Chat.svg", ":/asset/Vector.svg", ":/asset/Vector_1.svg", ":/asset/settings.svg",
        ":/asset/X.svg", ":/asset/Tiktok.svg", ":/asset/Facebook.svg", ":/asset/Instagram.svg", ":/asset/Youtube.svg",
        ":/asset/Twitch.svg", ":/asset/Vector_25.svg", ":/asset/Vector_26.svg",
        ":/font/Saira-Light.ttf", ":/font/Saira-Regular.ttf", ":/font/Saira-SemiBold.ttf", ":/font/Saira-Bold.ttf",
        ":/font/Saira-ExtraBold.ttf", ":/font/Saira-OFL.txt", ":/font/Inter.ttf", ":/font/Inter-copyright.txt",
    };
    QStringList found;
    for (const QString &folder : {QStringLiteral(":/asset"), QStringLiteral(":/font")}) {
        // Subdirectories is needed to reach the logoicon and ActiveRgbEffect folders.
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    // The iterator promises no order, so both lists are sorted before the comparison.
    found.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(found, sortedExpected);
}

// Icons recoloured at build time, white or the notification red: nothing of Qt SVG's black
// currentColor is left. SVGs are checked as drawn at 48 pixels; PNGs are rendered at least
// twice their display size.
void TestAssets::recolouredIcons_data()
{
    QTest::addColumn<QString>("path");
    // Used for the PNG rows alone; SVG rows are drawn at 48 pixels whatever their display size.
    QTest::addColumn<int>("displaySize");
    QTest::addColumn<QColor>("colour");

    const QColor white(Qt::white);
    const QColor red(0xFF, 0x0A, 0x0A);
    QTest::newRow("help") << ":/asset/Help_icon.svg" << 20 << white;
    QTest::newRow("thermometer") << ":/asset/Icon_Temp.svg" << 20 << white;
    QTest::newRow("fan") << ":/asset/Icon_Fan.svg" << 20 << white;
    QTest::newRow("show all") << ":/asset/DropDownIcon.svg" << 16 << white;
    QTest::newRow("hide all") << ":/asset/HideIcon.svg" << 16 << white;
    QTest::newRow("brightness") << ":/asset/Increase.svg" << 24 << white;
    QTest::newRow("device alert") << ":/asset/Device-icon.svg" << 48 << red;
    QTest::newRow("alert") << ":/asset/Alert-icon.svg" << 48 << red;
    QTest::newRow("settings") << ":/asset/settings.png" << 20 << white;
    QTest::newRow("minimise") << ":/asset/minimize_icon.png" << 20 << white;
    QTest::newRow("close") << ":/asset/close_icon.png" << 20 << white;
    QTest::newRow("section arrow") << ":/asset/right_arrow.png" << 7 << white;
    QTest::newRow("refresh") << ":/asset/grey_refresh_button.png" << 15 << QColor(0x9D, 0x9D, 0x9D);
    QTest::newRow("refresh hovered") << ":/asset/white_refresh_button.png" << 15 << white;
    // Black is the wanted colour in this row. In a white row the same pixels would all count as
    // off colour.
    QTest::newRow("refresh pressed") << ":/asset/black_refresh_button.png" << 15 << QColor(Qt::black);
    QTest::newRow("installation complete") << ":/asset/completed.png" << 43 << QColor(0x3C, 0xFF, 0x7F);
    QTest::newRow("update available") << ":/asset/download.png" << 43 << white;
    QTest::newRow("download") << ":/asset/download_button.svg" << 14 << white;
    QTest::newRow("stop download") << ":/asset/Icon_Close-01-01.svg" << 9 << white;
    QTest::newRow("diagnostics") << ":/asset/settings.svg" << 38 << white;
    for (const char *network : {"X", "Tiktok", "Facebook", "Instagram", "Youtube", "Twitch"})
        QTest::newRow(network) << QStringLiteral(":/asset/%1.svg").arg(QLatin1String(network)) << 19 << white;
}

void TestAssets::recolouredIcons()
{
    QFETCH(QString, path);
    QFETCH(int, displaySize);
    QFETCH(QColor, colour);

    QImage image;
    if (path.endsWith(".svg")) {
        const QByteArray text = resourceData(path);
        // An empty text would pass the currentColor check below without proving anything, so
        // reading must be shown to have worked first.
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains("currentColor"), "currentColor left in the SVG");
        QVERIFY(QSvgRenderer(path).isValid());
        image = renderedSvg(path, 48);
    } else {
        image = QImage(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // The settings icon, shown at 20, needs at least 40 pixels a side; the update icon, shown
        // at 43, needs 86.
        QVERIFY2(image.width() >= 2 * displaySize, "PNG not rendered for high-DPI screens");
        QVERIFY(image.hasAlphaChannel());
    }

    const PixelCounts counts = countPixels(image, colour);
    // The opaque pixels must outnumber one full row: an SVG drawn at 48 pixels needs at least 49
    // of them.
    QVERIFY2(counts.opaque > image.width(), "the icon draws (almost) nothing");
    // No tolerance in number: a single visible pixel of another colour fails the icon.
    QCOMPARE(counts.offColour, 0);
}

// Our own drawings: valid, drawn at their display size, square.
void TestAssets::drawings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("displaySize");

    QTest::newRow("cursor") << kCursor << 32;
    QTest::newRow("logo") << kLogo << 31;
}

void TestAssets::drawings()
{
    QFETCH(QString, path);
    QFETCH(int, displaySize);

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // A square default size matters because renderedSvg stretches to a square and would hide a
    // wrong aspect ratio.
    QCOMPARE(renderer.defaultSize().width(), renderer.defaultSize().height());
    QVERIFY(!resourceData(path).contains("currentColor"));

    // Loaded as the cursor provider loads it: a pixmap from the resource.
    QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    const QImage image = renderedSvg(path, displaySize);
    const PixelCounts counts = countPixels(image);
    // One fifth in integer arithmetic: the cursor at 32 needs more than 1024 / 5 = 204 opaque
    // pixels, the logo at 31 more than 961 / 5 = 192.
    QVERIFY2(counts.opaque > displaySize * displaySize / 5, "drawing covers too little of its square");
    QVERIFY2(qAlpha(image.pixel(0, 0)) == 0, "corner not transparent: the drawing is cut at the edge");
}

// A white hand with a dark outline: the fill reads on dark backgrounds, the outline on light ones.
void TestAssets::cursorReadsOnLightAndDark()
{
    // Drawn at 32 pixels, the cursor's display size, since an outline clear at a larger size could
    // blur away here. Blended greys between fill and outline count as neither light nor dark.
    const PixelCounts counts = countPixels(renderedSvg(kCursor, 32));
    QVERIFY2(counts.light >= 100, qPrintable(QString("white fill: %1 pixels").arg(counts.light)));
    QVERIFY2(counts.dark >= 60, qPrintable(QString("dark outline: %1 pixels").arg(counts.dark)));
}

// The effect pictures fill their 163 × 83 tiles at twice that size, each a whole opaque
// picture of its own (not an empty or transparent render).
void TestAssets::effectPictures_data()
{
    QTest::addColumn<QString>("path");

    // The effect name serves as both row name and file name, so a failure names its picture.
    for (const char *effect : {"Rainbow", "ColorCycle", "Static", "Breathing", "StarryNight", "Strobing"})
        QTest::newRow(effect) << QStringLiteral(":/asset/ActiveRgbEffect/%1.png").arg(QLatin1String(effect));
}

void TestAssets::effectPictures()
{
    QFETCH(QString, path);

    const QImage image(path);
    QVERIFY(!image.isNull());
    // At least 326 × 166 pixels.
    QVERIFY(image.width() >= 2 * 163 && image.height() >= 2 * 83);
    // Compares the aspect ratio rounded to one decimal: 163 / 83 is 1.96, which gives 20 tenths,
    // so a picture between about 1.95 and 2.05 passes. The 10.0 keeps the division from being done
    // in integers.
    QCOMPARE(qRound(10.0 * image.width() / image.height()), qRound(10.0 * 163 / 83));
    const PixelCounts counts = countPixels(image);
    // A picture of 326 × 166 has 54116 pixels: more than 48704 must be opaque, and more than 27058
    // dark.
    QVERIFY2(counts.opaque > image.width() * image.height() * 9 / 10, "picture not filled");
    QVERIFY2(counts.dark > image.width() * image.height() / 2, "no dark background");
    QVERIFY2(counts.offColour > image.width(), "nothing drawn on the background");
}

// The shine over the colour disc is a ring at its edge: the disc shows through everywhere else.
void TestAssets::colourDiscShine()
{
    const QImage image(QStringLiteral(":/asset/ActiveRgbEffect/RGBAColor.png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    QVERIFY(image.width() >= 2 * 233);
    const int middle = image.width() / 2;
    // One display pixel in from the edge. For a 466-pixel image the middle is 233 and the ring
    // 231, so the sample below is taken at row 464, still inside the last row, 465.
    const int ring = middle - image.width() / 233;
    QVERIFY2(qAlpha(image.pixel(middle, middle)) == 0, "the middle of the disc is covered");
    // Halfway between the left edge and the centre.
    QVERIFY2(qAlpha(image.pixel(middle / 2, middle)) == 0, "the disc is covered halfway out");
    QVERIFY2(qAlpha(image.pixel(middle, middle + ring)) > 0x80, "no ring at the disc's edge");
}

void TestAssets::trayIconHasFourSizes()
{
    QImageReader reader(kTrayIcon);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    // Checked before the loop, which runs over whatever count the reader reports.
    QCOMPARE(reader.imageCount(), 4);

    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // An ICO file holds several images; the reader has to be moved to each before read()
        // returns it.
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // The share scales with the image: more than 51 opaque pixels at size 16, more than 819 at
        // size 64.
        QVERIFY(countPixels(image).opaque > image.width() * image.height() / 5);
        sizes << image.width();
    }
    // The order of the images inside the file does not matter, just that each size occurs exactly
    // once.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, QList<int>({16, 32, 48, 64}));

    // Loads the file a second time through QIcon, which must offer the same four sizes.
    const QList<QSize> iconSizes = QIcon(kTrayIcon).availableSizes();
    for (int size : {16, 32, 48, 64})
        QVERIFY(iconSizes.contains(QSize(size, size)));
}

void TestAssets::fonts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");

    QTest::newRow("Saira light") << ":/font/Saira-Light.ttf" << "Saira" << int(QFont::Light);
    QTest::newRow("Saira regular") << ":/font/Saira-Regular.ttf" << "Saira" << int(QFont::Normal);
    QTest::newRow("Saira semi-bold") << ":/font/Saira-SemiBold.ttf" << "Saira" << int(QFont::DemiBold);
    QTest::newRow("Saira bold") << ":/font/Saira-Bold.ttf" << "Saira" << int(QFont::Bold);
    QTest::newRow("Saira extra-bold") << ":/font/Saira-ExtraBold.ttf" << "Saira" << int(QFont::ExtraBold);
    QTest::newRow("Inter") << ":/font/Inter.ttf" << "Inter" << int(QFont::Normal);
}

void TestAssets::fonts()
{
    QFETCH(QString, path);
    QFETCH(QString, family);
    QFETCH(int, weight);

    // The font is not removed afterwards, so later rows run with the earlier faces still
    // registered, and each weight must still find its own face among them.
    const int id = QFontDatabase::addApplicationFont(path);
    QVERIFY(id != -1);
    // Exactly one family under exactly this name; a face that registered itself as a family of its
    // own, such as "Saira Light", would fail.
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});

    // Built straight from the file's bytes, so these checks concern the font file itself and not
    // whatever the font database would match.
    const QRawFont raw(resourceData(path), 12);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), family);
    QVERIFY(raw.supportsCharacter(QChar('P')));
    // The scene asks for a family and a weight: this face answers for its weight.
    QFont font(family);
    font.setWeight(weight);
    // QFontInfo describes the font actually matched, not the one requested, so a substitute family
    // or a neighbouring weight shows up here.
    QCOMPARE(QFontInfo(font).weight(), weight);
    QCOMPARE(QFontInfo(font).family(), family);
}

// Each licence text ships as a resource and as a file beside the dashboard executable.
void TestAssets::licences_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phrase");

    QTest::newRow("Saira") << ":/font/Saira-OFL.txt" << "SIL OPEN FONT LICENSE Version 1.1";
    QTest::newRow("Inter") << ":/font/Inter-copyright.txt" << "License: OFL-1.1";
    QTest::newRow("Tabler Icons") << ":/asset/Tabler-Icons-LICENSE.txt" << "MIT License";
}

void TestAssets::licences()
{
    QFETCH(QString, path);
    QFETCH(QString, phrase);

    const QByteArray text = resourceData(path);
    // This also guards the comparison below: resourceData gives an empty array for an unreadable
    // file, and two empty arrays would compare equal.
    QVERIFY(text.contains(phrase.toUtf8()));

    // PELLIX_LICENSE_DIR must be defined as a string literal, since it is joined to the "/" at
    // compile time. The file keeps its resource name, so :/font/Saira-OFL.txt is looked up as
    // Saira-OFL.txt in that directory.
    const QString besideExecutable = QStringLiteral(PELLIX_LICENSE_DIR "/") + QFileInfo(path).fileName();
    QCOMPARE(resourceData(besideExecutable), text);
}

// Supplies main() and creates the application object before any slot runs; QPixmap and the font
// database need it. The moc include below is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
