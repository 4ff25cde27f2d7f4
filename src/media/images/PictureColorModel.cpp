#include "media/images/PictureColorModel.h"

using namespace Qt::StringLiterals;

namespace tarnwick::PictureColorModel {
namespace {

quint32 bigEndian(QByteArrayView bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int index = 0; index < size; ++index)
        value = (value << 8) | quint8(bytes[at + index]);
    return value;
}

quint32 inOrder(QByteArrayView bytes, qsizetype at, int size, bool little)
{
    if (!little)
        return bigEndian(bytes, at, size);
    quint32 value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = (value << 8) | quint8(bytes[at + index]);
    return value;
}

std::optional<QString> components(quint32 count)
{
    switch (count) {
    case 1: return u"Gray"_s;
    case 3: return u"RGB"_s;
    case 4: return u"CMYK"_s;
    default: return std::nullopt;
    }
}

// Each segment of a JPEG before its first scan, with the offset of its
// marker, until `visit` returns true; false when the segments end, break
// off or reach the scan first.
template <typename Visit>
bool jpegSegments(QByteArrayView bytes, Visit visit)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return false;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        const quint32 length = bigEndian(bytes, at + 2, 2);
        if (length < 2)
            return false;
        if (visit(marker, at, qsizetype(length)))
            return true;
        at += 2 + length;
    }
    return false;
}

bool isFrameHeader(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The offset of the first frame header's marker, when its fields up to the
// component count are in `bytes`.
std::optional<qsizetype> jpegFrame(QByteArrayView bytes)
{
    std::optional<qsizetype> frame;
    jpegSegments(bytes, [&](quint8 marker, qsizetype at, qsizetype) {
        if (!isFrameHeader(marker))
            return false;
        if (at + 10 <= bytes.size())
            frame = at;
        return true;
    });
    return frame;
}

std::optional<QString> jpeg(QByteArrayView bytes)
{
    const std::optional<qsizetype> frame = jpegFrame(bytes);
    return frame ? components(quint8(bytes[*frame + 9])) : std::nullopt;
}

// A TIFF's first directory: where the entry of `tag` starts, none inside
// when the directory lacks it; none outside when the directory does not lie
// whole in `bytes`.
std::optional<std::optional<qsizetype>> tiffEntry(QByteArrayView bytes, quint32 tag)
{
    const bool little = bytes[0] == 'I';
    const quint32 directory = inOrder(bytes, 4, 4, little);
    if (directory < 8 || qsizetype(directory) + 2 > bytes.size())
        return std::nullopt;
    const quint32 entries = inOrder(bytes, directory, 2, little);
    for (quint32 index = 0; index < entries; ++index) {
        const qsizetype entry = qsizetype(directory) + 2 + qsizetype(index) * 12;
        if (entry + 12 > bytes.size())
            return std::nullopt;
        if (inOrder(bytes, entry, 2, little) == tag)
            return std::optional(entry);
    }
    return std::optional<qsizetype>();
}

bool isTiff(QByteArrayView head)
{
    return head.size() >= 8 && (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4)));
}

bool isJpeg(QByteArrayView head)
{
    return head.size() >= 3 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8 && quint8(head[2]) == 0xFF;
}

bool isWebp(QByteArrayView head)
{
    return head.size() >= 16 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP";
}

// Photoshop's header: signature, version, six reserved bytes, channels,
// height, width, depth and colour mode, all big-endian.
constexpr qsizetype kPsdHeader = 26;

bool isPsd(QByteArrayView head)
{
    return head.size() >= kPsdHeader && head.startsWith("8BPS");
}

std::optional<QString> psd(QByteArrayView bytes)
{
    switch (bigEndian(bytes, 24, 2)) {
    case 0:  // bitmap
    case 1:  // grey
    case 8: return u"Gray"_s;  // duotone
    case 2:  // indexed
    case 3: return u"RGB"_s;
    case 4: return u"CMYK"_s;
    case 9: return u"Lab"_s;
    default: return std::nullopt;  // multichannel
    }
}

std::optional<QString> png(QByteArrayView bytes)
{
    // The IHDR chunk comes first; its colour type is its tenth byte.
    if (bytes.size() < 26 || bytes.sliced(12, 4) != "IHDR")
        return std::nullopt;
    switch (quint8(bytes[25])) {
    case 0:
    case 4: return u"Gray"_s;
    case 2:
    case 3:
    case 6: return u"RGB"_s;
    default: return std::nullopt;
    }
}

std::optional<QString> tiff(QByteArrayView bytes)
{
    const bool little = bytes[0] == 'I';
    const std::optional<std::optional<qsizetype>> entry = tiffEntry(bytes, 262);  // PhotometricInterpretation
    if (!entry || !*entry)
        return std::nullopt;
    // A SHORT, held in the first two bytes of the value field.
    switch (inOrder(bytes, **entry + 8, 2, little)) {
    case 0:
    case 1: return u"Gray"_s;
    case 2:
    case 3:
    case 6: return u"RGB"_s;
    case 5: return u"CMYK"_s;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<QString> of(QByteArrayView head)
{
    if (isJpeg(head))
        return jpeg(head);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return png(head);
    if (isTiff(head))
        return tiff(head);
    if (isPsd(head))
        return psd(head);
    if (isWebp(head))
        return u"RGB"_s;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return u"RGB"_s;
    if (head.size() >= 12 && head.sliced(4, 4) == "ftyp") {
        const QByteArrayView brand = head.sliced(8, 4);
        if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "heim" || brand == "heis")
            return u"RGB"_s;
    }
    return std::nullopt;
}

std::optional<int> bitsPerComponent(QByteArrayView head)
{
    if (isJpeg(head)) {
        const std::optional<qsizetype> frame = jpegFrame(head);
        return frame ? std::optional(int(quint8(head[*frame + 4]))) : std::nullopt;
    }
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        // The IHDR chunk comes first: its bit depth, then its colour type;
        // a palette's depth is that of its indexes.
        if (head.size() < 26 || head.sliced(12, 4) != "IHDR" || quint8(head[25]) == 3)
            return std::nullopt;
        return int(quint8(head[24]));
    }
    if (isTiff(head)) {
        const bool little = head[0] == 'I';
        const std::optional<std::optional<qsizetype>> entry = tiffEntry(head, 258);  // BitsPerSample
        if (!entry)
            return std::nullopt;
        if (!*entry)
            return 1;
        // SHORTs: up to two are held in the value field, more lie at its offset.
        const qsizetype at = **entry;
        const quint32 count = inOrder(head, at + 4, 4, little);
        qsizetype value = at + 8;
        if (count > 2) {
            value = qsizetype(inOrder(head, at + 8, 4, little));
            if (value + 2 > head.size())
                return std::nullopt;
        }
        return int(inOrder(head, value, 2, little));
    }
    if (isPsd(head))
        return int(bigEndian(head, 22, 2));
    if (isWebp(head))
        return 8;
    return std::nullopt;
}

std::optional<bool> alpha(QByteArrayView head)
{
    // The first chunk: its type, its size, then its data from byte 20.
    if (!isWebp(head) || head.size() < 21)
        return std::nullopt;
    const QByteArrayView chunk = head.sliced(12, 4);
    if (chunk == "VP8X")
        return (quint8(head[20]) & 0x10) != 0;
    if (chunk == "VP8L") {
        // The signature, then 14 bits of width, 14 of height and the alpha
        // bit, least significant first.
        if (head.size() < 25 || quint8(head[20]) != 0x2F)
            return std::nullopt;
        return (inOrder(head, 21, 4, true) >> 28 & 1) != 0;
    }
    if (chunk == "VP8 ")
        return false;
    return std::nullopt;
}

std::optional<double> jfifDensity(QByteArrayView head)
{
    if (!isJpeg(head))
        return std::nullopt;
    std::optional<double> density;
    constexpr double kCentimetresPerInch = 2.54;
    jpegSegments(head, [&](quint8 marker, qsizetype at, qsizetype length) {
        if (marker != 0xE0)
            return false;
        // "JFIF\0", the version, the units and the horizontal density.
        if (length < 16 || at + 18 > head.size() || head.sliced(at + 4, 5) != QByteArrayView("JFIF\0", 5))
            return false;
        const quint8 units = quint8(head[at + 11]);
        const quint32 dots = bigEndian(head, at + 12, 2);
        if (dots > 0 && units == 1)
            density = double(dots);
        else if (dots > 0 && units == 2)
            density = dots * kCentimetresPerInch;
        return true;
    });
    return density;
}

} // namespace tarnwick::PictureColorModel
