/*
 * Gets a viewable picture out of EPS bytes without running any PostScript. read first narrows the
 * data to its PostScript section, behind a DOS header if there is one, then tries the raster
 * described by an %ImageData line, the %%BeginPreview bitmap and finally the TIFF the DOS header
 * points to, which it passes on undecoded. A reader that returns none lets the next one try, while
 * a thrown ReadError ends the whole attempt. Both bitmap readers share hexBytes and greyWord and
 * produce opaque pixels with alpha in the top byte and red, green and blue below it.
 */
#include "media/formats/EPSImage.h"

#include "platform/text/Localization.h"

#include <QtEndian>

#include <algorithm>
#include <charconv>

namespace tarnwick::EPSImage {
namespace {

// Limits the search for the %ImageData line and the Decode array to the start of the section; the
// image data itself may begin anywhere in it.
constexpr qsizetype kImageDataTextBytes = 65'536;
// Preview lines beyond this many bytes are not seen, so a preview that runs past it comes out
// short and is refused.
constexpr qsizetype kPreviewTextBytes = 0x800000;
constexpr std::int64_t kMostPixels = 0x10000000;
constexpr qsizetype kDosHeaderBytes = 30;
constexpr char kDosMagic[] = "\xC5\xD0\xD3\xC6";

bool isLineBreak(char byte)
{
    // LF, VT, FF, CR and NEL: every line break a Latin-1 text can hold.
    return byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' || byte == char(0x85);
}

// The lines of a Latin-1 text; CR LF is one break. Empty lines are left in:
// no reader looks at them, since every line it wants starts with "%".
std::vector<QByteArrayView> linesOf(QByteArrayView text)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isLineBreak(text[at]))
            continue;
        lines.push_back(text.sliced(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    // A last line without a line break still counts.
    if (start < text.size())
        lines.push_back(text.sliced(start));
    return lines;
}

// Pieces of a line split at spaces, empty pieces dropped.
std::vector<QByteArrayView> piecesOf(QByteArrayView text)
{
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    // Runs one step past the end so that the end closes the last piece as a space would; the size
    // test comes first, so nothing is read there.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != ' ')
            continue;
        if (at > start)
            pieces.push_back(text.sliced(start, at - start));
        start = at + 1;
    }
    return pieces;
}

// A decimal integer with an optional sign, digits only, in 64 bits. Read in
// the C locale whatever the process's locale is.
std::optional<std::int64_t> decimal(QByteArrayView piece)
{
    // One sign at most: from_chars takes a "-" but not a "+".
    if (piece.startsWith('+')) {
        // A digit must follow the plus sign, otherwise "+-5" would be read as -5.
        piece = piece.sliced(1);
        if (piece.isEmpty() || piece.front() < '0' || piece.front() > '9')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    // The whole piece has to be used up, so "12x" is refused, as is a number too large for 64
    // bits.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

QByteArrayView prefix(QByteArrayView section, qsizetype bytes)
{
    return section.first(std::min(section.size(), bytes));
}

std::optional<QByteArrayView> firstLineStarting(QByteArrayView text, QByteArrayView start)
{
    for (const QByteArrayView line : linesOf(text)) {
        if (line.startsWith(start))
            return line;
    }
    return std::nullopt;
}

// Where the data after the token's line begins, or none without the token.
std::optional<qsizetype> dataStart(QByteArrayView section, const QByteArray& token)
{
    // The token must stand directly after a line break, which keeps the quoted copy inside the
    // %ImageData line from matching. A match after LF anywhere in the section wins over one after
    // CR.
    qsizetype found = section.indexOf(QByteArray('\n' + token));
    if (found < 0)
        found = section.indexOf(QByteArray('\r' + token));
    if (found < 0)
        return std::nullopt;
    // found is the line break before the token, hence the extra 1. The rest of the token's line is
    // skipped, then one line break (CR, LF or CR LF); whatever follows already belongs to the
    // data.
    qsizetype at = found + 1 + token.size();
    while (at < section.size() && section[at] != '\n' && section[at] != '\r')
        ++at;
    if (at < section.size() && section[at] == '\r')
        ++at;
    if (at < section.size() && section[at] == '\n')
        ++at;
    return at;
}

// The most bytes `available` encoded bytes can give: ASCII85's "z" stands
// for four, a hex pair for one.
std::int64_t mostDecodedBytes(std::int64_t encoding, std::int64_t available)
{
    // 1 is raw bytes, 2 is hex and 3 is ASCII85; imageData turns other values away before it asks.
    // The result is an upper bound only: ten ordinary ASCII85 characters give 8 bytes, yet the
    // bound is 40, so the caller has to check the size again after decoding.
    switch (encoding) {
    case 1: return available;
    case 2: return available / 2;
    default: return available * 4;
    }
}

int hexDigit(char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    return -1;
}

std::uint32_t greyWord(std::uint32_t grey)
{
    // The product copies the grey value into all three channels: 0x80 becomes 0xFF808080. The
    // value must not exceed 255, or it would carry into the next channel.
    return 0xFF000000u + grey * 0x010101u;
}

} // namespace

ReadError ReadError::unsupported(const QString& detail)
{
    // The detail is expected to be localised already, as imageData passes it; it is kept on its
    // own beside the full sentence.
    return {Kind::unsupported, detail, localized(QStringLiteral("Unsupported EPS data: %1.")).arg(detail)};
}

ReadError ReadError::notEPS()
{
    return {Kind::notEPS, {}, localized(QStringLiteral("Not an EPS file."))};
}

ReadError ReadError::vectorWithoutPreview()
{
    return {Kind::vectorWithoutPreview, {},
            localized(QStringLiteral("Vector EPS without a preview — open it with a PostScript viewer to see it."))};
}

// Reads seven integers and then the token that announces the data. The line %ImageData: 100 50 8 3
// 0 1 2 "beginimage" gives those seven numbers and the token beginimage without its quotes. One
// piece that is not an integer among the first seven makes the whole line unusable.
std::optional<ImageDataHeader> ImageDataHeader::parse(QByteArrayView line)
{
    static constexpr QByteArrayView kStart = "%ImageData:";
    if (!line.startsWith(kStart))
        return std::nullopt;
    const std::vector<QByteArrayView> pieces = piecesOf(line.sliced(kStart.size()));
    if (pieces.size() < 8)
        return std::nullopt;
    std::int64_t numbers[7];
    for (int index = 0; index < 7; ++index) {
        const std::optional<std::int64_t> number = decimal(pieces[size_t(index)]);
        if (!number)
            return std::nullopt;
        numbers[index] = *number;
    }
    QByteArray token;
    // The token may contain spaces, so the remaining pieces are joined again; a run of several
    // spaces comes back as one.
    for (size_t index = 7; index < pieces.size(); ++index) {
        if (index > 7)
            token += ' ';
        token += pieces[index];
    }
    const auto trimmed = [](char byte) { return byte == '"' || byte == '\r'; };
    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && trimmed(token[first]))
        ++first;
    while (last > first && trimmed(token[last - 1]))
        --last;
    return ImageDataHeader{numbers[0], numbers[1], numbers[2], numbers[3],
                           numbers[4], numbers[5], numbers[6], token.sliced(first, last - first)};
}

// Returns none when there is no usable description: no line, a malformed one, impossible
// dimensions or a token that is not found. read then goes on to the preview. Once the description
// is readable but the data is of an unhandled kind or too short, it throws, and the preview is not
// tried.
std::optional<Bitmap> imageData(QByteArrayView section)
{
    const QByteArrayView text = prefix(section, kImageDataTextBytes);
    const std::optional<QByteArrayView> line = firstLineStarting(text, "%ImageData:");
    if (!line)
        return std::nullopt;
    const std::optional<ImageDataHeader> header = ImageDataHeader::parse(*line);
    if (!header)
        return std::nullopt;
    if (header->depth != 8)
        throw ReadError::unsupported(localized(QStringLiteral("%1-bit data")).arg(header->depth));
    // The mode doubles as the number of colour bytes in a pixel: 1 for grey, 3 for red, green and
    // blue, 4 for CMYK. The byte arithmetic below relies on that and on the depth of 8.
    if (header->mode != 1 && header->mode != 3 && header->mode != 4)
        throw ReadError::unsupported(localized(QStringLiteral("colour mode %1")).arg(header->mode));
    if (header->block != 1)
        throw ReadError::unsupported(localized(QStringLiteral("planar data")));

    std::int64_t pixelCount = 0;
    // With both sides at least 1, the cap on the product also caps each side, so the later
    // narrowing to int loses nothing.
    if (header->width <= 0 || header->height <= 0
        || __builtin_mul_overflow(header->width, header->height, &pixelCount) || pixelCount > kMostPixels)
        return std::nullopt;
    const std::optional<qsizetype> start = dataStart(section, header->token);
    if (!start)
        return std::nullopt;
    std::int64_t bytesPerPixel = 0;
    std::int64_t needed = 0;
    // Pad bytes follow the colour bytes of each pixel and are stepped over, not read. Mode 3 with
    // a pad of 1 makes 4 bytes a pixel, so 100 by 50 pixels need 20000 bytes.
    if (header->pad < 0 || __builtin_add_overflow(header->mode, header->pad, &bytesPerPixel)
        || __builtin_mul_overflow(pixelCount, bytesPerPixel, &needed))
        return std::nullopt;
    if (header->encoding < 1 || header->encoding > 3)
        throw ReadError::unsupported(localized(QStringLiteral("encoding %1")).arg(header->encoding));

    const QByteArrayView rest = section.sliced(*start);
    // A header may declare far more than the file holds; that is decided
    // here, before a buffer of the declared size is made.
    if (needed > mostDecodedBytes(header->encoding, rest.size()))
        throw ReadError::unsupported(localized(QStringLiteral("truncated image data")));
    // Declared outside the switch because bytes is only a view: for hex and ASCII85 it points into
    // this buffer, which must live until the pixels are made. Raw data is viewed in place without
    // a copy.
    QByteArray decodedBytes;
    QByteArrayView bytes;
    switch (header->encoding) {
    case 1: bytes = rest.first(std::min<std::int64_t>(needed, rest.size())); break;
    case 2: decodedBytes = hexBytes(rest, needed); bytes = decodedBytes; break;
    default: decodedBytes = ascii85Bytes(rest, needed); bytes = decodedBytes; break;
    }
    // The earlier test used the most generous yield, so data with skipped characters or an early
    // end mark can still come out short here.
    if (bytes.size() < needed)
        throw ReadError::unsupported(localized(QStringLiteral("truncated image data")));

    // Matters to CMYK only. Without such a Decode array a byte of 255 means full ink and is
    // inverted; with it the bytes are already the inverse and are taken as they are.
    const bool invertCMYK = !text.contains("/Decode [1 0") && !text.contains("/Decode[1 0");
    Bitmap bitmap{int(header->width), int(header->height), {}};
    bitmap.pixels.resize(size_t(pixelCount));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::int64_t index = 0; index < pixelCount; ++index) {
        const unsigned char* pixel = data + index * bytesPerPixel;
        switch (header->mode) {
        case 1: bitmap.pixels[size_t(index)] = greyWord(pixel[0]); break;
        case 3:
            bitmap.pixels[size_t(index)] =
                0xFF000000u | std::uint32_t(pixel[0]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[2];
            break;
        default: {
            std::uint32_t ink[4];
            for (int component = 0; component < 4; ++component)
                ink[component] = invertCMYK ? 255u - pixel[component] : pixel[component];
            // Despite its name, ink holds the light each ink lets through, 255 being all of it,
            // and black scales the other three. A cyan byte of 55 and a black byte of 127, once
            // inverted, are 200 and 128, so red is 200 * 128 / 255 = 100.
            const std::uint32_t red = ink[0] * ink[3] / 255;
            const std::uint32_t green = ink[1] * ink[3] / 255;
            const std::uint32_t blue = ink[2] * ink[3] / 255;
            bitmap.pixels[size_t(index)] = 0xFF000000u | red << 16 | green << 8 | blue;
            break;
        }
        }
    }
    return bitmap;
}

// Returns none for every preview it cannot use, without a ReadError of its own, so that read can
// still fall back to the TIFF.
std::optional<Bitmap> previewBitmap(QByteArrayView section)
{
    static constexpr QByteArrayView kBegin = "%%BeginPreview:";
    const std::vector<QByteArrayView> lines = linesOf(prefix(section, kPreviewTextBytes));
    const auto begin =
        std::find_if(lines.begin(), lines.end(), [](QByteArrayView line) { return line.startsWith(kBegin); });
    if (begin == lines.end())
        return std::nullopt;
    std::vector<std::int64_t> numbers;
    // Pieces that are no integers are skipped and numbers after the third are ignored: "128 64 1
    // 16" means 128 by 64 pixels at 1 bit, and the 16 has no effect.
    for (const QByteArrayView piece : piecesOf(begin->sliced(kBegin.size()))) {
        if (const std::optional<std::int64_t> number = decimal(piece))
            numbers.push_back(*number);
    }
    if (numbers.size() < 3 || numbers[0] < 1 || numbers[1] < 1 || (numbers[2] != 1 && numbers[2] != 8))
        return std::nullopt;
    const std::int64_t width = numbers[0];
    const std::int64_t height = numbers[1];
    const bool oneBit = numbers[2] == 1;

    QByteArray hex;
    // Each data line loses its leading "%", and lines without one are passed over. Without an end
    // line, everything up to the last line is collected.
    for (auto line = begin + 1; line != lines.end() && !line->startsWith("%%EndPreview"); ++line) {
        if (line->startsWith('%'))
            hex += line->sliced(1);
    }
    // A row of one-bit pixels starts on a fresh byte: 10 pixels take 2 bytes, and the last 6 bits
    // are unused.
    const std::int64_t rowBytes = oneBit ? (width + 7) / 8 : width;
    std::int64_t needed = 0;
    std::int64_t pixelCount = 0;
    // Two hex digits make a byte, so a preview the text cannot hold is
    // refused before its pixels are made.
    if (__builtin_mul_overflow(rowBytes, height, &needed) || __builtin_mul_overflow(width, height, &pixelCount)
        || needed > hex.size() / 2)
        return std::nullopt;
    const QByteArray bytes = hexBytes(hex, needed);
    // The collected text may hold spaces or other characters that are no hex digits, so it can
    // pass the length test above and still decode to too few bytes.
    if (bytes.size() < needed)
        return std::nullopt;

    Bitmap bitmap{int(width), int(height), {}};
    bitmap.pixels.resize(size_t(pixelCount));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t grey = 0;
            // The leftmost pixel is the highest bit and a set bit is black: pixel 10 is in byte 1,
            // shifted down by 5. Eight-bit samples run the same way, 0 being white and 255 black,
            // hence the subtraction below.
            if (oneBit)
                grey = (data[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            else
                grey = 255u - data[y * rowBytes + x];
            bitmap.pixels[size_t(y * width + x)] = greyWord(grey);
        }
    }
    return bitmap;
}

// Pairs up hex digits until ">", the end of the input or the limit. Other characters are skipped,
// even between the two digits of a byte, and an odd digit at the end is dropped: "4A6" gives the
// single byte 0x4A.
QByteArray hexBytes(QByteArrayView bytes, std::int64_t limit)
{
    QByteArray out;
    if (limit <= 0)
        return out;
    // Reserves no more than the input can yield, so a large limit alone does not cost memory.
    out.reserve(qsizetype(std::min<std::int64_t>(limit, bytes.size() / 2)));
    int high = -1;
    for (const char byte : bytes) {
        if (byte == '>')
            break;
        const int digit = hexDigit(byte);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
            continue;
        }
        out.append(char(high << 4 | digit));
        high = -1;
        if (out.size() >= limit)
            break;
    }
    return out;
}

// Decodes until "~", the end of the input or the limit. The limit is tested between groups, so the
// result may be up to three bytes longer; callers may count only on the bytes they asked for.
QByteArray ascii85Bytes(QByteArrayView bytes, std::int64_t limit)
{
    QByteArray out;
    if (limit <= 0)
        return out;
    out.reserve(qsizetype(std::min<std::int64_t>(limit, bytes.size())));
    std::uint32_t digits[5] = {};
    int count = 0;
    // Reads the five digits as one number in base 85 and writes its leading bytes, highest first.
    // "87cUR" has the digits 23, 22, 66, 52 and 49, which make 0x48656C6C, the text "Hell".
    const auto appendGroup = [&](int kept) {
        std::uint32_t value = 0;
        for (const std::uint32_t digit : digits)
            value = value * 85u + digit;
        for (int index = 0; index < kept; ++index)
            out.append(char(value >> (24 - 8 * index)));
    };
    for (const char byte : bytes) {
        if (byte == '~')
            break;
        // "z" stands for four zero bytes, but only between groups; inside an unfinished group it
        // is ignored.
        if (byte == 'z') {
            if (count == 0)
                out.append(4, '\0');
        } else if (byte >= '!' && byte <= 'u') {
            digits[count++] = std::uint32_t(byte - '!');
            if (count == 5) {
                appendGroup(4);
                count = 0;
            }
        }
        if (out.size() >= limit)
            return out;
    }
    // A short last group of n characters gives n - 1 bytes, so a single leftover character gives
    // none. The gap is filled with the highest digit because the encoder rounded down: "8," then
    // decodes to 0x48, whereas zeros would give 0x47. The fill also replaces digits left from the
    // group before.
    if (count >= 2) {
        std::fill(digits + count, digits + 5, 84u);
        appendGroup(count - 1);
    }
    return out;
}

std::optional<DosHeader> DosHeader::parse(QByteArrayView data)
{
    if (data.size() < kDosHeaderBytes || !data.startsWith(QByteArrayView(kDosMagic, 4)))
        return std::nullopt;
    // The fields are 32 bits wide and are widened to 64, so that read can add a start and a length
    // without wrapping around.
    const auto field = [&](qsizetype offset) { return std::uint64_t(qFromLittleEndian<quint32>(data.data() + offset)); };
    return DosHeader{field(4), field(8), field(20), field(24)};
}

Picture read(QByteArrayView data)
{
    QByteArrayView section = data;
    std::optional<QByteArrayView> tiff;
    if (const std::optional<DosHeader> header = DosHeader::parse(data)) {
        // A PostScript section that reaches past the data makes the file unreadable, whereas a
        // TIFF that does so is merely left out below.
        if (std::uint64_t(data.size()) < header->postScriptStart + header->postScriptLength)
            throw ReadError::notEPS();
        section = data.sliced(qsizetype(header->postScriptStart), qsizetype(header->postScriptLength));
        if (header->tiffLength != 0 && std::uint64_t(data.size()) >= header->tiffStart + header->tiffLength)
            tiff = data.sliced(qsizetype(header->tiffStart), qsizetype(header->tiffLength));
    }
    if (!section.startsWith("%!PS"))
        throw ReadError::notEPS();
    // The raster comes first, and the preview is consulted only if there is none.
    if (std::optional<Bitmap> raster = imageData(section))
        return std::move(*raster);
    if (std::optional<Bitmap> preview = previewBitmap(section))
        return std::move(*preview);
    // Copied out of the view, so the result does not depend on the caller's bytes staying alive.
    if (tiff)
        return TIFF{tiff->toByteArray()};
    throw ReadError::vectorWithoutPreview();
}

} // namespace tarnwick::EPSImage
