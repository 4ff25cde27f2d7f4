#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <ImfChannelList.h>
#include <ImfCompression.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// OpenEXR files for the reader's tests: headers and blocks built byte by
// byte where a damaged file is the point, and whole pictures written by the
// OpenEXR library where a real file is.
namespace tarnwick::test::exr {

inline QByteArray u32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray u64(std::uint64_t value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray attribute(const QByteArray& name, const QByteArray& type, const QByteArray& value)
{
    return name + '\0' + type + '\0' + u32(std::uint32_t(value.size())) + value;
}

struct ChannelSpec {
    QByteArray name;
    std::uint32_t type = 1;  // 0 uint, 1 half, 2 float
    std::uint32_t xSampling = 1;
    std::uint32_t ySampling = 1;
};

inline QByteArray chlist(const std::vector<ChannelSpec>& channels)
{
    QByteArray value;
    for (const ChannelSpec& channel : channels)
        value += channel.name + '\0' + u32(channel.type) + QByteArray(4, '\0') + u32(channel.xSampling)
                 + u32(channel.ySampling);
    return value + '\0';
}

inline QByteArray box2i(std::int32_t xMin, std::int32_t yMin, std::int32_t xMax, std::int32_t yMax)
{
    return u32(std::uint32_t(xMin)) + u32(std::uint32_t(yMin)) + u32(std::uint32_t(xMax)) + u32(std::uint32_t(yMax));
}

inline QByteArray magicAndVersion(std::uint32_t version = 2)
{
    return QByteArray("\x76\x2f\x31\x01", 4) + u32(version);
}

// A header of the given attributes, closed by its zero byte.
inline QByteArray header(const QByteArray& attributes, std::uint32_t version = 2)
{
    return magicAndVersion(version) + attributes + '\0';
}

// A scan-line file by hand: a header for `channels`, `compression` and the
// data window, then the offset table and the chunks, each chunk's offset
// taken from where it lands unless `offsets` overrides them.
struct Chunk {
    Chunk(std::int32_t first, QByteArray bytes, std::optional<std::uint32_t> claimed = {})
        : y(first), data(std::move(bytes)), claimedSize(claimed)
    {
    }
    std::int32_t y;
    QByteArray data;
    std::optional<std::uint32_t> claimedSize;
};

inline QByteArray scanlineFile(const std::vector<ChannelSpec>& channels, int compression, QByteArray window,
                               const std::vector<Chunk>& chunks, std::vector<std::uint64_t> offsets = {})
{
    const QByteArray head = header(attribute("channels", "chlist", chlist(channels))
                                   + attribute("compression", "compression", QByteArray(1, char(compression)))
                                   + attribute("dataWindow", "box2i", window)
                                   + attribute("displayWindow", "box2i", window));
    std::uint64_t at = std::uint64_t(head.size()) + chunks.size() * 8;
    QByteArray body;
    std::vector<std::uint64_t> placed;
    for (const Chunk& chunk : chunks) {
        placed.push_back(at + std::uint64_t(body.size()));
        body += u32(std::uint32_t(chunk.y)) + u32(chunk.claimedSize.value_or(std::uint32_t(chunk.data.size())))
                + chunk.data;
    }
    if (offsets.empty())
        offsets = placed;
    QByteArray table;
    for (std::uint64_t offset : offsets)
        table += u64(offset);
    return head + table + body;
}

// The bytes of ZIP block data: the samples' bytes split into their even and
// odd halves, each byte stored as its difference to the one before.
QByteArray predicted(const QByteArray& raw);

// `raw` as a zlib stream.
QByteArray deflated(const QByteArray& raw);

struct WrittenChannel {
    const char* name;
    Imf::PixelType type;
};

// A picture written by the OpenEXR library at `path`: `width` × `height`
// pixels from (xMin, yMin), each channel's sample at (x, y) from `sample`
// (x and y counted from the data window's corner; a uint sample is
// the number itself, up to 4,294,967,295).
void writePicture(const QString& path, int width, int height, const std::vector<WrittenChannel>& channels,
                  Imf::Compression compression, const std::function<double(int channel, int x, int y)>& sample,
                  int xMin = 0, int yMin = 0, bool tiled = false);

} // namespace tarnwick::test::exr
