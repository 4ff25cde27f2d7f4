/*
 * Decodes the scan-line blocks of an EXR file into one float plane per channel. decodeScanlines
 * sizes the picture, has checkBlocks turn the offset table into Blocks that fit the file, and then
 * runs blockBytes and scatter for each block on several threads. The threads write the shared
 * planes without a lock, which works because checkBlocks refuses blocks with common rows; failures
 * go through the locked FailureSlot. The checks come before the planes are made, so a short file
 * that claims a huge picture is refused cheaply.
 */
#include "media/formats/ExrScanlines.h"

#include "media/formats/ExrCodecs.h"
#include "media/formats/ExrHeader.h"
#include "media/images/ByteFields.h"
#include "media/images/ExrError.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <mutex>
#include <numeric>
#include <optional>

namespace tarnwick::EXR {

namespace {

enum Compression { none = 0, rle = 1, zips = 2, zip = 3, pxr24 = 5 };

// The most bytes one byte of a block's data can become under each
// compression, to refuse a block that cannot hold its lines before the
// planes are made.
std::uint64_t expansionBound(int code)
{
    // An RLE run of two bytes gives at most 128, hence 64 for one. Deflate stays near 1032 to 1 at
    // best, and the factor 2 leaves room for PXR24, where the three bytes kept of a float become
    // four again after inflating.
    switch (code) {
    case rle:
        return 64;
    case zips:
    case zip:
    case pxr24:
        return 1032 * 2;
    default:
        return 1;
    }
}

// One block's place, as checked before decoding.
struct Block {
    std::uint64_t dataStart = 0;
    std::uint64_t dataSize = 0;
    // Counted from the top of the data window, not in the file's own y.
    std::int64_t firstRow = 0;
    std::int64_t lines = 0;
};

// The first failure in table order, whichever thread met it first.
class FailureSlot {
public:
    void store(std::size_t block, const EXRError& error)
    {
        const std::lock_guard lock(mutex_);
        // With blocks 7, 3 and 5 failing in that order, 3 replaces 7 and 5 is ignored, so the
        // report does not depend on thread timing.
        if (!error_ || block < block_) {
            error_ = error;
            block_ = block;
        }
    }
    // Reads without the lock, so call it once the worker threads are done.
    const std::optional<EXRError>& failure() const { return error_; }

private:
    std::mutex mutex_;
    std::optional<EXRError> error_;
    std::size_t block_ = 0;
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t lineBytes = 0;
    int compression = 0;
};

std::vector<Block> checkBlocks(QByteArrayView data, const Header& header, const Layout& layout)
{
    const auto fileSize = static_cast<std::uint64_t>(data.size());
    const std::int64_t perBlock = linesPerBlock(layout.compression);
    // Rounded up: 1080 rows in blocks of 16 make 1095 / 16 = 68 blocks, the last with 8 rows.
    const auto count = static_cast<std::uint64_t>((layout.height + perBlock - 1) / perBlock);
    // Dividing the space left by 8 avoids multiplying the count, and header.end is tested first so
    // that the subtraction cannot wrap.
    if (header.end > fileSize || count > (fileSize - header.end) / 8)
        throw EXRError::corrupt(QStringLiteral("offset table"));
    std::vector<Block> blocks(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto* entry = data.data() + header.end + i * 8;
        const auto start = qFromLittleEndian<std::uint64_t>(entry);
        if (start > fileSize || fileSize - start < 8)
            throw EXRError::corrupt(QStringLiteral("chunk offset"));
        const auto y = static_cast<std::int32_t>(readUInt32LE(data, start));
        const std::uint64_t size = readUInt32LE(data, start + 4);
        // Widened to 64 bits so that extreme y values cannot overflow; a chunk at y 6 in a window
        // starting at −10 is row 16.
        const std::int64_t row = std::int64_t{y} - header.dataWindow.y;
        if (size > fileSize - start - 8 || row < 0 || row >= layout.height)
            throw EXRError::corrupt(QStringLiteral("chunk"));
        Block& block = blocks[i];
        block.dataStart = start + 8;
        block.dataSize = size;
        block.firstRow = row;
        block.lines = std::min(layout.height - row, perBlock);
        const std::uint64_t expected = static_cast<std::uint64_t>(block.lines) * layout.lineBytes;
        // size comes from 32 bits, so the product fits. For ZIP, 400 stored bytes could give at
        // most 400 × 2064 + 64 = 825,664, too few for 1,000,000 expected. A size equal to the
        // expected one means raw data and passes.
        if (size != expected && size * expansionBound(layout.compression) + 64 < expected)
            throw EXRError::corrupt(QStringLiteral("short chunk"));
    }
    // Each row belongs to one block, so no two threads write it.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Only a list of indices is sorted, so blocks stays in table order for the failure report.
    // Once sorted, comparing neighbours finds any overlap, such as rows 0 and 8 with 16 lines
    // each.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return blocks[a].firstRow < blocks[b].firstRow; });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const Block& before = blocks[order[k - 1]];
        if (blocks[order[k]].firstRow < before.firstRow + before.lines)
            throw EXRError::corrupt(QStringLiteral("overlapping chunks"));
    }
    return blocks;
}

// Each thread's buffers for the blocks it decodes, kept from block to block
// so that large blocks do not map and unmap fresh memory every time.
struct Scratch {
    std::vector<char> inflated;
    std::vector<char> plain;
    // Keeps a decoder's returned bytes alive while the view of them is in use.
    QByteArray other;
};

// The view points into data or into scratch, so it holds only until the next call with the same
// scratch.
QByteArrayView blockBytes(QByteArrayView data, const Block& block, const Header& header, const Layout& layout,
                          Scratch& scratch)
{
    const QByteArrayView stored = data.sliced(static_cast<qsizetype>(block.dataStart),
                                              static_cast<qsizetype>(block.dataSize));
    const std::uint64_t expected = static_cast<std::uint64_t>(block.lines) * layout.lineBytes;
    // A block that compression would not make smaller is stored as it is.
    if (block.dataSize == expected)
        return stored;
    switch (layout.compression) {
    case none:
        throw EXRError::corrupt(QStringLiteral("uncompressed chunk size"));
    case rle:
        scratch.other = decodeRLE(stored, expected);
        return scratch.other;
    case zips:
    case zip:
        scratch.inflated.resize(expected);
        scratch.plain.resize(expected);
        zlibInflateInto(stored, scratch.inflated.data(), expected);
        unpredictAndInterleaveInto(scratch.inflated.data(), expected, scratch.plain.data());
        return {scratch.plain.data(), static_cast<qsizetype>(expected)};
    case pxr24:
        scratch.other = decodePXR24(stored, header, static_cast<std::uint64_t>(block.lines));
        return scratch.other;
    default:
        throw EXRError::unsupported(compressionName(layout.compression));
    }
}

// Every half's float, looked up per sample instead of worked out.
const std::vector<float>& halfFloats()
{
    // Built once, on first use; C++ makes threads that arrive meanwhile wait for it.
    static const std::vector<float> table = [] {
        std::vector<float> floats(0x10000);
        for (std::uint32_t bits = 0; bits < 0x10000; ++bits)
            floats[bits] = halfToFloat(static_cast<std::uint16_t>(bits));
        return floats;
    }();
    return table;
}

void scatter(QByteArrayView bytes, const Block& block, const Header& header, const Layout& layout,
             const std::vector<float*>& planes)
{
    const auto width = static_cast<std::size_t>(layout.width);
    // Runs through the whole block without being reset: each row holds all samples of the first
    // channel, then of the next, in header order. The caller must supply lines × lineBytes bytes,
    // since no bound is checked here.
    const char* in = bytes.constData();
    const float* halves = halfFloats().data();
    for (std::int64_t line = 0; line < block.lines; ++line) {
        const std::size_t rowStart = static_cast<std::size_t>(block.firstRow + line) * width;
        for (std::size_t c = 0; c < header.channels.size(); ++c) {
            float* out = planes[c] + rowStart;
            switch (header.channels[c].type) {
            case EXRImage::Channel::PixelType::uint:
                for (std::size_t x = 0; x < width; ++x, in += 4)
                    out[x] = static_cast<float>(qFromLittleEndian<std::uint32_t>(in));
                break;
            case EXRImage::Channel::PixelType::half:
                for (std::size_t x = 0; x < width; ++x, in += 2)
                    out[x] = halves[qFromLittleEndian<std::uint16_t>(in)];
                break;
            case EXRImage::Channel::PixelType::float_:
                for (std::size_t x = 0; x < width; ++x, in += 4)
                    out[x] = std::bit_cast<float>(qFromLittleEndian<std::uint32_t>(in));
                break;
            }
        }
    }
}

} // namespace

int linesPerBlock(int code)
{
    static constexpr int lines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
    // The clamp keeps the index inside the table, so a negative code gives 1 line.
    return lines[std::clamp(code, 0, 9)];
}

EXRImage decodeScanlines(QByteArrayView data, const Header& header)
{
    Layout layout;
    layout.width = header.dataWindow.w;
    layout.height = header.dataWindow.h;
    layout.compression = header.compression;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > maxPixels
        || layout.width * layout.height > maxPixels)
        throw EXRError::corrupt(QStringLiteral("size"));
    const auto pixels = static_cast<std::uint64_t>(layout.width * layout.height);
    // 16384 × 16384 pixels in 4 channels take exactly 4 GiB and pass; a fifth channel is refused.
    if (pixels * header.channels.size() * 4 > planeBudget)
        throw EXRError::unsupported(QStringLiteral("image too large"));
    for (const EXRImage::Channel& channel : header.channels)
        layout.lineBytes += static_cast<std::uint64_t>(channel.sampleBytes()) * static_cast<std::uint64_t>(layout.width);

    const std::vector<Block> blocks = checkBlocks(data, header, layout);

    std::vector<std::vector<float>> storage(header.channels.size());
    std::vector<float*> planes;
    for (std::vector<float>& plane : storage) {
        plane.assign(pixels, 0.0F);
        planes.push_back(plane.data());
    }
    FailureSlot slot;
    std::vector<std::size_t> indices(blocks.size());
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    // Returns after the last block is done, so the slot and the planes can be read without a lock
    // afterwards. Errors are caught inside each call, which lets the other blocks run and the
    // earliest damaged one be chosen.
    QtConcurrent::blockingMap(indices, [&](std::size_t i) {
        try {
            thread_local Scratch scratch;
            const QByteArrayView bytes = blockBytes(data, blocks[i], header, layout, scratch);
            // The RLE and PXR24 decoders return arrays of their own length, so this check is what
            // keeps scatter within its input.
            if (static_cast<std::uint64_t>(bytes.size()) < static_cast<std::uint64_t>(blocks[i].lines) * layout.lineBytes)
                throw EXRError::corrupt(QStringLiteral("short chunk"));
            scatter(bytes, blocks[i], header, layout, planes);
        } catch (const EXRError& error) {
            slot.store(i, error);
        } catch (const std::exception& error) {
            slot.store(i, EXRError::corrupt(QString::fromLocal8Bit(error.what())));
        }
    });
    if (slot.failure())
        throw *slot.failure();

    EXRImage image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.dataWindow = header.dataWindow;
    image.displayWindow = header.displayWindow;
    image.channels = header.channels;
    image.compression = compressionName(header.compression);
    image.pixelAspect = header.pixelAspect;
    image.framesPerSecond = header.fps;
    image.attributes = header.attributes;
    for (std::size_t c = 0; c < header.channels.size(); ++c)
        image.planes.insert(header.channels[c].name, std::move(storage[c]));
    image.decoder = QStringLiteral("native");
    return image;
}

} // namespace tarnwick::EXR
