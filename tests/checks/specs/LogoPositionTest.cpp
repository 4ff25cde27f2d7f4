/*
 * Checks how a logo's place on a video's frames is judged and reported. The frames are made here
 * with the logo's rectangle already given, in fractions of the picture, and logoItem turns them, a
 * zone and a brand guide into one report item. The guide counts first, then whether the logo was
 * found at all, then its place on the frames that show it. That outcome decides the status and the
 * value together, and with them the fix or the note.
 */
#include "checks/specs/LogoPosition.h"

#include "../safezone/SafeZoneCases.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

using Preflight::Status;
using SafeZoneCheck::Frame;

// In the top-left quarter and inside title safe; its centre on the middle
// line; inside the quarter but crossing title safe's left edge by a tenth.
const QRectF kWell(0.1, 0.1, 0.15, 0.08);
// The centre is 0.4 + 0.2 / 2 = 0.5, so a logo exactly on the middle line no longer counts as
// top-left.
const QRectF kOnTheMiddle(0.4, 0.1, 0.2, 0.1);
// Title safe 90% leaves a margin of 0.05 on each side, and this box starts at 0.04: its whole area
// has to be inside, not just its centre.
const QRectF kTouchingLeft(0.04, 0.1, 0.1, 0.1);
// It ends at 0.85 across and 0.8 down, still within title safe, so it fails for the wrong corner
// alone.
const QRectF kBottomRight(0.7, 0.7, 0.15, 0.1);

const SafeZoneScan::Guide kGuide{u"Acme"_s, {QUrl::fromLocalFile(u"/brands/acme/logo.png"_s)}};

// Makes one frame for each pair of a time in seconds and a logo; an empty logo means that none was
// found on that frame.
QList<Frame> framesAt(const QList<std::pair<double, std::optional<QRectF>>>& logos)
{
    QList<Frame> frames;
    for (const auto& [time, logo] : logos)
        frames.append(test::frameAt(time, {}, logo));
    return frames;
}

// The index serves as the time, so frame 3 stands at 00:03.
QList<Frame> everySecond(int count, const std::function<std::optional<QRectF>(int)>& logoAt)
{
    QList<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.append(test::frameAt(i, {}, logoAt(i)));
    return frames;
}

} // namespace

TEST(LogoPositionTest, EachCaseGivesItsValueAndStatus)
{
    const auto noLogo = [](int) { return std::optional<QRectF>(); };
    struct Case {
        const char* what;
        QList<Frame> frames;
        std::optional<SafeZoneScan::Guide> guide;
        QString value;
        Status status;
    };
    // Frames without the logo are left out of the count, hence "all 10 frames" of 16, but they do
    // end a run. Neighbouring bad frames join into one span: 4 and 5 are bad, 6 is good and 7 is
    // bad, which reads "00:04–00:05, 00:07". Of the six runs at 0, 2, 4, 6, 8 and 10 the first
    // four are named. Times drop the fraction: 3725.6 seconds are 1:02:05.
    const QList<Case> cases{
        {"no guide, whatever the frames show", everySecond(4, [](int) { return kBottomRight; }), std::nullopt,
         u"not checked — no brand guide chosen"_s, Status::info},
        {"a guide without logo files", everySecond(4, [](int) { return kWell; }), SafeZoneScan::Guide{u"Acme"_s, {}},
         u"not checked — “Acme” has no logo file"_s, Status::info},
        {"not found on 16 frames", everySecond(16, noLogo), kGuide, u"logo of “Acme” not found on 16 frames"_s,
         Status::warn},
        {"no frames", {}, kGuide, u"logo of “Acme” not found on 0 frames"_s, Status::warn},
        {"well placed on 10 of 16", everySecond(16, [](int i) { return i < 10 ? kWell : std::optional<QRectF>(); }),
         kGuide, u"top-left, inside the zone on all 10 frames where it appears"_s, Status::pass},
        {"centre on the middle line", framesAt({{0, kWell}, {1, kOnTheMiddle}, {2, kWell}}), kGuide,
         u"00:01: the logo is not in the top-left corner inside the zone"_s, Status::fail},
        {"touching the zone", framesAt({{0, kWell}, {1, kWell}, {2, kTouchingLeft}}), kGuide,
         u"00:02: the logo is not in the top-left corner inside the zone"_s, Status::fail},
        {"two runs", framesAt({{4, kBottomRight}, {5, kBottomRight}, {6, kWell}, {7, kBottomRight}}), kGuide,
         u"00:04–00:05, 00:07: the logo is not in the top-left corner inside the zone"_s, Status::fail},
        {"a frame without the logo ends a run", framesAt({{4, kBottomRight}, {5, std::nullopt}, {6, kBottomRight}}),
         kGuide, u"00:04, 00:06: the logo is not in the top-left corner inside the zone"_s, Status::fail},
        {"six runs, four named", everySecond(12, [](int i) { return i % 2 ? kWell : kBottomRight; }), kGuide,
         u"00:00, 00:02, 00:04, 00:06: the logo is not in the top-left corner inside the zone"_s, Status::fail},
        {"past an hour", framesAt({{3600, kWell}, {3725.6, kBottomRight}}), kGuide,
         u"1:02:05: the logo is not in the top-left corner inside the zone"_s, Status::fail},
    };
    for (const Case& c : cases) {
        const Preflight::Item item = logoItem(c.frames, test::broadcastZone(), c.guide);
        EXPECT_EQ(item.value, c.value) << c.what;
        EXPECT_EQ(item.status, c.status) << c.what;
        // Section, code, name and expected text do not depend on the outcome, so they are the same
        // for all cases.
        EXPECT_EQ(item.section, Preflight::Section::deliverySheet) << c.what;
        EXPECT_EQ(item.code, u"SPEC_LOGO_TOP_LEFT"_s) << c.what;
        EXPECT_EQ(item.name, u"Logo top-left"_s) << c.what;
        EXPECT_EQ(item.expected, u"logo in the top-left corner, inside title safe 90% (action safe 93%)"_s) << c.what;
    }
}

// A missing or badly placed logo brings a fix, an unchosen guide brings a note instead, and a well
// placed logo has neither.
TEST(LogoPositionTest, TheRemedyAndNoteFitTheCase)
{
    // With neither guide nor frames the missing guide wins, so the user is asked to choose one and
    // not told that the logo was not found.
    const Preflight::Item unchosen = logoItem({}, test::broadcastZone(), std::nullopt);
    EXPECT_EQ(unchosen.note, u"Choose a brand guide under “Logo from”: its logo file is looked for on the frames."_s);
    EXPECT_TRUE(unchosen.fix.isEmpty());

    const Preflight::Item missing = logoItem({}, test::broadcastZone(), kGuide);
    EXPECT_EQ(missing.fix, u"The sheet asks for the logo top-left. Check that it is there; a recoloured or very small "
                           u"logo can be missed by the search."_s);
    EXPECT_TRUE(missing.note.isEmpty());

    const Preflight::Item bad = logoItem(framesAt({{1, kBottomRight}}), test::broadcastZone(), kGuide);
    EXPECT_EQ(bad.fix, u"Place the logo in the top-left corner, inside the safe zone."_s);
    const Preflight::Item good = logoItem(framesAt({{1, kWell}}), test::broadcastZone(), kGuide);
    EXPECT_TRUE(good.fix.isEmpty());
    EXPECT_TRUE(good.note.isEmpty());

    // A platform zone is named by its margins.
    EXPECT_EQ(logoItem({}, test::platformZone(), std::nullopt).expected,
              u"logo in the top-left corner, inside Title safe 90%: top 5% · bottom 5% · sides 5%"_s);
}

TEST(LogoPositionTest, AVideoOfUnknownLengthIsNotChecked)
{
    // There are no frames to judge here, so only the zone is passed. Code and expected text equal
    // those of logoItem, which keeps the report item recognisable.
    const Preflight::Item item = logoItemUnscanned(test::broadcastZone());
    EXPECT_EQ(item.code, u"SPEC_LOGO_TOP_LEFT"_s);
    EXPECT_EQ(item.status, Status::info);
    EXPECT_EQ(item.value, u"not checked — the length could not be read"_s);
    EXPECT_EQ(item.expected, u"logo in the top-left corner, inside title safe 90% (action safe 93%)"_s);
}
