/*
 * Checks the text shown for a Maya or Houdini scene: title, subtitle, facts, lists, footnote and
 * the parts of a caption. Each test fills a MayaInfo or HipScene by hand, or passes plain values,
 * and compares what the static functions of SceneSummary return, so no scene file is read and no
 * state is shared. Facts and lists are looked up by position, which makes their order part of what
 * is tested.
 */
#include "media/scene/SceneSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick::test {
namespace {

using Pair = SceneSummary::Pair;

TEST(SceneSummaryTest, AMayaCardHasItsFourFactsAndOnlyTheContentsItHolds)
{
    MayaInfo bare;
    // With nothing known the four facts still appear: a dash stands for a missing range or
    // renderer, while the counts show 0. The subtitle, built from version and units, is empty.
    const SceneSummary empty = SceneSummary::maya(bare, u"rig.ma"_qs, false);
    EXPECT_EQ(empty.title, u"rig.ma"_qs);
    EXPECT_EQ(empty.subtitle, QString());
    EXPECT_EQ(empty.facts, (std::vector<Pair>{{u"Frames"_qs, u"—"_qs},
                                              {u"Objects"_qs, u"0"_qs},
                                              {u"References"_qs, u"0"_qs},
                                              {u"Renderer"_qs, u"—"_qs}}));
    // The contents list stays in place without rows, so code that indexes lists finds it. The size
    // is asserted first because the next line reads element 0.
    ASSERT_EQ(empty.lists.size(), 1u);
    EXPECT_TRUE(empty.lists[0].rows.empty());
    EXPECT_EQ(empty.footnote, u"Nothing to draw in this file itself — its models come from the referenced scenes."_qs);

    MayaInfo full;
    full.version = u"2024"_qs;
    full.units = u"cm"_qs;
    full.frameRange = std::pair{1.0, 240.9};
    full.transforms = 12;
    full.references = {u"a.ma"_qs, u"b.ma"_qs};
    full.renderers = {u"Arnold"_qs, u"V-Ray"_qs};
    full.meshes = 3;
    full.joints = 40;
    full.files = {{u"tex/wood.png"_qs, {}, HipScene::Reference::Status::found}};
    const SceneSummary binary = SceneSummary::maya(full, u"rig.mb"_qs, true);
    EXPECT_EQ(binary.subtitle, u"Maya 2024  ·  cm"_qs);
    EXPECT_EQ(binary.facts[0].second, u"1–240"_qs);
    EXPECT_EQ(binary.facts[2].second, u"2"_qs);
    EXPECT_EQ(binary.facts[3].second, u"Arnold, V-Ray"_qs);
    EXPECT_EQ(binary.lists[0].title, u"Contents"_qs);
    // Kinds with a count of zero get no row; only the meshes and joints set above are listed.
    EXPECT_EQ(binary.lists[0].rows, (std::vector<Pair>{{u"Meshes"_qs, u"3"_qs}, {u"Joints"_qs, u"40"_qs}}));
    EXPECT_EQ(binary.files, full.files);
    EXPECT_TRUE(binary.footnote->startsWith(u"Maya Binary stores geometry in an undocumented format"_qs));
}

TEST(SceneSummaryTest, FrameRangesTruncateTowardsZero)
{
    struct Case {
        double first, last;
        const char* text;
    };
    // Rounding down would turn -3.7 into -4 and rounding to nearest would turn 240.9 into 241;
    // dropping the fraction gives -3 and 240. NaN and 1e300 have no usable whole number, so each
    // end shows a question mark.
    for (const Case& c : {Case{1.0, 240.9, "1–240"}, Case{-3.7, 2.2, "-3–2"}, Case{0, 0, "0–0"},
                          Case{std::numeric_limits<double>::quiet_NaN(), 1e300, "?–?"}})
        EXPECT_EQ(SceneSummary::frameRangeText({c.first, c.last}), QString::fromUtf8(c.text)) << c.text;
}

TEST(SceneSummaryTest, AHoudiniCardCountsItsNodeTypes)
{
    HipScene none;
    const SceneSummary empty = SceneSummary::houdini(none, u"shot.hip"_qs);
    EXPECT_EQ(empty.facts[2], (Pair{u"Nodes"_qs, u"0"_qs}));
    ASSERT_EQ(empty.lists.size(), 2u);
    EXPECT_TRUE(empty.lists[0].rows.empty());
    EXPECT_TRUE(empty.lists[1].rows.empty());
    EXPECT_EQ(empty.footnote, u"Geometry is computed in Houdini, so it isn't shown here."_qs);

    // Twenty types: type t is used 20 − t times, and "b" and "a" both five times.
    HipScene scene;
    // Types 0 to 14 get 20 down to 6 nodes. From type 15 on the bound is negative (20 - 15 - 10 =
    // -5), so the inner loop adds nothing.
    for (int type = 0; type < 18; ++type)
        for (int use = 0; use < 20 - type + (type >= 15 ? -10 : 0); ++use)
            scene.nodes.push_back({u"obj/n%1_%2"_qs.arg(type).arg(use), u"type%1"_qs.arg(type, 2, 10, QChar(u'0'))});
    for (int use = 0; use < 5; ++use) {
        scene.nodes.push_back({u"out/b%1"_qs.arg(use), u"b"_qs});
        scene.nodes.push_back({u"out/a%1"_qs.arg(use), u"a"_qs});
    }
    scene.platform = u"windows-x86_64-cl19"_qs;
    scene.version = u"20.0.625"_qs;
    scene.savedAt = u"2024-03-01"_qs;
    scene.fps = 24;
    const SceneSummary summary = SceneSummary::houdini(scene, u"shot.hip"_qs);
    EXPECT_EQ(summary.subtitle, u"Houdini 20.0.625  ·  Windows  ·  saved 2024-03-01"_qs);
    EXPECT_EQ(summary.facts[1].second, u"24"_qs);
    const std::vector<Pair>& used = summary.lists[1].rows;
    // Seventeen types hold nodes, but the list stops at the twelve most used. The last one kept is
    // type11 with 20 - 11 = 9 uses; type12 to type14, a and b fall off.
    ASSERT_EQ(used.size(), 12u);
    EXPECT_EQ(used.front(), (Pair{u"type00"_qs, u"×20"_qs}));
    EXPECT_EQ(used[11], (Pair{u"type11"_qs, u"×9"_qs}));
    // The objects are the nodes right under obj, by their last name.
    EXPECT_EQ(summary.lists[0].rows.front().first, u"n0_0"_qs);

    // Equal counts go by name.
    HipScene ties;
    // b comes first in the input, so an order by first appearance would fail. The running node
    // count in each path keeps the paths distinct.
    for (const char* type : {"b", "a", "b", "a", "c"})
        ties.nodes.push_back({u"obj/x"_qs + QString::fromUtf8(type) + QString::number(ties.nodes.size()),
                              QString::fromUtf8(type)});
    EXPECT_EQ(SceneSummary::houdini(ties, u"t.hip"_qs).lists[1].rows,
              (std::vector<Pair>{{u"a"_qs, u"×2"_qs}, {u"b"_qs, u"×2"_qs}, {u"c"_qs, u"×1"_qs}}));
}

TEST(SceneSummaryTest, PlatformsAreNamedOnlyForTheirLowerCasePrefixes)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Only the start of the string decides, and its case matters: "Windows 10" is passed through
    // as stored, like the unknown "irix".
    for (const Case& c : {Case{"windows-x86_64", "Windows"}, Case{"Windows 10", "Windows 10"},
                          Case{"macos-arm64", "macOS"}, Case{"linux-x86_64-gcc11", "Linux"}, Case{"irix", "irix"}})
        EXPECT_EQ(SceneSummary::platformText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

TEST(SceneSummaryTest, MayaCaptionPartsSayWhatIsNotShown)
{
    // Unlike the card, which shows dashes and zeros, the caption leaves out whatever is unknown.
    EXPECT_TRUE(SceneSummary::mayaCaptionParts({}).isEmpty());
    MayaInfo info;
    info.version = u"2023"_qs;
    info.renderers = {u"Redshift"_qs};
    info.frameRange = std::pair{1.0, 120.0};
    info.references = {u"a.ma"_qs};
    info.proceduralMeshes = 1;
    EXPECT_EQ(SceneSummary::mayaCaptionParts(info),
              (QStringList{u"Maya 2023"_qs, u"Redshift"_qs, u"frames 1–120"_qs, u"1 reference not shown"_qs,
                           u"1 history-built meshes not shown"_qs}));
    // Three references now, so the wording turns plural while the part keeps its place at index 3.
    info.references.append({u"b.ma"_qs, u"c.ma"_qs});
    EXPECT_EQ(SceneSummary::mayaCaptionParts(info)[3], u"3 references not shown"_qs);
}

} // namespace
} // namespace tarnwick::test
