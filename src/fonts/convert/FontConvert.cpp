/*
 * Names the formats and recognises containers from a file's first bytes. A conversion passes the
 * result of sniff to formatOf to learn whether the file is already in the target format. Only the
 * signature is judged here, so a recognised file may still fail in its reader.
 */
#include "fonts/convert/FontConvert.h"

#include "fonts/convert/SfntBytes.h"

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {

QString label(Format format)
{
    switch (format) {
    case Format::desktop: return u"TTF / OTF"_s;
    case Format::woff2: return u"WOFF2"_s;
    case Format::woff: return u"WOFF"_s;
    }
    Q_UNREACHABLE();
}

Container sniff(const QByteArray& bytes)
{
    // An sfnt header is 12 bytes long, so code that acts on a recognised container can read the
    // fields at bytes 4 to 11 without another size check.
    if (bytes.size() < 12)
        return Container::unrecognized;
    switch (u32(bytes, 0)) {
    case 0x00010000:
    case tag("OTTO"):
    case tag("true"): return Container::sfnt;
    case tag("wOFF"): return Container::woff;
    case tag("wOF2"): return Container::woff2;
    case tag("ttcf"): return Container::collection;
    default: return Container::unrecognized;
    }
}

std::optional<Format> formatOf(Container container)
{
    switch (container) {
    case Container::sfnt: return Format::desktop;
    case Container::woff: return Format::woff;
    case Container::woff2: return Format::woff2;
    case Container::collection:
    case Container::unrecognized: return std::nullopt;
    }
    Q_UNREACHABLE();
}

const QSet<QString>& extensions()
{
    // A function-local static: built once, safely when threads race to it.
    static const QSet<QString> set{u"ttf"_s, u"otf"_s, u"woff"_s, u"woff2"_s, u"ttc"_s, u"otc"_s};
    return set;
}

} // namespace tarnwick::FontConvert
