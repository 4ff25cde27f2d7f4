/*
 * Tests how colour tags are normalised, named and judged. Raw tags are first reduced to canonical
 * names such as bt709, and these are what the profile's lists and the contradiction rules are
 * compared with. Most tests build a set with tagged, change a few video fields, run checkColour
 * through colourFindings and pick a finding by name or code. Three influences on the status are
 * pinned throughout: the profile's video rules, its severity overrides, and the profile id
 * "report", which lowers some warnings to info.
 */
#include "checks/preflight/ColourTagNames.h"
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::ColourInfo;
using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Runs the colour check alone. The set must have a video stream, since the callback dereferences
// it without asking.
QList<Item> colourFindings(const Measurements& set, const char* profile)
{
    return test::groupFindings(set, profile, Section::colour,
                               [&set](ComplianceEngine& engine) { engine.checkColour(*set.video); });
}

// Finds by display name, which stays the same when the verdict changes the code: "Range" may carry
// COLOR_RANGE, LIMITED_RANGE_UNEXPECTED or FULL_RANGE_IN_BROADCAST_MASTER.
std::optional<Item> named(const QList<Item>& items, const QString& name)
{
    return test::onlyFinding(items, &Item::name, name);
}

// Finds by code where the name is ambiguous: the missing-tags finding and the conflict finding are
// both called "Colour tags".
std::optional<Item> coded(const QList<Item>& items, const QString& code)
{
    return test::onlyFinding(items, &Item::code, code);
}

// Sets the three tags on a deliverable video set, with nullopt for a tag the file lacks. Size,
// depth, range and HDR fields keep the set's values, so a test that depends on them has to set
// them itself.
Measurements tagged(std::optional<QString> primaries, std::optional<QString> transfer, std::optional<QString> matrix)
{
    Measurements set = test::deliverableVideoSet();
    set.video->colour.primaries = std::move(primaries);
    set.video->colour.transfer = std::move(transfer);
    set.video->colour.matrix = std::move(matrix);
    return set;
}

// The order of the substring rules matters: ITU_R_2020_709 contains both numbers and must come out
// as bt2020.
TEST(ColourChecksTest, TagsAreNormalisedByTheFirstSubstringRuleThatHolds)
{
    using namespace Preflight;
    // Matching respects case and punctuation: P3_D65 becomes p3, but p3-d65 meets no rule and
    // stays as it is. A tag without a rule is put in lower case, as Film becomes film and
    // SMPTE_240M becomes smpte_240m. A missing tag stays missing and does not turn into an empty
    // string.
    const struct {
        std::optional<QString> (*normalise)(const std::optional<QString>&);
        std::optional<QString> tag;
        std::optional<QString> canonical;
    } table[] = {
        {normalisedPrimaries, u"ITU_R_2020_709"_s, u"bt2020"_s},
        {normalisedPrimaries, u"ITU_R_709_2"_s, u"bt709"_s},
        {normalisedPrimaries, u"P3_D65"_s, u"p3"_s},
        {normalisedPrimaries, u"p3-d65"_s, u"p3-d65"_s},
        {normalisedPrimaries, u"SMPTE_C"_s, u"bt601"_s},
        {normalisedPrimaries, u"EBU_3213"_s, u"bt601"_s},
        {normalisedPrimaries, u"Film"_s, u"film"_s},
        {normalisedPrimaries, std::nullopt, std::nullopt},
        {normalisedTransfer, u"SMPTE_ST_2084_PQ"_s, u"pq"_s},
        {normalisedTransfer, u"ITU_R_2100_HLG"_s, u"hlg"_s},
        {normalisedTransfer, u"IEC_sRGB"_s, u"srgb"_s},
        {normalisedTransfer, u"ITU_R_2020"_s, u"bt2020"_s},
        {normalisedTransfer, u"ITU_R_709_2"_s, u"bt709"_s},
        {normalisedTransfer, u"Linear"_s, u"linear"_s},
        {normalisedTransfer, u"arib-std-b67"_s, u"arib-std-b67"_s},
        {normalisedMatrix, u"ITU_R_2020"_s, u"bt2020"_s},
        {normalisedMatrix, u"ITU_R_601_4"_s, u"bt601"_s},
        {normalisedMatrix, u"SMPTE_240M"_s, u"smpte_240m"_s},
        {normalisedMatrix, std::nullopt, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.normalise(row.tag), row.canonical) << row.tag.value_or(u"(none)"_s).toStdString();
    // Display names are looked up from canonical names. An unknown one is shown unchanged, and a
    // missing one reads "untagged".
    EXPECT_EQ(colourTagName(u"pq"_s), u"PQ (HDR10)"_s);
    EXPECT_EQ(colourTagName(u"srgb"_s), u"sRGB"_s);
    EXPECT_EQ(colourTagName(std::nullopt), u"untagged"_s);
    EXPECT_EQ(colourTagName(u"p3-d65"_s), u"p3-d65"_s);
}

TEST(ColourChecksTest, PrimariesAndTransferAreMatchedByTheirCanonicalNames)
{
    // A failure on primaries expects the whole list but advises the first entry: for bt709 and p3
    // the fix says BT.709. Untagged primaries warn when a list is given and are info when none is.
    // Transfer is milder: a mismatch fails without a fix, and a missing tag stays info even with
    // requireColorTags. The matrix is reported as info.
    const struct {
        Measurements set;
        const char* profile;
        QString name;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {tagged(u"ITU_R_709_2"_s, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {"primaries": ["bt709"]}})",
         u"Primaries"_s, u"COLOR_PRIMARIES"_s, Status::pass, u"BT.709"_s, u"BT.709"_s, {}},
        {tagged(u"ITU_R_2020"_s, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s),
         R"({"id": "x", "video": {"primaries": ["bt709", "p3"]}})", u"Primaries"_s, u"COLOR_PRIMARIES"_s, Status::fail,
         u"BT.2020"_s, u"BT.709 / P3"_s, u"Convert colour to BT.709"_s},
        {tagged(u"p3-d65"_s, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {"primaries": ["p3"]}})",
         u"Primaries"_s, u"COLOR_PRIMARIES"_s, Status::fail, u"p3-d65"_s, u"P3"_s, u"Convert colour to P3"_s},
        {tagged(u"SMPTE_C"_s, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {"primaries": ["bt601"]}})",
         u"Primaries"_s, u"COLOR_PRIMARIES"_s, Status::pass, u"BT.601"_s, u"BT.601"_s, {}},
        {tagged(std::nullopt, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {"primaries": ["bt709"]}})",
         u"Primaries"_s, u"COLOR_PRIMARIES"_s, Status::warn, u"untagged"_s, u"BT.709"_s, {}},
        {tagged(std::nullopt, u"ITU_R_709_2"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {}})", u"Primaries"_s,
         u"COLOR_PRIMARIES"_s, Status::info, u"untagged"_s, {}, {}},
        {tagged(u"ITU_R_709_2"_s, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_709_2"_s),
         R"({"id": "x", "video": {"transfer": ["bt709", "hlg"]}})", u"Transfer"_s, u"COLOR_TRANSFER"_s, Status::fail,
         u"PQ (HDR10)"_s, u"BT.709 / HLG"_s, {}},
        {tagged(u"ITU_R_709_2"_s, u"ITU_R_2100_HLG"_s, u"ITU_R_709_2"_s), R"({"id": "x", "video": {"transfer": ["hlg"]}})",
         u"Transfer"_s, u"COLOR_TRANSFER"_s, Status::pass, u"HLG"_s, u"HLG"_s, {}},
        {tagged(u"ITU_R_709_2"_s, std::nullopt, u"ITU_R_709_2"_s),
         R"({"id": "x", "video": {"transfer": ["bt709"], "requireColorTags": true}})", u"Transfer"_s,
         u"COLOR_TRANSFER"_s, Status::info, u"untagged"_s, u"BT.709"_s, {}},
        {tagged(u"ITU_R_709_2"_s, u"ITU_R_709_2"_s, u"ITU_R_601_4"_s), R"({"id": "x"})", u"Matrix"_s,
         u"COLOR_MATRIX"_s, Status::info, u"BT.601"_s, {}, {}},
    };
    for (const auto& row : table) {
        const std::optional<Item> item = named(colourFindings(row.set, row.profile), row.name);
        // Stops here when the finding is absent, because the next statement dereferences the
        // optional.
        ASSERT_TRUE(item) << row.profile;
        EXPECT_EQ(*item, (Item{Section::colour, row.code, row.name, row.value, row.status, row.expected, row.fix, {}}))
            << row.profile;
    }
}

TEST(ColourChecksTest, MissingTagsFailOnlyWhereTheProfileRequiresThem)
{
    // The advice is the same whichever tags are missing, so the strict case and the table share
    // it.
    const QString fix = u"Tag the export as BT.709 (SDR HD) — untagged files are guessed differently by every player"_s;
    // requireColorTags raises untagged primaries from a warning to a failure. Transfer and matrix
    // stay info, and their absence is reported by the combined finding, which lists the missing
    // tags in the order primaries, transfer, matrix.
    const QList<Item> strict = colourFindings(tagged(std::nullopt, std::nullopt, std::nullopt),
                                              R"({"id": "x", "video": {"primaries": ["bt709"], "requireColorTags": true}})");
    EXPECT_EQ(named(strict, u"Primaries"_s)->status, Status::fail);
    EXPECT_EQ(named(strict, u"Primaries"_s)->value, u"untagged"_s);
    EXPECT_EQ(named(strict, u"Transfer"_s)->status, Status::info);
    EXPECT_EQ(named(strict, u"Matrix"_s)->status, Status::info);
    EXPECT_EQ(*coded(strict, u"MISSING_COLOR_TAGS"_s),
              (Item{Section::colour, u"MISSING_COLOR_TAGS"_s, u"Colour tags"_s, u"missing primaries, transfer, matrix"_s,
                    Status::fail, {}, fix, {}}));

    // One missing tag is enough for the finding, and its value then names that tag alone.
    const Measurements noMatrix = tagged(u"ITU_R_709_2"_s, u"ITU_R_709_2"_s, std::nullopt);
    // The default is a warning, or info for the profile id "report". An explicit requireColorTags
    // of true outranks the id and fails, while false changes nothing against the default. A
    // severity of "ignore" lowers the finding to info but does not remove it.
    const struct {
        const char* profile;
        Status status;
    } table[] = {
        {R"({"id": "x"})", Status::warn},
        {R"({"id": "report"})", Status::info},
        {R"({"id": "x", "video": {"requireColorTags": false}})", Status::warn},
        {R"({"id": "report", "video": {"requireColorTags": true}})", Status::fail},
        {R"({"id": "x", "severity": {"MISSING_COLOR_TAGS": "ignore"}})", Status::info},
    };
    for (const auto& row : table) {
        const std::optional<Item> item = coded(colourFindings(noMatrix, row.profile), u"MISSING_COLOR_TAGS"_s);
        ASSERT_TRUE(item) << row.profile;
        EXPECT_EQ(item->value, u"missing matrix"_s);
        EXPECT_EQ(item->status, row.status) << row.profile;
        EXPECT_EQ(item->fix, fix);
    }
    EXPECT_FALSE(coded(colourFindings(test::deliverableVideoSet(), R"({"id": "x"})"), u"MISSING_COLOR_TAGS"_s));
}

TEST(ColourChecksTest, ContradictingTagsAreJoinedIntoOneWarning)
{
    // Takes the set by value, so a test can go on changing its own copy between calls. An empty
    // result means the tags don't contradict each other.
    const auto conflict = [](Measurements set, const char* profile = R"({"id": "x"})") {
        return coded(colourFindings(set, profile), u"COLOR_METADATA_CONFLICT"_s);
    };
    // Primaries and matrix agree on BT.601 here, so the size of the picture is the one thing left
    // to contradict the matrix.
    Measurements sd601 = tagged(u"SMPTE_C"_s, u"ITU_R_709_2"_s, u"ITU_R_601_4"_s);
    sd601.video->displayWidth = 1280;
    sd601.video->displayHeight = 720;
    const std::optional<Item> hd = conflict(sd601);
    ASSERT_TRUE(hd);
    EXPECT_EQ(*hd, (Item{Section::colour, u"COLOR_METADATA_CONFLICT"_s, u"Colour tags"_s,
                         u"BT.601 matrix on HD/UHD picture"_s, Status::warn, {},
                         u"Re-export with a consistent colour setup (BT.709/BT.709/BT.709 for SDR, BT.2020/PQ/BT.2020 "
                         u"for HDR10)"_s,
                         {}}));
    EXPECT_EQ(conflict(sd601, R"({"id": "report"})")->status, Status::info);
    // At 1024×576 the picture no longer counts as HD, and the same tags are accepted.
    sd601.video->displayWidth = 1024;
    sd601.video->displayHeight = 576;
    EXPECT_FALSE(conflict(sd601));

    // Two contradictions at once, PQ with BT.709 primaries and PQ in 8 bits, give one finding with
    // the reasons joined by a semicolon.
    Measurements hdr8 = tagged(u"ITU_R_709_2"_s, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_709_2"_s);
    hdr8.video->colour.isHDR = true;
    hdr8.video->bitDepth = 8;
    EXPECT_EQ(conflict(hdr8)->value, u"HDR transfer with BT.709 primaries; HDR transfer in 8-bit"_s);

    EXPECT_EQ(conflict(tagged(u"ITU_R_709_2"_s, u"ITU_R_709_2"_s, u"ITU_R_2020_NCL"_s))->value,
              u"BT.2020 matrix with BT.709 primaries"_s);
    // The matrix contradicts both the UHD size and the BT.2020 primaries. The reason about size
    // comes first.
    Measurements uhd = tagged(u"ITU_R_2020"_s, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_601_4"_s);
    uhd.video->displayWidth = 3840;
    uhd.video->displayHeight = 2160;
    EXPECT_EQ(conflict(uhd)->value, u"BT.601 matrix on HD/UHD picture; BT.601 matrix with BT.2020 primaries"_s);
    EXPECT_FALSE(conflict(tagged(std::nullopt, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_2020"_s)))
        << "no primaries to contradict";
    // The consistent HDR10 setup, with BT.2020 primaries and matrix, PQ and 10 bits, is the
    // counterpart that must stay silent.
    Measurements hdr10 = tagged(u"ITU_R_2020"_s, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_2020"_s);
    hdr10.video->colour.isHDR = true;
    hdr10.video->bitDepth = 10;
    EXPECT_FALSE(conflict(hdr10));
}

TEST(ColourChecksTest, TheRangeOfAnUntaggedFileCountsAsLimited)
{
    // A null flag stands for a file that doesn't state its range, as distinct from false, which is
    // tagged limited.
    const auto range = [](std::optional<bool> full, const char* profile) {
        Measurements set = test::deliverableVideoSet();
        set.video->colour.fullRange = full;
        return named(colourFindings(set, profile), u"Range"_s);
    };
    // The code names what was found in the file: full where limited was wanted, or limited where
    // full was wanted. An untagged file passes a "limited" rule and fails a "full" one. The rule
    // is compared as written, so "Limited" fails even a limited file and turns up unchanged in the
    // fix. Severity overrides are looked up under the code of the failure, not under COLOR_RANGE.
    const struct {
        std::optional<bool> full;
        const char* profile;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {std::nullopt, R"({"id": "x", "video": {"colorRange": "limited"}})", u"COLOR_RANGE"_s, Status::pass,
         u"untagged (assumed limited)"_s, u"limited"_s, {}},
        {std::nullopt, R"({"id": "x", "video": {"colorRange": "full"}})", u"LIMITED_RANGE_UNEXPECTED"_s, Status::fail,
         u"untagged (assumed limited)"_s, u"full"_s, u"Export full-range video"_s},
        {true, R"({"id": "x", "video": {"colorRange": "limited"}})", u"FULL_RANGE_IN_BROADCAST_MASTER"_s, Status::fail,
         u"full"_s, u"limited"_s, u"Export limited-range video"_s},
        {true, R"({"id": "x", "video": {"colorRange": "limited"}, "severity": {"FULL_RANGE_IN_BROADCAST_MASTER": "warn"}})",
         u"FULL_RANGE_IN_BROADCAST_MASTER"_s, Status::warn, u"full"_s, u"limited"_s, u"Export limited-range video"_s},
        {false, R"({"id": "x", "video": {"colorRange": "Limited"}})", u"LIMITED_RANGE_UNEXPECTED"_s, Status::fail,
         u"limited (video)"_s, u"Limited"_s, u"Export Limited-range video"_s},
        {false, R"({"id": "x"})", u"COLOR_RANGE"_s, Status::info, u"limited (video)"_s, {}, {}},
    };
    for (const auto& row : table) {
        const std::optional<Item> item = range(row.full, row.profile);
        ASSERT_TRUE(item) << row.profile;
        EXPECT_EQ(*item, (Item{Section::colour, row.code, u"Range"_s, row.value, row.status, row.expected, row.fix, {}}))
            << row.profile;
    }
}

TEST(ColourChecksTest, TheDynamicRangeAndTheHdrMetadataAreJudged)
{
    // Builds a consistent HDR10 set, so the three metadata fields are what varies between the HDR
    // rows.
    const auto hdr = [](std::optional<qint64> maxCLL, std::optional<qint64> maxFALL, bool mastering) {
        Measurements set = tagged(u"ITU_R_2020"_s, u"SMPTE_ST_2084_PQ"_s, u"ITU_R_2020"_s);
        set.video->bitDepth = 10;
        set.video->colour.isHDR = true;
        set.video->colour.maxCLL = maxCLL;
        set.video->colour.maxFALL = maxFALL;
        set.video->colour.hasMasteringDisplay = mastering;
        return set;
    };
    const QString addMetadata = u"Add mastering display and content light level metadata"_s;
    // Metadata counts as incomplete when the mastering display or MaxCLL is absent. Without MaxCLL
    // the value leaves out MaxFALL too, even at 400. Incomplete metadata turns a met "hdr": true
    // into a warning, but a file that should be SDR keeps the failure and code COLOR_HDR. The id
    // "report" gives plain info, and a severity of "error" makes the warning a failure.
    const struct {
        Measurements set;
        const char* profile;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {test::deliverableVideoSet(), R"({"id": "x"})", u"COLOR_HDR"_s, Status::info, u"SDR"_s, {}, {}},
        {test::deliverableVideoSet(), R"({"id": "x", "video": {"hdr": false}})", u"COLOR_HDR"_s, Status::pass,
         u"SDR"_s, u"SDR"_s, {}},
        {test::deliverableVideoSet(), R"({"id": "x", "video": {"hdr": true}})", u"COLOR_HDR"_s, Status::fail, u"SDR"_s,
         u"HDR"_s, u"Deliver an HDR grade"_s},
        {hdr(1000, 400, true), R"({"id": "x", "video": {"hdr": true}})", u"COLOR_HDR"_s, Status::pass,
         u"HDR · MaxCLL 1000 · MaxFALL 400 · mastering display tagged"_s, u"HDR"_s, {}},
        {hdr(std::nullopt, 400, true), R"({"id": "x"})", u"HDR_METADATA_MISSING"_s, Status::warn,
         u"HDR · mastering display tagged"_s, {}, addMetadata},
        {hdr(1000, 400, false), R"({"id": "x", "video": {"hdr": true}})", u"HDR_METADATA_MISSING"_s, Status::warn,
         u"HDR · MaxCLL 1000 · MaxFALL 400 · no mastering display metadata"_s, u"HDR"_s, addMetadata},
        {hdr(std::nullopt, std::nullopt, false), R"({"id": "report"})", u"COLOR_HDR"_s, Status::info,
         u"HDR · no mastering display metadata"_s, {}, {}},
        {hdr(std::nullopt, std::nullopt, false), R"({"id": "x", "video": {"hdr": false}})", u"COLOR_HDR"_s,
         Status::fail, u"HDR · no mastering display metadata"_s, u"SDR"_s,
         u"Deliver an SDR version — HDR looks washed out on SDR pipelines"_s},
        {hdr(std::nullopt, std::nullopt, false), R"({"id": "x", "severity": {"HDR_METADATA_MISSING": "error"}})",
         u"HDR_METADATA_MISSING"_s, Status::fail, u"HDR · no mastering display metadata"_s, {}, addMetadata},
    };
    for (const auto& row : table) {
        const std::optional<Item> item = named(colourFindings(row.set, row.profile), u"Dynamic range"_s);
        ASSERT_TRUE(item) << row.profile;
        // The profile text alone doesn't identify a row, as several rows share one, so the message
        // adds the value.
        EXPECT_EQ(*item,
                  (Item{Section::colour, row.code, u"Dynamic range"_s, row.value, row.status, row.expected, row.fix, {}}))
            << row.profile << " " << row.value.toStdString();
    }
}

TEST(ColourChecksTest, TheFindingsComeInTheirFixedOrder)
{
    // The tags are chosen to bring out both optional findings: the absent transfer gives
    // MISSING_COLOR_TAGS, the BT.601 matrix gives the conflict.
    Measurements set = tagged(u"ITU_R_709_2"_s, std::nullopt, u"ITU_R_601_4"_s);
    QStringList codes;
    for (const Item& item : colourFindings(set, R"({"id": "x"})"))
        codes.append(item.code);
    // Comparing the whole list pins the order and also that no code appears twice.
    EXPECT_EQ(codes, (QStringList{u"COLOR_PRIMARIES"_s, u"COLOR_TRANSFER"_s, u"COLOR_MATRIX"_s, u"MISSING_COLOR_TAGS"_s,
                                  u"COLOR_METADATA_CONFLICT"_s, u"COLOR_RANGE"_s, u"COLOR_HDR"_s}));
}

} // namespace
} // namespace tarnwick
