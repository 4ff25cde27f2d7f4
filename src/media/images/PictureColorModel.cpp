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

// The segments up to the first frame header, whose component count tells.
std::optional<QString> jpeg(QByteArrayView bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const quint32 length = bigEndian(bytes, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 > bytes.size())
                return std::nullopt;
            return components(quint8(bytes[at + 9]));
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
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
    const quint32 directory = inOrder(bytes, 4, 4, little);
    if (directory < 8 || qsizetype(directory) + 2 > bytes.size())
        return std::nullopt;
    const quint32 entries = inOrder(bytes, directory, 2, little);
    for (quint32 index = 0; index < entries; ++index) {
        const qsizetype entry = qsizetype(directory) + 2 + qsizetype(index) * 12;
        if (entry + 12 > bytes.size())
            return std::nullopt;
        if (inOrder(bytes, entry, 2, little) != 262)  // PhotometricInterpretation
            continue;
        // A SHORT, held in the first two bytes of the value field.
        switch (inOrder(bytes, entry + 8, 2, little)) {
        case 0:
        case 1: return u"Gray"_s;
        case 2:
        case 3:
        case 6: return u"RGB"_s;
        case 5: return u"CMYK"_s;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> of(QByteArrayView head)
{
    if (head.size() >= 3 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8 && quint8(head[2]) == 0xFF)
        return jpeg(head);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return png(head);
    if (head.size() >= 8 && (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4))))
        return tiff(head);
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return u"RGB"_s;
    if (head.size() >= 12 && head.sliced(4, 4) == "ftyp") {
        const QByteArrayView brand = head.sliced(8, 4);
        if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "heim" || brand == "heis")
            return u"RGB"_s;
    }
    return std::nullopt;
}

} // namespace tarnwick::PictureColorModel
