/*
 * Makes test data for an EXR reader in two ways. A block built by hand goes through predicted
 * first and deflated second, each taking bytes and returning new ones. A whole picture instead
 * comes from a callback: its values fill one memory plane per channel, and the OpenEXR library
 * encodes the planes into a file. Nothing is kept between calls.
 */
#include "support/ExrFiles.h"

#include <ImfTiledOutputFile.h>

#include <half.h>

#include <zlib.h>

#include <cstring>

namespace tarnwick::test::exr {

QByteArray predicted(const QByteArray& raw)
{
    // Bytes 1 2 3 4 are regrouped as 1 3 2 4 and come out as 1 130 127 130.
    QByteArray split;
    for (qsizetype i = 0; i < raw.size(); i += 2)
        split += raw[i];
    for (qsizetype i = 1; i < raw.size(); i += 2)
        split += raw[i];
    QByteArray out = split;
    // Differences are read from split, not from out, whose earlier bytes are already replaced. The
    // first byte stays as it is, and the rest wrap modulo 256 around a bias of 128.
    for (qsizetype i = 1; i < split.size(); ++i)
        out[i] = char(static_cast<unsigned char>(split[i]) - static_cast<unsigned char>(split[i - 1]) + 128);
    return out;
}

QByteArray deflated(const QByteArray& raw)
{
    // Goes in as the buffer's capacity for the worst case and comes back as the stream's real
    // length, to which the buffer is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.resize(qsizetype(size));
    return out;
}

void writePicture(const QString& path, int width, int height, const std::vector<WrittenChannel>& channels,
                  Imf::Compression compression, const std::function<double(int, int, int)>& sample, int xMin,
                  int yMin, bool tiled)
{
    // Both corners are inclusive: width 4 from xMin 10 covers 10 to 13.
    const Imath::Box2i window({xMin, yMin}, {xMin + width - 1, yMin + height - 1});
    Imf::Header header(window, window, 1, {0, 0}, 1, Imf::INCREASING_Y, compression);
    if (tiled)
        header.setTileDescription(Imf::TileDescription(16, 16, Imf::ONE_LEVEL));
    std::vector<std::vector<char>> storage;
    Imf::FrameBuffer frame;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        header.channels().insert(channels[c].name, Imf::Channel(channels[c].type));
        const std::size_t bytes = channels[c].type == Imf::HALF ? 2 : 4;
        // The frame buffer keeps raw pointers into these planes, so storage must live until the
        // file is written. Growing storage moves the inner vectors but leaves their heap blocks in
        // place.
        std::vector<char>& plane = storage.emplace_back(std::size_t(width) * std::size_t(height) * bytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                char* at = plane.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * bytes;
                const double value = sample(int(c), x, y);
                if (channels[c].type == Imf::HALF) {
                    const half h(static_cast<float>(value));
                    const unsigned short bits = h.bits();
                    std::memcpy(at, &bits, 2);
                } else if (channels[c].type == Imf::UINT) {
                    const auto v = static_cast<unsigned int>(value);
                    std::memcpy(at, &v, 4);
                } else {
                    const auto f = static_cast<float>(value);
                    std::memcpy(at, &f, 4);
                }
            }
        // Make is given the window so that the plane's first byte stands for pixel (xMin, yMin),
        // not (0, 0).
        frame.insert(channels[c].name, Imf::Slice::Make(channels[c].type, plane.data(), window, bytes));
    }
    const QByteArray name = path.toLocal8Bit();
    if (tiled) {
        Imf::TiledOutputFile file(name.constData(), header);
        file.setFrameBuffer(frame);
        // Tile ranges include their last index, hence the minus one.
        file.writeTiles(0, file.numXTiles() - 1, 0, file.numYTiles() - 1);
    } else {
        Imf::OutputFile file(name.constData(), header);
        file.setFrameBuffer(frame);
        file.writePixels(height);
    }
}

} // namespace tarnwick::test::exr
