/*
 * Packs a font into a WOFF2 file. The font goes through the sfnt writer, its tables are gathered
 * in a map by tag, and the glyph transform may supply shorter forms of some of them. One loop then
 * builds the directory and the data stream together; their shared order is what ties an entry to
 * its data, since the directory holds lengths but no offsets. The stream is compressed as a whole,
 * and the header comes last because it needs the final sizes.
 */
#include "fonts/convert/Woff2Writer.h"

#include "fonts/convert/GlyfTransform.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"

#include <brotli/encode.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

constexpr qsizetype kHeaderSize = 48;
// One past the last known index, 62, and the largest value of the six index bits: the four tag
// bytes follow the flag byte.
constexpr std::uint8_t kTagFollows = 63;
// Transform versions: glyf and loca's 3 and hmtx's 0 store a table as it is.
constexpr int kGlyfNull = 3;
constexpr int kHmtxTransformed = 1;
// Bit 11 of head's flags: font data changed by a lossless transform.
constexpr char kLosslessTransformBit = 0x08;

ConvertError tooLarge() { return ConvertError::failed(u"font"_s, u"too large for WOFF2"_s); }

// Sizes are summed in 64 bits and narrowed here, so a font that is too large throws instead of
// getting a wrapped number in its header.
std::uint32_t fitting32(std::uint64_t value)
{
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw tooLarge();
    return std::uint32_t(value);
}

// The directory's order: tags ascending, loca straight after glyf (last
// when there is no glyf).
QList<std::uint32_t> tableOrder(const TagMap& tables)
{
    // Nothing is sorted here: the order is the one in which TagMap iterates.
    QList<std::uint32_t> order;
    for (const auto& [tableTag, data] : tables)
        if (tableTag != tag("loca"))
            order.append(tableTag);
    if (tables.contains(tag("loca"))) {
        const qsizetype glyf = order.indexOf(tag("glyf"));
        // With cmap, glyf and head in the list, glyf is at 1 and loca goes in at 2, ahead of head.
        order.insert(glyf < 0 ? order.size() : glyf + 1, tag("loca"));
    }
    return order;
}

} // namespace

const std::array<std::uint32_t, 63>& woff2KnownTags()
{
    static const std::array<std::uint32_t, 63> tags = [] {
        constexpr const char* names[] = {
            "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf", "loca", "prep",
            "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "PCLT", "VDMX", "vhea", "vmtx", "BASE",
            "GDEF", "GPOS", "GSUB", "EBSC", "JSTF", "MATH", "CBDT", "CBLC", "COLR", "CPAL", "SVG ", "sbix", "acnt",
            "avar", "bdat", "bloc", "bsln", "cvar", "fdsc", "feat", "fmtx", "fvar", "gvar", "hsty", "just", "lcar",
            "mort", "morx", "opbd", "prop", "trak", "Zapf", "Silf", "Glat", "Gloc", "Feat", "Sill"};
        // A tag's position in the list is the index written to the file, so inserting or moving a
        // name would mislabel tables.
        std::array<std::uint32_t, 63> built{};
        std::transform(std::begin(names), std::end(names), built.begin(), [](const char* name) { return tag(name); });
        return built;
    }();
    return tags;
}

QByteArray uintBase128(std::uint32_t value)
{
    QByteArray bytes;
    bytes.prepend(char(value & 0x7F));
    // 300 is 2 × 128 + 44: the last byte is 0x2C and 0x82 goes before it. The lowest group is
    // written ahead of the loop, so 0 still gives one byte.
    for (value >>= 7; value != 0; value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}

std::optional<QByteArray> brotliCompress(const QByteArray& bytes)
{
    // BrotliEncoderMaxCompressedSize gives 0 when it has no bound to offer, hence the floor. The
    // size goes in as the buffer's capacity and comes back as the bytes written.
    std::size_t size = std::max<std::size_t>(BrotliEncoderMaxCompressedSize(std::size_t(bytes.size())), 1024);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (BrotliEncoderCompress(11, 22, BROTLI_MODE_FONT, std::size_t(bytes.size()),
                              reinterpret_cast<const std::uint8_t*>(bytes.constData()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data()))
        != BROTLI_TRUE)
        return std::nullopt;
    out.truncate(qsizetype(size));
    return out;
}

QByteArray encodeWOFF2(const Font& font, bool transform)
{
    const Font plain = normalized(font, u"font"_s);
    TagMap tables;
    for (const Table& table : plain.tables)
        tables.try_emplace(table.tag, table.data);  // a repeated tag keeps its first table

    const GlyfTransformed transformed = transform ? transformGlyf(tables) : GlyfTransformed{};
    if (transformed.glyf) {
        // The flags are bytes 16 and 17 of head, high byte first, so bit 11 is 0x08 in byte 16.
        // This has to come before the loop below, which copies head into the stream.
        const auto head = tables.find(tag("head"));
        if (head != tables.end() && head->second.size() >= 18)
            head->second[16] = char(head->second[16] | kLosslessTransformBit);
    }

    const QList<std::uint32_t> order = tableOrder(tables);
    const auto& known = woff2KnownTags();
    std::uint64_t sfntSize = 12 + 16 * std::uint64_t(order.size());
    QByteArray directory, stream;
    for (const std::uint32_t tableTag : order) {
        const QByteArray& table = tables.at(tableTag);
        // Counts the table's original size even when a transformed form is stored, as it describes
        // the font once unpacked.
        sfntSize += padded4(std::uint64_t(table.size()));
        int version = 0;
        const QByteArray* stored = &table;
        std::optional<qsizetype> transformLength;
        static const QByteArray nothing;
        if (tableTag == tag("glyf") || tableTag == tag("loca")) {
            // For glyf and loca version 0 means transformed. The loca entry then has a transformed
            // length of 0 and adds nothing to the stream, because a reader rebuilds it from the
            // glyph data.
            if (transformed.glyf) {
                stored = tableTag == tag("glyf") ? &*transformed.glyf : &nothing;
                transformLength = stored->size();
            } else {
                version = kGlyfNull;
            }
        } else if (tableTag == tag("hmtx") && transformed.hmtx) {
            version = kHmtxTransformed;
            stored = &*transformed.hmtx;
            transformLength = stored->size();
        }
        const auto index = qsizetype(std::find(known.begin(), known.end(), tableTag) - known.begin());
        // The version takes the top two bits and the index the low six: an untransformed glyf is 3
        // × 64 + 10 = 202, a transformed hmtx 1 × 64 + 3 = 67.
        directory.append(char(version * 64 + (index < qsizetype(known.size()) ? index : kTagFollows)));
        if (index == qsizetype(known.size()))
            directory += bytes32(tableTag);
        directory += uintBase128(fitting32(std::uint64_t(table.size())));
        // Written only for transformed tables; a reader decides from the version whether to expect
        // this second length.
        if (transformLength)
            directory += uintBase128(fitting32(std::uint64_t(*transformLength)));
        stream += *stored;
    }

    const std::optional<QByteArray> compressed = brotliCompress(stream);
    if (!compressed)
        throw ConvertError::failed(u"font"_s, u"Brotli compression failed"_s);
    const std::uint64_t unpadded = kHeaderSize + std::uint64_t(directory.size()) + std::uint64_t(compressed->size());
    // The length in the header includes the final padding: 1001 bytes become 1004, with three
    // zeros at the end.
    const std::uint32_t length = fitting32(padded4(unpadded));

    QByteArray out;
    out.reserve(qsizetype(length));
    out += bytes32(tag("wOF2"));
    out += bytes32(isCFF(plain) ? tag("OTTO") : 0x00010000);
    out += bytes32(length);
    appendU16(std::uint16_t(order.size()), out);
    appendU16(0, out);
    out += bytes32(fitting32(sfntSize));
    out += bytes32(fitting32(std::uint64_t(compressed->size())));
    appendU16(1, out);
    appendU16(0, out);
    // Completes the 48-byte header after the 28 bytes written above.
    out.append(20, '\0');  // no metadata block, no private block
    out += directory;
    out += *compressed;
    out.append(qsizetype(length - unpadded), '\0');
    return out;
}

} // namespace tarnwick::FontConvert
