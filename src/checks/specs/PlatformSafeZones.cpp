/*
 * Picks one of four fixed sets of margins for a row. The vendors' names are folded into one text
 * and searched for platform words, and the row's orientation settles what they leave open. Callers
 * get a copy, so the shared presets stay unchanged.
 */
#include "checks/specs/PlatformSafeZones.h"

#include "checks/specs/FoldedForm.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

// The values index the array in preset, so both must keep the same order.
enum Preset { tikTok, youTubeShorts, metaReels, titleSafe };

// The figures agreed for each platform's overlay, and broadcast title safe.
const PreflightProfile::SafeZone& preset(Preset which)
{
    using Zone = PreflightProfile::SafeZone;
    static const std::array<Zone, 4> zones{
        Zone{u"TikTok UI"_s, 0.15, 0.35, 0.05, 0.15, std::nullopt,
             u"TikTok in-feed UI: top 15%, bottom 35%, right 15% (buttons), left 5% (agreed values; check against "
             u"TikTok's safe-zone template)"_s,
             std::nullopt, std::nullopt},
        Zone{u"YouTube Shorts UI"_s, 0.15, 0.35, 0.05, 0.15, std::nullopt,
             u"YouTube Shorts UI: top 15%, bottom 35%, right 15%, left 5% (agreed values, like TikTok)"_s,
             std::nullopt, std::nullopt},
        Zone{u"Meta Reels UI"_s, 0.14, 0.35, 0.06, 0.06, std::nullopt,
             u"Meta Reels/Stories UI: top 14%, bottom 35%, sides 6% (agreed values; check against the Ads Manager "
             u"overlay)"_s,
             std::nullopt, std::nullopt},
        Zone{u"Title safe 90%"_s, 0.05, 0.05, 0.05, 0.05, 0.035, u"EBU R 95: title safe 90%, action safe 93%"_s,
             std::nullopt, std::nullopt},
    };
    return zones[size_t(which)];
}

} // namespace

PreflightProfile::SafeZone safeZone(const SpecSheet::Row& row)
{
    const QString platform = SpecSheet::foldedForm(row.vendors.join(u' '));
    // With only a height of 1920 known, 0 < 1920 makes the row portrait; with neither known, 0 < 0
    // does not.
    const bool portrait = row.width.value_or(0) < row.height.value_or(0);
    // Tested first, so a row naming both TikTok and YouTube gets TikTok's margins, in either
    // orientation.
    if (platform.contains(u"tiktok"))
        return preset(tikTok);
    if (platform.contains(u"youtube") || platform.contains(u"shorts"))
        return preset(portrait ? youTubeShorts : titleSafe);
    return preset(portrait ? metaReels : titleSafe);
}

} // namespace tarnwick::SpecCheck
