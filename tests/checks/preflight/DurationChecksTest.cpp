/*
 * Runs the duration check on its own over prepared measurement sets and short JSON rule texts, and
 * compares the finding it leaves. The two table tests build their sets with the helpers for
 * analysed and unanalysed 25 fps video, while the last test takes still, sound and NTSC sets from
 * the shared support code. Each row goes through the helper that also requires exactly one
 * finding, so a check that reported a length twice or not at all would fail in every test here.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// The count is an EXPECT because an ASSERT cannot be used in a function that returns a value. With
// an empty list value(0) gives a default Item instead of reading out of range, so the caller's
// comparisons still run and fail in the ordinary way.
Item durationFinding(const Measurements& set, const char* profile)
{
    const QList<Item> items = test::groupFindings(set, profile, Section::duration,
                                                  [](ComplianceEngine& engine) { engine.checkDuration(); });
    EXPECT_EQ(items.size(), 1);
    return items.value(0);
}

// A 25 fps video whose picture analysis counted `frames` frames.
Measurements analysedVideo(qint64 frames)
{
    Measurements set = test::deliverableVideoSet();
    set.video->picture.frames = frames;
    // The length has to agree with the frame count, and the cast keeps the division from being
    // whole: 749 frames give 29.96 s, not 29 s.
    set.file.duration = double(frames) / 25;
    return set;
}

// A 25 fps video that was not analysed, `seconds` long.
Measurements unanalysedVideo(double seconds)
{
    Measurements set = test::deliverableVideoSet();
    set.video->picture.analysed = false;
    // No measured rate goes with no analysis, so the 25 fps behind the expected frames must come
    // from elsewhere in the set.
    set.video->picture.fpsMeasured = 0;
    set.file.duration = seconds;
    return set;
}

constexpr const char* kSpots = R"({"id": "x", "duration": {"allowedSeconds": [5, 6, 10, 15, 20, 30], "toleranceFrames": 0}})";

// At 25 fps 30 s is 750 frames. 749 frames read 00:00:29:24 (29 × 25 + 24) and are one frame
// short, while 752 are two too many. The tolerance is inclusive: two frames over pass with
// toleranceFrames 2. The fix counts frames from the real length to the chosen standard length,
// with "frame" in the singular for one.
TEST(DurationChecksTest, TheLengthIsJudgedAgainstTheNearestStandardLengthInFrames)
{
    const struct {
        Measurements set;
        const char* rules;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {analysedVideo(749), kSpots, u"DURATION_NOT_STANDARD"_s, Status::fail, u"00:00:29:24"_s,
         u"00:00:30:00 (30 s)"_s, u"Extend by 1 frame"_s},
        {analysedVideo(752), kSpots, u"DURATION_NOT_STANDARD"_s, Status::fail, u"00:00:30:02"_s,
         u"00:00:30:00 (30 s)"_s, u"Trim 2 frames"_s},
        {analysedVideo(750), kSpots, u"DURATION"_s, Status::pass, u"00:00:30:00"_s, u"00:00:30:00 (30 s)"_s, {}},
        {analysedVideo(752), R"({"id": "x", "duration": {"allowedSeconds": [30], "toleranceFrames": 2}})",
         u"DURATION"_s, Status::pass, u"00:00:30:02"_s, u"00:00:30:00 (30 s)"_s, {}},
        // 10 and 20 s lie 125 frames each side of 375: the first listed wins.
        {analysedVideo(375), R"({"id": "x", "duration": {"allowedSeconds": [20, 10]}})", u"DURATION_NOT_STANDARD"_s,
         Status::fail, u"00:00:15:00"_s, u"00:00:20:00 (20 s)"_s, u"Extend by 125 frames"_s},
        {analysedVideo(375), R"({"id": "x", "duration": {"allowedSeconds": [10, 20]}})", u"DURATION_NOT_STANDARD"_s,
         Status::fail, u"00:00:15:00"_s, u"00:00:10:00 (10 s)"_s, u"Trim 125 frames"_s},
        // Without analysis the frames are the length at the rate, halves
        // away from zero: 29.99 s is 749.75 frames, 750; 0.02 s is half a
        // frame, 1.
        {unanalysedVideo(29.99), kSpots, u"DURATION"_s, Status::pass, u"00:00:30:00"_s, u"00:00:30:00 (30 s)"_s, {}},
        {unanalysedVideo(0.02), R"({"id": "x", "duration": {"allowedSeconds": [0]}})", u"DURATION_NOT_STANDARD"_s,
         Status::fail, u"00:00:00:01"_s, u"00:00:00:00 (0 s)"_s, u"Trim 1 frame"_s},
        {analysedVideo(750), R"({"id": "x", "severity": {"DURATION_NOT_STANDARD": "warn"},
                                 "duration": {"allowedSeconds": [15]}})",
         u"DURATION_NOT_STANDARD"_s, Status::warn, u"00:00:30:00"_s, u"00:00:15:00 (15 s)"_s, u"Trim 375 frames"_s},
    };
    for (const auto& row : table) {
        const Item item = durationFinding(row.set, row.rules);
        // The note is filled in from the finding itself, so the comparison covers each field but
        // that one.
        EXPECT_EQ(item, (Item{Section::duration, row.code, u"Duration"_s, row.value, row.status, row.expected, row.fix,
                              item.note}))
            << row.rules << " " << row.value.toStdString();
    }
}

// Both limits have a little slack: 90.01 s passes a maximum of 90 and 90.05 s does not, 4.99 s
// passes a minimum of 5 and 4.97 s does not. When both limits are broken the minimum decides, as
// with 50 frames, 2 s, against a minimum of 5 and a maximum of 1.
TEST(DurationChecksTest, TheLimitsReplaceTheStandardLengthsTheShortestFirst)
{
    const struct {
        Measurements set;
        const char* rules;
        QString code;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {unanalysedVideo(90.01), R"({"id": "x", "duration": {"max": 90}})", u"DURATION"_s, Status::pass,
         u"\u2264 90.0 s"_s, {}},
        {unanalysedVideo(90.05), R"({"id": "x", "duration": {"max": 90}})", u"DURATION_TOO_LONG"_s, Status::fail,
         u"\u2264 90.0 s"_s, u"Cut down to 90.0 s"_s},
        {analysedVideo(750), R"({"id": "x", "duration": {"min": 5, "max": 600}})", u"DURATION"_s, Status::pass,
         u"\u2265 5.0 s, \u2264 600.0 s"_s, {}},
        {unanalysedVideo(4.97), R"({"id": "x", "duration": {"min": 5}})", u"DURATION_TOO_SHORT"_s, Status::fail,
         u"\u2265 5.0 s"_s, u"The platform rejects clips shorter than 5.0 s"_s},
        {unanalysedVideo(4.99), R"({"id": "x", "duration": {"min": 5}})", u"DURATION"_s, Status::pass,
         u"\u2265 5.0 s"_s, {}},
        // Off the standard lengths and too long: too long.
        {analysedVideo(2500), R"({"id": "x", "duration": {"allowedSeconds": [30], "max": 60}})",
         u"DURATION_TOO_LONG"_s, Status::fail, u"\u2264 60.0 s"_s, u"Cut down to 60.0 s"_s},
        // On a standard length, within the limits: the length's text stays.
        {analysedVideo(750), R"({"id": "x", "duration": {"allowedSeconds": [30], "max": 60}})", u"DURATION"_s,
         Status::pass, u"00:00:30:00 (30 s)"_s, {}},
        {analysedVideo(50), R"({"id": "x", "duration": {"allowedSeconds": [30], "min": 5, "max": 1}})",
         u"DURATION_TOO_SHORT"_s, Status::fail, u"\u2265 5.0 s"_s, u"The platform rejects clips shorter than 5.0 s"_s},
    };
    for (const auto& row : table) {
        const Item item = durationFinding(row.set, row.rules);
        // Only these four fields are compared. The table has no column for the timecode, which the
        // test above covers.
        EXPECT_EQ(std::tie(item.code, item.status, item.expected, item.fix),
                  std::tie(row.code, row.status, row.expected, row.fix))
            << row.rules;
    }
}

TEST(DurationChecksTest, AFileWithoutVideoShowsItsSecondsAndAVideoItsTimecodeAndFrames)
{
    const Item still = durationFinding(test::stillSet(), R"({"id": "x"})");
    EXPECT_EQ(still, (Item{Section::duration, u"DURATION"_s, u"Duration"_s, u"0.00 s"_s, Status::info, {}, {}, {}}));
    // The limits hold for a still too: its 0 s lie below a minimum of 1 s.
    const Item shortStill = durationFinding(test::stillSet(), R"({"id": "x", "duration": {"min": 1}})");
    EXPECT_EQ(shortStill.code, u"DURATION_TOO_SHORT"_s);
    EXPECT_EQ(shortStill.status, Status::fail);

    Measurements sound = test::audioFileSet();
    // Three decimals show that the text is rounded, not cut, to two: 12.345 becomes 12.35.
    sound.file.duration = 12.345;
    EXPECT_EQ(durationFinding(sound, R"({"id": "x"})").value, u"12.35 s"_s);

    // The rate is the measured one; a drop-frame timecode writes ";".
    Measurements ntsc = test::videoSet(0);
    // Drop-frame counting skips no numbers within the first minute, so 900 frames still read as 30
    // s. The seconds in the note are the length of the file and not frames divided by rate, which
    // would give 30.030.
    const Item item = durationFinding(ntsc, R"({"id": "x"})");
    EXPECT_EQ(item.value, u"00:00:30;00"_s);
    EXPECT_EQ(item.note, u"30.040 s \u00B7 900 frames at 29.97 fps"_s);
    EXPECT_EQ(item.status, Status::info);
}

} // namespace
} // namespace tarnwick
