/*
 * Runs the studio model's edit operations on a bare project and compares the style they leave with
 * values worked out by hand. The fixture builds a model over a manual clock; a test sets a style,
 * marks and playhead, calls one operation, then reads back the style, the marks and the number of
 * waits started. The clock belongs to the test rather than to a model, so that number runs on when
 * a test builds several models. Most tests are tables whose rows sit on either side of a limit, so
 * the numbers in them matter.
 */
#include "capture/studio/StudioModel.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

// The edit operations of the studio model, on a model without a recording
// file (a project of a given length): each case says what the style holds
// afterwards and whether the preview was asked to follow (a restyle starts
// the model's wait on its clock).
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Model = ::tarnwick::StudioModel;

// Holds one model at a time. A second call of modelOf destroys the model before it, and a
// reference kept from the earlier call dangles.
class EditFixture : public test::TempHomeTest {
protected:
    // A model whose recording lasts `duration` seconds.
    Model& modelOf(double duration)
    {
        model = std::make_unique<Model>(clock);
        StudioRender::Project project;
        project.source.duration = duration;
        model->setProject(project);
        return *model;
    }
    // Each wait on the clock counts as one restyle. The count spans all models of a test, so a
    // test that loops over fresh models has to compare with a count taken beforehand. The expected
    // numbers also show that setStyle starts no wait of its own.
    qsizetype restyles() const { return clock->sleeps().size(); }

    void TearDown() override
    {
        // The waits of the restyles end, so no task outlives the test.
        model.reset();
        // Moving the time on is what wakes the waits; the event loop then has to run until the
        // clock counts no sleeper, because the woken tasks finish there.
        clock->advance(std::chrono::seconds(1));
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    // Declared before the model, so it is destroyed after it.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::unique_ptr<Model> model;
};

// Spells a list out for failure messages, for example "2.000000x 12.000000-20.000000 ". With six
// decimals, spans that differ by less than a millionth can look alike here and still compare
// unequal.
std::string spans(const QList<SpeedSpan>& speeds)
{
    std::string text;
    for (const SpeedSpan& span : speeds)
        text += std::to_string(span.rate) + "x " + std::to_string(span.start) + "-" + std::to_string(span.end) + " ";
    return text;
}

class StudioSelection : public EditFixture {};

TEST_F(StudioSelection, TheMarksAndThePlayheadMakeTheseSelections)
{
    // Two marks give a span in time order whichever comes first: 8 and 3 select 3 to 8. With the
    // in mark alone the playhead is the other end, on either side of it, while the out mark alone
    // selects nothing. A span of 0.05 s is too short and one of 0.125 s is enough, so the least
    // length lies between them. 3 and 3.125 are exact in binary, which keeps rounding out of the
    // short rows.
    const struct {
        std::optional<double> markIn;
        std::optional<double> markOut;
        double playhead;
        std::optional<TimeSpan> selection;
    } cases[] = {
        {2.0, 2.05, 0, std::nullopt},
        {10, std::nullopt, 4, TimeSpan{4, 10}},
        {10, std::nullopt, 14, TimeSpan{10, 14}},
        {8, 3, 0, TimeSpan{3, 8}},
        {3, 3.125, 0, TimeSpan{3, 3.125}},
        {3.125, 3, 9, TimeSpan{3, 3.125}},
        {std::nullopt, 8, 2, std::nullopt},
        {12.0, std::nullopt, 12.0, std::nullopt},
        {12.0, std::nullopt, 12.2, TimeSpan{12.0, 12.2}},
        {40, 20, 0, TimeSpan{20, 40}},
    };
    Model& studio = modelOf(60);
    for (const auto& each : cases) {
        // One model serves all rows, so each row sets both marks, also to nothing, and the
        // playhead; otherwise a mark of the row before would leak in.
        studio.setMarkIn(each.markIn);
        studio.setMarkOut(each.markOut);
        studio.setTime(each.playhead);
        // In the message -1 stands for a mark that is not set.
        EXPECT_EQ(studio.selection(), each.selection)
            << each.markIn.value_or(-1) << " " << each.markOut.value_or(-1) << " " << each.playhead;
    }
}

TEST_F(StudioSelection, WithoutASelectionNothingIsCutOrSpedUp)
{
    Model& studio = modelOf(60);
    // The marks are 0.05 s apart, which is below the least length of a selection. Both operations
    // must then return before they touch the style, the marks or the clock.
    studio.setMarkIn(2.0);
    studio.setMarkOut(2.05);
    studio.cutSelection();
    studio.setSpeed(2);
    EXPECT_TRUE(studio.style().cuts.isEmpty());
    EXPECT_TRUE(studio.style().speeds.isEmpty());
    EXPECT_EQ(studio.markIn(), 2.0) << "the marks stay for the user to widen";
    EXPECT_EQ(restyles(), 0);
}

class StudioEdit : public EditFixture {};

TEST_F(StudioEdit, CuttingTheSelectionAppendsItAsMadeAndClearsTheMarks)
{
    Model& studio = modelOf(60);
    StudioStyle style;
    style.cuts = {{20, 30}};
    studio.setStyle(style);
    // Only the in mark is set, so the selection runs from the playhead at 12 to 25. It shares 20
    // to 25 with the existing cut, and the two are not merged.
    studio.setMarkIn(25);
    studio.setTime(12);
    studio.cutSelection();
    EXPECT_EQ(studio.style().cuts, (QList<TimeSpan>{{20, 30}, {12, 25}})) << "overlaps stay, in the order made";
    EXPECT_EQ(studio.markIn(), std::nullopt);
    EXPECT_EQ(studio.markOut(), std::nullopt);
    EXPECT_EQ(restyles(), 1);
}

TEST_F(StudioEdit, ASpeedReplacesEverySpanItOverlapsWhole)
{
    // Overlap means sharing time, not touching: 0 to 12 and 20 to 22 only meet the ends of 12 to
    // 20 and stay. In the first row 5 to 15 shares 12 to 15 with the selection and goes whole, so
    // 5 to 12 falls back to normal speed too. Rate 1 is normal speed and is never stored as a
    // span; it just clears what it overlaps.
    const struct {
        const char* what;
        QList<SpeedSpan> before;
        TimeSpan selected;
        double rate;
        QList<SpeedSpan> after;
    } cases[] = {
        {"a partly overlapped span goes whole", {{5, 15, 4}}, {12, 20}, 2, {{12, 20, 2}}},
        {"rate 1 only removes", {{5, 15, 4}, {18, 25, 3}}, {12, 20}, 1, {}},
        {"spans beside it stay", {{0, 12, 3}, {20, 22, 2}}, {12, 20}, 1.5, {{0, 12, 3}, {20, 22, 2}, {12, 20, 1.5}}},
        {"rate 1 on plain time changes nothing", {}, {12, 20}, 1, {}},
    };
    for (const auto& each : cases) {
        Model& studio = modelOf(60);
        StudioStyle style;
        style.speeds = each.before;
        studio.setStyle(style);
        studio.setMarkIn(each.selected.start);
        studio.setMarkOut(each.selected.end);
        studio.setSpeed(each.rate);
        EXPECT_EQ(studio.style().speeds, each.after) << each.what << ": " << spans(studio.style().speeds);
        // The marks are cleared in the last row too, where the list of speeds does not change.
        EXPECT_EQ(studio.markIn(), std::nullopt) << each.what;
        EXPECT_EQ(studio.markOut(), std::nullopt) << each.what;
    }
}

TEST_F(StudioEdit, RemovingTakesOnlyAnExactMatchAndAlwaysRestyles)
{
    Model& studio = modelOf(60);
    StudioStyle style;
    // The cut from 1 to 2 is listed twice on purpose, to show that a removal does not stop at the
    // first match.
    style.cuts = {{1, 2}, {5, 6}, {1, 2}};
    style.speeds = {{10, 20, 2}};
    studio.setStyle(style);

    studio.removeCut({1, 2.0000001});
    EXPECT_EQ(studio.style().cuts.size(), 3) << "a near miss removes nothing";
    EXPECT_EQ(restyles(), 1) << "but still restyles";
    studio.removeCut({1, 2});
    EXPECT_EQ(studio.style().cuts, (QList<TimeSpan>{{5, 6}})) << "every equal cut goes";
    studio.removeSpeed({10, 20, 3});
    EXPECT_EQ(studio.style().speeds.size(), 1) << "the rate must match too";
    studio.removeSpeed({10, 20, 2});
    EXPECT_TRUE(studio.style().speeds.isEmpty());
    // Four removals, four restyles, counting the two that matched nothing.
    EXPECT_EQ(restyles(), 4);
}

class SpeedUpPauses : public EditFixture {};

TEST_F(SpeedUpPauses, ThePausesBetweenAndAfterTheLinesPlayFourTimesAsFast)
{
    // A pause loses 0.25 s at both ends. The lines end at 3 and begin again at 6, which gives 3.25
    // to 5.75; the tail from 8 to the end at 12 gives 8.25 to 11.75. In the third row the gap from
    // 3 to 4.5 keeps only 1.0 s after the margins and the tail from 11 only 0.5 s, so neither is
    // sped up. Without lines the whole recording is not taken for a pause, and the existing span
    // stays.
    const struct {
        const char* what;
        QList<CaptionLine> lines;
        QList<SpeedSpan> before;
        QList<SpeedSpan> after;
    } cases[] = {
        {"between and after", {{0, 3, u"one"_s}, {6, 8, u"two"_s}}, {}, {{3.25, 5.75, 4}, {8.25, 11.75, 4}}},
        {"a span touching a pause is replaced, others stay",
         {{0, 3, u"one"_s}, {6, 8, u"two"_s}},
         {{4, 5, 2}, {0.5, 1, 3}},
         {{0.5, 1, 3}, {3.25, 5.75, 4}, {8.25, 11.75, 4}}},
        {"a pause shorter than 1.5 s stays", {{0, 3, u"one"_s}, {4.5, 11, u"two"_s}}, {}, {}},
        {"no lines, no pauses", {}, {{4, 5, 2}}, {{4, 5, 2}}},
    };
    for (const auto& each : cases) {
        Model& studio = modelOf(12);
        // Earlier rows have left their waits on the shared clock. Taking the count before setStyle
        // and setTranscript also shows that neither of them adds one.
        const qsizetype before = restyles();
        StudioStyle style;
        style.speeds = each.before;
        studio.setStyle(style);
        studio.setTranscript(each.lines);
        studio.speedUpPauses();
        EXPECT_EQ(studio.style().speeds, each.after) << each.what << ": " << spans(studio.style().speeds);
        EXPECT_EQ(restyles(), before + 1) << each.what << ": it restyles also when nothing was found";
        // The pauses are found from the lines again, and the spans of the first run overlap them,
        // so they are replaced by equal ones instead of being doubled.
        studio.speedUpPauses();
        EXPECT_EQ(studio.style().speeds, each.after) << each.what << ": a second run leaves the same spans";
    }
}

TEST_F(SpeedUpPauses, TheMarginsLeaveAPauseOnlyWhenItStillLastsOneAndAHalfSeconds)
{
    // The limit applies to what the margins leave. From 5 to 7.6 is 2.6 s, of which 2.1 s remain;
    // from 5 to 6.9 leaves 1.4 s, too little. In the nested row the pause is measured from 12, the
    // latest end so far, and not from 4, where the last line before it ends. Its 12.25 to 13.75
    // lasts exactly 1.5 s and still counts.
    const struct {
        const char* what;
        QList<CaptionLine> lines;
        QList<SpeedSpan> after;
    } cases[] = {
        {"2.1 s between, and the tail", {{0, 5, u"a"_s}, {7.6, 10, u"b"_s}}, {{5.25, 7.35, 4}, {10.25, 19.75, 4}}},
        {"1.9 s between is 1.4 s after the margins", {{0, 5, u"a"_s}, {6.9, 19, u"b"_s}}, {}},
        {"a nested line opens no gap inside speech",
         {{0, 12, u"a"_s}, {2, 4, u"b"_s}, {14, 19.5, u"c"_s}},
         {{12.25, 13.75, 4}}},
        {"unsorted lines are taken in time order", {{7.6, 10, u"b"_s}, {0, 5, u"a"_s}}, {{5.25, 7.35, 4}, {10.25, 19.75, 4}}},
    };
    for (const auto& each : cases) {
        Model& studio = modelOf(20);
        // A lone mark, set to show that this operation works on the whole recording and leaves the
        // marks alone.
        studio.setMarkIn(1);
        studio.setTranscript(each.lines);
        studio.speedUpPauses();
        EXPECT_EQ(studio.style().speeds, each.after) << each.what << ": " << spans(studio.style().speeds);
        EXPECT_EQ(studio.markIn(), 1.0) << each.what << ": the marks stay";
    }
}

class ToggleZoom : public EditFixture {};

TEST_F(ToggleZoom, AZoomIsSwitchedOffByItsStartToATenthAndOnAgain)
{
    // A skipped zoom is kept as its start in tenths, and the end takes no part: the calls for 12.3
    // pass ends of 14, 15 and 13 and still meet the same entry. 12.25 is exact in binary, so it is
    // a true half; rounding halves to even would give 12.2 and miss the entry.
    Model& studio = modelOf(60);
    studio.toggleZoom({12.34, 14});
    EXPECT_EQ(studio.style().skippedZooms, QList<double>{12.3});
    studio.toggleZoom({12.25, 15});
    // An empty list of numbers is told by its size: Qt compares two empty
    // ones by handing their null data to memcmp.
    EXPECT_TRUE(studio.style().skippedZooms.isEmpty()) << "12.25 rounds to the same 12.3, so it is on again";
    studio.toggleZoom({12.25, 15});
    EXPECT_EQ(studio.style().skippedZooms, QList<double>{12.3}) << "a half rounds away from zero";
    studio.toggleZoom({40.04, 41});
    EXPECT_EQ(studio.style().skippedZooms, (QList<double>{12.3, 40.0}));
    studio.toggleZoom({12.3, 13});
    EXPECT_EQ(studio.style().skippedZooms, QList<double>{40.0});
    EXPECT_EQ(restyles(), 5);
}

class StudioAnnotation : public EditFixture {};

TEST_F(StudioAnnotation, ANewMarkStartsAtThePlayheadWithItsKindsPlace)
{
    // A blur lasts to the end of the recording, the other kinds 3 s but not past that end: text at
    // 59 would run to 62 and stops at 60. A playhead before the recording, -2, starts the mark at
    // 0.
    const struct {
        StudioMark::Kind kind;
        double playhead;
        double start;
        double end;
        QRectF box;  // x, y to x2, y2
        StudioMark::Motion motion;
        std::optional<QString> imagePath;
        QString text;
    } cases[] = {
        {StudioMark::Kind::blur, 5, 5, 60, QRectF(QPointF(0.35, 0.4), QPointF(0.65, 0.6)), StudioMark::Motion::none,
         std::nullopt, {}},
        {StudioMark::Kind::blur, -2, 0, 60, QRectF(QPointF(0.35, 0.4), QPointF(0.65, 0.6)), StudioMark::Motion::none,
         std::nullopt, {}},
        {StudioMark::Kind::text, 59, 59, 60, QRectF(QPointF(0.3, 0.12), QPointF(0.7, 0.22)), StudioMark::Motion::pop,
         std::nullopt, u"Look here"_s},
        {StudioMark::Kind::arrow, 10, 10, 13, QRectF(QPointF(0.3, 0.3), QPointF(0.5, 0.5)), StudioMark::Motion::pop,
         std::nullopt, {}},
        {StudioMark::Kind::image, 10, 10, 13, QRectF(QPointF(0.65, 0.1), QPointF(0.9, 0.35)), StudioMark::Motion::pop,
         u"/pictures/logo.png"_s, {}},
    };
    for (const auto& each : cases) {
        Model& studio = modelOf(60);
        studio.setTime(each.playhead);
        // The picture's path is passed for all kinds, and only the image mark may keep it.
        studio.addAnnotation(each.kind, u"/pictures/logo.png"_s);
        ASSERT_EQ(studio.style().annotations.size(), 1);
        const StudioMark& mark = studio.style().annotations.first();
        EXPECT_EQ(mark.kind, each.kind);
        EXPECT_EQ(mark.start, each.start) << int(each.kind);
        EXPECT_EQ(mark.end, each.end) << int(each.kind);
        // Both rectangles are built from two corners, so their widths and heights come from the
        // same subtraction.
        EXPECT_EQ(QRectF(QPointF(mark.x, mark.y), QPointF(mark.x2, mark.y2)), each.box) << int(each.kind);
        EXPECT_EQ(mark.motion, each.motion) << int(each.kind);
        EXPECT_EQ(mark.imagePath, each.imagePath) << int(each.kind);
        EXPECT_EQ(mark.text, each.text) << int(each.kind);
        EXPECT_EQ(mark.color, 0xFF4F18u);
        EXPECT_EQ(mark.scale, 1);
        EXPECT_FALSE(mark.id.isNull());
        EXPECT_EQ(studio.selectedAnnotation(), mark.id) << "the new mark is selected";
    }
}

TEST_F(StudioAnnotation, MarksAreChangedAndRemovedByTheirId)
{
    Model& studio = modelOf(60);
    studio.addAnnotation(StudioMark::Kind::text);
    const QUuid first = studio.style().annotations.at(0).id;
    studio.addAnnotation(StudioMark::Kind::arrow);
    const QUuid second = studio.style().annotations.at(1).id;
    ASSERT_EQ(restyles(), 2);

    // A copy of the first mark under a fresh id. Were marks matched by place or content, the first
    // one would change; were unknown ids added, the list would grow.
    StudioMark stranger = studio.style().annotations.at(0);
    stranger.id = QUuid::createUuid();
    stranger.text = u"nobody"_s;
    studio.updateAnnotation(stranger);
    EXPECT_EQ(studio.style().annotations.at(0).text, u"Look here"_s);
    EXPECT_EQ(restyles(), 2) << "an unknown mark changes nothing";

    // An update replaces the whole mark, so the caller starts from a copy and changes the fields
    // it wants.
    StudioMark moved = studio.style().annotations.at(0);
    moved.x = 0.1;
    moved.text = u"Here"_s;
    studio.updateAnnotation(moved);
    EXPECT_EQ(studio.style().annotations.at(0), moved);
    EXPECT_EQ(restyles(), 3);

    studio.setSelectedAnnotation(second);
    studio.removeAnnotation(first);
    EXPECT_EQ(studio.selectedAnnotation(), second) << "removing another mark leaves the selection";
    studio.removeAnnotation(second);
    EXPECT_EQ(studio.selectedAnnotation(), std::nullopt) << "removing the selected mark clears it";
    EXPECT_TRUE(studio.style().annotations.isEmpty());
    // Two additions, one update and two removals; the unknown mark and the change of selection add
    // nothing.
    EXPECT_EQ(restyles(), 5);
}

class ToggleCut : public EditFixture {};

TEST_F(ToggleCut, OnlyTheMidpointCounts)
{
    // The midpoints are 1.5, 2, 4 and 3 against a cut from 2 to 4. The start of a cut belongs to
    // it and the end does not, so a point where two cuts meet lies in just one of them.
    const struct {
        const char* what;
        double start;
        double end;
        bool cut;
    } cases[] = {
        {"overlapping, midpoint outside", 0, 3, false},
        {"a cut starting at the midpoint holds it", 1, 3, true},
        {"a cut ending at the midpoint does not", 3, 5, false},
        {"inside", 2.5, 3.5, true},
    };
    Model& studio = modelOf(60);
    StudioStyle style;
    style.cuts = {{2, 4}};
    studio.setStyle(style);
    for (const auto& each : cases)
        EXPECT_EQ(studio.isCut(each.start, each.end), each.cut) << each.what;
    // This replaces the fixture's model, so `studio` must not be used after it.
    EXPECT_FALSE(modelOf(60).isCut(0, 10)) << "without cuts nothing is cut";
}

TEST_F(ToggleCut, ToggleAppendsAsGivenOrRemovesEveryCutHoldingTheMidpoint)
{
    Model& studio = modelOf(60);
    StudioStyle style;
    style.cuts = {{2, 4}, {9, 12}};
    studio.setStyle(style);

    // The midpoint 1.5 lies in neither cut, so the span is added as given, although it overlaps 2
    // to 4.
    studio.toggleCut(0, 3);
    EXPECT_EQ(studio.style().cuts, (QList<TimeSpan>{{2, 4}, {9, 12}, {0, 3}})) << "a second, overlapping cut";
    // The midpoint 10.75 lies in the cut from 9 to 12, which goes whole, not just the part from 10
    // to 11.5.
    studio.toggleCut(10, 11.5);
    EXPECT_EQ(studio.style().cuts, (QList<TimeSpan>{{2, 4}, {0, 3}})) << "the others keep their order";
    // The midpoint 2 is the start of the cut from 2 to 4 and lies inside the one from 0 to 3.
    studio.toggleCut(1.5, 2.5);
    EXPECT_EQ(studio.style().cuts, QList<TimeSpan>{}) << "both cuts holding 2 go";
    EXPECT_EQ(restyles(), 3);
}

} // namespace
} // namespace tarnwick
