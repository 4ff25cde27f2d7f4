/*
 * Tests how a file's timecode is judged against a delivery profile. Measurements and a profile
 * written as JSON go through a shared helper that runs the engine's timecode check, and the
 * resulting list of findings is compared whole. The cases cover the start, the drop-frame mode,
 * the rate against the picture's, a missing timecode, and files that aren't video. Comparing
 * complete lists also proves that one video yields exactly one timecode finding, even when several
 * rules are broken.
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
using Preflight::Section;
using Preflight::Status;

// The lambda picks the engine method to run, and the section tells the helper which group of
// findings is meant. The profile is JSON text, so a row can state just the rules it needs.
QList<Item> timecodeFindings(const Measurements& set, const char* profile)
{
    return test::groupFindings(set, profile, Section::timecode,
                               [](ComplianceEngine& engine) { engine.checkTimecode(); });
}

// A 25 fps video (24 fps with `pictureRate`) with a timecode.
Measurements withTimecode(const QString& start, bool dropFrame, double timecodeRate, double pictureRate = 25)
{
    Measurements set = test::deliverableVideoSet();
    // The measured and the declared picture rate are set alike, so a rate finding can only come
    // from the timecode's own rate differing from the picture's.
    set.video->picture.fpsMeasured = pictureRate;
    set.video->fpsNominal = pictureRate;
    set.timecode = Preflight::TimecodeInfo{start, 0, dropFrame, timecodeRate};
    return set;
}

TEST(TimecodeChecksTest, TheStartTheModeAndTheRateAreJudged)
{
    const QString tenHours = u"start 10:00:00:00 \u00B7 non-drop \u00B7 25 fps"_s;
    // The items are filled by position: section, code, name, value, status, expected, fix and a
    // last field left empty. Without a timecode rule the finding is mere information; with a rule
    // that is met it passes. When start and mode are both wrong, the mode supplies the code and
    // the fix, while the expected value still shows the required start. A timecode of 25 on a 24
    // fps picture warns, the profile with the id "report" lowers that to information, and a
    // severity entry of "error" raises it to a failure.
    const struct {
        Measurements set;
        const char* rules;
        Item item;
    } table[] = {
        {withTimecode(u"10:00:00:00"_s, false, 25), R"({"id": "x"})",
         {Section::timecode, u"TIMECODE"_s, u"Timecode"_s, tenHours, Status::info, {}, {}, {}}},
        {withTimecode(u"10:00:00:00"_s, false, 25), R"({"id": "x", "timecode": {"start": "10:00:00:00"}})",
         {Section::timecode, u"TIMECODE"_s, u"Timecode"_s, tenHours, Status::pass, u"10:00:00:00"_s, {}, {}}},
        {withTimecode(u"00:00:00:00"_s, false, 25), R"({"id": "x", "timecode": {"start": "10:00:00:00"}})",
         {Section::timecode, u"TIMECODE_START"_s, u"Timecode"_s, u"start 00:00:00:00 \u00B7 non-drop \u00B7 25 fps"_s,
          Status::fail, u"10:00:00:00"_s, u"Set the start timecode to 10:00:00:00"_s, {}}},
        // The semicolon of a drop-frame start counts as a colon.
        {withTimecode(u"00:59:59;28"_s, true, 29.97, 29.97), R"({"id": "x", "timecode": {"start": "00:59:59:28"}})",
         {Section::timecode, u"TIMECODE"_s, u"Timecode"_s, u"start 00:59:59;28 \u00B7 drop-frame \u00B7 29.97 fps"_s,
          Status::pass, u"00:59:59:28"_s, {}, {}}},
        {withTimecode(u"10:00:00:00"_s, false, 29.97, 29.97), R"({"id": "x", "timecode": {"dropFrame": true}})",
         {Section::timecode, u"TIMECODE_DROP_FRAME"_s, u"Timecode"_s,
          u"start 10:00:00:00 \u00B7 non-drop \u00B7 29.97 fps"_s, Status::fail, {}, u"Use drop-frame timecode"_s, {}}},
        {withTimecode(u"00:00:00:00"_s, true, 29.97, 29.97),
         R"({"id": "x", "timecode": {"start": "10:00:00:00", "dropFrame": false}})",
         {Section::timecode, u"TIMECODE_DROP_FRAME"_s, u"Timecode"_s,
          u"start 00:00:00:00 \u00B7 drop-frame \u00B7 29.97 fps"_s,
          Status::fail, u"10:00:00:00"_s, u"Use non-drop-frame timecode"_s, {}}},
        // A rate off the picture's warns, with or without rules; a failure
        // found before keeps its status and takes the rate's code and fix.
        {withTimecode(u"10:00:00:00"_s, false, 25, 24), R"({"id": "x"})",
         {Section::timecode, u"TIMECODE_RATE_MISMATCH"_s, u"Timecode"_s, tenHours, Status::warn, {},
          u"Timecode rate 25 \u2260 picture 24 fps"_s, {}}},
        {withTimecode(u"10:00:00:00"_s, false, 25, 24), R"({"id": "report"})",
         {Section::timecode, u"TIMECODE_RATE_MISMATCH"_s, u"Timecode"_s, tenHours, Status::info, {},
          u"Timecode rate 25 \u2260 picture 24 fps"_s, {}}},
        {withTimecode(u"00:00:00:00"_s, false, 25, 24), R"({"id": "x", "timecode": {"start": "10:00:00:00"}})",
         {Section::timecode, u"TIMECODE_RATE_MISMATCH"_s, u"Timecode"_s,
          u"start 00:00:00:00 \u00B7 non-drop \u00B7 25 fps"_s, Status::fail, u"10:00:00:00"_s,
          u"Timecode rate 25 \u2260 picture 24 fps"_s, {}}},
        // 29.97 against a picture measured as 30 is 0.03 apart: no finding.
        {withTimecode(u"10:00:00:00"_s, false, 29.97, 30), R"({"id": "x"})",
         {Section::timecode, u"TIMECODE"_s, u"Timecode"_s, u"start 10:00:00:00 \u00B7 non-drop \u00B7 29.97 fps"_s,
          Status::info, {}, {}, {}}},
        {withTimecode(u"10:00:00:00"_s, false, 25, 24),
         R"({"id": "x", "severity": {"TIMECODE_RATE_MISMATCH": "error"}})",
         {Section::timecode, u"TIMECODE_RATE_MISMATCH"_s, u"Timecode"_s, tenHours, Status::fail, {},
          u"Timecode rate 25 \u2260 picture 24 fps"_s, {}}},
    };
    for (const auto& row : table)
        EXPECT_EQ(timecodeFindings(row.set, row.rules), QList<Item>{row.item}) << row.rules;
}

// Without any timecode rule a missing timecode is only reported. An explicit "required": false is
// a rule that is met, so the same finding passes instead. Only "required": true makes it fail,
// under a code of its own.
TEST(TimecodeChecksTest, AVideoWithoutTimecodeFailsOnlyWhereOneIsRequired)
{
    Measurements set = test::deliverableVideoSet();
    // Clearing the field makes the absence explicit, whatever the shared set carries.
    set.timecode.reset();
    const Item none{Section::timecode, u"TIMECODE"_s, u"Timecode"_s, u"none"_s, Status::info, {}, {}, {}};
    EXPECT_EQ(timecodeFindings(set, R"({"id": "x"})"), QList<Item>{none});
    Item passed = none;
    passed.status = Status::pass;
    EXPECT_EQ(timecodeFindings(set, R"({"id": "x", "timecode": {"required": false}})"), QList<Item>{passed});
    // The outer parentheses keep the commas inside the braces from being read as further macro
    // arguments. The fix suggests 10:00:00:00 as the start when the profile names none.
    EXPECT_EQ(timecodeFindings(set, R"({"id": "x", "timecode": {"required": true}})"),
              (QList<Item>{{Section::timecode, u"TIMECODE_MISSING"_s, u"Timecode"_s, u"no timecode track"_s,
                            Status::fail, {}, u"Export with a timecode track (start 10:00:00:00)"_s, {}}}));
    // A start given in the profile replaces the suggested one in the fix. On an empty list
    // value(0) returns a default item, so a missing finding shows up as a failed comparison and
    // not as an access out of range.
    EXPECT_EQ(timecodeFindings(set, R"({"id": "x", "timecode": {"required": true, "start": "01:00:00:00"}})")
                  .value(0)
                  .fix,
              u"Export with a timecode track (start 01:00:00:00)"_s);
}

TEST(TimecodeChecksTest, OnlyVideoFilesGetATimecodeFinding)
{
    Measurements sound = test::audioFileSet();
    // The sound file is given a timecode on purpose. The empty result then shows that the kind of
    // file decides, not whether a timecode is present. The still image gets no finding either,
    // although the profile requires one.
    sound.timecode = Preflight::TimecodeInfo{u"10:00:00:00"_s, 0, false, 25};
    EXPECT_TRUE(timecodeFindings(sound, R"({"id": "x", "timecode": {"required": true}})").isEmpty());
    EXPECT_TRUE(timecodeFindings(test::stillSet(), R"({"id": "x", "timecode": {"required": true}})").isEmpty());
}

} // namespace
} // namespace tarnwick
