/*
 * Checks how findings turns sampled frames, a zone, a video flag, a logo source and a profile into
 * a titles item, a logo item and the index of the frame to picture. The frames are built from the
 * shared boxes, whose place against title safe fixes the status. Some tests compare whole items
 * with their wording, others just the status, code or index at stake. When both items are present
 * the titles come first, and the tests that index the items rely on that order.
 */
#include "checks/safezone/SafeZoneFindings.h"

#include "checks/safezone/SafeZoneCases.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SafeZoneScan;
using SafeZoneCheck::Frame;
using Preflight::Status;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

PreflightProfile::SafeZone sourcedZone()
{
    PreflightProfile::SafeZone zone = test::broadcastZone();
    // The source reappears in the items' notes, behind “Zone: ”; a zone without one gives an empty
    // note.
    zone.source = u"EBU R 95: title safe 90%, action safe 93%"_s;
    return zone;
}

PreflightProfile profileWith(QMap<QString, QString> severity = {})
{
    PreflightProfile profile;
    profile.id = u"test"_s;
    // With an empty map the profile keeps the severity it was constructed with, instead of having
    // it overwritten.
    if (!severity.isEmpty())
        profile.severity = std::move(severity);
    return profile;
}

// Gives the first item with this code, or null when there is none. The pointer leads into
// findings.items, so the Findings must outlive it and stay unchanged while it is used.
const Preflight::Item* itemOf(const Findings& findings, const QString& code)
{
    for (const Preflight::Item& item : findings.items)
        if (item.code == code)
            return &item;
    return nullptr;
}

} // namespace

TEST(SafeZoneFindingsTest, JudgedItemsCarryTheVerdictTheZoneTheFixAndTheSourceNote)
{
    // The titles end at 0.98, 0.03 of their 0.1 height below title safe (0.95) and 0.015 below
    // action safe (0.965). That is 15 % outside action safe, enough to fail. The second frame is
    // fine, so the worst frame decides the item and its time.
    const QList<Frame> frames{frameAt(0, {kOut}, kTouching), frameAt(1, {kInside})};
    const Findings broadcast =
        findings(frames, sourcedZone(), true, LogoSource::searched(u"Brand"_s), profileWith());
    // Has to stop the test on a wrong count, since the items are indexed next.
    ASSERT_EQ(broadcast.items.size(), 2);
    EXPECT_EQ(broadcast.items[0],
              (Preflight::Item{Preflight::Section::safeZone, u"SAFE_ZONE_TITLES"_s, u"Safe zone · titles"_s,
                               u"00:00: titles enter the bottom zone"_s, Status::fail,
                               u"inside title safe 90% (action safe 93%)"_s,
                               u"Bring the titles inside title safe — TV sets crop the picture edges. Text that is "
                               u"part of the footage (a sign, a label) can stay."_s,
                               u"Zone: EBU R 95: title safe 90%, action safe 93%."_s}));
    // 10 % below title safe stays inside action safe: a warning.
    EXPECT_EQ(broadcast.items[1],
              (Preflight::Item{Preflight::Section::safeZone, u"SAFE_ZONE_LOGO"_s, u"Safe zone · logo"_s,
                               u"00:00: the logo enters the bottom zone"_s, Status::warn,
                               u"inside title safe 90% (action safe 93%)"_s,
                               u"Place the logo inside title safe — TV sets crop the picture edges."_s,
                               u"Zone: EBU R 95: title safe 90%, action safe 93%."_s}));

    // The same boxes as a still picture against a zone without action safe: the value loses its
    // “00:00: ” prefix, and the fixes speak of the platform's interface instead of TV sets
    // cropping the edges.
    const Findings platform = findings(frames, platformZone(), false, LogoSource::searched(u"Brand"_s), profileWith());
    ASSERT_EQ(platform.items.size(), 2);
    EXPECT_EQ(platform.items[0].value, u"titles enter the bottom zone"_s);
    EXPECT_EQ(platform.items[0].fix,
              u"Move the titles inside the zone — the platform's caption, buttons and profile cover the marked area. "
              u"Text that is part of the footage (a sign, a label) can stay."_s);
    EXPECT_EQ(platform.items[1].status, Status::warn);
    EXPECT_EQ(platform.items[1].fix,
              u"Move the logo inside the zone — in the marked area the platform's interface covers it."_s);
    EXPECT_EQ(platform.items[0].note, QString());
    EXPECT_EQ(platform.items[0].expected, u"inside Title safe 90%: top 5% · bottom 5% · sides 5%"_s);

    // Boxes inside the zone pass, and an item that passes carries no fix.
    const Findings fine =
        findings({frameAt(0, {kInside}, kInside)}, platformZone(), true, LogoSource::searched(u"Brand"_s), profileWith());
    for (const Preflight::Item& item : fine.items) {
        EXPECT_EQ(item.status, Status::pass);
        EXPECT_EQ(item.fix, QString());
    }
}

TEST(SafeZoneFindingsTest, ALogoThatWasNotJudgedSaysWhyWithInfo)
{
    // Equal frames make the count in “not found on 12 frames” checkable, and their tie in titles
    // must go to index 0.
    const QList<Frame> twelve(12, frameAt(0, {kInside}));
    struct Case {
        LogoSource source;
        bool video;
        QString value;
        QString note;
    };
    const QString searchNote = u"The search compares the outline of the guide's logo file; a recoloured, cropped, "
                               u"very small (under ~10% of the frame width) or animated logo can be missed."_s;
    // The first three sources rule a search out, each with its own reason and remedy. The last two
    // did search: a video names the number of frames, a still does not, and the note is the same
    // for both.
    const Case cases[] = {
        {LogoSource::noGuide(), true, u"not checked — no brand guide chosen"_s,
         u"Choose a brand guide under “Logo from” above: its logo file is looked for on the frames."_s},
        {LogoSource::noLogoFile(u"Brand"_s), true, u"not checked — “Brand” has no logo file"_s,
         u"Add the logo file to this guide in Brand Guardian (Tools menu). Without the file the logo isn't guessed."_s},
        {LogoSource::unreadable(u"Brand"_s, u"logo.ai"_s), true,
         u"not checked — the logo file “logo.ai” of “Brand” can't be read"_s,
         u"Replace it with a PNG, JPEG or PDF of the logo in Brand Guardian."_s},
        {LogoSource::searched(u"Brand"_s), true, u"logo of “Brand” not found on 12 frames"_s, searchNote},
        {LogoSource::searched(u"Brand"_s), false, u"logo of “Brand” not found"_s, searchNote},
    };
    for (const Case& c : cases) {
        // The severity map asks for an error on the logo's code, yet the item must stay info: a
        // logo that was not judged can't be raised to a failure.
        const Findings found = findings(c.video ? twelve : twelve.mid(0, 1), sourcedZone(), c.video, c.source,
                                        profileWith({{u"SAFE_ZONE_LOGO"_s, u"error"_s}}));
        const Preflight::Item* logo = itemOf(found, u"SAFE_ZONE_LOGO"_s);
        // The pointer is dereferenced next, so a missing item ends the whole test here, and the
        // message names the case.
        ASSERT_TRUE(logo) << c.value.toStdString();
        EXPECT_EQ(*logo, (Preflight::Item{Preflight::Section::safeZone, u"SAFE_ZONE_LOGO"_s, u"Safe zone · logo"_s,
                                          c.value, Status::info, u"inside title safe 90% (action safe 93%)"_s, {},
                                          c.note}));
        // The titles alone choose the picture: the first frame of the most
        // titles.
        EXPECT_EQ(found.picturedFrame, 0);
    }
}

TEST(SafeZoneFindingsTest, TheSeverityMapChangesOnlyWarningsAndFailures)
{
    struct Case {
        QString word;
        QRectF logo;
        Status expected;
    };
    // “ignore” lowers a failure to info, “error” raises a warning to fail, and “Warning” lowers a
    // failure to warn despite its capital. “critical” leaves both a failure and a warning as they
    // were, and a pass stays a pass even under “error”.
    const Case cases[] = {
        {u"ignore"_s, kOut, Status::info},
        {u"error"_s, kTouching, Status::fail},
        {u"Warning"_s, kOut, Status::warn},
        {u"critical"_s, kOut, Status::fail},
        {u"critical"_s, kTouching, Status::warn},
        {u"error"_s, kInside, Status::pass},
    };
    for (const Case& c : cases) {
        // Without action safe, kOut is out because 30 % of it lies past title safe (the limit is
        // 25 %), while kTouching with 10 % only touches. The titles are out in every case, as a
        // control for the logo's severity.
        const Findings found = findings({frameAt(0, {kOut}, c.logo)}, platformZone(), false,
                                        LogoSource::searched(u"Brand"_s), profileWith({{u"SAFE_ZONE_LOGO"_s, c.word}}));
        ASSERT_EQ(found.items.size(), 2);
        EXPECT_EQ(found.items[1].status, c.expected) << c.word.toStdString();
        // The map names the logo's code only.
        EXPECT_EQ(found.items[0].status, Status::fail);
    }
}

TEST(SafeZoneFindingsTest, ThePicturedFrameIsTheGraverVerdictsTheTitlesAmongEquals)
{
    struct Case {
        const char* what;
        QList<Frame> frames;
        std::optional<qsizetype> pictured;
    };
    // Every case with frames expects index 1, so simply picturing the first frame would not pass.
    // In “titles touching, logo out” the logo's failure outranks the titles' warning and its frame
    // 1 wins; in “both touching” the verdicts tie and the titles' frame 1 wins over the logo's
    // frame 0.
    const Case cases[] = {
        {"titles out, logo touching", {frameAt(0, {kInside}), frameAt(1, {kOut}), frameAt(2, {kInside}, kTouching)}, 1},
        {"titles touching, logo out", {frameAt(0, {kTouching}), frameAt(1, {kInside}, kOut)}, 1},
        {"both touching", {frameAt(0, {kInside}, kTouching), frameAt(1, {kTouching})}, 1},
        {"both out", {frameAt(0, {kInside}, kOut), frameAt(1, {kOut})}, 1},
        {"titles out, logo fine", {frameAt(0, {kInside}, kInside), frameAt(1, {kOut})}, 1},
        {"all fine: the first frame with the logo, not the one of most titles",
         {frameAt(0, {kInside, kInside, kInside}), frameAt(1, {kInside}, kInside), frameAt(2, {}, kInside)}, 1},
        {"no titles, logo fine", {frameAt(0, {}), frameAt(1, {}, kInside)}, 1},
        {"no frames", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findings(c.frames, platformZone(), true, LogoSource::searched(u"Brand"_s), profileWith()).picturedFrame,
                  c.pictured)
            << c.what;
}

TEST(SafeZoneFindingsTest, AZoneThatSwitchesAKindOffGivesNoItemForIt)
{
    // Frame 1 holds both the titles that are out and the only logo, so either kind alone leads to
    // picture 1.
    const QList<Frame> frames{frameAt(0, {kInside}), frameAt(1, {kOut}, kInside)};
    PreflightProfile::SafeZone zone = platformZone();
    zone.titles = false;
    Findings found = findings(frames, zone, true, LogoSource::searched(u"Brand"_s), profileWith());
    ASSERT_EQ(found.items.size(), 1);
    EXPECT_EQ(found.items[0].code, u"SAFE_ZONE_LOGO"_s);
    // Without the titles the logo's first frame is pictured.
    EXPECT_EQ(found.picturedFrame, 1);

    zone.titles = true;
    zone.logo = false;
    // noGuide would normally give an info item saying the logo was not checked; with the logo
    // switched off in the zone even that is left out.
    found = findings(frames, zone, true, LogoSource::noGuide(), profileWith());
    ASSERT_EQ(found.items.size(), 1);
    EXPECT_EQ(found.items[0].code, u"SAFE_ZONE_TITLES"_s);
    EXPECT_EQ(found.picturedFrame, 1);

    // The logo is still off from the step before, so now neither kind is judged and the result
    // must equal a default Findings, although the frames hold boxes and a guide was searched.
    zone.titles = false;
    found = findings(frames, zone, true, LogoSource::searched(u"Brand"_s), profileWith());
    EXPECT_EQ(found, Findings{});
}
