/*
 * Tests how the picture properties of a video are judged against a delivery profile, from codec
 * and size to frame rate, scan and keyframes. Most tests list cases that start from a fresh
 * deliverable 1080p set, change a few measurements, run the engine's video check under a JSON
 * profile and compare one finding picked by its name. Others check notes, findings that must be
 * absent, the order of the whole list, and the helpers that read a size from a file name or turn
 * codec identifiers into names.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "checks/preflight/VideoFormatNames.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;
using Preflight::VideoInfo;

// The set must hold a video, because the lambda dereferences it. It captures the set by reference,
// which holds as long as the helper runs the check before returning.
QList<Item> videoFindings(const Measurements& set, const char* profile)
{
    return test::groupFindings(set, profile, Section::video,
                               [&set](ComplianceEngine& engine) { engine.checkVideo(*set.video); });
}

// Picks a finding by its displayed name and not by its code, because the code can change with the
// outcome: "Frame rate" appears under three different codes below. An empty result lets a test
// assert that a finding is absent.
std::optional<Item> named(const QList<Item>& items, const QString& name)
{
    return test::onlyFinding(items, &Item::name, name);
}

// One case: the profile, what differs from a deliverable 1080p set, and
// the finding of that name it must give.
struct Case {
    const char* profile;
    // Applied to a fresh copy of the set in each row, so changes never add up from one case to the
    // next.
    std::function<void(Measurements&)> change;
    // The finding is looked up by this name; the fields after it are what that finding must
    // contain.
    QString name;
    QString code;
    Status status;
    QString value;
    QString expected;
    QString fix;
};

// The function returns void because ASSERT_TRUE needs that: it leaves by a plain return. A missing
// finding therefore ends the remaining rows of this call, while the calling test goes on. A wrong
// field is only recorded, and the other fields are still compared.
void expectCases(std::initializer_list<Case> cases)
{
    for (const Case& row : cases) {
        Measurements set = test::deliverableVideoSet();
        row.change(set);
        const std::optional<Item> item = named(videoFindings(set, row.profile), row.name);
        const std::string label = row.name.toStdString() + " under " + row.profile;
        ASSERT_TRUE(item) << label;
        EXPECT_EQ(item->code, row.code) << label;
        EXPECT_EQ(item->status, row.status) << label;
        EXPECT_EQ(item->value, row.value) << label;
        EXPECT_EQ(item->expected, row.expected) << label;
        EXPECT_EQ(item->fix, row.fix) << label;
    }
}

// Display and stored size are set together. If they differed, the resolution value would also list
// the stored size, as the padded case below shows.
void size(Measurements& set, qint64 width, qint64 height)
{
    set.video->displayWidth = set.video->storedWidth = width;
    set.video->displayHeight = set.video->storedHeight = height;
}

// For cases in which the deliverable set itself is what gets judged.
const auto asIs = [](Measurements&) {};

TEST(VideoChecksTest, TheCodecIsMatchedByItsIdentifierAndShownWithProfileAndLevel)
{
    const auto high = [](Measurements& set) {
        set.video->profile = u"High"_s;
        set.video->level = u"4.1"_s;
    };
    // When no codec matches, the fix names the first one allowed, here HEVC out of three. Matching
    // is by exact identifier: "H264" in a rule doesn't match the file's "h264", and the severity
    // entry turns that failure into a warning. Profile and level join the value only when they are
    // measured.
    expectCases({
        {R"({"id": "x"})", high, u"Codec"_s, u"VIDEO_CODEC"_s, Status::info, u"H.264 High@4.1"_s, {}, {}},
        {R"({"id": "x", "video": {"codec": ["hevc", "prores422hq", "vp9"]}})", asIs, u"Codec"_s, u"VIDEO_CODEC"_s,
         Status::fail, u"H.264"_s, u"HEVC / ProRes 422 HQ / VP9"_s, u"Re-encode as HEVC"_s},
        {R"({"id": "x", "video": {"codec": ["prores422", "h264"]}})", asIs, u"Codec"_s, u"VIDEO_CODEC"_s,
         Status::pass, u"H.264"_s, u"ProRes 422 / H.264"_s, {}},
        {R"({"id": "x", "video": {"codec": ["H264"]}, "severity": {"VIDEO_CODEC": "warning"}})", asIs, u"Codec"_s,
         u"VIDEO_CODEC"_s, Status::warn, u"H.264"_s, u"H264"_s, u"Re-encode as H264"_s},
    });
}

TEST(VideoChecksTest, TheResolutionIsJudgedByTheExactSizeElseTheShortSideThenTheLongSide)
{
    const auto portrait = [](Measurements& set) { size(set, 1080, 1920); };
    const auto hd720 = [](Measurements& set) { size(set, 1280, 720); };
    // The stored height of 1088 is more than the displayed 1080, so the value names the stored
    // size and the pixel aspect as well, even though that aspect is exactly 1.
    const auto padded = [](Measurements& set) {
        set.video->storedHeight = 1088;
        set.video->pixelAspect = 1.0;
    };
    // The exact size applies only when width and height are both given; a width beside a short
    // side rule, or a height alone, is not judged. If the exact size fits, a long side limit can
    // still fail it: 1920 is over 1280, so the fix asks for a downscale while the expected value
    // stays 1920 × 1080. A long side limit that is kept, with no other rule, leaves the finding as
    // information. The severity entry "info" changes the status but keeps the expected value and
    // the fix.
    expectCases({
        {R"({"id": "x", "video": {"width": 1920, "height": 1080}})", portrait, u"Resolution"_s,
         u"VIDEO_RESOLUTION"_s, Status::fail, u"1080 × 1920"_s, u"1920 × 1080"_s, u"Deliver 1920 × 1080 (16:9)"_s},
        {R"({"id": "x", "video": {"width": 1920, "height": 1080, "maxLongSide": 1920}})", portrait, u"Resolution"_s,
         u"VIDEO_RESOLUTION"_s, Status::fail, u"1080 × 1920"_s, u"1920 × 1080"_s, u"Deliver 1920 × 1080 (16:9)"_s},
        {R"({"id": "x", "video": {"width": 1920, "height": 1080, "maxLongSide": 1280}})", asIs, u"Resolution"_s,
         u"VIDEO_RESOLUTION"_s, Status::fail, u"1920 × 1080"_s, u"1920 × 1080"_s,
         u"Downscale so the long side is ≤ 1280 px"_s},
        {R"({"id": "x", "video": {"width": 1920, "height": 1080}})", asIs, u"Resolution"_s, u"VIDEO_RESOLUTION"_s,
         Status::pass, u"1920 × 1080"_s, u"1920 × 1080"_s, {}},
        {R"({"id": "x", "video": {"width": 1920, "minShortSide": 1080}})", portrait, u"Resolution"_s,
         u"VIDEO_RESOLUTION"_s, Status::pass, u"1080 × 1920"_s, u"short side ≥ 1080 px"_s, {}},
        {R"({"id": "x", "video": {"width": 1280, "minShortSide": 1080}})", hd720, u"Resolution"_s,
         u"VIDEO_RESOLUTION"_s, Status::fail, u"1280 × 720"_s, u"short side ≥ 1080 px"_s,
         u"Export at least 1080 px on the short side"_s},
        {R"({"id": "x", "video": {"maxLongSide": 3840}})", asIs, u"Resolution"_s, u"VIDEO_RESOLUTION"_s, Status::info,
         u"1920 × 1080"_s, {}, {}},
        {R"({"id": "x", "video": {"height": 720}})", asIs, u"Resolution"_s, u"VIDEO_RESOLUTION"_s, Status::info,
         u"1920 × 1080"_s, {}, {}},
        {R"({"id": "x"})", padded, u"Resolution"_s, u"VIDEO_RESOLUTION"_s, Status::info,
         u"1920 × 1080 (stored 1920 × 1088, PAR 1.000)"_s, {}, {}},
        {R"({"id": "x", "video": {"width": 1920, "height": 1080}, "severity": {"VIDEO_RESOLUTION": "info"}})",
         portrait, u"Resolution"_s, u"VIDEO_RESOLUTION"_s, Status::info, u"1080 × 1920"_s, u"1920 × 1080"_s,
         u"Deliver 1920 × 1080 (16:9)"_s},
    });
}

TEST(VideoChecksTest, TheResolutionNoteNamesTheAspectAndTheStandardSize)
{
    Measurements set = test::deliverableVideoSet();
    EXPECT_EQ(named(videoFindings(set, R"({"id": "x"})"), u"Resolution"_s)->note, u"16:9 · Full HD 1080"_s);
    // A square of 1000 pixels has an aspect but no standard size, so the note ends after "1:1"
    // without a separator.
    size(set, 1000, 1000);
    EXPECT_EQ(named(videoFindings(set, R"({"id": "x"})"), u"Resolution"_s)->note, u"1:1"_s);
}

TEST(VideoChecksTest, ASizeInTheFileNameIsTheLastPlausiblePairBeforeTheExtension)
{
    // Each side may run from 16 to 16384: 16x16384 is accepted, 16385 is not, and 12x40 is too
    // small. An implausible last pair is skipped, so 1920x1080 wins over the later 99999x50. In
    // "123456x720" no shorter run of digits may be cut out of the long number. "take.1920x1080"
    // gives nothing because the pair is itself the extension, whereas the bare "1920x1080" has no
    // dot and counts as a name.
    const struct {
        QString name;
        std::optional<QSize> size;
    } table[] = {
        {u"spot_1080x1920_v2.mov"_s, QSize(1080, 1920)},
        {u"shot 12x40.mov"_s, std::nullopt},
        {u"a_1920x1080_final_3840 X 2160.mov"_s, QSize(3840, 2160)},
        {u"a_1920x1080_b_99999x50.mov"_s, QSize(1920, 1080)},
        {u"promo 1280 × 720.mp4"_s, QSize(1280, 720)},
        {u"123456x720.mov"_s, std::nullopt},
        {u"take.1920x1080"_s, std::nullopt},
        {u"1920x1080"_s, QSize(1920, 1080)},
        {u"poster_16x16384.tif"_s, QSize(16, 16384)},
        {u"poster_16x16385.tif"_s, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(Preflight::sizeInName(row.name), row.size) << row.name.toStdString();
}

TEST(VideoChecksTest, TheSizeInTheNameIsComparedWithTheRealFrame)
{
    // Returns the change for one file name. Only the pointer is captured, which is enough because
    // the names passed are string literals. They are read as UTF-8 since some contain the × sign.
    const auto called = [](const char* name) { return [name](Measurements& set) { set.file.name = QString::fromUtf8(name); }; };
    // The name is checked without any rule in the profile. The size read from the name is the
    // value, and the real frame is the expected side. For 1080x1920 against 1920 × 1080 the sides
    // are exchanged, which gets its own fix; any other difference gets the general one. A matching
    // name passes and is still listed.
    expectCases({
        {R"({"id": "x"})", called("spot_1080x1920_v2.mov"), u"Size in name"_s, u"NAME_SIZE"_s, Status::fail,
         u"1080 × 1920"_s, u"1920 × 1080 (the real frame)"_s,
         u"Width and height are swapped: rename to …1920x1080 or re-export in 1080 × 1920"_s},
        {R"({"id": "x"})", called("promo 1280×720.mov"), u"Size in name"_s, u"NAME_SIZE"_s, Status::fail,
         u"1280 × 720"_s, u"1920 × 1080 (the real frame)"_s,
         u"Rename the file to …1920x1080, or re-export it in 1280 × 720 if the name is right"_s},
        {R"({"id": "x"})", called("spot_1920x1080.mov"), u"Size in name"_s, u"NAME_SIZE"_s, Status::pass,
         u"1920 × 1080"_s, u"1920 × 1080 (the real frame)"_s, {}},
        {R"({"id": "x", "severity": {"NAME_SIZE": "warn"}})", called("promo 1280×720.mov"), u"Size in name"_s,
         u"NAME_SIZE"_s, Status::warn, u"1280 × 720"_s, u"1920 × 1080 (the real frame)"_s,
         u"Rename the file to …1920x1080, or re-export it in 1280 × 720 if the name is right"_s},
    });
    Measurements set = test::deliverableVideoSet();
    set.file.name = u"shot 12x40.mov"_s;
    // No plausible size in the name means no finding at all, not a passed one.
    EXPECT_FALSE(named(videoFindings(set, R"({"id": "x"})"), u"Size in name"_s));
}

TEST(VideoChecksTest, AspectPixelAspectAndRotationAreJudgedOnlyWhereTheyMatter)
{
    const auto portrait = [](Measurements& set) { size(set, 1080, 1920); };
    const auto anamorphic = [](Measurements& set) { set.video->pixelAspect = 1.333; };
    const auto turned = [](Measurements& set) { set.video->rotation = 90; };
    // The same advice goes with each rotation finding, whether it fails, warns or is mere
    // information.
    const QString bake = u"Bake the rotation into the pixels — many players ignore the tag"_s;
    // An anamorphic picture fails only where square pixels are required; a false or absent rule
    // merely reports it. A rotation tag warns even where the profile allows it, fails where it is
    // forbidden, and is information under the "report" profile. With several aspects allowed, the
    // fix names the first.
    expectCases({
        {R"({"id": "x", "video": {"aspect": ["9:16", "4:5"]}})", asIs, u"Aspect ratio"_s, u"VIDEO_ASPECT"_s,
         Status::fail, u"16:9"_s, u"9:16 / 4:5"_s, u"Reframe or crop to 9:16"_s},
        {R"({"id": "x", "video": {"aspect": ["9:16"]}})", portrait, u"Aspect ratio"_s, u"VIDEO_ASPECT"_s,
         Status::pass, u"9:16"_s, u"9:16"_s, {}},
        {R"({"id": "x"})", anamorphic, u"Pixel aspect"_s, u"VIDEO_PIXEL_ASPECT"_s, Status::info,
         u"1.333 (anamorphic)"_s, {}, {}},
        {R"({"id": "x", "video": {"squarePixels": false}})", anamorphic, u"Pixel aspect"_s,
         u"VIDEO_PIXEL_ASPECT"_s, Status::info, u"1.333 (anamorphic)"_s, {}, {}},
        {R"({"id": "x", "video": {"squarePixels": true}})", anamorphic, u"Pixel aspect"_s, u"VIDEO_PIXEL_ASPECT"_s,
         Status::fail, u"1.333 (anamorphic)"_s, u"1:1"_s, u"Export with square pixels at the display size"_s},
        {R"({"id": "x", "video": {"squarePixels": true}})", asIs, u"Pixel aspect"_s, u"VIDEO_PIXEL_ASPECT"_s,
         Status::pass, u"1:1 (square)"_s, u"1:1"_s, {}},
        {R"({"id": "x"})", turned, u"Rotation"_s, u"VIDEO_ROTATION_TAG"_s, Status::warn, u"90° via metadata tag"_s,
         {}, bake},
        {R"({"id": "x", "video": {"rotationAllowed": true}})", turned, u"Rotation"_s, u"VIDEO_ROTATION_TAG"_s,
         Status::warn, u"90° via metadata tag"_s, {}, bake},
        {R"({"id": "x", "video": {"rotationAllowed": false}})", turned, u"Rotation"_s, u"VIDEO_ROTATION_TAG"_s,
         Status::fail, u"90° via metadata tag"_s, {}, bake},
        {R"({"id": "report"})", turned, u"Rotation"_s, u"VIDEO_ROTATION_TAG"_s, Status::info,
         u"90° via metadata tag"_s, {}, bake},
    });
    Measurements set = test::deliverableVideoSet();
    // 1.0005 is 0.0005 away from square, so it counts as square. Without a rule that requires
    // square pixels nothing is listed then, unlike the passed finding that such a rule gives.
    set.video->pixelAspect = 1.0005;
    const QList<Item> plain = videoFindings(set, R"({"id": "x", "video": {"squarePixels": false}})");
    EXPECT_FALSE(named(plain, u"Pixel aspect"_s)) << "within a thousandth of square";
    EXPECT_FALSE(named(plain, u"Aspect ratio"_s)) << "no aspect rule";
    EXPECT_FALSE(named(plain, u"Rotation"_s)) << "no rotation tag";
}

TEST(VideoChecksTest, TheFrameRateIsMatchedWithinTwoHundredthsAndAVariableRateJudgedByTheConstantRule)
{
    // The measured rate comes first and the declared one second; several cases rely on the two
    // being different.
    const auto rate = [](double measured, double nominal) {
        return [measured, nominal](Measurements& set) {
            set.video->picture.fpsMeasured = measured;
            set.video->fpsNominal = nominal;
        };
    };
    // Leaves the declared rate of the set alone. That is why the case measured at 29.5 shows
    // "declared 25".
    const auto variable = [](double measured) {
        return [measured](Measurements& set) {
            set.video->picture.fpsMeasured = measured;
            set.video->picture.constantFrameRate = false;
        };
    };
    // Replacing the picture data with an empty value leaves nothing but the container's rate. The
    // value then carries neither CFR nor VFR, and a rule for a constant rate passes because no
    // variation was measured.
    const auto declaredOnly = [](Measurements& set) {
        set.video->picture = Preflight::PictureInfo{};
        set.video->fpsNominal = 29.97;
    };
    // The tolerance is 0.02: 29.97 against 30 is 0.03 apart and fails, while 23.976 against 23.98
    // is 0.004 apart and passes. The measured rate is what gets matched, and a declared 25.04 is
    // too near to 25 to be mentioned, unlike a declared 30. A rate that isn't allowed outranks a
    // variable one and takes the code and the fix. A variable rate by itself fails under
    // "constant": true, warns otherwise, and is information under the "report" profile.
    expectCases({
        {R"({"id": "x", "video": {"fps": {"allowed": [30]}}})", rate(29.97, 29.97), u"Frame rate"_s,
         u"FRAME_RATE_NOT_ALLOWED"_s, Status::fail, u"29.97 fps CFR"_s, u"30 fps"_s, u"Convert to 30 fps"_s},
        {R"({"id": "x", "video": {"fps": {"allowed": [23.98]}}})", rate(23.976, 23.976), u"Frame rate"_s,
         u"VIDEO_FRAME_RATE"_s, Status::pass, u"23.976 fps CFR"_s, u"23.976 fps"_s, {}},
        {R"({"id": "x", "video": {"fps": {"allowed": [24, 25]}}})", rate(25.0, 25.04), u"Frame rate"_s,
         u"VIDEO_FRAME_RATE"_s, Status::pass, u"25 fps CFR"_s, u"24 / 25 fps"_s, {}},
        {R"({"id": "x"})", rate(25, 30), u"Frame rate"_s, u"VIDEO_FRAME_RATE"_s, Status::info,
         u"25 fps CFR (declared 30)"_s, {}, {}},
        {R"({"id": "x", "video": {"fps": {"allowed": [25], "constant": true}}})", variable(25), u"Frame rate"_s,
         u"VARIABLE_FRAME_RATE"_s, Status::fail, u"25 fps VFR"_s, u"25 fps, constant"_s,
         u"Re-encode to a constant 25 fps"_s},
        {R"({"id": "x", "video": {"fps": {"allowed": [25]}}})", variable(25), u"Frame rate"_s,
         u"VARIABLE_FRAME_RATE"_s, Status::warn, u"25 fps VFR"_s, u"25 fps"_s,
         u"Re-encode to a constant frame rate"_s},
        {R"({"id": "x"})", variable(25), u"Frame rate"_s, u"VARIABLE_FRAME_RATE"_s, Status::warn, u"25 fps VFR"_s,
         {}, u"Re-encode to a constant frame rate"_s},
        {R"({"id": "report"})", variable(25), u"Frame rate"_s, u"VIDEO_FRAME_RATE"_s, Status::info, u"25 fps VFR"_s,
         {}, {}},
        {R"({"id": "x", "video": {"fps": {"allowed": [30]}}})", variable(25), u"Frame rate"_s,
         u"FRAME_RATE_NOT_ALLOWED"_s, Status::fail, u"25 fps VFR"_s, u"30 fps"_s, u"Convert to 30 fps"_s},
        {R"({"id": "x", "video": {"fps": {"constant": true}}})", variable(29.5), u"Frame rate"_s,
         u"VARIABLE_FRAME_RATE"_s, Status::fail, u"29.5 fps VFR (declared 25)"_s, u"constant frame rate"_s,
         u"Re-encode to a constant 30 fps"_s},
        {R"({"id": "x", "video": {"fps": {"constant": true}}})", declaredOnly, u"Frame rate"_s,
         u"VIDEO_FRAME_RATE"_s, Status::pass, u"29.97 fps"_s, u"constant frame rate"_s, {}},
        {R"({"id": "x", "video": {"fps": {"allowed": [25]}}, "severity": {"VARIABLE_FRAME_RATE": "error"}})",
         variable(25), u"Frame rate"_s, u"VARIABLE_FRAME_RATE"_s, Status::fail, u"25 fps VFR"_s, u"25 fps"_s,
         u"Re-encode to a constant frame rate"_s},
    });
    Measurements set = test::deliverableVideoSet();
    // The note tells where the rate comes from: a frame count when the picture was measured, the
    // container when only the declared rate is left.
    EXPECT_EQ(named(videoFindings(set, R"({"id": "x"})"), u"Frame rate"_s)->note, u"750 frames"_s);
    declaredOnly(set);
    EXPECT_EQ(named(videoFindings(set, R"({"id": "x"})"), u"Frame rate"_s)->note, u"declared by the container"_s);
}

TEST(VideoChecksTest, TheScanAndItsFieldOrderAreJudgedAgainstTheRule)
{
    // A null order leaves the field order as the set has it, which stands for interlaced material
    // whose order isn't known.
    const auto interlaced = [](const char* order) {
        return [order](Measurements& set) {
            set.video->interlaced = true;
            if (order)
                set.video->fieldOrder = QString::fromLatin1(order);
        };
    };
    // Without a required order the fix suggests TFF; with one it names that order. Progressive
    // material is told to export interlaced, while interlaced material of the wrong order is told
    // to change the order only. An unknown order can't contradict the rule and passes. The rule's
    // words are compared exactly, so "Interlaced" with a capital asks for neither kind of scan and
    // the progressive set passes.
    expectCases({
        {R"({"id": "x"})", asIs, u"Scan"_s, u"VIDEO_SCAN"_s, Status::info, u"progressive"_s, {}, {}},
        {R"({"id": "x", "video": {"scan": "progressive"}})", interlaced("TFF"), u"Scan"_s, u"VIDEO_SCAN"_s,
         Status::fail, u"interlaced TFF"_s, u"progressive"_s, u"Deinterlace (or export progressive from the timeline)"_s},
        {R"({"id": "x", "video": {"scan": "interlaced"}})", asIs, u"Scan"_s, u"VIDEO_SCAN"_s, Status::fail,
         u"progressive"_s, u"interlaced"_s, u"Export interlaced TFF"_s},
        {R"({"id": "x", "video": {"scan": "interlaced", "fieldOrder": "BFF"}})", asIs, u"Scan"_s, u"VIDEO_SCAN"_s,
         Status::fail, u"progressive"_s, u"interlaced"_s, u"Export interlaced BFF"_s},
        {R"({"id": "x", "video": {"scan": "interlaced", "fieldOrder": "BFF"}})", interlaced("TFF"), u"Scan"_s,
         u"VIDEO_SCAN"_s, Status::fail, u"interlaced TFF"_s, u"interlaced"_s, u"Export with BFF field order"_s},
        {R"({"id": "x", "video": {"scan": "interlaced", "fieldOrder": "BFF"}})", interlaced(nullptr), u"Scan"_s,
         u"VIDEO_SCAN"_s, Status::pass, u"interlaced"_s, u"interlaced"_s, {}},
        {R"({"id": "x", "video": {"scan": "Interlaced"}})", asIs, u"Scan"_s, u"VIDEO_SCAN"_s, Status::pass,
         u"progressive"_s, u"Interlaced"_s, {}},
    });
}

TEST(VideoChecksTest, DepthChromaBitrateAndKeyframesAreJudgedOrReported)
{
    const auto tenBit = [](Measurements& set) { set.video->bitDepth = 10; };
    const auto chroma422 = [](Measurements& set) { set.video->chroma = u"4:2:2"_s; };
    const auto noChroma = [](Measurements& set) { set.video->chroma.reset(); };
    // The bitrate is in bits per second, so 10'000'000 reads as 10.0 Mbit/s. A null mode adds no
    // suffix to the value.
    const auto bitrate = [](double bits, const char* mode) {
        return [bits, mode](Measurements& set) {
            set.video->bitrate = bits;
            if (mode)
                set.video->bitrateMode = QString::fromLatin1(mode);
        };
    };
    // The upper limit is inclusive: exactly 10 Mbit/s passes under a maximum of 10. Going over the
    // maximum fails, but falling below the minimum only warns, and the expected value then shows
    // the minimum. A minimum that is met, with no maximum beside it, leaves plain information. A
    // chroma rule against an unmeasured chroma warns as "unknown" and offers no fix, since nothing
    // is known to be wrong.
    expectCases({
        {R"({"id": "x", "video": {"bitDepth": [8]}})", tenBit, u"Bit depth"_s, u"VIDEO_BIT_DEPTH"_s, Status::fail,
         u"10-bit"_s, u"8-bit"_s, u"Export 8-bit"_s},
        {R"({"id": "x", "video": {"bitDepth": [8, 10]}})", tenBit, u"Bit depth"_s, u"VIDEO_BIT_DEPTH"_s,
         Status::pass, u"10-bit"_s, u"8-bit / 10-bit"_s, {}},
        {R"({"id": "x"})", asIs, u"Bit depth"_s, u"VIDEO_BIT_DEPTH"_s, Status::info, u"8-bit"_s, {}, {}},
        {R"({"id": "x", "video": {"chroma": ["4:2:0"]}})", chroma422, u"Chroma"_s, u"VIDEO_CHROMA"_s, Status::fail,
         u"4:2:2"_s, u"4:2:0"_s, u"Export 4:2:0"_s},
        {R"({"id": "x", "video": {"chroma": ["4:2:0", "4:2:2"]}})", chroma422, u"Chroma"_s, u"VIDEO_CHROMA"_s,
         Status::pass, u"4:2:2"_s, u"4:2:0 / 4:2:2"_s, {}},
        {R"({"id": "x", "video": {"chroma": ["4:2:0"]}})", noChroma, u"Chroma"_s, u"VIDEO_CHROMA"_s, Status::warn,
         u"unknown"_s, u"4:2:0"_s, {}},
        {R"({"id": "x"})", asIs, u"Chroma"_s, u"VIDEO_CHROMA"_s, Status::info, u"4:2:0"_s, {}, {}},
        {R"({"id": "x", "video": {"maxBitrateMbps": 10}})", bitrate(10'000'000, "VBR"), u"Bitrate"_s,
         u"VIDEO_BITRATE"_s, Status::pass, u"10.0 Mbit/s VBR"_s, u"≤ 10 Mbit/s"_s, {}},
        {R"({"id": "x", "video": {"maxBitrateMbps": 10}})", bitrate(12'000'000, nullptr), u"Bitrate"_s,
         u"VIDEO_BITRATE"_s, Status::fail, u"12.0 Mbit/s"_s, u"≤ 10 Mbit/s"_s, u"Lower the bitrate"_s},
        {R"({"id": "x", "video": {"minBitrateMbps": 8}})", bitrate(12'000'000, nullptr), u"Bitrate"_s,
         u"VIDEO_BITRATE"_s, Status::info, u"12.0 Mbit/s"_s, {}, {}},
        {R"({"id": "x", "video": {"maxBitrateMbps": 50, "minBitrateMbps": 20}})", bitrate(12'000'000, "CBR"),
         u"Bitrate"_s, u"VIDEO_BITRATE"_s, Status::warn, u"12.0 Mbit/s CBR"_s, u"≥ 20 Mbit/s"_s,
         u"Raise the bitrate — quality will suffer"_s},
        {R"({"id": "x"})", bitrate(12'000'000, nullptr), u"Bitrate"_s, u"VIDEO_BITRATE"_s, Status::info,
         u"12.0 Mbit/s"_s, {}, {}},
    });

    Measurements set = test::deliverableVideoSet();
    noChroma(set);
    // A bitrate of 0 counts as not measured. Even the maximum in this profile doesn't bring up a
    // finding, so such a file neither passes nor fails the limit.
    set.video->bitrate = 0;
    const QList<Item> unmeasured = videoFindings(set, R"({"id": "x", "video": {"maxBitrateMbps": 10}})");
    EXPECT_FALSE(named(unmeasured, u"Chroma"_s)) << "no chroma measured and no rule";
    EXPECT_FALSE(named(unmeasured, u"Bitrate"_s)) << "no bitrate measured";
    EXPECT_FALSE(named(unmeasured, u"Keyframes"_s)) << "no keyframe interval measured";

    // The maximum is shown only when it differs from the interval: 48 with 250 names both, 48 with
    // 48 names one. An unknown B-frame flag drops that part, while a known false is spelled out.
    const struct {
        std::optional<qint64> interval;
        std::optional<qint64> max;
        std::optional<bool> bFrames;
        QString value;
    } gops[] = {
        {48, 250, false, u"every 48 frames (max 250) · no B-frames"_s},
        {48, 48, true, u"every 48 frames · B-frames"_s},
        {12, std::nullopt, std::nullopt, u"every 12 frames"_s},
    };
    for (const auto& gop : gops) {
        // The three fields are overwritten in every round, so reusing the set carries nothing
        // over. The optional max and B-frame values have to be assigned even when empty.
        set.video->keyframeInterval = gop.interval;
        set.video->maxKeyframeInterval = gop.max;
        set.video->hasBFrames = gop.bFrames;
        const std::optional<Item> item = named(videoFindings(set, R"({"id": "x"})"), u"Keyframes"_s);
        ASSERT_TRUE(item);
        // The whole item is compared, which also proves that keyframes give neither an expected
        // value nor a fix. The parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(*item, (Item{Section::video, u"VIDEO_GOP"_s, u"Keyframes"_s, gop.value, Status::info, {}, {}, {}}));
    }
}

// The set is changed until all twelve video findings appear at once. The name carries the real
// size because a matching name is listed too, the aspect rule is needed to get an aspect finding,
// and the keyframe interval to get the last one. The list is compared in order, so a finding
// moved, added or dropped breaks the test.
TEST(VideoChecksTest, TheFindingsComeInTheirFixedOrder)
{
    Measurements set = test::deliverableVideoSet();
    set.file.name = u"spot_1920x1080.mov"_s;
    set.video->pixelAspect = 1.333;
    set.video->rotation = 180;
    set.video->keyframeInterval = 25;
    QStringList codes;
    for (const Item& item : videoFindings(set, R"({"id": "x", "video": {"aspect": ["16:9"]}})"))
        codes.append(item.code);
    EXPECT_EQ(codes, (QStringList{u"VIDEO_CODEC"_s, u"VIDEO_RESOLUTION"_s, u"NAME_SIZE"_s, u"VIDEO_ASPECT"_s,
                                  u"VIDEO_PIXEL_ASPECT"_s, u"VIDEO_ROTATION_TAG"_s, u"VIDEO_FRAME_RATE"_s,
                                  u"VIDEO_SCAN"_s, u"VIDEO_BIT_DEPTH"_s, u"VIDEO_CHROMA"_s, u"VIDEO_BITRATE"_s,
                                  u"VIDEO_GOP"_s}));
}

// The lookup is by exact identifier: "H264" isn't found, and putting it in capitals leaves it
// unchanged, while the lower-case "h264" is shown as "H.264" in the codec cases. An unlisted
// "mpeg2video" becomes "MPEG2VIDEO".
TEST(VideoChecksTest, CodecNamesComeFromTheTableElseTheIdentifierInCapitals)
{
    EXPECT_EQ(Preflight::codecDisplayName(u"prores4444xq"_s), u"ProRes 4444 XQ"_s);
    EXPECT_EQ(Preflight::codecDisplayName(u"xdcamhd422"_s), u"XDCAM HD422"_s);
    EXPECT_EQ(Preflight::codecDisplayName(u"dnxhr"_s), u"DNxHR"_s);
    EXPECT_EQ(Preflight::codecDisplayName(u"H264"_s), u"H264"_s);
    EXPECT_EQ(Preflight::codecDisplayName(u"mpeg2video"_s), u"MPEG2VIDEO"_s);
    // The lists use the same " / " separator as the expected values in the findings and keep the
    // order given, so the wording of a rule follows the profile.
    EXPECT_EQ(Preflight::codecList({u"av1"_s, u"prores422proxy"_s}), u"AV1 / ProRes 422 Proxy"_s);
    EXPECT_EQ(Preflight::bitDepthList({8, 10, 12}), u"8-bit / 10-bit / 12-bit"_s);
}

} // namespace
} // namespace tarnwick
