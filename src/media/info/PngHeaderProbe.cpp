#include "media/info/PngHeaderProbe.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace tarnwick {
namespace {

constexpr std::array<char, 8> kSignature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr qint64 kHeadLimit = 16 * 1024 * 1024;
constexpr int kHeaderLength = 13;

// The chunks that say how pixels are stored and how they look: the palette
// and transparency the pixel must match, and what Qt reads for the colour
// space and the resolution.
bool isKept(const QByteArray& type)
{
    static const std::array<QByteArray, 8> kept{"PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "pHYs", "sBIT"};
    return std::find(kept.begin(), kept.end(), type) != kept.end();
}

void appendChunk(QByteArray& png, const QByteArray& type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray body = type + data;
    png.append(body);
    char crc[4];
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
    png.append(crc, 4);
}

// Bytes of one pixel for the header's colour type and bit depth, rounded
// up to a whole byte; 0 for a combination PNG does not have.
int pixelBytes(quint8 colorType, quint8 bitDepth)
{
    int channels = 0;
    switch (colorType) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey and alpha
    case 6: channels = 4; break; // RGBA
    default: return 0;
    }
    return (channels * bitDepth + 7) / 8;
}

// The pixel data of one pixel, all zero (palette entry 0, which a PNG with
// a palette always has).
std::optional<QByteArray> onePixelData(quint8 colorType, quint8 bitDepth)
{
    const int bytes = pixelBytes(colorType, bitDepth);
    if (bytes == 0)
        return std::nullopt;
    const QByteArray row(1 + bytes, '\0'); // filter type 0, then the pixel
    uLongf size = compressBound(uLong(row.size()));
    QByteArray packed(qsizetype(size), '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(row.constData()),
                 uLong(row.size()))
        != Z_OK)
        return std::nullopt;
    packed.resize(qsizetype(size));
    return packed;
}

} // namespace

std::optional<QImage> pngHeaderProbe(QIODevice& file)
{
    if (!file.seek(0) || file.read(qint64(kSignature.size())) != QByteArray(kSignature.data(), kSignature.size()))
        return std::nullopt;
    QByteArray png(kSignature.data(), kSignature.size());
    bool sawHeader = false;
    quint8 colorType = 0;
    quint8 bitDepth = 0;
    qint64 read = 0;
    for (;;) {
        const QByteArray lengthAndType = file.read(8);
        if (lengthAndType.size() != 8)
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(lengthAndType.constData());
        const QByteArray type = lengthAndType.mid(4);
        if (type == "IDAT" || type == "IEND")
            break;
        read += qint64(length) + 12;
        if (length > quint32(kHeadLimit) || read > kHeadLimit)
            return std::nullopt;
        const QByteArray data = file.read(length);
        if (data.size() != qsizetype(length) || file.read(4).size() != 4)
            return std::nullopt;
        if (type == "IHDR") {
            if (sawHeader || length != kHeaderLength)
                return std::nullopt;
            sawHeader = true;
            bitDepth = quint8(data.at(8));
            colorType = quint8(data.at(9));
            // One pixel, the same storage, no interlace.
            QByteArray header = data;
            qToBigEndian(quint32(1), header.data());
            qToBigEndian(quint32(1), header.data() + 4);
            header[12] = '\0';
            appendChunk(png, type, header);
        } else if (sawHeader && isKept(type)) {
            appendChunk(png, type, data);
        }
    }
    if (!sawHeader)
        return std::nullopt;
    const std::optional<QByteArray> pixel = onePixelData(colorType, bitDepth);
    if (!pixel)
        return std::nullopt;
    appendChunk(png, "IDAT", *pixel);
    appendChunk(png, "IEND", {});

    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage probe = reader.read();
    return probe.isNull() ? std::nullopt : std::optional(probe);
}

} // namespace tarnwick
