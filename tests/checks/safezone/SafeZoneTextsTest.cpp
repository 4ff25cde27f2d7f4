/*
 * Checks the wording helpers that turn edges, seconds and zones into the phrases shown in findings
 * and captions. They are plain functions from values to text, so most tests run a table of inputs
 * against the exact string; no media is needed.
 */
#include "checks/safezone/SafeZoneTexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarnwick;
using namespace tarnwick::SafeZoneCheck;
using namespace Qt::StringLiterals;

namespace {

// The margins and the action margin are fractions of the picture, measured inwards from its edges.
// Without an action margin the zone is described by its name and margins.
PreflightProfile::SafeZone zoneOf(QString name, double top, double bottom, double left, double right,
                                  std::optional<double> action = std::nullopt)
{
    PreflightProfile::SafeZone zone;
    zone.name = std::move(name);
    zone.top = top;
    zone.bottom = bottom;
    zone.left = left;
    zone.right = right;
    zone.action = action;
    return zone;
}

} // namespace

// The list is treated as a set: order and repeats do not matter, and the phrase runs top, bottom,
// left, right. Left given twice counts once and so stays singular. With no edge at all a general
// phrase stands in.
TEST(SafeZoneTextsTest, EdgePhrasesNameASetInEdgeOrder)
{
    struct Case {
        QList<Edge> edges;
        QString phrase;
    };
    const Case cases[] = {
        {{}, u"the edge"_s},
        {{Edge::bottom}, u"the bottom zone"_s},
        {{Edge::right, Edge::top}, u"the top and right zones"_s},
        {{Edge::right, Edge::left, Edge::top}, u"the top, left and right zones"_s},
        {{Edge::left, Edge::left}, u"the left zone"_s},
        {{Edge::right, Edge::left, Edge::bottom, Edge::top}, u"the top, bottom, left and right zones"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edgePhrase(c.edges), c.phrase);
}

TEST(SafeZoneTextsTest, TimesReadAsAClockAndSpansJoinTheirEnds)
{
    struct Case {
        double seconds;
        QString label;
    };
    // Seconds are cut off, not rounded, so 59.99 does not become a minute. Hours show from 3600
    // on, without a leading zero: 3725 is 3600 + 2 * 60 + 5. Negative times and NaN read as zero.
    const Case cases[] = {
        {-2, u"00:00"_s},
        {0, u"00:00"_s},
        {59.99, u"00:59"_s},
        {75.9, u"01:15"_s},
        {3599.9, u"59:59"_s},
        {3600, u"1:00:00"_s},
        {3725, u"1:02:05"_s},
        {36000, u"10:00:00"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"00:00"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeLabel(c.seconds), c.label) << c.seconds;
    // A time past any whole count stays a clock, not undefined.
    EXPECT_TRUE(timeLabel(std::numeric_limits<double>::infinity()).endsWith(u":00:00"_s));

    // Ends with the same label collapse into one, as 12.2 and 12.8 do. Otherwise each end is
    // written by itself, so a span over the full hour mixes both forms.
    EXPECT_EQ(rangeLabel(12.2, 12.8), u"00:12"_s);
    EXPECT_EQ(rangeLabel(3, 8), u"00:03–00:08"_s);
    EXPECT_EQ(rangeLabel(3590, 3610), u"59:50–1:00:10"_s);
}

TEST(SafeZoneTextsTest, AZoneIsDescribedInOneLine)
{
    struct Case {
        PreflightProfile::SafeZone zone;
        QString description;
    };
    // With equal margins and an action margin the name gives way to the share of the picture left:
    // 1 - 2 * 0.05 is 90 % and 1 - 2 * 0.035 is 93 %. In the other cases the name leads, and left
    // and right are joined as sides when they are equal.
    const Case cases[] = {
        {zoneOf(u"EBU"_s, 0.05, 0.05, 0.05, 0.05, 0.035), u"inside title safe 90% (action safe 93%)"_s},
        {zoneOf(u"Title safe 90%"_s, 0.05, 0.05, 0.05, 0.05), u"inside Title safe 90%: top 5% · bottom 5% · sides 5%"_s},
        {zoneOf(u"TikTok UI"_s, 0.15, 0.35, 0.05, 0.15),
         u"inside TikTok UI: top 15% · bottom 35% · left 5% · right 15%"_s},
        {zoneOf(u"Meta Reels UI"_s, 0.14, 0.35, 0.06, 0.06), u"inside Meta Reels UI: top 14% · bottom 35% · sides 6%"_s},
        // An action margin with unequal margins is not mentioned.
        {zoneOf(u"Odd"_s, 0.1, 0.05, 0.05, 0.05, 0.035), u"inside Odd: top 10% · bottom 5% · sides 5%"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoneDescription(c.zone), c.description);
}

TEST(SafeZoneTextsTest, ACaptionSaysWhichFrameAndWhichZone)
{
    const PreflightProfile::SafeZone zone = zoneOf(u"EBU"_s, 0.05, 0.05, 0.05, 0.05, 0.035);
    // The time is cut to the whole second. An empty time marks a still, and time 0 would not: it
    // is a frame at 00:00.
    EXPECT_EQ(snapshotCaption(12.4, zone), u"Frame at 00:12 · inside title safe 90% (action safe 93%)"_s);
    EXPECT_EQ(snapshotCaption(std::nullopt, zone), u"The picture · inside title safe 90% (action safe 93%)"_s);
}
