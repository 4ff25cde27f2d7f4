/*
 * Tests the video side of the visual diff sheet with clips made by ffmpeg, through the controls a
 * user has: offset buttons, the swipe, the space key, frame steps and the list of changed
 * passages. Each test opens a sheet over a pair and waits until both the comparison and the player
 * are ready. The comparison fills the sheet's state, whereas playback lives in a separate model
 * with its own time and offset, so tests look at both.
 */
#include "ui/visualdiff/VisualDiffVideoView.h"

#include "media/compare/DualVideo.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "ui/PaneFixture.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/media/DualVideoComparison.h"
#include "ui/media/DualVideoView.h"
#include "ui/visualdiff/VisualDiffSheetView.h"
#include "ui/visualdiff/VisualDiffVideoPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using Mode = VisualDiffSheet::Mode;

// Keeps one sheet in a plain pointer that open() overwrites, so a test that opens a second pair
// deletes the first sheet itself.
class VisualDiffVideoViewTest : public test::PaneWidgetTest {
protected:
    void SetUp() override { (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0); }

    void TearDown() override
    {
        // Deleted before the wait, so that runs still at work end without a sheet to report to.
        delete sheet;
        workPool().waitForDone();
        settle();
    }

    // Grey at one frame a second, white in the whole seconds `white` holds.
    QUrl video(const QString& name, double seconds, const QList<int>& white = {})
    {
        QStringList changed;
        for (int second : white)
            changed << u"eq(floor(t),%1)"_s.arg(second);
        // The terms are added up, so the box is drawn in any listed second: {66, 67} gives
        // eq(floor(t),66)+eq(floor(t),67), which is 1 in both seconds and 0 elsewhere. With no
        // seconds listed, the null filter passes the frames through unchanged.
        const QString filter = white.isEmpty() ? u"null"_s
                                               : u"drawbox=x=0:y=0:w=32:h=18:color=white:t=fill:enable='%1'"_s.arg(
                                                     changed.join(u'+'));
        EXPECT_TRUE(test::makeWithFfmpeg(temp / name, {"-f", "lavfi", "-i",
                                                       u"color=c=gray:s=32x18:r=1:d=%1"_s.arg(seconds), "-vf",
                                                       filter, "-c:v", "libx264", "-g", "5", "-pix_fmt", "yuv420p"}));
        return url(name);
    }

    // The sheet over the pair, its run ended and A's length read.
    VisualDiffSheetView& open(const QUrl& first, const QUrl& second)
    {
        state().setComparePair(std::pair{first, second});
        sheet = new VisualDiffSheetView(state(), nullptr, &window);
        window.layout()->addWidget(sheet);
        showWindow(VisualDiffSheetView::kWidth, VisualDiffSheetView::kHeight);
        EXPECT_TRUE(test::spinUntil([this] { return !sheet->state().working && sheet->videoView(); }));
        // The comparison can end before the player has read its file, and seeking or stepping
        // needs the duration, hence the second wait.
        EXPECT_TRUE(test::spinUntil([this] { return sheet->video()->video().duration() > 0; }, 20s));
        settle();
        return *sheet;
    }

    DualVideo& model() const { return sheet->video()->video(); }

    void drag(QWidget& on, QPoint from, QPoint to)
    {
        QTest::mousePress(&on, Qt::LeftButton, {}, from);
        // Built by hand so that the left button counts as held during the move. The target may lie
        // outside the widget, which the swipe tests use to reach its ends.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), on.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&on, &move);
        QTest::mouseRelease(&on, Qt::LeftButton, {}, to);
    }

    VisualDiffSheetView* sheet = nullptr;
};

TEST_F(VisualDiffVideoViewTest, TheOffsetStepsBySecondsAndResetShowsOnlyAwayFromZero)
{
    VisualDiffSheetView& view = open(video(u"a.mp4"_s, 10), video(u"b.mp4"_s, 10));
    VisualDiffVideoView& videos = *view.videoView();
    const QList<SheetButton*> steps = videos.offsetButtons();  // −1 s, −1 f, +1 f, +1 s
    EXPECT_EQ(videos.offsetText().text(), u"+0.00 s"_s);
    EXPECT_FALSE(videos.resetButton().isVisible());
    QTest::mouseClick(steps[3], Qt::LeftButton);
    EXPECT_EQ(videos.offsetText().text(), u"+1.00 s"_s);
    EXPECT_TRUE(videos.resetButton().isVisible());
    QTest::mouseClick(&videos.resetButton(), Qt::LeftButton);
    EXPECT_EQ(model().offset(), 0);
    QTest::mouseClick(steps[0], Qt::LeftButton);
    QTest::mouseClick(steps[0], Qt::LeftButton);
    EXPECT_EQ(videos.offsetText().text(), u"-2.00 s"_s);
    QTest::mouseClick(steps[2], Qt::LeftButton);
    // A frame step is one frame of the model's own rate, so two steps back by a second and one
    // frame forward give −2 + 1 / fps.
    EXPECT_DOUBLE_EQ(model().offset(), -2 + 1 / model().fps());
    // An offset too small for two decimals still gets its plus sign.
    EXPECT_EQ(VisualDiffVideoView::offsetLabel(0.004), u"+0.00 s"_s);
}

TEST_F(VisualDiffVideoViewTest, OnlyTheSwipeTakesDragsAndShowsItsDivider)
{
    VisualDiffSheetView& view = open(video(u"a.mp4"_s, 5), video(u"b.mp4"_s, 5));
    VisualDiffVideoView& videos = *view.videoView();
    DualVideoView& picture = view.video()->view();
    EXPECT_EQ(view.state().mode, Mode::swipe);
    EXPECT_TRUE(videos.divider().isVisible());
    EXPECT_FALSE(videos.opacitySlider().isVisible());
    // Released 30 pixels left of the picture, the swipe stops at 0; the next drag ends 50 pixels
    // past the right edge and stops at 1.
    drag(picture, {picture.width() / 2, 20}, {-30, 20});
    EXPECT_EQ(view.state().swipe, 0);
    drag(picture, {10, 20}, {picture.width() + 50, 20});
    EXPECT_EQ(view.state().swipe, 1);
    drag(picture, {10, 20}, {picture.width() / 4, 20});
    EXPECT_NEAR(view.state().swipe, 0.25, 0.01);
    EXPECT_NEAR(videos.divider().geometry().center().x(), picture.width() / 4.0, 1.5);
    for (const Mode mode : {Mode::sideBySide, Mode::overlay, Mode::heat}) {
        view.state().mode = mode;
        view.state().touch();
        // In swipe mode this drag would end close to 1, so a value still at 0.25 shows that the
        // other modes ignore it.
        drag(picture, {10, 20}, {picture.width() - 10, 20});
        EXPECT_NEAR(view.state().swipe, 0.25, 0.01);
        EXPECT_FALSE(videos.divider().isVisible());
        EXPECT_EQ(videos.opacitySlider().isVisible(), mode == Mode::overlay);
        EXPECT_EQ(picture.mode(), mode);
    }
}

TEST_F(VisualDiffVideoViewTest, SpaceTogglesAndAFrameStepStopsPlayback)
{
    VisualDiffSheetView& view = open(video(u"a.mp4"_s, 10), video(u"b.mp4"_s, 10));
    VisualDiffVideoView& videos = *view.videoView();
    window.activateWindow();
    videos.setFocus();
    QTest::keyClick(&videos, Qt::Key_Space);
    EXPECT_TRUE(model().playing());
    EXPECT_EQ(videos.playButton().property("symbol").toString(), u"pause.fill"_s);
    QTest::keyClick(&videos, Qt::Key_Space);
    EXPECT_FALSE(model().playing());
    // Starts well inside the clip, so that a step back has room and is not cut off at zero.
    model().seek(5);
    model().play();
    QTest::mouseClick(&videos.previousFrame(), Qt::LeftButton);
    EXPECT_FALSE(model().playing());
    EXPECT_NEAR(model().time(), 5 - 1 / model().fps(), 0.3);
    EXPECT_EQ(videos.playButton().property("symbol").toString(), u"play.fill"_s);
}

TEST_F(VisualDiffVideoViewTest, APassageIsListedByItsMinutesAndMovesBothVideosToItsStart)
{
    VisualDiffSheetView& view = open(video(u"a.mp4"_s, 70), video(u"b.mp4"_s, 70, {66, 67}));
    VisualDiffVideoPanel& panel = *view.videoPanel();
    // The white frames at 66 and 67 give a range that ends at 68, one second after the last
    // changed frame begins.
    ASSERT_EQ(view.state().ranges, (QList<VisualDiff::TimeRange>{{66, 68}}));
    // A passage found elsewhere, as the spec of the list has it.
    view.state().ranges = {{65.4, 67.9}};
    view.state().touch();
    ASSERT_EQ(panel.passages().size(), 1);
    // Both ends are cut to whole seconds, not rounded: 67.9 reads 01:07.
    EXPECT_EQ(panel.passages()[0]->text(), u"01:05–01:07"_s);
    EXPECT_EQ(panel.summary().text(), u"1 changed passage"_s);
    model().setOffset(1);
    QTest::mouseClick(panel.passages()[0], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model().time(), 65.4);
    // A goes to the start of the passage and B to the same moment plus the offset: 65.4 + 1 =
    // 66.4.
    EXPECT_DOUBLE_EQ(model().b().position(), 66.4);
}

TEST_F(VisualDiffVideoViewTest, TheDurationLineShowsOnlyForLengthsMoreThanHalfASecondApart)
{
    VisualDiffSheetView& same = open(video(u"a.mp4"_s, 60), video(u"b.mp4"_s, 60));
    EXPECT_FALSE(same.videoPanel()->durationLine().isVisible());
    EXPECT_EQ(same.videoPanel()->summary().text(), u"No visual differences (1 frame per second compared)"_s);
    EXPECT_TRUE(same.videoPanel()->passages().isEmpty());
    // Lengths 0.4 seconds apart stay under the limit, so the line remains hidden.
    same.state().durations = {60, 60.4};
    same.state().touch();
    EXPECT_FALSE(same.videoPanel()->durationLine().isVisible());
    delete sheet;
    sheet = nullptr;

    VisualDiffSheetView& longer = open(video(u"c.mp4"_s, 60), video(u"d.mp4"_s, 62));
    EXPECT_TRUE(longer.videoPanel()->durationLine().isVisible());
    EXPECT_EQ(longer.videoPanel()->durationLine().text(), u"Duration differs: 01:00 → 01:02"_s);
    // Both clips are plain grey, so this one passage can only come from the two seconds that the
    // second clip has beyond the first.
    EXPECT_EQ(longer.videoPanel()->passages().size(), 1);
}

} // namespace
} // namespace tarnwick
