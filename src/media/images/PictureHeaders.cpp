#include "media/images/PictureHeaders.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace tarnwick::PictureHeaders {

namespace {

// The heads of these formats hold their size within the first bytes; an
// OpenEXR header lists its attributes before the data window, a JPEG 2000
// file its boxes before the codestream.
constexpr qint64 kHeadBytes = 64 * 1024;
// A PSD header up to its width: signature, version, reserved bytes,
// channels, height and width.
constexpr qint64 kPsdHeadBytes = 26;

std::optional<QSize> positive(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return std::nullopt;
    return QSize(int(width), int(height));
}

quint32 bigEndian32(const QByteArray& head, qsizetype at)
{
    return qFromBigEndian<quint32>(head.constData() + at);
}

std::optional<QSize> psdSize(const QByteArray& head)
{
    if (head.size() < 26)
        return std::nullopt;
    return positive(bigEndian32(head, 18), bigEndian32(head, 14));
}

// Attributes follow the magic number and version: a name, a type name
// (both ending in a zero byte), a 32-bit length and the value; an empty name
// ends the header.
std::optional<QSize> exrSize(const QByteArray& head)
{
    qsizetype at = 8;
    while (at < head.size()) {
        const qsizetype nameEnd = head.indexOf('\0', at);
        if (nameEnd < 0 || nameEnd == at)
            return std::nullopt;
        const qsizetype typeEnd = head.indexOf('\0', nameEnd + 1);
        if (typeEnd < 0 || typeEnd + 5 > head.size())
            return std::nullopt;
        const QByteArray name = head.mid(at, nameEnd - at);
        const qint32 length = qFromLittleEndian<qint32>(head.constData() + typeEnd + 1);
        const qsizetype value = typeEnd + 5;
        if (length < 0 || value + length > head.size())
            return std::nullopt;
        if (name == "dataWindow" && length == 16) {
            const auto corner = [&](int index) { return qint64(qFromLittleEndian<qint32>(head.constData() + value + 4 * index)); };
            return positive(corner(2) - corner(0) + 1, corner(3) - corner(1) + 1);
        }
        at = value + length;
    }
    return std::nullopt;
}

// A bare codestream: SIZ follows the start marker; the picture is the grid
// less its offsets.
std::optional<QSize> codestreamSize(const QByteArray& head, qsizetype at)
{
    if (at + 24 > head.size() || head.mid(at, 4) != QByteArray("\xFF\x4F\xFF\x51", 4))
        return std::nullopt;
    return positive(qint64(bigEndian32(head, at + 8)) - bigEndian32(head, at + 16),
                    qint64(bigEndian32(head, at + 12)) - bigEndian32(head, at + 20));
}

// The boxes of a JP2 file, looking inside the header box for the image
// header (height, then width).
std::optional<QSize> jp2Size(const QByteArray& head, qsizetype at, qsizetype end)
{
    while (at + 8 <= end) {
        qint64 length = bigEndian32(head, at);
        const QByteArray type = head.mid(at + 4, 4);
        qsizetype body = at + 8;
        if (length == 1) {
            if (at + 16 > end)
                return std::nullopt;
            length = qint64(qFromBigEndian<quint64>(head.constData() + at + 8));
            body = at + 16;
        }
        const qsizetype boxEnd = length == 0 ? end : qsizetype(std::min<qint64>(at + length, end));
        if (boxEnd < body)
            return std::nullopt;
        if (type == "jp2h")
            return jp2Size(head, body, boxEnd);
        if (type == "ihdr" && body + 8 <= boxEnd)
            return positive(bigEndian32(head, body + 4), bigEndian32(head, body));
        if (type == "jp2c")
            return codestreamSize(head, body);
        at = boxEnd;
    }
    return std::nullopt;
}

// The image header chunk comes first, right after the signature.
std::optional<QSize> pngSize(const QByteArray& head)
{
    if (head.size() < 24 || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    return positive(bigEndian32(head, 16), bigEndian32(head, 20));
}

// The segments before the first frame header, each with its length; the
// frame header gives the height, then the width. None when the head ends
// first (a large metadata segment), the scan begins, or the bytes are no
// segments: the image reader decides then.
std::optional<QSize> jpegSize(const QByteArray& head)
{
    const auto byte = [&](qsizetype at) { return quint8(head.at(at)); };
    qsizetype at = 2;
    while (at + 1 < head.size()) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        while (at + 1 < head.size() && byte(at + 1) == 0xFF)
            ++at;
        if (at + 1 >= head.size())
            return std::nullopt;
        const quint8 marker = byte(at + 1);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || at + 4 > head.size())
            return std::nullopt;
        const qsizetype length = qFromBigEndian<quint16>(head.constData() + at + 2);
        // Frame headers: C0 to CF, less the tables of C4, C8 and CC.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 9 > head.size())
                return std::nullopt;
            return positive(qFromBigEndian<quint16>(head.constData() + at + 7),
                            qFromBigEndian<quint16>(head.constData() + at + 5));
        }
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<QSize> storedSize(const QByteArray& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    // The first bytes tell the formats read by hand; only those whose size
    // may lie further in have their whole head read.
    const QByteArray start = file.peek(kPsdHeadBytes);
    if (start.startsWith("8BPS"))
        return psdSize(start);
    if (start.startsWith(QByteArray("\x76\x2F\x31\x01", 4)))
        return exrSize(file.peek(kHeadBytes));
    if (start.startsWith(QByteArray("\x00\x00\x00\x0CjP  ", 8))) {
        const QByteArray head = file.peek(kHeadBytes);
        return jp2Size(head, 0, head.size());
    }
    if (start.startsWith(QByteArray("\xFF\x4F\xFF\x51", 4)))
        return codestreamSize(file.peek(kHeadBytes), 0);
    // The commonest pictures are read by hand too: an image reader looks up
    // its plugin afresh each time, under a lock all threads share.
    if (start.startsWith("\x89PNG\r\n\x1A\n"))
        if (const std::optional<QSize> size = pngSize(start))
            return size;
    if (start.startsWith("\xFF\xD8\xFF"))
        if (const std::optional<QSize> size = jpegSize(file.peek(kHeadBytes)))
            return size;
    // The file opened by descriptor has no name to guess its format by, so
    // the reader its extension names is asked first (sparing a probe of
    // every plugin), and the content decides only when that one cannot
    // read it.
    const auto sizeBy = [&file](const QByteArray& format) -> std::optional<QSize> {
        if (!file.seek(0))
            return std::nullopt;
        QImageReader reader(&file, format);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        return size.isValid() && !size.isEmpty() ? std::optional(size) : std::nullopt;
    };
    const QByteArray named = QFileInfo(pathText(path)).suffix().toLower().toLatin1();
    if (const std::optional<QSize> size = named.isEmpty() ? std::nullopt : sizeBy(named))
        return size;
    return sizeBy({});
}

} // namespace tarnwick::PictureHeaders
