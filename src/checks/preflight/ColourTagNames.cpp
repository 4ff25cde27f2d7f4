/*
 * Folds the colour tags read from a stream into a small set of canonical names and turns those
 * names into display text. The three public normalisers differ in nothing but their rule lists:
 * each hands its list to one shared matcher, which returns the name of the first rule that fits.
 * The display lookup compares against canonical names, so a raw tag has to be normalised before it
 * is shown.
 */
#include "checks/preflight/ColourTagNames.h"

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

namespace {

struct Rule {
    std::initializer_list<QLatin1StringView> parts;  // any of them
    QLatin1StringView name;
};

std::optional<QString> normalised(const std::optional<QString>& tag, std::initializer_list<Rule> rules)
{
    if (!tag)
        return std::nullopt;
    for (const Rule& rule : rules) {
        for (const QLatin1StringView part : rule.parts) {
            if (tag->contains(part))
                return QString(rule.name);
        }
    }
    // No rule matched, so the tag survives in lower case: "pq" misses the upper-case "PQ" rule and
    // still comes out as "pq".
    return tag->toLower();
}

} // namespace

std::optional<QString> normalisedPrimaries(const std::optional<QString>& tag)
{
    return normalised(tag, {{{"2020"_L1}, "bt2020"_L1},
                            {{"709"_L1}, "bt709"_L1},
                            {{"P3"_L1}, "p3"_L1},
                            {{"SMPTE_C"_L1, "EBU_3213"_L1, "601"_L1}, "bt601"_L1}});
}

std::optional<QString> normalisedTransfer(const std::optional<QString>& tag)
{
    return normalised(tag, {{{"2084"_L1, "PQ"_L1}, "pq"_L1},
                            {{"HLG"_L1}, "hlg"_L1},
                            {{"sRGB"_L1}, "srgb"_L1},
                            {{"2020"_L1}, "bt2020"_L1},
                            {{"709"_L1}, "bt709"_L1},
                            {{"Linear"_L1}, "linear"_L1}});
}

std::optional<QString> normalisedMatrix(const std::optional<QString>& tag)
{
    return normalised(tag, {{{"2020"_L1}, "bt2020"_L1}, {{"709"_L1}, "bt709"_L1}, {{"601"_L1}, "bt601"_L1}});
}

QString colourTagName(const std::optional<QString>& canonical)
{
    if (!canonical)
        return u"untagged"_s;
    static constexpr std::pair<QLatin1StringView, QLatin1StringView> kNames[] = {
        {"bt709"_L1, "BT.709"_L1}, {"bt2020"_L1, "BT.2020"_L1}, {"bt601"_L1, "BT.601"_L1}, {"p3"_L1, "P3"_L1},
        {"pq"_L1, "PQ (HDR10)"_L1}, {"hlg"_L1, "HLG"_L1},       {"srgb"_L1, "sRGB"_L1},
    };
    for (const auto& [name, display] : kNames) {
        // A whole-name match, so "linear", which has no entry, falls through and is returned as it
        // is.
        if (*canonical == name)
            return display;
    }
    return *canonical;
}

} // namespace tarnwick::Preflight
