/*
 * Checks how the compliance engine turns an analysis of the picture into findings on black, white,
 * frozen and flashing passages, dropped frames, video levels and cuts. The tests build the
 * analysis by hand, put it into the measurements of a 30-second video and run the picture check
 * alone under a JSON profile. They then compare whole findings, so that status, limit, wording and
 * timecodes are tested together. Times are given in seconds and expected back as timecodes at 25
 * fps. The last test runs the whole engine, to see where the picture findings stand among the
 * other sections.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::PictureInfo;
using Preflight::Section;
using Preflight::Status;

// A 30-second 25 fps file analysed with `picture`'s findings.
QList<Item> pictureFindings(const PictureInfo& picture, const QByteArray& profile)
{
    // `video` is written to below without a test, so the fixture has to describe a file that has
    // video. The picture must be in the set before the set goes to `groupFindings`.
    Measurements set = test::deliverableVideoSet();
    set.video->picture = picture;
    return test::groupFindings(set, profile, Section::picture,
                               [&set](ComplianceEngine& engine) { engine.checkPicture(*set.video); });
}

// A completed analysis that found nothing: 750 frames are 30 s at 25 fps. `analysed` has to be
// true, or the check stops at its single "not analysed" finding.
PictureInfo analysed()
{
    PictureInfo picture;
    picture.frames = 750;
    picture.fpsMeasured = 25;
    picture.analysed = true;
    return picture;
}

// The runs are start and end in seconds within the 30-second file; one that reaches 30 therefore
// touches the end.
PictureInfo withBlack(QList<Preflight::Run> runs)
{
    PictureInfo picture = analysed();
    picture.blackRuns = std::move(runs);
    return picture;
}

// Empty when no finding has the code, so a test can tell "nothing reported" from "reported as
// none".
std::optional<Item> coded(const QList<Item>& items, const QString& code)
{
    return test::onlyFinding(items, &Item::code, code);
}

// Keeps the order and any repeats, so one comparison shows both a missing finding and a misplaced
// one.
QStringList codesOf(const QList<Item>& items)
{
    QStringList codes;
    for (const Item& item : items)
        codes.append(item.code);
    return codes;
}

TEST(PictureChecksTest, APictureNotAnalysedGivesOneFindingOnly)
{
    // The black and the flashes below would both fail under the strict profile. They are there to
    // show that partial results of an unfinished analysis are not judged.
    PictureInfo cancelled = withBlack({{0, 2}});
    cancelled.analysed = false;
    cancelled.cancelled = true;
    cancelled.flashRuns = {{4, 5}};
    const char* strict = R"({"id": "x", "video": {"picture": {"blackLeaderMaxSeconds": 0, "flashes": "error"}}})";
    EXPECT_EQ(pictureFindings(cancelled, strict),
              (QList<Item>{{Section::picture, u"PICTURE_NOT_ANALYSED"_s, u"Picture"_s, u"analysis cancelled"_s,
                            Status::info, {}, {}, {}}}));
    // Neither analysed nor cancelled means the picture could not be decoded, which warns; a
    // cancelled analysis only informs.
    cancelled.cancelled = false;
    EXPECT_EQ(pictureFindings(cancelled, strict),
              (QList<Item>{{Section::picture, u"PICTURE_NOT_ANALYSED"_s, u"Picture"_s, u"could not decode"_s,
                            Status::warn, {}, {}, {}}}));
    // The "severity" entry also reaches this finding, so a profile can make an undecodable picture
    // a failure.
    EXPECT_EQ(pictureFindings(cancelled, R"({"id": "x", "severity": {"PICTURE_NOT_ANALYSED": "fail"}})").at(0).status,
              Status::fail);
}

TEST(PictureChecksTest, BlackAtTheHeadAndTheTailIsJudgedAgainstItsLimit)
{
    const QString trimAll = u"First/last frame must be content — trim the black"_s;
    // Only a run that touches the start or the end counts: one from 0.05 s is no leader, and one
    // that ends at 29.9 of 30 s is no tail. A limit of 0 is worded "none", and a single black
    // frame breaks it although its length is shown as 0.0 s. A limit that is just reached passes,
    // as with 1.0 s of 1.0 s. In the last row the tail is 30 − 29.5 = 0.5 s; the earlier run plays
    // no part. Part frames are cut off: 1.5 s is 37.5 frames, so 00:00:01:12.
    const struct {
        QList<Preflight::Run> black;
        const char* rules;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {{}, R"({"blackLeaderMaxSeconds": 0})", u"BLACK_LEADER"_s, Status::pass, u"none"_s, u"none"_s, {}},
        {{{0, 0.04}}, R"({"blackLeaderMaxSeconds": 0})", u"BLACK_LEADER"_s, Status::fail,
         u"00:00:00:00–00:00:00:01 (0.0 s)"_s, u"none"_s, trimAll},
        {{{0.05, 1}}, R"({"blackLeaderMaxSeconds": 0})", u"BLACK_LEADER"_s, Status::pass, u"none"_s, u"none"_s, {}},
        {{{0, 1}}, R"({"blackLeaderMaxSeconds": 1.0})", u"BLACK_LEADER"_s, Status::pass,
         u"00:00:00:00–00:00:01:00 (1.0 s)"_s, u"≤ 1.0 s"_s, {}},
        {{{0, 1.5}}, R"({"blackLeaderMaxSeconds": 1.0})", u"BLACK_LEADER"_s, Status::fail,
         u"00:00:00:00–00:00:01:12 (1.5 s)"_s, u"≤ 1.0 s"_s, u"Trim black to ≤ 1.0 s"_s},
        {{{0, 1.5}}, R"({})", u"BLACK_LEADER"_s, Status::info, u"00:00:00:00–00:00:01:12 (1.5 s)"_s, {}, {}},
        {{{29, 30}}, R"({"blackTailMaxSeconds": 0})", u"BLACK_TAIL"_s, Status::fail,
         u"00:00:29:00–00:00:30:00 (1.0 s)"_s, u"none"_s, trimAll},
        {{{28, 29.9}}, R"({"blackTailMaxSeconds": 0})", u"BLACK_TAIL"_s, Status::pass, u"none"_s, u"none"_s, {}},
        {{{27, 28}, {29.5, 30}}, R"({"blackTailMaxSeconds": 0.5})", u"BLACK_TAIL"_s, Status::pass,
         u"00:00:29:12–00:00:30:00 (0.5 s)"_s, u"≤ 0.5 s"_s, {}},
    };
    for (const auto& row : table) {
        // The rows hold the innermost object only, so `{}` stands for a profile with no limit on
        // black.
        const QByteArray profile = R"({"id": "x", "video": {"picture": )" + QByteArray(row.rules) + "}}";
        const std::optional<Item> item = coded(pictureFindings(withBlack(row.black), profile), row.code);
        // The finding is dereferenced below, so its absence has to end the test here.
        ASSERT_TRUE(item) << row.rules;
        // The name is taken from the finding itself and so is not tested here; everything else is.
        EXPECT_EQ(*item, (Item{Section::picture, row.code, item->name, row.value, row.status, row.expected, row.fix, {}}))
            << row.rules << " " << row.black.size();
    }
}

TEST(PictureChecksTest, BlackInsideIsEveryOtherRunAndTheLongestCounts)
{
    const char* oneSecond = R"({"id": "x", "video": {"picture": {"blackInsideMaxSeconds": 1.0}}})";
    // The first run is the leader and is left out of the count, hence "2 runs". The limit applies
    // to each run: 10 to 10.5 would pass, but 20 to 21.5 lasts 1.5 s and fails the finding for
    // both.
    const QList<Item> two = pictureFindings(withBlack({{0, 0.5}, {10, 10.5}, {20, 21.5}}), oneSecond);
    EXPECT_EQ(*coded(two, u"BLACK_FRAMES"_s),
              (Item{Section::picture, u"BLACK_FRAMES"_s, u"Black inside"_s,
                    u"2 runs: 00:00:10:00–00:00:10:12, 00:00:20:00–00:00:21:12"_s, Status::fail, u"≤ 1.0 s each"_s,
                    u"Check the timeline for gaps at these timecodes"_s, {}}));
    EXPECT_EQ(coded(two, u"BLACK_LEADER"_s)->value, u"00:00:00:00–00:00:00:12 (0.5 s)"_s);

    // A run that starts just after the head is not the leader, so it has to count as inside or it
    // would go unreported. Its 0.95 s is within the limit, and 0.05 s falls in frame 1.
    const QList<Item> starting = pictureFindings(withBlack({{0.05, 1}}), oneSecond);
    EXPECT_EQ(coded(starting, u"BLACK_FRAMES"_s)->value, u"1 run: 00:00:00:01–00:00:01:00"_s);
    EXPECT_EQ(coded(starting, u"BLACK_FRAMES"_s)->status, Status::pass);

    // Black from start to end is leader and tail at once, nothing inside.
    const QList<Item> allBlack = pictureFindings(withBlack({{0, 30}}), oneSecond);
    EXPECT_EQ(coded(allBlack, u"BLACK_LEADER"_s)->value, u"00:00:00:00–00:00:30:00 (30.0 s)"_s);
    EXPECT_EQ(coded(allBlack, u"BLACK_TAIL"_s)->value, u"00:00:00:00–00:00:30:00 (30.0 s)"_s);
    EXPECT_EQ(coded(allBlack, u"BLACK_FRAMES"_s)->value, u"none"_s);
    EXPECT_EQ(coded(allBlack, u"BLACK_FRAMES"_s)->status, Status::pass);

    // Without a limit the absence of black is still reported, but as information and not as
    // passed.
    EXPECT_EQ(coded(pictureFindings(withBlack({}), R"({"id": "x"})"), u"BLACK_FRAMES"_s),
              (Item{Section::picture, u"BLACK_FRAMES"_s, u"Black inside"_s, u"none"_s, Status::info, {}, {}, {}}));
}

TEST(PictureChecksTest, WhiteAndFrozenPictureAreReportedWithTheirRuns)
{
    PictureInfo picture = analysed();
    picture.whiteRuns = {{10, 10.2}};
    // The first freeze lasts 2.25 s and is over the limit of 2 s, the second lasts 1 s. One that
    // is too long is enough to fail, and both are listed.
    picture.freezeRuns = {{15, 17.25}, {20, 21}};
    picture.duplicateFrames = 3;
    const QList<Item> ruled = pictureFindings(picture, R"({"id": "x", "video": {"picture": {"freezeMaxSeconds": 2}}})");
    // White frames warn although the profile says nothing about them, so there is no expected
    // value to show.
    EXPECT_EQ(*coded(ruled, u"WHITE_FRAMES"_s),
              (Item{Section::picture, u"WHITE_FRAMES"_s, u"White frames"_s, u"1 run: 00:00:10:00–00:00:10:05"_s,
                    Status::warn, {}, u"Fully white frames usually mean a missing clip or a flash effect at full level"_s,
                    {}}));
    // Single duplicates are too short to be freezes; they are only mentioned in the note and don't
    // enter the count of runs.
    EXPECT_EQ(*coded(ruled, u"FREEZE_FRAMES"_s),
              (Item{Section::picture, u"FREEZE_FRAMES"_s, u"Freeze frames"_s,
                    u"2 runs: 00:00:15:00–00:00:17:06, 00:00:20:00–00:00:21:00"_s, Status::fail, u"≤ 2.0 s"_s,
                    u"Frozen picture — a still or a render error?"_s, u"3 single duplicate frames"_s}));

    // The profile with the id "report" lowers the same findings to information and names no limit.
    const QList<Item> report = pictureFindings(picture, R"({"id": "report"})");
    EXPECT_EQ(coded(report, u"WHITE_FRAMES"_s)->status, Status::info);
    EXPECT_EQ(coded(report, u"FREEZE_FRAMES"_s)->status, Status::info);
    EXPECT_EQ(coded(report, u"FREEZE_FRAMES"_s)->expected, QString());

    picture.whiteRuns.clear();
    // Exactly 2 s, so the limit is reached but not passed. The single duplicate tests the singular
    // in the note.
    picture.freezeRuns = {{15, 17}};
    picture.duplicateFrames = 1;
    const QList<Item> calm = pictureFindings(picture, R"({"id": "x", "video": {"picture": {"freezeMaxSeconds": 2}}})");
    // White frames have no "none" finding: without runs they are not mentioned.
    EXPECT_FALSE(coded(calm, u"WHITE_FRAMES"_s));
    EXPECT_EQ(coded(calm, u"FREEZE_FRAMES"_s)->status, Status::pass);
    EXPECT_EQ(coded(calm, u"FREEZE_FRAMES"_s)->note, u"1 single duplicate frame"_s);
    picture.freezeRuns.clear();
    picture.duplicateFrames = 0;
    // Freezes are reported even when there are none, and the note is empty when no frame is
    // duplicated.
    EXPECT_EQ(*coded(pictureFindings(picture, R"({"id": "x"})"), u"FREEZE_FRAMES"_s),
              (Item{Section::picture, u"FREEZE_FRAMES"_s, u"Freeze frames"_s, u"none"_s, Status::info, {}, {}, {}}));
}

TEST(PictureChecksTest, FlashingAndDroppedFramesAreRatedByTheirWords)
{
    PictureInfo found = analysed();
    // Five passages, one more than the text lists, so it ends with "+1 more".
    found.flashRuns = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    // The gap ends at 8.12 s, which is frame 203 at 25 fps, or 00:00:08:03.
    found.droppedFrameGaps = {{8, 8.12}};
    const QString flashValue =
        u"5 passages: 00:00:01:00–00:00:02:00, 00:00:03:00–00:00:04:00, 00:00:05:00–00:00:06:00, "
        u"00:00:07:00–00:00:08:00 +1 more"_s;
    // "error" fails, "ignore" and "info" inform, and other words warn, "Error" with a capital
    // among them. Without a word the finding warns, or informs under the id "report", where a word
    // still counts for its own finding only. A "severity" entry wins over the word: in the last
    // row flashing warns in spite of "error".
    const struct {
        const char* profile;
        Status flashing;
        Status dropped;
    } table[] = {
        {R"({"id": "x", "video": {"picture": {"flashes": "error", "droppedFrames": "error"}}})", Status::fail,
         Status::fail},
        {R"({"id": "x", "video": {"picture": {"flashes": "Error", "droppedFrames": "warning"}}})", Status::warn,
         Status::warn},
        {R"({"id": "x", "video": {"picture": {"flashes": "ignore", "droppedFrames": "info"}}})", Status::info,
         Status::info},
        {R"({"id": "x"})", Status::warn, Status::warn},
        {R"({"id": "report"})", Status::info, Status::info},
        {R"({"id": "report", "video": {"picture": {"flashes": "warning"}}})", Status::warn, Status::info},
        {R"({"id": "x", "video": {"picture": {"flashes": "error"}}, "severity": {"FLASHING": "warn"}})", Status::warn,
         Status::warn},
    };
    for (const auto& row : table) {
        const QList<Item> items = pictureFindings(found, row.profile);
        EXPECT_EQ(*coded(items, u"FLASHING"_s),
                  (Item{Section::picture, u"FLASHING"_s, u"Flashing"_s, flashValue, row.flashing, {},
                        u"More than 3 flashes per second — soften the transitions (Ofcom/Harding PSE)"_s, {}}))
            << row.profile;
        EXPECT_EQ(*coded(items, u"DROPPED_FRAMES"_s),
                  (Item{Section::picture, u"DROPPED_FRAMES"_s, u"Dropped frames"_s,
                        u"1 gap: 00:00:08:00–00:00:08:03"_s, row.dropped, {},
                        u"Timestamps skip — re-export; the source recording dropped frames"_s, {}}))
            << row.profile;
    }

    // Finding no flashes is reported with a note that limits what this says. The text is kept in
    // one item because it must be the same with and without a rule.
    const Item noneDetected{Section::picture, u"FLASHING"_s, u"Flashing"_s, u"none detected"_s, Status::info, {}, {},
                            u"screening only, not a Harding certificate"_s};
    const QList<Item> quiet = pictureFindings(analysed(), R"({"id": "x"})");
    EXPECT_EQ(*coded(quiet, u"FLASHING"_s), noneDetected);
    EXPECT_FALSE(coded(quiet, u"DROPPED_FRAMES"_s)) << "no gaps and no rule";
    // Any word, even "ignore", counts as a rule here: nothing found then passes instead of
    // informing, and the dropped frames get a finding of their own.
    const QList<Item> watched =
        pictureFindings(analysed(), R"({"id": "x", "video": {"picture": {"flashes": "ignore", "droppedFrames": "ignore"}}})");
    Item passed = noneDetected;
    passed.status = Status::pass;
    EXPECT_EQ(*coded(watched, u"FLASHING"_s), passed);
    EXPECT_EQ(*coded(watched, u"DROPPED_FRAMES"_s),
              (Item{Section::picture, u"DROPPED_FRAMES"_s, u"Dropped frames"_s, u"none"_s, Status::pass, {}, {}, {}}));
}

TEST(PictureChecksTest, LevelsOutsideTheLegalRangeCountBlacksAndWhitesTogether)
{
    PictureInfo picture = analysed();
    // Each share is within 0.5% and only the sum, 0.3 + 0.4 = 0.7, is over it. Judging them one by
    // one would let the first row pass.
    picture.crushedBlacksPercent = 0.3;
    picture.clippedWhitesPercent = 0.4;
    const QString value = u"0.7% outside 16–235 (blacks 0.3%, whites 0.4%)"_s;
    const QString limiter = u"Apply a broadcast-safe limiter (16–235) before export"_s;
    const struct {
        const char* profile;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {R"({"id": "x", "video": {"picture": {"illegalLevelsMaxPercent": 0.5}}})", Status::fail, u"≤ 0.5%"_s, limiter},
        {R"({"id": "x", "video": {"picture": {"illegalLevelsMaxPercent": 1}}})", Status::pass, u"≤ 1.0%"_s, {}},
        {R"({"id": "x"})", Status::info, {}, {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(*coded(pictureFindings(picture, row.profile), u"ILLEGAL_LEVELS"_s),
                  (Item{Section::picture, u"ILLEGAL_LEVELS"_s, u"Video levels"_s, value, row.status, row.expected,
                        row.fix, {}}))
            << row.profile;
}

TEST(PictureChecksTest, TheFindingsComeInTheirFixedOrderWithCutsLast)
{
    // One run each for the head, the inside and the tail. White frames, dropped frames and cuts
    // are set as well, because their findings are left out when there is nothing to report and no
    // rule.
    PictureInfo picture = withBlack({{0, 1}, {12, 13}, {29, 30}});
    picture.whiteRuns = {{5, 5.2}};
    picture.flashRuns = {{6, 7}};
    picture.droppedFrameGaps = {{8, 8.1}};
    picture.cuts = 14;
    const QList<Item> items = pictureFindings(picture, R"({"id": "x"})");
    // Freezes and levels appear too, though nothing was set for them.
    EXPECT_EQ(codesOf(items), (QStringList{u"BLACK_LEADER"_s, u"BLACK_TAIL"_s, u"BLACK_FRAMES"_s, u"WHITE_FRAMES"_s,
                                           u"FREEZE_FRAMES"_s, u"FLASHING"_s, u"DROPPED_FRAMES"_s, u"ILLEGAL_LEVELS"_s,
                                           u"PICTURE_CUTS"_s}));
    EXPECT_EQ(items.last(),
              (Item{Section::picture, u"PICTURE_CUTS"_s, u"Hard cuts"_s, u"14"_s, Status::info, {}, {}, {}}));
    // No cuts means no finding, not a "0".
    picture.cuts = 0;
    EXPECT_FALSE(coded(pictureFindings(picture, R"({"id": "x"})"), u"PICTURE_CUTS"_s));
}

TEST(PictureChecksTest, TheEngineRunsTheVideoGroupsInOrderForAFileWithVideo)
{
    // The built-in profile is picked by its place in the list, so reordering the list changes what
    // this test runs with.
    ComplianceEngine engine{test::deliverableVideoSet(), PreflightProfile::builtIns().at(2), {}};
    engine.run();
    QList<Section> sections;
    // Neighbouring items of one section are folded into one entry. A section that came back later
    // would be added again, so mixed-up groups would show.
    for (const Item& item : engine.items) {
        if (sections.isEmpty() || sections.last() != item.section)
            sections.append(item.section);
    }
    // Only the first four are compared; what follows the picture is left open.
    EXPECT_EQ(sections.mid(0, 4), (QList<Section>{Section::file, Section::video, Section::colour, Section::picture}));
    for (const Item& item : engine.items)
        EXPECT_NE(item.code, u"VIDEO_MISSING"_s);
}

} // namespace
} // namespace tarnwick
