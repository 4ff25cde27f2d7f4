/*
 * Checks the geometry under the safe-zone verdicts, in fractions of the picture's width and
 * height. Margins become a title safe and an optional action safe rectangle, the share of a box
 * outside them becomes a level, and the edges it crosses are named. The cases sit close to the
 * limits, so a changed threshold or comparison shows up here.
 */
#include "checks/safezone/SafeZoneGeometry.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SafeZoneCheck;
using namespace Qt::StringLiterals;

namespace {

PreflightProfile::SafeZone zoneOf(double margin, std::optional<double> action = std::nullopt)
{
    PreflightProfile::SafeZone zone;
    zone.name = u"Test"_s;
    zone.top = zone.bottom = zone.left = zone.right = margin;
    zone.action = action;
    return zone;
}

// A box 0.25 wide and 0.5 high across the bottom of S (0.05 margins),
// `share` of its height below it; sides of whole binary fractions keep the
// shares 0.05 and 0.25 exact.
QRectF acrossTheBottom(double share)
{
    // The bottom lands at 0.95 + 0.5 × share. For 0.25 the box runs from 0.575 to 1.075, past the
    // picture itself, and the part beyond 1 still has to count: cut off at 1, only 10 % of the
    // height would lie outside.
    return {0.4, 0.95 - 0.5 * (1 - share), 0.25, 0.5};
}

void expectRect(const QRectF& rect, double x, double y, double width, double height)
{
    // Sums such as 1 − 0.05 − 0.05 aren't exact in binary, so the sides are compared with a tiny
    // tolerance.
    EXPECT_NEAR(rect.x(), x, 1e-12);
    EXPECT_NEAR(rect.y(), y, 1e-12);
    EXPECT_NEAR(rect.width(), width, 1e-12);
    EXPECT_NEAR(rect.height(), height, 1e-12);
}

} // namespace

TEST(SafeZoneGeometryTest, MarginsGiveTheTitleAndActionSafeRectangles)
{
    expectRect(safeRect(zoneOf(0.05, 0.035)), 0.05, 0.05, 0.9, 0.9);
    ASSERT_TRUE(actionRect(zoneOf(0.05, 0.035)));
    expectRect(*actionRect(zoneOf(0.05, 0.035)), 0.035, 0.035, 0.93, 0.93);
    EXPECT_FALSE(actionRect(zoneOf(0.05)));

    // Four different margins reveal a mixed-up side: the width is 1 − 0.05 − 0.15 = 0.8, the
    // height 1 − 0.15 − 0.35 = 0.5.
    PreflightProfile::SafeZone uneven = zoneOf(0);
    uneven.top = 0.15;
    uneven.bottom = 0.35;
    uneven.left = 0.05;
    uneven.right = 0.15;
    expectRect(safeRect(uneven), 0.05, 0.15, 0.8, 0.5);
}

TEST(SafeZoneGeometryTest, MarginsThatLeaveNoRoomPutEveryBoxWhollyOutside)
{
    PreflightProfile::SafeZone zone = zoneOf(0.05);
    // Left and right together take 1.2 of the width; the −0.2 left over must become 0, while the
    // height keeps its 0.9.
    zone.left = 0.6;
    zone.right = 0.6;
    const QRectF safe = safeRect(zone);
    EXPECT_EQ(safe.width(), 0);
    EXPECT_NEAR(safe.height(), 0.9, 1e-12);
    // Even a box right where the thin zone lies is outside it whole.
    EXPECT_EQ(outsideShare(QRectF(0.55, 0.4, 0.1, 0.1), zone), 1);
    EXPECT_EQ(level(QRectF(0.55, 0.4, 0.1, 0.1), zone), Level::out);

    // An action margin this large still yields a rectangle, only one without width, and the box
    // stays out.
    zone.action = 0.6;
    EXPECT_EQ(actionRect(zone)->width(), 0);
    EXPECT_EQ(level(QRectF(0.55, 0.4, 0.1, 0.1), zone), Level::out);
}

TEST(SafeZoneGeometryTest, TheShareOutsideDecidesTheLevel)
{
    struct Case {
        double share;
        std::optional<double> action;
        Level expected;
    };
    // Both limits belong to the graver level: exactly 0.05 touches and exactly 0.25 is out. With
    // action safe, a share of 0.079 puts the bottom at 0.9895, which is 0.0245 or 4.9 % of the box
    // past 0.965; a share of 0.081 gives 5.1 % and is out.
    const Case cases[] = {
        {0, std::nullopt, Level::ok},
        {0.04, std::nullopt, Level::ok},
        {0.05, std::nullopt, Level::touch},
        {0.24, std::nullopt, Level::touch},
        {0.25, std::nullopt, Level::out},
        {0.9, std::nullopt, Level::out},
        // With an action margin 0.015 (3 % of the box) below title safe:
        // out once 5 % of the box leaves action safe.
        {0.04, 0.035, Level::ok},
        {0.05, 0.035, Level::touch},
        {0.079, 0.035, Level::touch},
        {0.081, 0.035, Level::out},
        {0.25, 0.035, Level::out},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level(acrossTheBottom(c.share), zoneOf(0.05, c.action)), c.expected)
            << "share " << c.share << (c.action ? " with action" : " without action");
}

TEST(SafeZoneGeometryTest, ABoxWithoutAreaIsOkAndHasNoShareOutside)
{
    // The second box lies wholly below title safe, and the third would be 75 % outside if its
    // negative width were turned round. Neither has an area to take a share of, so both count as
    // ok.
    for (const QRectF& box : {QRectF(0, 0, 0, 0.5), QRectF(0, 0.99, 1, 0), QRectF(0.9, 0.9, -0.2, 0.2)}) {
        EXPECT_EQ(level(box, zoneOf(0.05)), Level::ok);
        EXPECT_EQ(level(box, zoneOf(0.05, 0.035)), Level::ok);
        EXPECT_EQ(outsideShare(box, zoneOf(0.05)), 0);
    }
}

TEST(SafeZoneGeometryTest, EdgesBeyondTheToleranceAreNamedInEdgeOrder)
{
    const QRectF zone(0.05, 0.05, 0.9, 0.9);
    // Crossing the top by 0.004 stays within the tolerance of 0.005; 0.006 in the next check
    // exceeds it.
    EXPECT_TRUE(edges(QRectF(0.3, 0.05 - 0.004, 0.2, 0.1), zone, 0.005).isEmpty());
    EXPECT_EQ(edges(QRectF(0.3, 0.05 - 0.006, 0.2, 0.1), zone, 0.005), QList<Edge>{Edge::top});
    EXPECT_EQ(edges(QRectF(-0.1, -0.1, 1.2, 1.2), zone, 0.005),
              (QList<Edge>{Edge::top, Edge::bottom, Edge::left, Edge::right}));
    EXPECT_EQ(edges(QRectF(0.9, 0.9, 0.1, 0.1), zone, 0.005), (QList<Edge>{Edge::bottom, Edge::right}));
}

TEST(SafeZoneGeometryTest, EdgesHaveTheirNamesAsRawValues)
{
    QStringList names;
    for (Edge edge : allEdges)
        names.append(rawValue(edge));
    EXPECT_EQ(names, (QStringList{u"top"_s, u"bottom"_s, u"left"_s, u"right"_s}));
    EXPECT_EQ(fromRawValue<Edge>(u"left"_s), Edge::left);
    // Raw values are matched with their case, and an unknown one gives no edge.
    EXPECT_FALSE(fromRawValue<Edge>(u"Left"_s));
}
