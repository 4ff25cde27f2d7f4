#include "media/compressor/PictureCount.h"

#include "media/images/HeifImages.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStart = 0xD8;
constexpr unsigned char kEnd = 0xD9;
constexpr unsigned char kScan = 0xDA;

bool isStandalone(unsigned char code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD7); }

// Where the JPEG file that starts at `at` ends (one past its end marker), by
// walking its segments and the coded data between them; none when it does
// not end.
std::optional<qsizetype> jpegEnd(const QByteArray& data, qsizetype at)
{
    const auto byte = [&](qsizetype index) { return static_cast<unsigned char>(data[index]); };
    qsizetype index = at + 2;
    bool coded = false;
    while (index + 1 < data.size()) {
        if (byte(index) != kMarker) {
            if (!coded)
                return std::nullopt;
            ++index;  // coded picture data
            continue;
        }
        const unsigned char code = byte(index + 1);
        if (code == kMarker) {
            ++index;  // fill byte
        } else if (code == 0x00 || isStandalone(code)) {
            index += 2;  // stuffed byte or restart marker inside coded data
        } else if (code == kEnd) {
            return index + 2;
        } else {
            if (index + 3 >= data.size())
                return std::nullopt;
            const qsizetype length = (qsizetype(byte(index + 2)) << 8) | byte(index + 3);
            if (length < 2)
                return std::nullopt;
            // Segments are skipped whole, so a thumbnail inside Exif is never
            // counted as a picture of its own.
            index += 2 + length;
            coded = code == kScan;
        }
    }
    return std::nullopt;
}

int jpegCount(const QByteArray& data)
{
    int count = 0;
    qsizetype at = 0;
    while (at + 1 < data.size() && static_cast<unsigned char>(data[at]) == kMarker
           && static_cast<unsigned char>(data[at + 1]) == kStart) {
        ++count;
        const std::optional<qsizetype> end = jpegEnd(data, at);
        if (!end)
            break;
        at = *end;
        while (at < data.size() && data[at] == '\0')
            ++at;  // some writers pad between the pictures
    }
    return std::max(count, 1);
}

} // namespace

int pictureCount(const QByteArray& content, const QString& extension)
{
    if (extension == u"heic"_s || extension == u"heif"_s)
        return std::max(HeifImages::topLevelCount(content).value_or(1), 1);
    if (content.startsWith("\xFF\xD8"))
        return jpegCount(content);
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return std::max(QImageReader(&buffer).imageCount(), 1);
}

} // namespace tarnwick::Compressor
