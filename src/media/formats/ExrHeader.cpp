/*
 * Parses the start of an OpenEXR file into a Header and offers quick checks by magic number and
 * extension. After the version flags, readHeader walks the attributes as name, type, size and
 * value, and hands each value to applyAttribute. That stores the fields decoding needs and adds a
 * readable text for most attributes, using the small formatting helpers. The position moves
 * forward only after the bytes concerned have been found to exist, and an empty name closes the
 * list.
 */
#include "media/formats/ExrHeader.h"

#include "media/images/ByteFields.h"
#include "media/images/ExrError.h"
#include "platform/files/NativeFile.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <bit>
#include <cstring>

namespace tarnwick::EXR {

namespace {

constexpr std::array<char, 4> magic{0x76, 0x2f, 0x31, 0x01};
constexpr std::uint32_t tiledBit = 0x200;
constexpr std::uint32_t deepBit = 0x800;
constexpr std::uint32_t multipartBit = 0x1000;

std::int32_t int32At(QByteArrayView value, std::uint64_t offset)
{
    // The same 32 bits read as two's complement, so 0xFFFFFFFF is -1.
    return static_cast<std::int32_t>(readUInt32LE(value, offset));
}

float floatAt(QByteArrayView value, std::uint64_t offset)
{
    return std::bit_cast<float>(readUInt32LE(value, offset));
}

int firstByte(QByteArrayView value)
{
    // Goes through unsigned char so that codes from 128 up stay positive; an empty value counts as
    // code 0.
    return value.isEmpty() ? 0 : static_cast<unsigned char>(value[0]);
}

QString number4(float value)
{
    return QString::asprintf("%.4g", static_cast<double>(value));
}

QString typeWord(EXRImage::Channel::PixelType type)
{
    switch (type) {
    case EXRImage::Channel::PixelType::uint:
        return QStringLiteral("uint");
    case EXRImage::Channel::PixelType::float_:
        return QStringLiteral("float");
    case EXRImage::Channel::PixelType::half:
        break;
    }
    return QStringLiteral("half");
}

// Each entry is a name, its zero byte and 16 bytes: the pixel type at 0, the x sampling at 8 and
// the y sampling at 12. Bytes 4 to 7 are skipped. An empty name ends the list, and an entry cut
// short ends it too, keeping the channels read so far instead of throwing.
std::vector<EXRImage::Channel> readChannels(QByteArrayView value)
{
    std::vector<EXRImage::Channel> channels;
    qsizetype position = 0;
    while (position < value.size() && value[position] != '\0') {
        const qsizetype zero = value.indexOf('\0', position);
        if (zero < 0 || value.size() - (zero + 1) < 16)
            break;
        EXRImage::Channel channel;
        channel.name = QString::fromUtf8(value.sliced(position, zero - position));
        const auto at = static_cast<std::uint64_t>(zero + 1);
        switch (readUInt32LE(value, at)) {
        case 0:
            channel.type = EXRImage::Channel::PixelType::uint;
            break;
        case 2:
            channel.type = EXRImage::Channel::PixelType::float_;
            break;
        // Code 1 and any unknown code are both taken as half.
        default:
            channel.type = EXRImage::Channel::PixelType::half;
            break;
        }
        // A stored sampling of 0 is raised to 1, so a channel from this reader has no zero
        // sampling.
        channel.xSampling = std::max<std::uint32_t>(1, readUInt32LE(value, at + 8));
        channel.ySampling = std::max<std::uint32_t>(1, readUInt32LE(value, at + 12));
        channels.push_back(channel);
        // Steps over the zero byte and the fixed 16 bytes; an entry named "R" is 18 bytes long.
        position = zero + 1 + 16;
    }
    return channels;
}

// The stored corners are inclusive, so 0 to 1919 is a width of 1920. Swapped corners give a size
// of 0 or less, which is returned as it is; whoever uses the window has to check it.
EXRWindow readWindow(QByteArrayView value)
{
    const std::int64_t xMin = int32At(value, 0);
    const std::int64_t yMin = int32At(value, 4);
    const std::int64_t xMax = int32At(value, 8);
    const std::int64_t yMax = int32At(value, 12);
    return {xMin, yMin, xMax - xMin + 1, yMax - yMin + 1};
}

// Shows the inclusive corners as stored, not the computed size.
QString windowText(QByteArrayView value)
{
    return QStringLiteral("%1,%2 \u2013 %3,%4")
        .arg(int32At(value, 0))
        .arg(int32At(value, 4))
        .arg(int32At(value, 8))
        .arg(int32At(value, 12));
}

// Every decimal digit has its own bit field, with the tens digits masked to two or three bits
// because the bits above them are flags. 0x01023764 reads as 01:02:37:24: the last byte is 0x64,
// and its 6 loses the 0x40 flag and becomes 2.
QString timecodeText(QByteArrayView value)
{
    const std::uint32_t t = readUInt32LE(value, 0);
    const auto bits = [t](int shift, std::uint32_t mask) { return static_cast<int>((t >> shift) & mask); };
    return QString::asprintf("%d%d:%d%d:%d%d:%d%d", bits(28, 0x3), bits(24, 0xf), bits(20, 0x7), bits(16, 0xf),
                             bits(12, 0x7), bits(8, 0xf), bits(4, 0x3), bits(0, 0xf));
}

// The text of an attribute by its type alone; the rows for the attributes
// the header itself reads come first in applyAttribute.
QString typeText(const QString& type, QByteArrayView value)
{
    if (type == QLatin1String("string"))
        return QString::fromUtf8(value);
    if (type == QLatin1String("float"))
        return number4(floatAt(value, 0));
    if (type == QLatin1String("int"))
        return QString::number(int32At(value, 0));
    if (type == QLatin1String("v2f"))
        return QString::asprintf("%.4g, %.4g", static_cast<double>(floatAt(value, 0)),
                                 static_cast<double>(floatAt(value, 4)));
    if (type == QLatin1String("v2i"))
        return QStringLiteral("%1, %2").arg(int32At(value, 0)).arg(int32At(value, 4));
    if (type == QLatin1String("timecode"))
        return timecodeText(value);
    if (type == QLatin1String("chromaticities")) {
        QStringList numbers;
        for (std::uint64_t i = 0; i < 8; ++i)
            numbers.append(number4(floatAt(value, i * 4)));
        return numbers.join(QLatin1Char(' '));
    }
    // A type without a row of its own shows only its name and length, for example "<box2i, 16
    // bytes>".
    return QStringLiteral("<%1, %2 bytes>").arg(type).arg(value.size());
}

// A field is set only when both name and type match. A known name with another type falls to the
// last branch and is merely shown as text. When a name occurs twice, the later text replaces the
// earlier one in the map.
void applyAttribute(Header& header, const QString& name, const QString& type, QByteArrayView value)
{
    if (name == QLatin1String("channels") && type == QLatin1String("chlist")) {
        header.channels = readChannels(value);
        QStringList texts;
        for (const EXRImage::Channel& channel : header.channels)
            texts.append(QStringLiteral("%1 (%2)").arg(channel.name, typeWord(channel.type)));
        header.attributes.insert(name, texts.join(QStringLiteral(", ")));
    } else if (name == QLatin1String("compression") && type == QLatin1String("compression")) {
        header.compression = firstByte(value);
        header.attributes.insert(name, compressionName(header.compression));
    } else if ((name == QLatin1String("dataWindow") || name == QLatin1String("displayWindow"))
               && type == QLatin1String("box2i")) {
        (name == QLatin1String("dataWindow") ? header.dataWindow : header.displayWindow) = readWindow(value);
        header.attributes.insert(name, windowText(value));
    } else if (name == QLatin1String("lineOrder") && type == QLatin1String("lineOrder")) {
        // The line order is kept as a field only and gets no entry among the texts.
        header.lineOrder = firstByte(value);
    } else if (name == QLatin1String("pixelAspectRatio") && type == QLatin1String("float")) {
        header.pixelAspect = floatAt(value, 0);
        header.attributes.insert(name, number4(floatAt(value, 0)));
    } else if (name == QLatin1String("framesPerSecond") && type == QLatin1String("rational")) {
        // The numerator is signed and the denominator unsigned. 24000 over 1001 gives 23.976,
        // shown as "24" with three digits; a denominator of 0 leaves fps unset and adds no text.
        const std::uint32_t denominator = readUInt32LE(value, 4);
        if (denominator != 0) {
            header.fps = static_cast<double>(int32At(value, 0)) / denominator;
            header.attributes.insert(name, QString::asprintf("%.3g", *header.fps));
        }
    } else {
        // The tile size is taken out first, and the attribute then still gets the generic text
        // below.
        if (name == QLatin1String("tiles") && type == QLatin1String("tiledesc")) {
            header.tileWidth = readUInt32LE(value, 0);
            header.tileHeight = readUInt32LE(value, 4);
        }
        header.attributes.insert(name, typeText(type, value));
    }
}

} // namespace

QString readCString(QByteArrayView data, std::uint64_t& position)
{
    const auto size = static_cast<std::uint64_t>(data.size());
    // The position is tested before it is narrowed to qsizetype; at or past the end it counts as
    // no zero byte found.
    const qsizetype zero = position < size ? data.indexOf('\0', static_cast<qsizetype>(position)) : -1;
    if (zero < 0)
        throw EXRError::corrupt(QStringLiteral("string"));
    const QString text = QString::fromUtf8(data.sliced(static_cast<qsizetype>(position),
                                                       zero - static_cast<qsizetype>(position)));
    // Moves only on success and can at most equal the data size, so readHeader can subtract it
    // from the size without wrapping.
    position = static_cast<std::uint64_t>(zero) + 1;
    return text;
}

Header readHeader(QByteArrayView data)
{
    // Nine bytes are the magic, the version word and at least the zero byte that closes an empty
    // attribute list.
    if (data.size() < 9 || std::memcmp(data.data(), magic.data(), magic.size()) != 0)
        throw EXRError::notEXR();
    Header header;
    const std::uint32_t version = readUInt32LE(data, 4);
    header.tiled = (version & tiledBit) != 0;
    header.deep = (version & deepBit) != 0;
    header.multipart = (version & multipartBit) != 0;
    const auto size = static_cast<std::uint64_t>(data.size());
    std::uint64_t position = 8;
    for (;;) {
        if (position >= size)
            throw EXRError::corrupt(QStringLiteral("header"));
        // An empty name ends the list. In a multipart file this closes the first part's header, so
        // the result describes that part alone.
        if (data[static_cast<qsizetype>(position)] == '\0') {
            header.end = position + 1;
            return header;
        }
        const QString name = readCString(data, position);
        const QString type = readCString(data, position);
        if (size - position < 4)
            throw EXRError::corrupt(QStringLiteral("attr size"));
        const std::uint64_t valueSize = readUInt32LE(data, position);
        position += 4;
        // The size is read as unsigned, so a negative one shows up as a huge value and is refused
        // here, before the value is sliced.
        if (valueSize > size - position)
            throw EXRError::corrupt(QStringLiteral("attr data"));
        applyAttribute(header, name, type,
                       data.sliced(static_cast<qsizetype>(position), static_cast<qsizetype>(valueSize)));
        position += valueSize;
    }
}

QString compressionName(int code)
{
    // The index is the compression code, so the order of the names must not change.
    static const std::array<const char*, 10> names{"NONE", "RLE",  "ZIPS", "ZIP",  "PIZ",
                                                   "PXR24", "B44", "B44A", "DWAA", "DWAB"};
    // Clamping keeps the index within the table for any int: -1 gives "NONE" and 12 gives "DWAB".
    return QString::fromLatin1(names[static_cast<std::size_t>(std::clamp(code, 0, 9))]);
}

// Looks at four bytes only, so a true result does not promise that readHeader will accept the
// file.
bool isOpenEXR(const QByteArray& path)
{
    QFile file;
    if (!openForReading(file, path))
        return false;
    const QByteArray head = file.read(4);
    return head.size() == 4 && std::memcmp(head.data(), magic.data(), magic.size()) == 0;
}

const QSet<QString>& extensions()
{
    // Built on the first call and kept for the rest of the program, so the reference stays valid.
    // Entries have no leading dot, and lookups are case-sensitive.
    static const QSet<QString> known{QStringLiteral("exr"), QStringLiteral("sxr"), QStringLiteral("mxr")};
    return known;
}

} // namespace tarnwick::EXR
