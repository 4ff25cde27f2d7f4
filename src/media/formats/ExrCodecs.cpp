/*
 * Turns compressed OpenEXR blocks back into plain sample bytes, and single half values into
 * floats. DEFLATE data goes through one inflate loop that fills either a caller's buffer or a
 * freshly made one. PXR24 blocks use that loop first and then rebuild their samples from
 * differences, while run-length data is expanded and passed on to the step that undoes the
 * predictor and interleaves the halves. The functions keep no state between calls, and a size that
 * does not agree with the input ends in an EXRError.
 */
#include "media/formats/ExrCodecs.h"

#include "media/formats/ExrHeader.h"
#include "media/images/ExrError.h"

#include <zlib.h>

#include <bit>
#include <limits>

namespace tarnwick::EXR {

namespace {

// DEFLATE cannot expand a byte of input into more than about 1032 bytes of
// output; a size beyond that bound is a lie told before any byte is read.
constexpr std::uint64_t deflateRatio = 1032;
constexpr std::uint64_t deflateSlack = 64;

// The bytes start uninitialized, so a caller must write every one of them or throw before the
// buffer is handed on.
QByteArray sizedBuffer(std::uint64_t size)
{
    // QByteArray counts in signed qsizetype; without this test a larger 64-bit size would change
    // its value in the cast below.
    if (size > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max()))
        throw EXRError::corrupt(QStringLiteral("size"));
    return QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
}

QString lengthDetail(const char* what, std::uint64_t produced, std::uint64_t size)
{
    return QStringLiteral("%1 %2 \u2260 %3").arg(QLatin1String(what)).arg(produced).arg(size);
}

} // namespace

namespace {

// A size no stream of this length can reach is refused before the caller
// makes room for it.
void checkInflatable(QByteArrayView data, std::uint64_t size)
{
    // Two bytes are the zlib head, so at least one byte of DEFLATE must follow. With 100 bytes of
    // input the limit is 98 * 1032 + 64 = 101200 bytes of output.
    if (data.size() < 3 || size > static_cast<std::uint64_t>(data.size() - 2) * deflateRatio + deflateSlack)
        throw EXRError::corrupt(QStringLiteral("zlib"));
}

} // namespace

QByteArray zlibInflate(QByteArrayView data, std::uint64_t size)
{
    // Checked here although zlibInflateInto checks again, because the buffer is made in between.
    checkInflatable(data, size);
    QByteArray output = sizedBuffer(size);
    zlibInflateInto(data, output.data(), size);
    return output;
}

void zlibInflateInto(QByteArrayView data, char* out, std::uint64_t size)
{
    checkInflatable(data, size);
    const auto input = static_cast<std::uint64_t>(data.size() - 2);
    z_stream stream{};
    // The two-byte head is skipped and the rest read as raw DEFLATE, so a
    // writer's wrong Adler-32 does not cost a picture whose samples are whole.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw EXRError::corrupt(QStringLiteral("zlib"));
    // The cast only satisfies zlib's non-const pointer type; inflate reads the input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + 2));
    std::uint64_t inputLeft = input;
    std::uint64_t produced = 0;
    int status = Z_OK;
    // zlib counts in 32 bits; large blocks go through in slices.
    constexpr std::uint64_t slice = std::numeric_limits<uInt>::max();
    // Ends when the output is full, the input is used up or zlib reports anything but Z_OK.
    // next_out and avail_out are set again in each round, whereas next_in is advanced by zlib
    // itself and avail_in is refilled only once it reaches 0.
    while (status == Z_OK && produced < size) {
        if (stream.avail_in == 0) {
            if (inputLeft == 0)
                break;
            stream.avail_in = static_cast<uInt>(std::min(inputLeft, slice));
            inputLeft -= stream.avail_in;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out + produced);
        stream.avail_out = static_cast<uInt>(std::min(size - produced, slice));
        const uInt before = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
    }
    // Comes before the checks so that zlib's state is freed on the throwing paths too.
    inflateEnd(&stream);
    // Z_BUF_ERROR only means that no progress was possible, so a stream cut short falls through to
    // the length check, whose message gives both counts.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        throw EXRError::corrupt(QStringLiteral("zlib"));
    if (produced != size)
        throw EXRError::corrupt(lengthDetail("zlib length", produced, size));
}

QByteArray decodeRLE(QByteArrayView data, std::uint64_t size)
{
    // A run of two bytes yields at most 128; a larger claim is refused
    // before the buffer is made.
    if (size > static_cast<std::uint64_t>(data.size()) * 64)
        throw EXRError::corrupt(lengthDetail("rle length", 0, size));
    QByteArray output = sizedBuffer(size);
    std::uint64_t produced = 0;
    qsizetype position = 0;
    // Counts past the end without writing there, so that the error below can report the full
    // length the runs would have had.
    const auto put = [&](char byte) {
        if (produced < size)
            output[static_cast<qsizetype>(produced)] = byte;
        ++produced;
    };
    while (position < data.size()) {
        const auto count = static_cast<signed char>(data[position++]);
        if (count < 0) {
            // Widened before the sign is flipped. The count byte 0xFD is -3 and copies three
            // literal bytes; 0x80 is -128 and copies 128.
            const qsizetype literal = -static_cast<qsizetype>(count);
            if (data.size() - position < literal)
                throw EXRError::corrupt(QStringLiteral("rle"));
            for (qsizetype i = 0; i < literal; ++i)
                put(data[position + i]);
            position += literal;
        } else {
            if (position >= data.size())
                throw EXRError::corrupt(QStringLiteral("rle"));
            const char byte = data[position++];
            // The bound is inclusive: a count of 0 writes the byte once, and 127 writes it 128
            // times.
            for (int i = 0; i <= count; ++i)
                put(byte);
        }
    }
    if (produced != size)
        throw EXRError::corrupt(lengthDetail("rle length", produced, size));
    return unpredictAndInterleave(std::move(output));
}

// Within each line the channels follow one another, and each channel stores its bytes in planes:
// all the highest bytes, then all the next ones, and so on. The bytes at one x form the difference
// from the sample to its left. The sum starts at 0 for every channel of every line and wraps on
// purpose, as unsigned arithmetic allows.
QByteArray decodePXR24(QByteArrayView data, const Header& header, std::uint64_t lines)
{
    // A window whose corners are swapped has a negative width, which would become a huge number
    // once unsigned; it counts as 0 here.
    const auto width = static_cast<std::uint64_t>(std::max<std::int64_t>(header.dataWindow.w, 0));
    std::uint64_t packedLine = 0;
    std::uint64_t plainLine = 0;
    for (const EXRImage::Channel& channel : header.channels) {
        // A float takes 3 bytes packed and 4 plain. One half and one float channel at width 100
        // give 500 packed and 600 plain bytes per line.
        packedLine += (channel.type == EXRImage::Channel::PixelType::float_ ? 3 : channel.sampleBytes()) * width;
        plainLine += static_cast<std::uint64_t>(channel.sampleBytes()) * width;
    }
    const QByteArray packed = zlibInflate(data, lines * packedLine);
    QByteArray output = sizedBuffer(lines * plainLine);
    // Read as unsigned bytes, since a signed char of 0x80 or more would spread its sign bit over
    // the higher bytes when combined.
    const auto* in = reinterpret_cast<const unsigned char*>(packed.constData());
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    for (std::uint64_t line = 0; line < lines; ++line) {
        for (const EXRImage::Channel& channel : header.channels) {
            switch (channel.type) {
            case EXRImage::Channel::PixelType::uint: {
                std::uint32_t sum = 0;
                for (std::uint64_t x = 0; x < width; ++x) {
                    sum += (std::uint32_t{in[x]} << 24) | (std::uint32_t{in[width + x]} << 16)
                           | (std::uint32_t{in[2 * width + x]} << 8) | std::uint32_t{in[3 * width + x]};
                    for (int k = 0; k < 4; ++k)
                        *out++ = static_cast<unsigned char>(sum >> (8 * k));
                }
                in += 4 * width;
                break;
            }
            case EXRImage::Channel::PixelType::half: {
                std::uint16_t sum = 0;
                for (std::uint64_t x = 0; x < width; ++x) {
                    // Bytes 0x3C and 0x00 make the difference 0x3C00, which is 1.0 as a half; a
                    // following difference of 0 repeats that sample.
                    sum = static_cast<std::uint16_t>(sum + ((in[x] << 8) | in[width + x]));
                    *out++ = static_cast<unsigned char>(sum);
                    *out++ = static_cast<unsigned char>(sum >> 8);
                }
                in += 2 * width;
                break;
            }
            case EXRImage::Channel::PixelType::float_: {
                std::uint32_t sum = 0;
                for (std::uint64_t x = 0; x < width; ++x) {
                    // The three bytes fill the top 24 bits, so the low byte of the sum stays 0
                    // throughout the line.
                    sum += (std::uint32_t{in[x]} << 24) | (std::uint32_t{in[width + x]} << 16)
                           | (std::uint32_t{in[2 * width + x]} << 8);
                    for (int k = 0; k < 4; ++k)
                        *out++ = static_cast<unsigned char>(sum >> (8 * k));
                }
                in += 3 * width;
                break;
            }
            }
        }
    }
    return output;
}

QByteArray unpredictAndInterleave(QByteArray bytes)
{
    QByteArray output(bytes.size(), Qt::Uninitialized);
    unpredictAndInterleaveInto(bytes.data(), static_cast<std::uint64_t>(bytes.size()), output.data());
    return output;
}

void unpredictAndInterleaveInto(char* bytes, std::uint64_t size, char* out)
{
    if (size == 0)
        return;
    auto* t = reinterpret_cast<unsigned char*>(bytes);
    // Must run from front to back, as each byte builds on the one already restored before it.
    // Bytes 10, 130, 127 become 10, 12, 11; the cast keeps the result modulo 256.
    for (std::uint64_t i = 1; i < size; ++i)
        t[i] = static_cast<unsigned char>(t[i - 1] + t[i] - 128);
    const unsigned char* first = t;
    // With an odd size the first half is one byte longer. Five bytes a b c d e come out as a d b e
    // c, the last one written after the loop.
    const unsigned char* second = t + (size + 1) / 2;
    auto* o = reinterpret_cast<unsigned char*>(out);
    for (std::uint64_t i = 0; i + 1 < size; i += 2) {
        o[i] = *first++;
        o[i + 1] = *second++;
    }
    if (size % 2 != 0)
        o[size - 1] = *first;
}

float halfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = std::uint32_t{half & 0x8000U} << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fU;
    std::uint32_t mantissa = half & 0x3ffU;
    // Infinity has mantissa 0; a NaN keeps its mantissa bits, moved to the top of the wider field.
    if (exponent == 31)
        return std::bit_cast<float>(sign | 0x7f800000U | (mantissa << 13));
    // The exponent bias changes from 15 to 127, hence 112. The half 0x3C00 has exponent 15, which
    // becomes 127, the float 1.0.
    if (exponent != 0)
        return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
    if (mantissa == 0)
        return std::bit_cast<float>(sign);
    std::uint32_t shifts = 0;
    // A subnormal half is a normal float, so the mantissa is shifted until its leading one reaches
    // bit 9, where it becomes implicit. Mantissa 1 takes 9 shifts and gets exponent 103, which is
    // 2^-24. The loop ends because a mantissa of 0 has already returned.
    while ((mantissa & 0x200U) == 0) {
        mantissa <<= 1;
        ++shifts;
    }
    return std::bit_cast<float>(sign | ((112 - shifts) << 23) | ((mantissa & 0x1ffU) << 14));
}

} // namespace tarnwick::EXR
