/*
 * Converts SVG text into a recoloured SVG, a raster image or an ICO file. The functions share no
 * state and pass results by value: the output of recolouredSvg() can go to renderedSvg(), and the
 * images from that to icoFile(). Failure is reported as a null image or an empty byte array, which
 * the caller has to test.
 */
#include "svgrender.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace {
// ICO layout: a 6-byte header (reserved, type 1, entry count), then one 16-byte
// directory entry per image, then the images; an entry's last 4 bytes are the
// offset of its image from the start of the file.
constexpr int kIcoHeaderSize = 6;
constexpr int kIcoEntrySize = 16;
constexpr int kIcoCountOffset = 4;
// Holds the byte count of the entry's image.
constexpr int kIcoEntrySizeFieldOffset = 8;
constexpr int kIcoEntryOffsetFieldOffset = 12;
constexpr quint16 kIcoTypeIcon = 1;
}

QByteArray recolouredSvg(const QByteArray &svg, const QColor &colour)
{
    QByteArray out = svg;
    // A plain, case-sensitive text replacement that does not parse the SVG. HexRgb leaves out
    // alpha: red 255, green 128, blue 0 gives "#FF8000".
    return out.replace("currentColor", colour.name(QColor::HexRgb).toUpper().toLatin1());
}

QImage renderedSvg(const QByteArray &svg, const QSize &size)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would show wherever the picture does not paint.
    image.fill(Qt::transparent);
    QSizeF picture = renderer.viewBoxF().size();
    // Without a usable view box, the document's default size supplies the aspect ratio.
    if (picture.isEmpty())
        picture = renderer.defaultSize();
    // A 100 x 50 view box in a 64 x 64 image becomes 64 x 32, and the target then starts at y =
    // (64 - 32) / 2 = 16.
    picture.scale(size, Qt::KeepAspectRatio);
    const QRectF target((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2,
                        picture.width(), picture.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray icoFile(const QList<QImage> &images)
{
    if (images.isEmpty() || !QImageWriter::supportedImageFormats().contains("ico"))
        return {};

    // Qt's plugin writes one image per file: take each one's directory entry and image
    // data and put them together under one header.
    QByteArray directory;
    QByteArray data;
    for (const QImage &image : images) {
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        // At least 22 bytes are needed before the directory entry can be read.
        if (!writer.write(image) || single.size() < kIcoHeaderSize + kIcoEntrySize)
            return {};
        const char *entry = single.constData() + kIcoHeaderSize;
        const quint32 imageSize = qFromLittleEndian<quint32>(entry + kIcoEntrySizeFieldOffset);
        const quint32 imageOffset = qFromLittleEndian<quint32>(entry + kIcoEntryOffsetFieldOffset);
        // Added in 64 bits, so two large 32-bit fields cannot wrap round and pass the test.
        if (quint64(imageOffset) + imageSize > quint64(single.size()))
            return {};
        QByteArray newEntry(entry, kIcoEntrySize);
        // For now the offset counts from the start of data; the loop below makes it absolute.
        qToLittleEndian<quint32>(quint32(data.size()), newEntry.data() + kIcoEntryOffsetFieldOffset);
        directory += newEntry;
        data += single.mid(int(imageOffset), int(imageSize));
    }

    // Two images of 100 and 200 bytes have offsets 0 and 100 so far. The data starts at 6 + 2 * 16
    // = 38, so they become 38 and 138.
    const int dataStart = kIcoHeaderSize + kIcoEntrySize * images.size();
    for (int i = 0; i < images.size(); ++i) {
        char *offsetField = directory.data() + i * kIcoEntrySize + kIcoEntryOffsetFieldOffset;
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(offsetField) + quint32(dataStart), offsetField);
    }
    // Zero-filled, which also sets the reserved first field.
    QByteArray header(kIcoHeaderSize, '\0');
    qToLittleEndian<quint16>(kIcoTypeIcon, header.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), header.data() + kIcoCountOffset);
    return header + directory + data;
}
