/*
 * Checks which safe zone a sheet row gets and what margins that zone has. safeZone reads the row's
 * vendors, width and height: the vendor words and the upright or lying shape of the picture
 * together select one of four zones. The first test goes through the choice by name, the second
 * compares the complete zones.
 */
#include "checks/specs/PlatformSafeZones.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

TEST(PlatformSafeZonesTest, ThePlatformWordsAndTheOrientationChooseTheZone)
{
    struct Case {
        const char* what;
        QStringList vendors;
        std::optional<int> width;
        std::optional<int> height;
        QString zone;
    };
    // TikTok wins in either orientation and over Meta, while YouTube needs a portrait picture.
    // Portrait means higher than wide, so a square is not, and a height with no width counts as
    // portrait but a width with no height does not. Vendors are searched one at a time: "Tik" and
    // "Tok" do not add up to a match.
    const Case cases[] = {
        {"TikTok in landscape", {u"TikTok"_s}, 1920, 1080, u"TikTok UI"_s},
        {"YouTube in portrait", {u"YouTube"_s}, 1080, 1920, u"YouTube Shorts UI"_s},
        {"YouTube in landscape", {u"YouTube"_s}, 1920, 1080, u"Title safe 90%"_s},
        {"Shorts in portrait", {u"Shorts"_s}, 1080, 1920, u"YouTube Shorts UI"_s},
        {"Meta and TikTok", {u"Meta"_s, u"TikTok"_s}, 1080, 1920, u"TikTok UI"_s},
        {"no vendor in portrait", {}, 1080, 1920, u"Meta Reels UI"_s},
        {"no vendor and no size", {}, {}, {}, u"Title safe 90%"_s},
        {"capitals", {u"TIKTOK"_s}, {}, {}, u"TikTok UI"_s},
        {"inside a longer text", {u"TikTok TopView"_s}, {}, {}, u"TikTok UI"_s},
        {"across two vendors", {u"Tik"_s, u"Tok"_s}, {}, {}, u"Title safe 90%"_s},
        {"a width without a height", {}, 1080, {}, u"Title safe 90%"_s},
        {"a height without a width", {}, {}, 1080, u"Meta Reels UI"_s},
        {"square", {u"Instagram"_s}, 1080, 1080, u"Title safe 90%"_s},
    };
    for (const Case& c : cases) {
        SpecSheet::Row row;
        row.vendors = c.vendors;
        row.width = c.width;
        row.height = c.height;
        EXPECT_EQ(safeZone(row).name, c.zone) << c.what;
    }
}

TEST(PlatformSafeZonesTest, EachZoneHasItsAgreedMargins)
{
    // One row is changed step by step, and each step relies on what the former ones left in it.
    SpecSheet::Row row;
    row.vendors = {u"TikTok"_s};
    const PreflightProfile::SafeZone tikTok = safeZone(row);
    // The margins stand in the order top, bottom, left, right, so the wider 0.15 for the buttons
    // comes last.
    EXPECT_EQ(tikTok, (PreflightProfile::SafeZone{
                          u"TikTok UI"_s, 0.15, 0.35, 0.05, 0.15, std::nullopt,
                          u"TikTok in-feed UI: top 15%, bottom 35%, right 15% (buttons), left 5% (agreed values; "
                          u"check against TikTok's safe-zone template)"_s,
                          std::nullopt, std::nullopt}));
    row.vendors = {u"YouTube"_s};
    // A height alone makes the row portrait, which YouTube needs for its own zone.
    row.height = 1920;
    EXPECT_EQ(safeZone(row), (PreflightProfile::SafeZone{
                                 u"YouTube Shorts UI"_s, 0.15, 0.35, 0.05, 0.15, std::nullopt,
                                 u"YouTube Shorts UI: top 15%, bottom 35%, right 15%, left 5% (agreed values, like "
                                 u"TikTok)"_s,
                                 std::nullopt, std::nullopt}));
    // The height stays, so the row is still portrait and now has no vendor.
    row.vendors.clear();
    EXPECT_EQ(safeZone(row), (PreflightProfile::SafeZone{
                                 u"Meta Reels UI"_s, 0.14, 0.35, 0.06, 0.06, std::nullopt,
                                 u"Meta Reels/Stories UI: top 14%, bottom 35%, sides 6% (agreed values; check against "
                                 u"the Ads Manager overlay)"_s,
                                 std::nullopt, std::nullopt}));
    row.height.reset();
    // Title safe 90% leaves (1 - 0.90) / 2 = 0.05 on each side, and action safe 93% leaves 0.035,
    // a value the platform zones do not have.
    EXPECT_EQ(safeZone(row), (PreflightProfile::SafeZone{u"Title safe 90%"_s, 0.05, 0.05, 0.05, 0.05, 0.035,
                                                         u"EBU R 95: title safe 90%, action safe 93%"_s, std::nullopt,
                                                         std::nullopt}));
}
