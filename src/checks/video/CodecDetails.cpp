/*
 * Reads profile, level, chroma and luma depth straight from the bytes of a decoder configuration
 * record. The HEVC fields sit at fixed offsets, so one length check covers them. The H.264 chroma
 * and depth come after two lists of parameter sets of varying length, so pastSets has to step over
 * both lists, with the position checked after each, before they can be read.
 */
#include "checks/video/CodecDetails.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

QString chromaOf(uint8_t format)
{
    static const std::array<QString, 4> chromas{u"4:0:0"_s, u"4:2:0"_s, u"4:2:2"_s, u"4:4:4"_s};
    // The mask drops the reserved upper bits and keeps the index inside the four names.
    return chromas[format & 3];
}

// A profile's name, "profile " and its number when the table has none.
QString profileName(uint8_t number, std::initializer_list<std::pair<uint8_t, QLatin1StringView>> names)
{
    for (const auto& [known, name] : names)
        if (known == number)
            return name;
    return u"profile "_s + QString::number(number);
}

QString avcProfile(uint8_t number)
{
    return profileName(number, {{66, "Baseline"_L1},
                                {77, "Main"_L1},
                                {88, "Extended"_L1},
                                {100, "High"_L1},
                                {110, "High 10"_L1},
                                {122, "High 4:2:2"_L1},
                                {244, "High 4:4:4"_L1}});
}

QString hevcProfile(uint8_t number)
{
    return profileName(number, {{1, "Main"_L1}, {2, "Main 10"_L1}, {3, "Main Still Picture"_L1}, {4, "RExt"_L1}});
}

// The H.264 profiles whose record ends with the chroma format and the
// bit depths.
bool carriesExtension(uint8_t profile)
{
    static constexpr std::array<uint8_t, 13> profiles{100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    // For a profile outside this list, bytes after the parameter sets are not taken as chroma and
    // depth.
    return std::find(profiles.begin(), profiles.end(), profile) != profiles.end();
}

uint8_t byteAt(QByteArrayView bytes, qsizetype at) { return uint8_t(bytes[at]); }

// Past `count` parameter sets from `at`, each a two-byte length and its
// bytes; none when a length does not lie inside the record.
std::optional<qsizetype> pastSets(QByteArrayView record, qsizetype at, int count)
{
    for (int set = 0; set < count; ++set) {
        if (at + 2 > record.size())
            return std::nullopt;
        // A set at 6 with the length bytes 0x00 0x19 moves on to 6 + 2 + 25 = 33. The result may
        // lie past the end, so the next round or the caller compares it with the size before
        // reading there.
        at += 2 + (byteAt(record, at) << 8 | byteAt(record, at + 1));
    }
    return at;
}

} // namespace

std::optional<CodecDetails> avcDetails(QByteArrayView record)
{
    if (record.size() < 7 || byteAt(record, 0) != 1)
        return std::nullopt;
    const uint8_t profile = byteAt(record, 1);
    const uint8_t level = byteAt(record, 3);
    // Level byte 41 gives "4.1" and 40 gives "4.0". The chroma and depth set here are what the
    // early returns below hand back.
    CodecDetails details{avcProfile(profile), QString::asprintf("%d.%d", level / 10, level % 10), u"4:2:0"_s, 8};
    if (!carriesExtension(profile))
        return details;
    // The low five bits count the sequence sets: 0xE1 means one.
    const std::optional<qsizetype> pictureSets = pastSets(record, 6, byteAt(record, 5) & 0x1F);
    if (!pictureSets || *pictureSets >= record.size())
        return details;
    // The byte after the sequence sets counts the picture sets, which start one further on.
    const std::optional<qsizetype> end = pastSets(record, *pictureSets + 1, byteAt(record, *pictureSets));
    if (!end || *end + 3 > record.size())
        return details;
    details.chroma = chromaOf(byteAt(record, *end));
    // The depth is stored less 8, so a 2 means 10 bits.
    details.bitDepth = (byteAt(record, *end + 1) & 7) + 8;
    return details;
}

std::optional<CodecDetails> hevcDetails(QByteArrayView record)
{
    if (record.size() < 23 || byteAt(record, 0) != 1)
        return std::nullopt;
    const uint8_t profileByte = byteAt(record, 1);
    // Byte 0x22 splits into profile 2 and the tier bit: "Main 10 (High tier)".
    QString profile = hevcProfile(profileByte & 0x1F);
    if (profileByte & 0x20)
        profile += u" (High tier)"_s;
    const int level = byteAt(record, 12);
    // The level is stored times 30: 120 gives "4" and 123 gives "4.1".
    const QString levelText = level % 30 == 0 ? QString::number(level / 30) : QString::asprintf("%.1f", level / 30.0);
    return CodecDetails{profile, levelText, chromaOf(byteAt(record, 16)), (byteAt(record, 17) & 7) + 8};
}

} // namespace tarnwick::VideoPreflight
