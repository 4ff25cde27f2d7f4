/*
 * Checks the virality timeline on two levels. The plain tests call static functions that turn
 * clips, speech segments, a duration and the chosen ids into a Layout of rectangles, dots and
 * callouts, so they need no window and can compare exact positions. The widget tests put a real
 * timeline into a window, feed it through setInputs and read back current(), the reported keys,
 * the painted pixels or the accessible children. New clips ease in, so the tests that click or
 * grab wait until animating() is false.
 */
#include "ui/clips/ViralityTimeline.h"

#include "support/EventLoop.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ViewEnvironment.h"

#include <QAccessible>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Row = ViralityTimeline::Row;
using Layout = ViralityTimeline::Layout;

ClipFinder::Clip clip(double start, double end, qint64 virality, const QString& title = u"Fast"_s)
{
    ClipFinder::Clip made;
    made.start = start;
    made.end = end;
    made.virality = virality;
    made.title = title;
    return made;
}

double right(const QRectF& rect) { return rect.x() + rect.width(); }

TEST(ViralityTimelineTest, NoClipsDrawOnlyTheBandAndTheSpeechOnAnAxisOfAtLeastASecond)
{
    struct Case {
        double duration;
        const char* middle;
        const char* end;
    };
    // Labels are cut to whole seconds, not rounded: half of 95 is 47.5 and reads 0:47. A duration
    // of 0 still gets a scale of one second, which the speech up to second 2 must not widen.
    for (const Case& one : {Case{0, "0:00", "0:01"}, Case{95, "0:47", "1:35"}, Case{7400, "1:01:40", "2:03:20"}}) {
        const Layout shown = ViralityTimeline::layout({{}, {{0, 2, u"Hi"_s}}, one.duration, {}}, 400, false);
        EXPECT_EQ(shown.band, QRectF(0, 44, 400, 52));
        EXPECT_EQ(shown.marks.size(), 1u);
        EXPECT_TRUE(shown.spans.empty());
        EXPECT_TRUE(shown.dots.empty());
        EXPECT_TRUE(shown.callouts.empty());
        EXPECT_DOUBLE_EQ(shown.span, std::max(one.duration, 1.0));
        EXPECT_EQ(shown.axisStart, "0:00");
        EXPECT_EQ(shown.axisMiddle, one.middle) << one.duration;
        EXPECT_EQ(shown.axisEnd, one.end) << one.duration;
    }
}

TEST(ViralityTimelineTest, TheScaleEndsAtTheLatestClipWhenItIsLaterThanTheDurationButNeverAtSpeech)
{
    // Duration unknown: the scale is the latest clip's end; a segment after
    // it runs past the scale's right end (26 + 348 for W 400).
    const Layout unknown = ViralityTimeline::layout(
        {{clip(10, 20, 70), clip(30, 40, 60)}, {{35, 60, u"late"_s}}, 0, {}}, 400, false);
    // Margins of 26 on both sides leave 400 - 52 = 348 for the scale. The clip ending at 40 sets
    // the span; the segment's end lands at 26 + 60 / 40 * 348 = 548, as speech neither stretches
    // the scale nor is clamped to it.
    EXPECT_DOUBLE_EQ(unknown.span, 40);
    EXPECT_DOUBLE_EQ(right(unknown.spans[1].rect), 26 + 348);
    EXPECT_GT(right(unknown.marks[0]), 26 + 348 + 100);

    // A clip past the duration stretches the scale; everything else moves
    // left with it.
    const Layout within = ViralityTimeline::layout({{clip(10, 20, 70)}, {}, 100, {}}, 400, false);
    const Layout past = ViralityTimeline::layout({{clip(10, 20, 70), clip(150, 200, 60)}, {}, 100, {}}, 400, false);
    EXPECT_DOUBLE_EQ(past.span, 200);
    EXPECT_DOUBLE_EQ(right(past.spans[1].rect), 26 + 348);
    // The same start moves from 26 + 10 / 100 * 348 = 60.8 to 43.4 once the span doubles.
    EXPECT_LT(past.spans[0].rect.x(), within.spans[0].rect.x());
    EXPECT_DOUBLE_EQ(past.spans[0].rect.x(), 26 + 10.0 / 200 * 348);
    EXPECT_EQ(past.axisEnd, "3:20");
}

TEST(ViralityTimelineTest, ShortSpansAndMarksKeepTheirLeastWidthAndANarrowPlotMapsEveryTimeIntoOnePoint)
{
    // A tenth of a second would be 0.348 wide here and is raised to 6; the segment's 0.174 is
    // raised to 1.5. The band's middle lies at 44 + 52 / 2 = 70, so a span 6 high starts at 67.
    const Layout shown = ViralityTimeline::layout({{clip(50, 50.1, 60)}, {{10, 10.05, u"a"_s}}, 100, {}}, 400, false);
    EXPECT_DOUBLE_EQ(shown.spans[0].rect.width(), 6);
    EXPECT_DOUBLE_EQ(shown.spans[0].rect.height(), 6);
    EXPECT_DOUBLE_EQ(shown.spans[0].rect.y(), 67);
    EXPECT_DOUBLE_EQ(shown.marks[0].width(), 1.5);
    EXPECT_DOUBLE_EQ(shown.marks[0].y(), 68.5);

    // At 40 the two margins alone need 52, so the scale is held at a width of 1 instead of turning
    // negative.
    const Layout tight = ViralityTimeline::layout({{clip(0, 10, 60), clip(90, 100, 80)}, {}, 100, {}}, 40, false);
    for (const ViralityTimeline::Dot& dot : tight.dots) {
        EXPECT_GE(dot.center.x(), 26);
        EXPECT_LE(dot.center.x(), 27);
    }
    EXPECT_DOUBLE_EQ(ViralityTimeline::scaleWidth(40), 1);
}

TEST(ViralityTimelineTest, ViralityGivesTheColourByItsBand)
{
    struct Case {
        qint64 virality;
        QColor colour;
    };
    const QColor green = QColor::fromRgbF(0.36f, 0.78f, 0.36f);
    const QColor blue = QColor::fromRgbF(0.18f, 0.66f, 0.85f);
    const QColor grey = QColor::fromRgbF(0.55f, 0.55f, 0.55f);
    // The cases sit on both sides of each limit: 85, 70 and 55 belong to the upper band.
    for (const Case& one : {Case{100, signalOrange()}, Case{85, signalOrange()}, Case{84, green}, Case{70, green},
                            Case{69, blue}, Case{55, blue}, Case{54, grey}, Case{0, grey}})
        EXPECT_EQ(ViralityTimeline::color(one.virality), one.colour) << one.virality;
}

TEST(ViralityTimelineTest, DotsSpreadFromNineToFortyFiveAndAre27WithoutSpread)
{
    // The size follows the place between the list's least and greatest virality: 60 gives 9 + (60
    // - 40) / (80 - 40) * 36 = 27. A value beyond the list stays at 45. Without any spread that
    // division has no answer, and the middle size 27 is used.
    const std::vector<qint64> spread{40, 60, 80};
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(40, spread), 9);
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(60, spread), 27);
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(80, spread), 45);
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(99, spread), 45);
    const std::vector<qint64> equal{66, 66, 66};
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(66, equal), 27);
    const std::vector<qint64> one{91};
    EXPECT_DOUBLE_EQ(ViralityTimeline::dotSize(91, one), 27);

    // Drawn by ascending virality, so the most viral lies on top.
    const Layout shown =
        ViralityTimeline::layout({{clip(0, 10, 80), clip(20, 30, 40), clip(40, 50, 60)}, {}, 60, {}}, 400, false);
    ASSERT_EQ(shown.dots.size(), 3u);
    EXPECT_DOUBLE_EQ(shown.dots[0].diameter, 9);
    EXPECT_DOUBLE_EQ(shown.dots[2].diameter, 45);
    // The clip with 80 was given first and comes out last, so a dot must be found by its key, not
    // by its clip's index.
    EXPECT_EQ(shown.dots[2].key, clip(0, 10, 80).id());
}

TEST(ViralityTimelineTest, OneCalloutTakesEightyPercentWithin160And360)
{
    struct Case {
        double width;
        double card;
    };
    // 80 % of 100 is 80 and is raised to 160, wider than the strip itself; 80 % of 800 is 640 and
    // is cut to 360.
    for (const Case& one : {Case{100, 160}, Case{300, 240}, Case{800, 360}}) {
        const Layout shown = ViralityTimeline::layout({{clip(0, 100, 70)}, {}, 100, {}}, one.width, false);
        ASSERT_EQ(shown.callouts.size(), 1u);
        EXPECT_DOUBLE_EQ(shown.callouts[0].frame.width(), one.card) << one.width;
        EXPECT_DOUBLE_EQ(shown.dots[0].diameter, 27);
    }
    EXPECT_DOUBLE_EQ(ViralityTimeline::calloutWidth(2, 1000), 360);
    EXPECT_DOUBLE_EQ(ViralityTimeline::calloutWidth(2, 500), 225);
    EXPECT_DOUBLE_EQ(ViralityTimeline::calloutWidth(3, 1000), 160);
}

TEST(ViralityTimelineTest, CalloutsAlternateWhileThereIsRoomAndOneThatFitsNeitherRowGetsNone)
{
    const std::vector<double> spread{100, 400, 700};
    EXPECT_EQ(ViralityTimeline::calloutRows(spread, 1000, 160, 8),
              (std::vector<Row>{Row::above, Row::below, Row::above}));
    // Close together: the second goes to the other row, the third fits
    // neither and the fourth, clear of both, takes the preferred row again.
    const std::vector<double> close{100, 120, 140, 500};
    EXPECT_EQ(ViralityTimeline::calloutRows(close, 1000, 160, 8),
              (std::vector<Row>{Row::above, Row::below, Row::none, Row::above}));
    EXPECT_TRUE(ViralityTimeline::calloutRows({}, 1000, 160, 8).empty());
}

TEST(ViralityTimelineTest, NarrowGivesThreeCalloutsWideSixInTimeOrder)
{
    std::vector<ClipFinder::Clip> clips;
    // Ranked best first, lying in reverse time order, far apart.
    for (int index = 0; index < 8; ++index)
        clips.push_back(clip(1000 - index * 120, 1000 - index * 120 + 10, 90 - index, QString::number(index)));
    // The best clips are picked first and then put in time order. Wide keeps titles 0 to 5, so it
    // starts with 5; narrow keeps 0 to 2, so it starts with 2.
    const Layout wide = ViralityTimeline::layout({clips, {}, 1100, {}}, 2400, false);
    const Layout narrow = ViralityTimeline::layout({clips, {}, 1100, {}}, 2400, true);
    ASSERT_EQ(wide.callouts.size(), 6u);
    ASSERT_EQ(narrow.callouts.size(), 3u);
    EXPECT_EQ(narrow.callouts[0].text, "2");
    EXPECT_EQ(narrow.callouts[2].text, "0");
    EXPECT_EQ(wide.callouts[0].text, "5");
    // The other row is used in turn, and its leader starts below the band.
    EXPECT_EQ(wide.callouts[1].row, Row::below);
    EXPECT_DOUBLE_EQ(wide.callouts[1].leader.y(), 98);
    EXPECT_DOUBLE_EQ(wide.callouts[1].frame.y(), 126);
    EXPECT_DOUBLE_EQ(wide.callouts[0].leader.y(), 16);
    EXPECT_DOUBLE_EQ(wide.callouts[0].frame.y(), 0);
    // Every clip keeps its span and dot.
    EXPECT_EQ(narrow.dots.size(), 8u);
}

TEST(ViralityTimelineTest, CalloutsAtTheEdgesKeepTheirFrameInsideAndTheirTextToThatSide)
{
    // The first centre lies at 26 + 1 / 100 * 548, about 31, and a card takes 45 % of 600, which
    // is 270. Centred, it would stick out on the left, so it is pushed to 0.
    const Layout shown =
        ViralityTimeline::layout({{clip(0, 2, 80, u"Opening"_s), clip(98, 100, 70, u""_s)}, {}, 100, {}}, 600, false);
    ASSERT_EQ(shown.callouts.size(), 2u);
    EXPECT_DOUBLE_EQ(shown.callouts[0].frame.x(), 0);
    EXPECT_EQ(shown.callouts[0].alignment, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(right(shown.callouts[1].frame), 600);
    EXPECT_EQ(shown.callouts[1].alignment, Qt::AlignRight);
    // An empty title shows the virality; tooltips carry the title as it is.
    EXPECT_EQ(shown.callouts[1].text, "70");
    EXPECT_EQ(shown.callouts[1].toolTip, "");
    // Callouts are in time order and dots in order of virality, so dot 0 and callout 1 are the
    // same clip.
    EXPECT_EQ(shown.dots[0].toolTip, "70 ·  · 1:38–1:40");
    EXPECT_EQ(shown.dots[0].accessibleName, "Clip , virality 70");
    EXPECT_EQ(shown.dots[1].toolTip, "80 · Opening · 0:00–0:02");
}

TEST(ViralityTimelineTest, ChosenClipsAreDrawnFullAndTheOthersFaded)
{
    // Equal virality gives both the same colour, so a difference in alpha comes from the choice
    // alone. It also leaves the dots' order open, hence the lookup by key.
    const ClipFinder::Clip kept = clip(0, 10, 90);
    const ClipFinder::Clip other = clip(20, 30, 90);
    const Layout shown = ViralityTimeline::layout({{kept, other}, {}, 30, {kept.id()}}, 400, false);
    EXPECT_NEAR(shown.spans[0].fill.alphaF(), 0.55, 0.01);
    EXPECT_NEAR(shown.spans[1].fill.alphaF(), 0.2, 0.01);
    const auto dotOf = [&](const QString& key) {
        for (const ViralityTimeline::Dot& dot : shown.dots)
            if (dot.key == key)
                return dot;
        return ViralityTimeline::Dot{};
    };
    EXPECT_EQ(dotOf(kept.id()).fill, signalOrange());
    EXPECT_NEAR(dotOf(other.id()).fill.alphaF(), 0.5, 0.01);
    EXPECT_TRUE(dotOf(kept.id()).chosen);
}

// Holds a timeline in a window and notes the keys it reports, without changing the chosen clips. A
// test calls show() first: the window's layout then makes the timeline a child of the window,
// which deletes it.
class ViralityTimelineWidgetTest : public testing::Test {
protected:
    void show(int width, bool narrow = false)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(timeline);
        column->addStretch(1);
        // Set on the window, not on the timeline, so the flag has to reach it through the view
        // environment.
        ViewEnvironment::set<FormNarrowKey>(window, narrow);
        window.resize(width, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
    }

    QWidget window;
    QStringList toggled;
    ViralityTimeline* timeline = new ViralityTimeline([this](const QString& key) { toggled.append(key); });
};

TEST_F(ViralityTimelineWidgetTest, AClickOnADotTogglesThatClipAndAClickBesideItNothing)
{
    show(400);
    const ClipFinder::Clip low = clip(0, 20, 50);
    const ClipFinder::Clip high = clip(15, 35, 90);
    timeline->setInputs({{high, low}, {}, 40, {}});
    ASSERT_TRUE(test::spinUntil([&] { return !timeline->animating(); }));
    const Layout shown = timeline->current();
    QPointF highCenter;
    for (const ViralityTimeline::Dot& dot : shown.dots)
        if (dot.key == high.id())
            highCenter = dot.center;

    // The big dot is 45 across around y 70, so its edge is 22.5 away; the second click, at y 44,
    // is 26 away and still counts. The third, at y 20, misses, and the right button is ignored,
    // which leaves two keys.
    QTest::mouseClick(timeline, Qt::LeftButton, {}, highCenter.toPoint());
    // Just inside the grown hit circle of the big dot.
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(int(highCenter.x()), int(70 - 45.0 / 2 - 3)));
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(int(highCenter.x()), 20));
    QTest::mouseClick(timeline, Qt::RightButton, {}, highCenter.toPoint());
    EXPECT_EQ(toggled, (QStringList{high.id(), high.id()}));
}

TEST_F(ViralityTimelineWidgetTest, TheNarrowFlagOfTheFormReachesTheCallouts)
{
    show(2400, true);
    std::vector<ClipFinder::Clip> clips;
    for (int index = 0; index < 6; ++index)
        clips.push_back(clip(index * 300, index * 300 + 10, 90 - index));
    // At this width six clips have room for six callouts, so three can only come from the flag.
    timeline->setInputs({clips, {}, 1800, {}});
    EXPECT_TRUE(timeline->narrow());
    EXPECT_EQ(timeline->current().callouts.size(), 3u);
}

TEST_F(ViralityTimelineWidgetTest, NewClipsEaseInAndAChangeOfTheChosenOnesDoesNot)
{
    show(400);
    const ClipFinder::Clip one = clip(0, 20, 90);
    timeline->setInputs({{one}, {}, 40, {}});
    // The easing starts inside setInputs, before any event runs. The second call changes only the
    // chosen ids and must not replay it.
    EXPECT_TRUE(timeline->animating());
    ASSERT_TRUE(test::spinUntil([&] { return !timeline->animating(); }));
    timeline->setInputs({{one}, {}, 40, {one.id()}});
    EXPECT_FALSE(timeline->animating());

    // Painted: the chosen dot's middle is its virality colour, full.
    const QImage picture = timeline->grab().toImage();
    // The grabbed picture counts in device pixels, the layout in logical ones. An unchosen dot
    // would be half transparent and miss the full colour.
    const QPointF center = timeline->current().dots[0].center * timeline->devicePixelRatioF();
    EXPECT_EQ(picture.pixelColor(center.toPoint()).rgb(), signalOrange().rgb());
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(ViralityTimelineWidgetTest, EachDotIsAnAccessibleButtonSelectedWhileChosenThatPressesLikeAClick)
{
    show(400);
    const ClipFinder::Clip first = clip(0, 10, 80, u"Opening"_s);
    const ClipFinder::Clip second = clip(20, 30, 60, u""_s);
    timeline->setInputs({{first, second}, {}, 30, {first.id()}});
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(timeline);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->childCount(), 2);
    // Child 0 is the clip with 80 although the layout draws the 60 first, so accessible children
    // do not follow the drawing order.
    QAccessibleInterface* dot = strip->child(0);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->role(), QAccessible::Button);
    EXPECT_EQ(dot->text(QAccessible::Name), "Clip Opening, virality 80");
    EXPECT_TRUE(dot->state().selected);
    EXPECT_EQ(strip->indexOfChild(dot), 0);
    QAccessibleInterface* other = strip->child(1);
    EXPECT_EQ(other->text(QAccessible::Name), "Clip , virality 60");
    EXPECT_FALSE(other->state().selected);
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggled, QStringList{second.id()});
}

} // namespace
} // namespace tarnwick
