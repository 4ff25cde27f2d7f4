/*
 * Turns a DPX or Cineon file into rows of float RGBA. readDPXOrCineon filters by extension and
 * length, then lets the first four bytes choose both the header reader and its byte order. The
 * header readers take the data offset, size and bit depth from fixed positions, refuse an
 * impossible size and hand over to decodeDPXPixels, which both formats share. That function checks
 * the whole sample range against the data before it allocates, so its loops read without further
 * tests.
 */
#include "media/images/FilmFrames.h"

#include "media/images/ByteFields.h"
#include "media/images/ExrError.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

namespace tarnwick {
namespace {

// The largest frame decoded: its buffer of four floats a pixel stays
// within about 3 GB.
constexpr std::uint64_t maximumPixels = 199'999'999;
// A file this long or shorter cannot hold a DPX or Cineon header and data.
constexpr qint64 smallestFile = 2048;

// These are the first four bytes as readUInt32LE returns them, so the constant that matches also
// tells the byte order of the other fields.
constexpr std::uint32_t dpxBigEndian = 0x58504453;      // "SDPX" in the file
constexpr std::uint32_t dpxLittleEndian = 0x53445058;   // "XPDS" in the file
constexpr std::uint32_t cineonBigEndian = 0xD75F2A80;   // 80 2A 5F D7 in the file
constexpr std::uint32_t cineonLittleEndian = 0x802A5FD7;

std::uint32_t readUInt32(QByteArrayView data, std::uint64_t offset, bool bigEndian)
{
    // A field outside the data reads as 0 in either order, so a missing width or height is then
    // refused by sizeFits.
    const std::uint32_t value = EXR::readUInt32LE(data, offset);
    return bigEndian ? qbswap(value) : value;
}

// Does no bounds check: both bytes must lie inside `data`, which callers establish beforehand.
std::uint16_t readUInt16(QByteArrayView data, std::uint64_t offset, bool bigEndian)
{
    const auto first = static_cast<std::uint8_t>(data[offset]);
    const auto second = static_cast<std::uint8_t>(data[offset + 1]);
    return bigEndian ? static_cast<std::uint16_t>(first << 8 | second)
                     : static_cast<std::uint16_t>(second << 8 | first);
}

std::uint8_t byteAt(QByteArrayView data, std::uint64_t offset)
{
    // The 0 for a missing byte is no valid DPX bit size, so the decoder refuses it.
    return offset < static_cast<std::uint64_t>(data.size()) ? static_cast<std::uint8_t>(data[offset]) : 0;
}

bool sizeFits(std::uint32_t width, std::uint32_t height)
{
    // Both factors are below 2^32, so their product fits 64 bits.
    return width != 0 && height != 0
           && static_cast<std::uint64_t>(width) * height <= maximumPixels;
}

int dpxChannels(std::uint8_t descriptor)
{
    switch (descriptor) {
    case 1: // red
    case 6: // luminance
        return 1;
    case 51: // RGBA
        return 4;
    default:
        return 3;
    }
}

// Bytes the samples take from the data offset on.
std::uint64_t sampleBytes(std::uint64_t samples, int bits)
{
    switch (bits) {
    case 8:
        return samples;
    case 10:
        // A partly filled last word still counts whole: 4 samples need 4 * (6 / 3) = 8 bytes.
        return 4 * ((samples + 2) / 3);
    default:
        // Samples of 12 and 16 bits each occupy a two-byte unit.
        return 2 * samples;
    }
}

} // namespace

FilmFrame decodeDPXPixels(QByteArrayView data, std::uint64_t offset, std::uint32_t width,
                          std::uint32_t height, int channels, int bits, int packing, bool bigEndian)
{
    // Must come first: sampleBytes and the switch below treat any size they do not list as a
    // two-byte one.
    if (bits != 8 && bits != 10 && bits != 12 && bits != 16)
        throw EXR::EXRError::unsupported(QStringLiteral("DPX %1-bit").arg(bits));
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    const std::uint64_t samples = pixels * static_cast<std::uint64_t>(channels);
    // Checked before the buffer exists: a small file may claim a huge frame.
    const auto length = static_cast<std::uint64_t>(data.size());
    // The offset is tested first, since length - offset would wrap if it lay past the end.
    if (offset > length || sampleBytes(samples, bits) > length - offset)
        throw EXR::EXRError::corrupt(QStringLiteral("dpx data"));

    FilmFrame frame;
    // A size that passed sizeFits has no side above 199,999,999, so it fits an int.
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    // Filling with 1 makes the picture opaque; place() writes alpha only when there are four
    // channels.
    frame.rgba.assign(pixels * 4, 1.0f);
    float* const rgba = frame.rgba.data();
    // Maps a running sample number to its slot: with 3 channels, sample 7 is pixel 2, channel 1,
    // so it lands at rgba[9]. A single channel is spread over red, green and blue to give gray.
    const auto place = [&](std::uint64_t sample, float value) {
        const std::uint64_t pixel = sample / channels;
        const auto channel = static_cast<int>(sample % channels);
        float* const at = rgba + pixel * 4;
        if (channels == 1) {
            at[0] = at[1] = at[2] = value;
        } else if (channel < 3 || channels == 4) {
            at[channel] = value;
        }
    };
    const char* const base = data.data() + offset;
    switch (bits) {
    case 8:
        for (std::uint64_t sample = 0; sample < samples; ++sample)
            place(sample, static_cast<std::uint8_t>(base[sample]) / 255.0f);
        break;
    case 10: {
        // Three samples to a word, running on across pixels.
        const int shifts[3] = {packing == 2 ? 0 : 22, packing == 2 ? 10 : 12, packing == 2 ? 20 : 2};
        for (std::uint64_t sample = 0; sample < samples; ++sample) {
            // Sample 4 is the second in word 1: bits 10 to 19 when packing is 2, bits 12 to 21
            // otherwise.
            const std::uint32_t word = bigEndian ? qFromBigEndian<std::uint32_t>(base + 4 * (sample / 3))
                                                 : qFromLittleEndian<std::uint32_t>(base + 4 * (sample / 3));
            place(sample, ((word >> shifts[sample % 3]) & 0x3FF) / 1023.0f);
        }
        break;
    }
    case 12:
        for (std::uint64_t sample = 0; sample < samples; ++sample) {
            const std::uint16_t unit = readUInt16(data, offset + 2 * sample, bigEndian);
            // Non-zero packing puts the sample in the upper 12 bits, so 0xFFF0 becomes 4095 and
            // then 1.0; with packing 0 it is in the lower 12 and the rest is masked off.
            place(sample, (packing != 0 ? unit >> 4 : unit & 0xFFF) / 4095.0f);
        }
        break;
    default:
        for (std::uint64_t sample = 0; sample < samples; ++sample)
            place(sample, readUInt16(data, offset + 2 * sample, bigEndian) / 65535.0f);
        break;
    }
    return frame;
}

FilmFrame readDPXHeader(QByteArrayView data, bool bigEndian)
{
    const std::uint32_t offset = readUInt32(data, 4, bigEndian);
    const std::uint32_t width = readUInt32(data, 772, bigEndian);
    const std::uint32_t height = readUInt32(data, 776, bigEndian);
    if (!sizeFits(width, height))
        throw EXR::EXRError::corrupt(QStringLiteral("dpx size"));
    const int channels = dpxChannels(byteAt(data, 800));
    const int bits = byteAt(data, 803);
    // Needs bytes 804 and 805, because readUInt16 does not test the range itself.
    const int packing = data.size() > 805 ? readUInt16(data, 804, bigEndian) : 0;
    return decodeDPXPixels(data, offset, width, height, channels, bits, packing, bigEndian);
}

FilmFrame readCineonHeader(QByteArrayView data, bool bigEndian)
{
    const std::uint32_t offset = readUInt32(data, 4, bigEndian);
    const std::uint32_t width = readUInt32(data, 200, bigEndian);
    const std::uint32_t height = readUInt32(data, 204, bigEndian);
    if (!sizeFits(width, height))
        throw EXR::EXRError::corrupt(QStringLiteral("cineon size"));
    // A depth of 0 is taken as 10 bits. The packing passed on is 1, which selects the word layout
    // with its two spare bits at the bottom.
    const int bits = byteAt(data, 198);
    return decodeDPXPixels(data, offset, width, height, 3, bits == 0 ? 10 : bits, 1, bigEndian);
}

std::optional<FilmFrame> readDPXOrCineon(const QUrl& url)
{
    // Decided from the name alone, so files with other extensions are not even opened.
    const QString extension = QFileInfo(url.fileName()).suffix().toLower();
    if (extension != QLatin1String("dpx") && extension != QLatin1String("cin"))
        return std::nullopt;
    QFile file;
    if (!openForReading(file, nativePath(url))) {
        // Saved at once, before another call can overwrite errno.
        const int code = errno;
        throw PosixError(code, errorReason(code));
    }
    const qint64 size = file.size();
    if (size <= smallestFile)
        return std::nullopt;
    // Declared here so that it, like `file`, outlives the view for the whole decode; the returned
    // frame holds its own floats.
    QByteArray copy;
    const std::optional<QByteArrayView> content = mappedContent(file, copy);
    if (!content)
        throw PosixError(EIO, errorReason(EIO));
    const QByteArrayView data = *content;
    switch (EXR::readUInt32LE(data, 0)) {
    case dpxBigEndian:
        return readDPXHeader(data, true);
    case dpxLittleEndian:
        return readDPXHeader(data, false);
    case cineonBigEndian:
        return readCineonHeader(data, true);
    case cineonLittleEndian:
        return readCineonHeader(data, false);
    default:
        return std::nullopt;
    }
}

} // namespace tarnwick
