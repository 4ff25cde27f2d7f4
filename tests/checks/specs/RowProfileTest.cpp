/*
 * Fixes how one row of a spec sheet becomes a PreflightProfile. profile() turns the demands a row
 * states into rule groups, and the groups for which the row states nothing stay unset. codecs()
 * reads the free text of a codec cell into codec names. Audio and loudness have several sources,
 * namely the audio cell, the loudness columns and the row's name, and the last table shows which
 * of them wins.
 */
#include "checks/specs/RowProfile.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

// The group is set because it ends up in the profile's name, as in “Spec sheet · Meta”.
SpecSheet::Row named(const QString& name)
{
    SpecSheet::Row row;
    row.name = name;
    row.group = u"Meta"_s;
    return row;
}

// Arguments left out stay unset in the rules. The tests compare whole structures, so a rule that
// profile() adds unasked makes them fail too.
PreflightProfile::AudioRules audioRules(std::optional<bool> required, std::optional<QList<qint64>> channels = {},
                                        std::optional<QList<QString>> codec = {})
{
    PreflightProfile::AudioRules rules;
    rules.required = required;
    rules.channels = channels;
    rules.codec = codec;
    return rules;
}

// Target and tolerance must be passed even when empty, which keeps a case with only a true peak
// explicit: ({}, {}, -2).
PreflightProfile::LoudnessRules loudnessRules(std::optional<double> target, std::optional<double> tolerance,
                                              std::optional<double> truePeak = {})
{
    PreflightProfile::LoudnessRules rules;
    rules.target = target;
    rules.tolerance = tolerance;
    rules.maxTruePeak = truePeak;
    return rules;
}

} // namespace

TEST(RowProfileTest, ARowWithOnlyANameAsksForAVideoAndNothingElse)
{
    const PreflightProfile made = profile(named(u"Spot_A"_s));
    EXPECT_EQ(made.id, u"spec_sheet"_s);
    EXPECT_EQ(made.name, u"Spec sheet · Meta"_s);
    EXPECT_EQ(made.description, u"Spot_A"_s);
    EXPECT_EQ(made.media, u"video"_s);
    // The file rules are present but empty, whereas the groups checked for absence below aren't
    // set at all.
    EXPECT_EQ(made.file, PreflightProfile::FileRules{});
    // Being required is the one video rule that needs no statement in the row.
    PreflightProfile::VideoRules video;
    video.required = true;
    EXPECT_EQ(made.video, video);
    EXPECT_FALSE(made.audio);
    EXPECT_FALSE(made.loudness);
    EXPECT_FALSE(made.duration);
    EXPECT_FALSE(made.timecode);
    EXPECT_FALSE(made.image);
    EXPECT_FALSE(made.safeZone);
    // Both entries are there although the row says nothing about colour.
    EXPECT_EQ(made.severity,
              (QMap<QString, QString>{{u"MISSING_COLOR_TAGS"_s, u"info"_s}, {u"COLOR_METADATA_CONFLICT"_s, u"info"_s}}));
}

TEST(RowProfileTest, StatedDemandsBecomeRulesWithDurationsWidenedBy80Milliseconds)
{
    SpecSheet::Row row = named(u"Spot"_s);
    // Each end moves outwards by 0.08 s: 15 becomes 14.92 and 30 becomes 30.08.
    row.duration = SpecSheet::SecondsRange{15, 30};
    // Megabytes are decimal here: 4,000,000,000 bytes / 1,000,000 = 4000 MB.
    row.maxBytes = 4'000'000'000;
    row.width = 1080;
    row.height = 1920;
    row.aspect = u"9:16"_s;
    row.fps = 23.976;
    row.codec = u"H.264 / HEVC"_s;
    row.containers = {u"mp4"_s, u"mov"_s};
    row.primaries = {u"bt709"_s};
    row.maxBitrateMbps = 8;
    const PreflightProfile made = profile(row);
    ASSERT_TRUE(made.duration);
    // Compared with a tolerance of a few rounding steps, since 14.92 and 30.08 have no exact
    // binary form.
    EXPECT_DOUBLE_EQ(*made.duration->min, 14.92);
    EXPECT_DOUBLE_EQ(*made.duration->max, 30.08);
    // The range is carried by min and max alone, without a list of lengths or a tolerance in
    // frames.
    EXPECT_FALSE(made.duration->allowedSeconds);
    EXPECT_FALSE(made.duration->toleranceFrames);
    EXPECT_EQ(made.file->maxSizeMB, 4000.0);
    EXPECT_EQ(made.file->containers, (QList<QString>{u"mp4"_s, u"mov"_s}));
    EXPECT_EQ(made.video->width, 1080);
    EXPECT_EQ(made.video->height, 1920);
    EXPECT_EQ(made.video->aspect, QList<QString>{u"9:16"_s});
    EXPECT_EQ(made.video->fps, (PreflightProfile::FrameRateRules{QList<double>{23.976}, std::nullopt}));
    EXPECT_EQ(made.video->codec, (QList<QString>{u"h264"_s, u"hevc"_s}));
    EXPECT_EQ(made.video->primaries, QList<QString>{u"bt709"_s});
    EXPECT_EQ(made.video->maxBitrateMbps, 8.0);

    // A single length is a range with equal ends and is widened on both sides too, to 14.92 and
    // 15.08. The row keeps its other demands from above.
    row.duration = SpecSheet::SecondsRange{15, 15};
    const PreflightProfile single = profile(row);
    EXPECT_DOUBLE_EQ(*single.duration->min, 14.92);
    EXPECT_DOUBLE_EQ(*single.duration->max, 15.08);
}

TEST(RowProfileTest, CodecCellsNameTheCodecsTheyAllow)
{
    struct Case {
        QString cell;
        std::optional<QStringList> names;
    };
    // Names come out in a fixed order, not the cell's: “VP9, H264, HEVC, 4444” gives h264 first
    // and vp9 last. A bare 4444 is enough for prores4444, while LT and plain ProRes both fall to
    // prores422. A cell with no known codec gives no list at all instead of an empty one, which
    // keeps “no rule” apart from “nothing allowed”.
    const Case cases[] = {
        {u"H.264 / HEVC"_s, QStringList{u"h264"_s, u"hevc"_s}},
        {u"x264"_s, QStringList{u"h264"_s}},
        {u"AVC-Intra"_s, QStringList{u"h264"_s}},
        {u"H.265"_s, QStringList{u"hevc"_s}},
        {u"ProRes 4444 XQ"_s, QStringList{u"prores4444"_s}},
        {u"ProRes 422 HQ"_s, QStringList{u"prores422hq"_s}},
        {u"ProRes LT"_s, QStringList{u"prores422"_s}},
        {u"PRORES"_s, QStringList{u"prores422"_s}},
        {u"AV1 or VP9"_s, QStringList{u"av1"_s, u"vp9"_s}},
        {u"VP9, H264, HEVC, 4444"_s, QStringList{u"h264"_s, u"hevc"_s, u"prores4444"_s, u"vp9"_s}},
        {u"DNxHR"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codecs(c.cell), c.names) << c.cell.toStdString();
}

TEST(RowProfileTest, TheAudioCellAndTheLoudnessColumnsGiveAudioAndLoudnessRules)
{
    // The three numbers are the sheet's loudness columns, unset where the column is blank; the
    // last two fields are the rules expected from them together with the cell and the name.
    struct Case {
        const char* what;
        QString name;
        QString audio;
        std::optional<double> loudness;
        std::optional<double> tolerance;
        std::optional<double> truePeak;
        std::optional<PreflightProfile::AudioRules> audioRules;
        std::optional<PreflightProfile::LoudnessRules> loudnessRules;
    };
    // A target without a tolerance gets 1, but a true peak alone brings neither. Any loudness rule
    // makes audio required even if the cell is blank, unless the cell rules audio out; then
    // required stays false and the column's loudness rule is still made. EBU in the name counts
    // only as a separate word, with the extension set aside, and only when the cell gives no
    // loudness: Spot_EBU with “-24 LUFS” keeps -24 and gets no true peak.
    const Case cases[] = {
        {"stereo AAC at -14", u"Spot"_s, u"Stereo, AAC, -14 LUFS"_s, {}, {}, {},
         audioRules(true, QList<qint64>{2}, QList<QString>{u"aac"_s}), loudnessRules(-14, 1)},
        {"a decimal comma", u"Spot"_s, u"2.0 -23,5 LUFS"_s, {}, {}, {}, audioRules(true, QList<qint64>{2}),
         loudnessRules(-23.5, 1)},
        {"a typographic minus gives no target", u"Spot"_s, u"Stereo −14 LUFS"_s, {}, {}, {},
         audioRules(true, QList<qint64>{2}), std::nullopt},
        {"5.1 wins over stereo", u"Spot"_s, u"Stereo + 5.1"_s, {}, {}, {}, audioRules(true, QList<qint64>{6}), {}},
        {"mono wins over stereo", u"Spot"_s, u"stereo or mono"_s, {}, {}, {}, audioRules(true, QList<qint64>{1}), {}},
        {"no audio", u"Spot"_s, u"No audio"_s, {}, {}, {}, audioRules(false), {}},
        {"without music", u"Spot"_s, u"Without music"_s, {}, {}, {}, audioRules(false), {}},
        {"Czech", u"Spot"_s, u"Bez zvuku"_s, {}, {}, {}, audioRules(false), {}},
        {"Russian", u"Spot"_s, u"Без звука"_s, {}, {}, {}, audioRules(false), {}},
        {"no audio with a loudness column", u"Spot"_s, u"no audio"_s, -23, {}, {}, audioRules(false),
         loudnessRules(-23, 1)},
        {"the column wins over the cell", u"Spot"_s, u"-23 LUFS"_s, -16, {}, {}, audioRules(true),
         loudnessRules(-16, 1)},
        {"the column's tolerance", u"Spot"_s, u""_s, -24, 2, -2, audioRules(true), loudnessRules(-24, 2, -2)},
        {"true peak only", u"Spot"_s, u""_s, {}, {}, -2, audioRules(true), loudnessRules({}, {}, -2)},
        {"EBU as a word", u"Spot_EBU_30s"_s, u""_s, {}, {}, {}, audioRules(true), loudnessRules(-23, 1, -1)},
        {"EBU in lower case", u"spot-ebu.mov"_s, u""_s, {}, {}, {}, audioRules(true), loudnessRules(-23, 1, -1)},
        {"EBU inside a word", u"SpotEBU_30s"_s, u""_s, {}, {}, {}, {}, {}},
        {"EBU as the extension", u"Spot.EBU"_s, u""_s, {}, {}, {}, {}, {}},
        {"the cell's loudness stands", u"Spot_EBU"_s, u"-24 LUFS"_s, {}, {}, {}, audioRules(true),
         loudnessRules(-24, 1)},
        {"EBU keeps the cell's audio rules", u"Spot_EBU"_s, u"mono"_s, {}, {}, {}, audioRules(true, QList<qint64>{1}),
         loudnessRules(-23, 1, -1)},
    };
    for (const Case& c : cases) {
        // The name matters here beyond the description, because the EBU cases depend on it.
        SpecSheet::Row row = named(c.name);
        row.audio = c.audio;
        row.loudness = c.loudness;
        row.loudnessTolerance = c.tolerance;
        row.truePeak = c.truePeak;
        const PreflightProfile made = profile(row);
        // Both sides are optionals, so a case that expects no rules fails if an empty rule group
        // appears.
        EXPECT_EQ(made.audio, c.audioRules) << c.what;
        EXPECT_EQ(made.loudness, c.loudnessRules) << c.what;
    }
}
