/*
 * Extracts stored pictures from Blender, Cinema 4D and EPS files. `image` picks the reader by
 * extension: EPS files are read whole and go to `epsPicture`, the others are read as a prefix and
 * go to `blendThumbnail` or `cinema4DPicture`. Packed Blender bytes pass through `gunzip` before
 * `thumbnailIn` walks their blocks. Failures come back as an empty optional, so callers need no
 * error handling for malformed input.
 */
#include "media/formats/EmbeddedPreview.h"

#include "media/formats/EPSImage.h"
#include "media/formats/EPSInfo.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace tarnwick::EmbeddedPreview {
namespace {

// A little- or big-endian unsigned number of `size` bytes at `at`; none when
// the bytes do not all lie inside.
std::optional<quint64> readUInt(QByteArrayView bytes, qint64 at, int size, bool littleEndian)
{
    if (at < 0 || size < 1 || size > 8 || at + size > bytes.size())
        return std::nullopt;
    quint64 value = 0;
    for (int index = 0; index < size; ++index) {
        // The most significant byte is taken first: 01 02 reads as 0x0201 little-endian and 0x0102
        // big-endian.
        const quint8 byte = quint8(bytes[at + (littleEndian ? size - 1 - index : index)]);
        value = (value << 8) | byte;
    }
    return value;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Steps from block header to block header by the stored lengths until it meets "TEST". The 13-byte
// minimum covers the fixed header positions read below, up to index 12.
std::optional<QImage> thumbnailIn(QByteArrayView bytes)
{
    if (bytes.size() < 13 || !bytes.startsWith(QByteArrayView("BLENDER")))
        return std::nullopt;
    qint64 blockHeader = 0;
    qint64 at = 0;
    qint64 lengthAt = 0;
    int lengthSize = 0;
    bool little = false;
    // Two digits after the magic give the header's own size: "BLENDER17-01v" has its first block
    // at 17, with 8-byte lengths. Otherwise the header is 12 bytes long, and the character at 7
    // gives the pointer width, which changes the block header's size.
    if (isDigit(bytes[7]) && isDigit(bytes[8])) {
        const int headerSize = (bytes[7] - '0') * 10 + (bytes[8] - '0');
        if (headerSize < 17 || headerSize >= bytes.size() || bytes[9] != '-' || bytes.sliced(10, 2) != "01")
            return std::nullopt;
        little = bytes[12] == 'v';
        blockHeader = 32;
        lengthAt = 16;
        lengthSize = 8;
        at = headerSize;
    } else {
        blockHeader = bytes[7] == '-' ? 24 : 20;
        little = bytes[8] == 'v';
        lengthAt = 4;
        lengthSize = 4;
        at = 12;
    }
    for (;;) {
        if (at + blockHeader > bytes.size())
            return std::nullopt;
        const QByteArrayView code = bytes.sliced(at, 4);
        const std::optional<quint64> raw = readUInt(bytes, at + lengthAt, lengthSize, little);
        // A 4-byte length is signed, so FF FF FF FF must become -1 and not 4294967295. Refusing
        // negative lengths keeps `at` moving forward, and even an empty block advances it by its
        // header, so the loop ends.
        const qint64 length = lengthSize == 4 ? qint64(qint32(quint32(raw.value_or(0)))) : qint64(raw.value_or(0));
        if (!raw || length < 0)
            return std::nullopt;
        const qint64 data = at + blockHeader;
        if (code == "TEST") {
            const auto width = readUInt(bytes, data, 4, little);
            const auto height = readUInt(bytes, data + 4, 4, little);
            if (!width || !height)
                return std::nullopt;
            const qint64 w = qint32(quint32(*width));
            const qint64 h = qint32(quint32(*height));
            if (w < 1 || w > kLargestThumbnail || h < 1 || h > kLargestThumbnail)
                return std::nullopt;
            // With both sides at most 1024 this is at most 4 MiB, so the product cannot overflow.
            const qint64 pixels = w * h * 4;
            if (data + 8 + pixels > bytes.size())
                return std::nullopt;
            QImage picture(int(w), int(h), QImage::Format_RGBA8888);
            if (picture.isNull())
                return std::nullopt;
            // Rows are stored from the bottom up.
            for (qint64 row = 0; row < h; ++row)
                std::memcpy(picture.scanLine(int(h - 1 - row)), bytes.data() + data + 8 + row * w * 4, size_t(w * 4));
            return picture;
        }
        if (code == "ENDB" || code == "DNA1")
            return std::nullopt;
        // `data` is already known to lie within the bytes, so subtracting is exact, while adding a
        // huge `length` to it could overflow.
        if (length > bytes.size() - data)
            return std::nullopt;
        at = data + length;
    }
}

QByteArray readPrefix(const QByteArray& nativePath, qint64 limit)
{
    QFile file;
    // A file that cannot be opened gives empty bytes, which `image` treats as no picture.
    if (openRegularFile(file, nativePath) != ContentOpen::opened)
        return {};
    return file.read(limit);
}

} // namespace

const QSet<QString>& extensions()
{
    static const QSet<QString> all = EPSPreview::extensions() + QSet<QString>{QStringLiteral("blend"),
                                                                              QStringLiteral("c4d")};
    return all;
}

std::optional<QImage> image(const QByteArray& nativePath)
{
    const QString ext = pathExtension(pathText(nativePath)).toLower();
    if (EPSPreview::extensions().contains(ext)) {
        const WholeFile file = readWholeFile(nativePath, kEPSReadLimit);
        if (file.error != 0)
            return std::nullopt;
        return epsPicture(file.content);
    }
    if (ext != u"blend" && ext != u"c4d")
        return std::nullopt;
    const QByteArray bytes = readPrefix(nativePath, kSceneReadLimit);
    if (bytes.isEmpty())
        return std::nullopt;
    return ext == u"blend" ? blendThumbnail(bytes) : cinema4DPicture(bytes);
}

std::optional<QImage> blendThumbnail(QByteArrayView bytes)
{
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B) {
        const std::optional<QByteArray> unpacked = gunzip(bytes);
        if (!unpacked)
            return std::nullopt;
        return thumbnailIn(*unpacked);
    }
    if (bytes.startsWith(QByteArrayView("\x28\xB5\x2F\xFD", 4)))
        return std::nullopt;
    return thumbnailIn(bytes);
}

std::optional<QImage> cinema4DPicture(QByteArrayView bytes)
{
    const qsizetype start = bytes.indexOf(QByteArrayView("\xFF\xD8\xFF", 3));
    if (start < 0)
        return std::nullopt;
    // The search starts at the JPEG's beginning, so an earlier FF D9 is ignored; the `+ 2` below
    // keeps the end marker in the slice.
    const qsizetype end = bytes.indexOf(QByteArrayView("\xFF\xD9", 2), start);
    if (end < 0)
        return std::nullopt;
    const QImage picture = QImage::fromData(bytes.sliced(start, end + 2 - start), "JPEG");
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

std::optional<QImage> epsPicture(QByteArrayView bytes)
{
    try {
        const EPSImage::Picture picture = EPSImage::read(bytes);
        if (const auto* bitmap = std::get_if<EPSImage::Bitmap>(&picture)) {
            QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
            if (image.isNull())
                return std::nullopt;
            // Both sides hold 32-bit 0xAARRGGBB words, so rows are copied unconverted. Widening
            // `row` first keeps the pixel offset from overflowing an `int`.
            for (int row = 0; row < bitmap->height; ++row)
                std::memcpy(image.scanLine(row), bitmap->pixels.data() + qsizetype(row) * bitmap->width,
                            size_t(bitmap->width) * 4);
            return image;
        }
        const QImage image = QImage::fromData(std::get<EPSImage::TIFF>(picture).bytes);
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const EPSImage::ReadError&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> gunzip(QByteArrayView bytes, qint64 limit)
{
    // A gzip file has a 10-byte header and an 8-byte trailer, so 19 is the least that leaves a
    // byte of data.
    if (bytes.size() < 19)
        return std::nullopt;
    const quint8 flags = quint8(bytes[3]);
    qint64 start = 10;
    if (flags & 4) {
        if (bytes.size() < 13)
            return std::nullopt;
        // The extra field's length is little-endian at 10 and 11: 04 00 puts the next field at 12
        // + 4 = 16.
        start = 12 + qint64(quint8(bytes[10])) + (qint64(quint8(bytes[11])) << 8);
    }
    // The name (8) precedes the comment (16), and each ends with a zero byte that must be skipped
    // too. The order matters because both move the same `start`.
    for (const quint8 field : {quint8(8), quint8(16)}) {
        if (!(flags & field))
            continue;
        while (start < bytes.size() && bytes[start] != '\0')
            ++start;
        ++start;
    }
    if (flags & 2)
        start += 2;
    // The skips above may run past the end; stopping here keeps the input size below positive.
    if (start >= bytes.size())
        return std::nullopt;
    z_stream stream{};
    // Negative window bits select raw DEFLATE, as the gzip header has been skipped by hand; the
    // trailer's checksum is therefore not compared.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(limit), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + start));
    stream.avail_in = uInt(bytes.size() - start);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // The result is not examined, because a file cut at `kSceneReadLimit` ends in an error
    // although its first blocks were decoded. `total_out` tells how much of the buffer is filled,
    // and the rest, never initialised, is cut off below.
    inflate(&stream, Z_FINISH);
    const qint64 written = qint64(stream.total_out);
    inflateEnd(&stream);
    if (written < 1)
        return std::nullopt;
    out.truncate(qsizetype(written));
    return out;
}

} // namespace tarnwick::EmbeddedPreview
