/*
 * Runs the split tool on short clips made by ffmpeg and checks its texts, buttons and visible
 * cards against the model behind it. Each test makes its clips first, because both openTab and
 * openSheet list the folder "v" before they build the widget. settled() then waits until picking
 * and analysis are over, and settle() follows a later change before the widgets are read. One test
 * swaps in the blocking engine instead, so that it can look at the page in the middle of an
 * analysis and then stop it.
 */
#include "ui/split/SplitVideoSheet.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/clips/ClipsDeck.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/split/SplitFixture.h"
#include "ui/split/SplitFooter.h"

#include <QFontMetrics>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = SplitVideoModel::Phase;

class SplitVideoSheetTest : public test::SplitSheetTest {};

TEST_F(SplitVideoSheetTest, TheToolTakesTheLastVideoAmongItsSources)
{
    // The picture stands on both sides of the video, so taking simply the first or the last source
    // would give the photo and fail the test.
    const QUrl picture = fileURL(temp.file("v/photo.png", test::solidPicture(8, 8, Qt::red, "PNG")));
    const QUrl first = scenes(u"first.mp4"_s, {u"red"_s, u"blue"_s});
    const QUrl second = scenes(u"second.mp4"_s, {u"green"_s});
    SplitVideoSheet& shown = openTab({picture, first, picture});
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown.model().source(), first);
    EXPECT_EQ(shown.sourceCard().title().text(), "first.mp4");
    // Two colours of 1.2 s make 2.4 s, which the note shows as 0:02. Size and rate are those the
    // fixture asks of ffmpeg.
    EXPECT_EQ(shown.sourceCard().note().text(), "0:02 · 160 × 90 · 25 fps");

    // The old host must leave the layout before openTab adds another, or the two would share the
    // window. The sheet is a child of the host, so `shown` dangles from here on.
    window.layout()->removeWidget(host);
    delete host;
    // With two videos present the later one wins, although the earlier one comes first in the
    // list.
    SplitVideoSheet& later = openTab({first, picture, second});
    ASSERT_TRUE(settled());
    EXPECT_EQ(later.model().source(), second);
}

TEST_F(SplitVideoSheetTest, WithoutAVideoThePagePromptsAndNothingStarts)
{
    const QUrl picture = fileURL(temp.file("v/photo.png", test::solidPicture(8, 8, Qt::red, "PNG")));
    SplitVideoSheet& shown = openTab({picture});
    // Idle counts as settled: the wait only asks that picking is over and that the phase is not
    // analyzing.
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown.model().phase(), Phase::idle);
    EXPECT_EQ(shown.sourceCard().title().text(), "No video");
    EXPECT_EQ(shown.sourceCard().note().text(), " ");
    EXPECT_TRUE(shown.prompt().isVisible());
    EXPECT_EQ(shown.prompt().text(), "Select a video file to split it into shots.");
    EXPECT_FALSE(shown.shotsCard().isVisible());
    EXPECT_FALSE(shown.progressCard().isVisible());
    // A default-made head means no state text and no count, so nothing is announced while there is
    // no video.
    EXPECT_EQ(shown.scaffold().head(), DeckHead{});
    EXPECT_FALSE(shown.footer().mainButton()->actionEnabled());
    EXPECT_EQ(shown.footer().mainButton()->text(), "Split into shots");
}

TEST_F(SplitVideoSheetTest, ReadyShowsTheShotsInTheHeadAndCountsOnlyKeptOnes)
{
    // Three flat colours have two cuts between them, hence three shots.
    const QUrl video = scenes(u"three.mp4"_s, {u"red"_s, u"green"_s, u"blue"_s});
    SplitVideoSheet& shown = openTab({video});
    ASSERT_TRUE(settled());
    SplitVideoModel& model = shown.model();
    ASSERT_EQ(model.phase(), Phase::ready);
    ASSERT_EQ(model.shots().size(), 3);
    EXPECT_TRUE(shown.shotsCard().isVisible());
    EXPECT_TRUE(shown.cutCard().isVisible());
    EXPECT_FALSE(shown.prompt().isVisible());
    EXPECT_EQ(shown.badge().text(), "3 found");
    EXPECT_EQ(shown.footer().line()->text(), "Original stays untouched");
    EXPECT_EQ(shown.footer().mainButton()->text(), "Split into 3 shots");
    EXPECT_TRUE(shown.footer().mainButton()->actionEnabled());

    // A shot is left out by its id, not by its position. It stays in shots(), so the head still
    // says 3 SHOTS while its count, the badge and the button go down to 2.
    model.setLeftOut(model.shots()[1].id, true);
    settle();
    EXPECT_EQ(shown.scaffold().head().state, "3 SHOTS");
    EXPECT_FALSE(shown.scaffold().head().stateColor);
    EXPECT_EQ(shown.scaffold().head().count, 2);
    EXPECT_EQ(shown.badge().text(), "2 of 3");
    EXPECT_EQ(shown.footer().line()->text(), "1 left out");
    EXPECT_EQ(shown.footer().mainButton()->text(), "Split into 2 shots");
    // Two of three are now left out. For a single kept shot the button changes its wording instead
    // of saying "1 shots".
    model.setLeftOut(model.shots()[2].id, true);
    settle();
    EXPECT_EQ(shown.footer().mainButton()->text(), "Save the shot");
    // The pictures come while the shots card shows.
    EXPECT_TRUE(test::spinUntil([&] { return model.pictures().size() == 3; }));
}

TEST_F(SplitVideoSheetTest, WhileAnalysingThePageSwitchWorksAndStopReturnsToIdle)
{
    const QUrl video = scenes(u"clip.mp4"_s, {u"red"_s, u"blue"_s});
    SplitVideoSheet& shown = openTab({video}, blocking());
    // The engine reports 0.25 before it releases `started`, but the model may take the value over
    // later, so the wait asks for both. available() only looks at the semaphore and takes no
    // permit.
    ASSERT_TRUE(test::spinUntil([&] { return started.available() > 0 && shown.model().progress() == 0.25; }));
    settle();
    EXPECT_TRUE(tool->busy());
    EXPECT_TRUE(shown.progressCard().isVisible());
    EXPECT_EQ(shown.progressCard().title().text(), "Finding shots… 25%");
    EXPECT_DOUBLE_EQ(shown.progressCard().fraction(), 0.25);
    EXPECT_EQ(shown.scaffold().head().state, "ANALYZING");
    EXPECT_EQ(shown.scaffold().head().stateColor, signalOrange());
    EXPECT_EQ(shown.footer().line()->text(), "Finding shots…");
    EXPECT_EQ(shown.footer().secondary()->text(), "Stop");
    EXPECT_FALSE(shown.footer().mainButton()->actionEnabled());

    EXPECT_TRUE(shown.modeSwitch().isEnabled());
    // cellRect is in the switch's own coordinates, which is what mouseClick expects. Cell 1 is the
    // best-clips page, cell 0 the shots page.
    QTest::mouseClick(&shown.modeSwitch(), Qt::LeftButton, {}, shown.modeSwitch().cellRect(1).center().toPoint());
    settle();
    EXPECT_TRUE(state().d().flag(u"splitByMeaning"_s));
    ASSERT_NE(shown.clipsDeck(), nullptr);
    EXPECT_TRUE(shown.clipsDeck()->isVisible());
    EXPECT_FALSE(shown.scaffold().isVisible());
    // The best-clips page carries the switch under its own source card.
    auto* pageSwitch = shown.clipsDeck()->findChild<PillSwitch*>();
    ASSERT_NE(pageSwitch, nullptr);
    // This is a second switch inside the deck, so it has to start on the page that the first one
    // chose.
    EXPECT_EQ(pageSwitch->selection(), 1);
    EXPECT_TRUE(pageSwitch->isEnabled());
    QTest::mouseClick(pageSwitch, Qt::LeftButton, {}, pageSwitch->cellRect(0).center().toPoint());
    settle();
    // The deck is gone after switching back, so `pageSwitch` must not be used below. The progress
    // card is still there because changing pages did not stop the analysis.
    EXPECT_EQ(shown.clipsDeck(), nullptr);
    EXPECT_TRUE(shown.progressCard().isVisible());

    // The tab's stop reaches the analysis.
    ASSERT_TRUE(tool->onStop());
    // onStop() hands back a callable, and the second pair of brackets runs it. The engine polls
    // its cancel check every 5 ms and then throws the cancelled error, which has to end in idle
    // and not in failed.
    tool->onStop()();
    ASSERT_TRUE(test::spinUntil([&] { return shown.model().phase() == Phase::idle; }));
    settle();
    EXPECT_FALSE(tool->busy());
    // The facts read from the video outlive the stopped analysis.
    EXPECT_EQ(shown.sourceCard().note().text(), "0:02 · 160 × 90 · 25 fps");
    EXPECT_FALSE(shown.progressCard().isVisible());
    EXPECT_FALSE(shown.shotsCard().isVisible());
    EXPECT_FALSE(shown.prompt().isVisible());  // a video is set
    EXPECT_EQ(shown.footer().secondary()->text(), "Close");
    // Close closes the tool's tab.
    QTest::mouseClick(shown.footer().secondary(), Qt::LeftButton);
    // The tab may close only after the click has returned, so this polls instead of checking once.
    EXPECT_TRUE(test::spinUntil([&] {
        return std::ranges::none_of(state().pane(PaneSide::left).tabs(), [](TabModel* tab) { return tab->toolTab() != nullptr; });
    }));
}

TEST_F(SplitVideoSheetTest, ThePageChoiceIsStored)
{
    // Set before the sheet is built, so the sheet has to read the stored choice by itself, without
    // a click.
    state().d().set(u"splitByMeaning"_s, true);
    const QUrl video = scenes(u"clip.mp4"_s, {u"red"_s});
    SplitVideoSheet& shown = openSheet({u"clip.mp4"_s});
    // The analysis runs for the other page too.
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown.model().phase(), Phase::ready);
    EXPECT_EQ(shown.modeSwitch().selection(), 1);
    ASSERT_NE(shown.clipsDeck(), nullptr);
    EXPECT_TRUE(shown.clipsDeck()->isVisible());
    // The phase is ready, yet the shots card stays hidden because the other page is chosen.
    EXPECT_FALSE(shown.shotsCard().isVisible());
    EXPECT_FALSE(shown.privacyLine().isVisible());
    EXPECT_EQ(shown.scaffold().head(), DeckHead{});
    // The page learns the video's facts from the analysis.
    EXPECT_EQ(shown.clipsDeck()->sourceCard().title().text(), "clip.mp4");
    EXPECT_EQ(shown.clipsDeck()->sourceCard().note().text(), shown.model().details());
    EXPECT_DOUBLE_EQ(shown.clipsDeck()->source().duration, shown.model().duration());
}

TEST_F(SplitVideoSheetTest, AsASheetTheToolIsAFixedSizeAndInATabItFillsTheTab)
{
    const QUrl video = scenes(u"clip.mp4"_s, {u"red"_s});
    // openSheet passes no tool, and that is what makes inTab() false.
    SplitVideoSheet& alone = openSheet({u"clip.mp4"_s});
    EXPECT_FALSE(alone.inTab());
    ASSERT_TRUE(settled());
    // The secondary button reaches the dismiss action that the fixture put on the window. That
    // action only counts, so the sheet is still alive for the size check.
    QTest::mouseClick(alone.footer().secondary(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(alone.size(), QSize(SplitVideoSheet::kWidth, SplitVideoSheet::kHeight));
    // `sheet` and `alone` are the same object. It has to go before openTab, which puts its host
    // into the same layout and sets `sheet` anew.
    delete sheet;

    SplitVideoSheet& inTab = openTab({video}, SplitVideoModel::Engines::standard(), {1100, 900});
    ASSERT_TRUE(settled());
    EXPECT_TRUE(inTab.inTab());
    EXPECT_GT(inTab.width(), SplitVideoSheet::kWidth);
    EXPECT_GT(inTab.height(), SplitVideoSheet::kHeight);
    EXPECT_EQ(inTab.width(), inTab.parentWidget()->width());
}

TEST_F(SplitVideoSheetTest, AFailureShowsItsWholeSentenceWrapped)
{
    // Plain text under a video's name makes the analysis fail. The long name and the 480 pixel
    // window make the sentence too long for one line.
    const QUrl words = fileURL(temp.file(u"v/Some rather long name of a file that only holds words.mp4"_s, "words"));
    SplitVideoSheet& shown = openTab({words}, SplitVideoModel::Engines::standard(), {480, 700});
    ASSERT_TRUE(settled());
    ASSERT_EQ(shown.model().phase(), Phase::failed);
    settle();
    EXPECT_TRUE(shown.failureRow().isVisible());
    EXPECT_FALSE(shown.shotsCard().isVisible());
    EXPECT_EQ(shown.failure().text(), shown.model().failure());
    EXPECT_TRUE(shown.failure().text().contains(u"Some rather long name"_s));
    EXPECT_EQ(shown.scaffold().head().state, "FAILED");
    const QFontMetrics metrics(shown.failure().font());
    // On one line the text would be wider than its label, so it must wrap, and the height must
    // then hold at least two lines.
    EXPECT_GT(metrics.horizontalAdvance(shown.failure().text()), shown.failure().width());
    EXPECT_GE(shown.failure().height(), 2 * metrics.lineSpacing());
}

TEST_F(SplitVideoSheetTest, TheRouterAndTheToolTabHostBuildTheTool)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::splitVideo));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::splitVideo));
    // The content comes without a parent, so the unique_ptr deletes it. The local name hides the
    // fixture's made() in this test.
    std::unique_ptr<QWidget> made(SheetRouter::sheetContent(SheetKind::splitVideo, state()));
    EXPECT_NE(dynamic_cast<SplitVideoSheet*>(made.get()), nullptr);
}

} // namespace
} // namespace tarnwick
