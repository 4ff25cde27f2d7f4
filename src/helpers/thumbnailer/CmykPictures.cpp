/*
 * Reads the four inks of a CMYK TIFF, JPEG or Photoshop file and answers with a reduced picture as
 * JSON, or with a word for why there is none. cmykPicture picks the reader by the file's first
 * bytes. Each reader checks layout and size from the header before it allocates pixel rows, then
 * feeds a CmykArea row by row as 8-bit values where 0 means no ink. All of them return a Reading,
 * which answer turns into JSON.
 */
#include "helpers/thumbnailer/CmykPictures.h"

#include "media/images/CmykPicture.h"
#include "platform/files/NativeFile.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <QFile>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick::thumbnailer {
namespace {

// Why a picture gives no inks; the answer's "failure".
enum class Failure { large, broken, layout, unread };

// Holds either a picture or a failure; answer looks at the picture first, so the failure beside a
// picture has no effect. Width and height are the source's size, not the reduced one's.
struct Reading {
    std::optional<CmykPicture> picture;
    Failure failure = Failure::unread;
    qint64 width = 0;
    qint64 height = 0;
};

Reading failed(Failure failure, qint64 width = 0, qint64 height = 0)
{
    return {std::nullopt, failure, width, height};
}

// Refuses what would pass the raw limit, from the header's numbers alone.
bool fitsLimit(qint64 width, qint64 height, qint64 bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    // Dividing the limit avoids a product that could overflow. Were the limit 1000 bytes, 4 bytes
    // a pixel and 10 rows would allow a width of 1000 / 4 / 10 = 25.
    return width <= kRawLimit / bytesPerPixel / height;
}

std::uint8_t fromSixteen(unsigned value)
{
    // Rounds to the nearest step instead of cutting off: 65535 gives 255, 32768 gives 128, 128
    // gives 0 and 129 gives 1.
    return std::uint8_t((value * 255 + 32767) / 65535);
}

// TIFF.

void quiet(const char*, const char*, va_list) {}

Reading readTiff(const QFile& file, int side)
{
    // These handlers hold for the whole process. They silence libtiff's printed messages; failures
    // are noticed from return values instead.
    TIFFSetWarningHandler(quiet);
    TIFFSetErrorHandler(quiet);
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                               TIFFOpenOptionsFree);
    // Caps any single allocation libtiff makes from sizes the file states.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kRawLimit);
    // libtiff reads its header from where the descriptor stands.
    const int descriptor = ::dup(file.handle());
    if (descriptor < 0 || ::lseek(descriptor, 0, SEEK_SET) != 0)
        return failed(Failure::unread);
    // TIFFClose also closes the descriptor it was given, which is why it gets a duplicate and the
    // QFile keeps its own.
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFFdOpenExt(descriptor, "picture", "r", options.get()),
                                                      TIFFClose);
    if (!tiff)
        return failed(Failure::broken);
    // These values stand when a tag is absent. A missing photometric tag leaves 0, which is not
    // the separated kind, so the file is refused below.
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG, inks = INKSET_CMYK;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inks);
    // More than four samples are allowed, as for an alpha or spot channel; only the first four are
    // used.
    if (photometric != PHOTOMETRIC_SEPARATED || inks != INKSET_CMYK || samples < 4 || (bits != 8 && bits != 16))
        return failed(Failure::layout);
    if (!fitsLimit(width, height, qint64(samples) * (bits / 8)))
        return failed(Failure::large, width, height);

    CmykArea area(width, height, side);
    // Separate planes hold one ink each and are read in four passes; interleaved data needs one
    // pass with four inks a pixel.
    const int planes = planar == PLANARCONFIG_SEPARATE ? 4 : 1;
    const int inksARow = planes == 4 ? 1 : 4;
    // Interleaved pixels carry every sample; a plane one of them.
    const size_t stride = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
    const size_t sampleBytes = bits / 8;
    const size_t rowBytes = size_t(width) * stride * sampleBytes;
    std::vector<std::uint8_t> row(size_t(width) * 4);
    // One row of raw samples, as a scan line holds it, into the averaging.
    const auto feed = [&](uint32_t y, int plane, const std::uint8_t* raw) {
        for (size_t x = 0; x < width; ++x) {
            for (int ink = 0; ink < inksARow; ++ink) {
                // With five interleaved samples, pixel 2 starts at sample 10, and samples 10 to 13
                // are its inks; sample 14 is passed over. 16-bit samples can be read as native
                // numbers because libtiff has already put them in the machine's byte order.
                const size_t at = x * stride + size_t(ink);
                row[x * size_t(inksARow) + size_t(ink)] =
                    bits == 8 ? raw[at] : fromSixteen(reinterpret_cast<const uint16_t*>(raw)[at]);
            }
        }
        if (planes == 4)
            area.addInkRow(y, plane, row.data());
        else
            area.addRow(y, row.data());
    };

    if (!TIFFIsTiled(tiff.get())) {
        // Large enough for both what libtiff writes and what feed reads, in case the two sizes
        // differ.
        std::vector<std::uint8_t> line(std::max(size_t(std::max<tmsize_t>(TIFFScanlineSize(tiff.get()), 0)), rowBytes));
        for (int plane = 0; plane < planes; ++plane) {
            // Rows are read from the top down within each plane, since libtiff cannot jump freely
            // inside a compressed strip.
            for (uint32_t y = 0; y < height; ++y) {
                if (TIFFReadScanline(tiff.get(), line.data(), y, uint16_t(plane)) < 0)
                    return failed(Failure::broken);
                feed(y, plane, line.data());
            }
        }
        return {area.picture(), Failure::unread, width, height};
    }

    // Tiles are read a band of tile rows at a time, each band no taller
    // than the picture, so it holds no more than the picture's raw data.
    uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileLength);
    const tmsize_t tileBytes = TIFFTileSize(tiff.get());
    const size_t tileRowBytes = size_t(tileWidth) * stride * sampleBytes;
    // A tile side of zero would keep the loops below from moving on, and the copy steps through
    // the tile in rows of tileRowBytes, so the tile must hold tileLength of those.
    if (tileWidth == 0 || tileLength == 0 || tileBytes <= 0 || tileBytes > kRawLimit
        || size_t(tileBytes) < tileRowBytes * tileLength)
        return failed(Failure::broken);
    const uint32_t bandRows = std::min(tileLength, height);
    std::vector<std::uint8_t> tile(static_cast<size_t>(tileBytes));
    std::vector<std::uint8_t> band(rowBytes * bandRows);
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t top = 0; top < height; top += tileLength) {
            const uint32_t rows = std::min(tileLength, height - top);
            for (uint32_t left = 0; left < width; left += tileWidth) {
                if (TIFFReadTile(tiff.get(), tile.data(), left, top, 0, uint16_t(plane)) < 0)
                    return failed(Failure::broken);
                // Edge tiles are stored at full size with padding beyond the picture. At width 100
                // and tile width 64, the second tile starts at 64 and only 36 of its columns are
                // copied.
                const size_t columns = std::min(tileWidth, width - left);
                for (uint32_t y = 0; y < rows; ++y)
                    std::copy_n(tile.data() + y * tileRowBytes, columns * stride * sampleBytes,
                                band.data() + y * rowBytes + left * stride * sampleBytes);
            }
            // A picture row runs across several tiles, so rows are fed only after the whole band
            // has been filled.
            for (uint32_t y = 0; y < rows; ++y)
                feed(top + y, plane, band.data() + y * rowBytes);
        }
    }
    return {area.picture(), Failure::unread, width, height};
}

// JPEG.

struct JpegErrors {
    // Must stay the first member: jpegFailed gets a pointer to the manager and casts it back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    // libjpeg requires that its error handler does not return, so this jumps to the setjmp in
    // readJpeg.
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning means damaged or missing data that libjpeg would paint over:
// no inks to trust.
void jpegMessage(j_common_ptr info, int level)
{
    // libjpeg gives warnings a negative level; trace messages have zero or more and are dropped.
    if (level < 0)
        jpegFailed(info);
}

Reading readJpeg(QByteArrayView bytes, int side)
{
    // Zeroed so that the destroy after a jump also works when the create call itself failed.
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegMessage;
    // Everything the decoder holds is freed by its destroy, also on the
    // jump back, and nothing of ours with a destructor lives past setjmp.
    std::vector<std::uint8_t> row;
    std::optional<CmykArea> area;
    Reading reading;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return failed(Failure::broken);
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kRawLimit;
    // When the data ends early, libjpeg's memory source warns and supplies an end marker;
    // jpegMessage turns that warning into a failure, so a cut-off file gives no half-filled
    // picture.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return failed(Failure::layout);
    }
    if (!fitsLimit(info.image_width, info.image_height, 4)) {
        reading = failed(Failure::large, info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return reading;
    }
    // libjpeg converts YCCK to CMYK while decoding, so both colour spaces give the same rows
    // below.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    // Adobe's writers store each ink inverted, 255 meaning none.
    const bool inverted = info.saw_Adobe_marker;
    area.emplace(info.output_width, info.output_height, side);
    row.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which moves output_scanline on to the next row.
        const qint64 y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return failed(Failure::broken);
        }
        if (inverted) {
            for (std::uint8_t& value : row)
                value = std::uint8_t(255 - value);
        }
        area->addRow(y, row.data());
    }
    // Can still raise a warning and jump, so the picture is taken only once this has passed.
    jpeg_finish_decompress(&info);
    reading = {area->picture(), Failure::unread, info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return reading;
}

// Photoshop.

// Big-endian numbers from a view that may end early.
class Bytes {
public:
    explicit Bytes(QByteArrayView bytes) : bytes_(bytes) {}

    // Compares with what is left instead of adding to the position, so a huge count cannot
    // overflow. A failed skip or number leaves the position where it was.
    bool has(qint64 count) const { return count >= 0 && count <= bytes_.size() - at_; }
    qint64 at() const { return at_; }
    bool skip(qint64 count)
    {
        if (!has(count))
            return false;
        at_ += count;
        return true;
    }
    std::optional<quint32> number(int size)
    {
        if (!has(size))
            return std::nullopt;
        // Builds the value from the highest byte down: 00 00 01 2C gives 300. A quint32 holds at
        // most four bytes, so size must not pass 4.
        quint32 value = 0;
        for (int index = 0; index < size; ++index)
            value = value << 8 | std::uint8_t(bytes_[at_ + index]);
        at_ += size;
        return value;
    }
    // Skips a section that starts with its four-byte length.
    bool skipSection()
    {
        const std::optional<quint32> length = number(4);
        return length && skip(*length);
    }
    QByteArrayView view() const { return bytes_; }

private:
    QByteArrayView bytes_;
    qint64 at_ = 0;
};

// One PackBits row into `out`; false when the row's bytes run out before
// it is whole, or a run would pass its end.
bool unpackBits(QByteArrayView packed, std::vector<std::uint8_t>& out)
{
    size_t filled = 0;
    qsizetype at = 0;
    while (filled < out.size()) {
        if (at >= packed.size())
            return false;
        // A signed byte: 0 to 127 copies the next header + 1 bytes, -1 to -127 repeats the next
        // byte 1 - header times, and -128 does nothing. FE AA 02 80 00 2A unpacks to AA AA AA 80
        // 00 2A.
        const int header = std::int8_t(packed[at++]);
        if (header == -128)
            continue;
        if (header >= 0) {
            const size_t count = size_t(header) + 1;
            if (filled + count > out.size() || at + qsizetype(count) > packed.size())
                return false;
            std::copy_n(packed.data() + at, count, out.begin() + qsizetype(filled));
            at += qsizetype(count);
            filled += count;
        } else {
            const size_t count = size_t(1 - header);
            if (filled + count > out.size() || at >= packed.size())
                return false;
            std::fill_n(out.begin() + qsizetype(filled), count, std::uint8_t(packed[at++]));
            filled += count;
        }
    }
    return true;
}

Reading readPhotoshop(QByteArrayView bytes, int side)
{
    Bytes in(bytes);
    in.skip(4);
    const std::optional<quint32> version = in.number(2);
    in.skip(6);
    const std::optional<quint32> channels = in.number(2), height = in.number(4), width = in.number(4),
                                 depth = in.number(2), mode = in.number(2);
    // Checking the last field covers all before it. In a 20-byte file the width fails without
    // moving on, the depth takes the last two bytes and the mode finds none.
    if (!mode)
        return failed(Failure::broken);
    // Version 2 is the large document format, whose lengths are wider.
    if (*version != 1 || *mode != 4 || *channels < 4 || (*depth != 8 && *depth != 16))
        return failed(Failure::layout);
    const qint64 sampleBytes = *depth / 8;
    // Counts four channels however many the file has, as no others are unpacked.
    if (!fitsLimit(*width, *height, 4 * sampleBytes))
        return failed(Failure::large, *width, *height);
    // Three sections, each with its own length, stand between the header and the merged picture;
    // their content is not needed.
    if (!in.skipSection() || !in.skipSection() || !in.skipSection())
        return failed(Failure::broken);
    const std::optional<quint32> compression = in.number(2);
    if (!compression)
        return failed(Failure::broken);
    if (*compression > 1)
        return failed(Failure::layout);

    const qint64 rowBytes = qint64(*width) * sampleBytes;
    // Rows follow one another, all of one channel before the next; packed
    // rows are listed by their lengths first, for every channel.
    qint64 counts = in.at();
    qint64 start = counts;
    if (*compression == 1) {
        // Two bytes for each row of every channel, also those not read: 5 channels of 300 rows
        // list 3000 bytes, and the pixel data starts after them.
        const qint64 listed = qint64(*height) * *channels * 2;
        if (!in.skip(listed))
            return failed(Failure::broken);
        start = in.at();
    }
    // A second reader walks the list of lengths while start walks the packed rows. The list was
    // found whole above and has at least four channels, so a length is there for each row read.
    Bytes lengths(bytes);
    lengths.skip(counts);

    CmykArea area(*width, *height, side);
    std::vector<std::uint8_t> raw(static_cast<size_t>(rowBytes));
    std::vector<std::uint8_t> inks(static_cast<size_t>(*width));
    // The inks are the first four channels; further ones are left unread.
    for (int ink = 0; ink < 4; ++ink) {
        for (qint64 y = 0; y < *height; ++y) {
            const qint64 length = *compression == 0 ? rowBytes : qint64(*lengths.number(2));
            if (start + length > bytes.size())
                return failed(Failure::broken);
            const QByteArrayView stored = bytes.sliced(start, length);
            start += length;
            if (*compression == 0)
                std::copy(stored.begin(), stored.end(), raw.begin());
            else if (!unpackBits(stored, raw))
                return failed(Failure::broken);
            // Photoshop keeps CMYK inverted, 255 meaning no ink.
            for (size_t x = 0; x < inks.size(); ++x) {
                // 16-bit samples are stored high byte first and put together by hand, so the
                // machine's byte order does not matter: pixel 3 uses bytes 6 and 7.
                const std::uint8_t value = sampleBytes == 1 ? raw[x] : fromSixteen(unsigned(raw[2 * x]) << 8 | raw[2 * x + 1]);
                inks[x] = std::uint8_t(255 - value);
            }
            area.addInkRow(y, ink, inks.data());
        }
    }
    return {area.picture(), Failure::unread, *width, *height};
}

QJsonObject answer(const Reading& reading)
{
    if (reading.picture) {
        return {{"width", reading.picture->width},
                {"height", reading.picture->height},
                {"pixels", QString::fromLatin1(reading.picture->pixels.toBase64())}};
    }
    // Indexed by the Failure value, so the words must keep the order of the enum.
    static const char* const words[] = {"large", "broken", "layout", "unread"};
    QJsonObject failure{{"failure", words[int(reading.failure)]}};
    // Only this failure carries the source's size, which the reader knew from the header alone.
    if (reading.failure == Failure::large) {
        failure.insert("width", double(reading.width));
        failure.insert("height", double(reading.height));
    }
    return failure;
}

} // namespace

QJsonObject cmykPicture(const QByteArray& path, int side)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return answer(failed(Failure::unread));
    // libtiff reads a TIFF through its descriptor as it needs; the others
    // are read from the file mapped whole.
    const QByteArray head = file.peek(4);
    // peek leaves the file's position unchanged. The two signatures are the little-endian and
    // big-endian forms of classic TIFF; a BigTIFF has another number there, matches nothing below
    // and ends as layout.
    if (head == QByteArrayView("II*\0", 4) || head == QByteArrayView("MM\0*", 4))
        return answer(readTiff(file, side));
    QByteArray copy;
    const std::optional<QByteArrayView> bytes = mappedContent(file, copy);
    if (!bytes)
        return answer(failed(Failure::unread));
    if (bytes->startsWith("\xFF\xD8\xFF"))
        return answer(readJpeg(*bytes, side));
    if (bytes->startsWith("8BPS"))
        return answer(readPhotoshop(*bytes, side));
    return answer(failed(Failure::layout));
}

} // namespace tarnwick::thumbnailer
