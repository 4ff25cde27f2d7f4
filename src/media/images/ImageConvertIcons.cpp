/*
 * Builds ICO and ICNS files by hand around PNG data that Qt writes. A size list is chosen from the
 * picture's longer side, each size is drawn on its own transparent square and encoded, and the
 * container's headers are then filled with the lengths of those PNGs. ICO numbers are
 * little-endian and ICNS numbers big-endian, whatever the machine's own order. A failure at one
 * size throws and gives up the whole file.
 */
#include "media/images/ImageConvertIcons.h"

#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertPictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace tarnwick::ImageConvert {
namespace {

// An ICO directory entry has one byte per side, with 0 standing for 256, so nothing larger can be
// declared.
constexpr int kLargestIcoSide = 256;

int longerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

QByteArray pngEntry(const QImage& image, int size, const QString& name)
{
    // A null canvas comes from an empty picture or from lack of memory.
    const QImage canvas = iconCanvas(image, size);
    if (canvas.isNull())
        throw ConvertError::encodeFailed(name);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(canvas))
        throw ConvertError::encodeFailed(name);
    return buffer.data();
}

template <typename Number>
void appendLittleEndian(QByteArray& bytes, Number value)
{
    // The width of the field follows from the template argument, so callers name the type
    // outright: a bare literal would write an int's four bytes.
    char field[sizeof(Number)];
    qToLittleEndian(value, field);
    bytes.append(field, sizeof(Number));
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    char field[4];
    qToBigEndian(value, field);
    bytes.append(field, 4);
}

// The element type that holds a PNG of each ICNS size.
const char* icnsType(int size)
{
    // The default stands for 16. A size added to icnsSizes needs its own case here, or its PNG
    // would be labelled as a 16-pixel one.
    switch (size) {
    case 512: return "ic09";
    case 256: return "ic08";
    case 128: return "ic07";
    case 32: return "icp5";
    default: return "icp4";
    }
}

} // namespace

QList<int> icoSizes(const QImage& image)
{
    const int reference = std::min(longerSide(image), kLargestIcoSide);
    const int candidates[] = {16, 24, 32, 48, 64, 72, 128, 256};
    // The search stops one short of the end, so finding nothing yields the last candidate, 256,
    // and never the end iterator. A longer side of 100 gives 128, then 64, 48, 32 and 16; one of
    // 70 gives 72 first. 24 and 72 appear only as the largest size.
    const int largest = *std::find_if(std::begin(candidates), std::end(candidates) - 1,
                                      [&](int size) { return size >= reference; });
    QList<int> sizes{largest};
    for (const int size : {256, 128, 64, 48, 32, 16}) {
        if (size < largest)
            sizes.append(size);
    }
    return sizes;
}

QList<int> icnsSizes(const QImage& image)
{
    QList<int> sizes;
    // A longer side of 300 gives 256, 128, 32 and 16.
    for (const int size : {512, 256, 128, 32, 16}) {
        if (size <= longerSide(image))
            sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes.append(16);
    return sizes;
}

QImage iconCanvas(const QImage& image, int size)
{
    // A 300 × 200 picture at size 128 shrinks to 128 × 85; a smaller picture keeps its own pixels.
    const QImage picture = size < longerSide(image) ? scaled(image, size) : image;
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Integer halves put the odd pixel after the picture: 85 rows in 128 leave 21 above and 22
    // below.
    painter.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    painter.end();
    return canvas;
}

QByteArray icoData(const QImage& image, const QString& name)
{
    const QList<int> sizes = icoSizes(image);
    // The PNGs are made first because the directory, which precedes them in the file, states their
    // lengths and offsets.
    QList<QByteArray> entries;
    for (const int size : sizes)
        entries.append(pngEntry(image, size, name));

    QByteArray file;
    // The header: a reserved zero, type 1 for an icon, and the number of entries.
    appendLittleEndian<quint16>(file, 0);
    appendLittleEndian<quint16>(file, 1);
    appendLittleEndian<quint16>(file, quint16(sizes.size()));
    // Data starts after the 6-byte header and 16 bytes per entry, so at 54 with three entries. The
    // offset then advances by each PNG's length, which holds only while the PNGs are appended in
    // directory order.
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype index = 0; index < sizes.size(); ++index) {
        const int size = sizes[index];
        file.append(char(size >= 256 ? 0 : size));
        file.append(char(size >= 256 ? 0 : size));
        file.append(2, '\0');                // no palette, reserved
        appendLittleEndian<quint16>(file, 1);  // colour planes
        appendLittleEndian<quint16>(file, 32); // bits per pixel
        appendLittleEndian<quint32>(file, quint32(entries[index].size()));
        appendLittleEndian<quint32>(file, offset);
        offset += quint32(entries[index].size());
    }
    for (const QByteArray& entry : std::as_const(entries))
        file.append(entry);
    return file;
}

QByteArray icnsData(const QImage& image, const QString& name)
{
    QByteArray elements;
    for (const int size : icnsSizes(image)) {
        const QByteArray entry = pngEntry(image, size, name);
        elements.append(icnsType(size), 4);
        // An element's length counts its own 8 bytes of type and length: a 1000-byte PNG is
        // recorded as 1008.
        appendBigEndian(elements, quint32(8 + entry.size()));
        elements.append(entry);
    }
    QByteArray file("icns");
    // The file's length likewise includes the 8 bytes of its own header.
    appendBigEndian(file, quint32(8 + elements.size()));
    file.append(elements);
    return file;
}

} // namespace tarnwick::ImageConvert
