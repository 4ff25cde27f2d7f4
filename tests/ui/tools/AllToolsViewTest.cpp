/*
 * Exercises the page that lists all tools: its search, the readiness of its rows, its highlight
 * and its grid. Most tests call open(), which opens the tab from the left pane and builds the page
 * over it; the tab itself lands in the other pane. The page takes its files from the tab it was
 * opened from, so changing the selection there changes which rows are enabled. Pressing a row
 * closes the hosting tab, makes the source side active again and runs the tool there. Changes show
 * after settle(), so the tests call it before they look.
 */
#include "ui/tools/AllToolsView.h"

#include "capture/recorder/ScreenRecorder.h"
#include "core/panes/ToolTab.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/AllToolsRow.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The page in the window of the fixture, opened from the left pane's tab
// over the folder "w".
class AllToolsViewTest : public test::PaneWidgetTest {
protected:
    // One plain file is selected, so tools for any file start out ready while those for archives
    // do not. The archive's upper-case ending makes sure that its type is recognised whatever the
    // case.
    void SetUp() override
    {
        temp.file("w/notes.txt", "words");
        temp.file("w/Photos.TAR.GZ", "x");
        list(PaneSide::left, "w", {"notes.txt"});
        state().setActiveSide(PaneSide::left);
    }

    // Opens the all-tools tab from the active pane and lays its page out.
    AllToolsView& open(int width = 1000)
    {
        // The selection must be in place before this call, and the active side changes with it.
        // That is why the next line asks for the active side anew instead of using left.
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}));
        hosting = state().pane(state().activeSide()).activeTab();
        // The window is the parent and deletes the page; the fixture's pointer does not own it.
        page = new AllToolsView(state(), hosting->toolTab().get(), &window);
        page->setGeometry(0, 0, width, 800);
        showWindow(width, 800);
        return *page;
    }
    // Row ids read the same as the titles on the page, such as Compress to ZIP. AllTools::item()
    // takes a different key, such as journal.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const AllToolsRow* row : page->rows())
            titles.append(row->item().id);
        return titles;
    }
    void type(const QString& query)
    {
        page->searchField().setText(query);
        settle();
    }

    TabModel* hosting = nullptr;
    AllToolsView* page = nullptr;
};

// A query of spaces counts as no query, so all 33 rows stay. Internal keys such as compareFiles
// are not searched.
TEST_F(AllToolsViewTest, BlankQueriesShowAllAndAKeyFindsNothing)
{
    open();
    EXPECT_EQ(page->rows().size(), 33);
    type(u"  "_s);
    EXPECT_EQ(page->rows().size(), 33);
    EXPECT_TRUE(page->nothingLine().isHidden());

    type(u"compareFiles"_s);
    EXPECT_TRUE(page->rows().isEmpty());
    EXPECT_FALSE(page->nothingLine().isHidden());
    EXPECT_EQ(page->nothingLine().text(), u"Nothing called “compareFiles”."_s);
    type(u"  quux\t"_s);
    EXPECT_EQ(page->nothingLine().text(), u"Nothing called “  quux\t”."_s) << "the query as typed";
    // The head counts the tools there are, not the matches: it still says 33 while the list is
    // empty.
    EXPECT_EQ(page->deck().head().count, 33);
}

// Queries are trimmed and case is ignored: “ zip ” finds Compress to ZIP and “CAPTURE” finds
// Capture Region.
TEST_F(AllToolsViewTest, TheSearchReadsTitlesNotesAndGroupTitles)
{
    open();
    type(u" zip "_s);
    EXPECT_EQ(shownTitles(), QStringList{u"Compress to ZIP"_s});
    // A group's title keeps its whole group, and the others' matches too.
    type(u"CAPTURE"_s);
    EXPECT_EQ(shownTitles(), (QStringList{u"Capture Region"_s, u"Record Region"_s, u"Record Window"_s,
                                          u"Record Full Screen"_s}));
    type(u"lighter"_s);
    EXPECT_EQ(shownTitles(), QStringList{u"Reduce File Size"_s}) << "by its note";
    type(u"layouts"_s);
    EXPECT_TRUE(shownTitles().isEmpty()) << "hints are never searched";
    type(u"video"_s);
    EXPECT_EQ(shownTitles().size(), 9) << "the group's six and the three record entries by their notes";
}

TEST_F(AllToolsViewTest, RowsFollowTheSourceTabsSelection)
{
    open();
    AllToolsRow* zip = page->row(u"Compress to ZIP"_s);
    AllToolsRow* extract = page->row(u"Extract Here"_s);
    AllToolsRow* checksum = page->row(u"Checksum"_s);
    // row() is asked by title, so a renamed tool stops the test here instead of crashing on a null
    // pointer below.
    ASSERT_TRUE(zip && extract && checksum);
    EXPECT_TRUE(zip->isEnabled());
    EXPECT_FALSE(extract->isEnabled());
    // A disabled row puts what it needs in place of its note; an enabled one, like Checksum, shows
    // the note.
    EXPECT_EQ(extract->secondLine(), u"Select an archive"_s);
    EXPECT_EQ(extract->toolTip(), u"Select an archive"_s);
    EXPECT_TRUE(checksum->isReady());
    EXPECT_TRUE(checksum->isEnabled()) << "its sheet is built and a file is selected";
    EXPECT_EQ(checksum->secondLine(), u"Prove it's the same."_s);

    // The source tab, not the active one, decides.
    TabModel& source = *state().left().tabs().first();
    source.setSelection({url("w/Photos.TAR.GZ")});
    settle();
    EXPECT_TRUE(extract->isEnabled());
    // A selected parent row is no source of a tool.
    const std::optional<QUrl> parent = source.parentLinkURL();
    ASSERT_TRUE(parent);
    source.setSelection({*parent, url("w/Photos.TAR.GZ"), url("w/notes.txt")});
    settle();
    const QList<QUrl> sources = page->selectedURLs();
    // A selection is a set without a fixed order, so the lists are compared as sets. The size
    // check then rules out a file listed twice, which the set would hide.
    EXPECT_EQ(QSet<QUrl>(sources.cbegin(), sources.cend()), (QSet<QUrl>{url("w/Photos.TAR.GZ"), url("w/notes.txt")}));
    EXPECT_EQ(sources.size(), 2);
    source.setSelection({});
    settle();
    EXPECT_FALSE(zip->isEnabled());
    EXPECT_EQ(zip->secondLine(), u"Select files first"_s);

    // No recording is made: setting the phase is enough for the row to change its second line.
    state().recorder().setPhase(ScreenRecorder::Phase::of(ScreenRecorder::Phase::recording));
    settle();
    EXPECT_EQ(page->row(u"Record Region"_s)->secondLine(), u"Already recording"_s);
}

TEST_F(AllToolsViewTest, APressClosesTheTabActivatesItsSourceSideAndRuns)
{
    open();
    const PaneSide pageSide = state().activeSide();
    ASSERT_NE(pageSide, PaneSide::left) << "the tab opens in the other pane";
    // Counted after opening, so the tab of the page is included and one fewer is expected after
    // the press.
    const int tabsBefore = int(state().pane(pageSide).tabs().size());
    AllToolsRow* journal = page->row(u"Operation Journal"_s);
    ASSERT_TRUE(journal);
    QTest::mouseClick(journal, Qt::LeftButton, {}, journal->rect().center() + QPoint(60, 0));
    settle();
    EXPECT_EQ(int(state().pane(pageSide).tabs().size()), tabsBefore - 1);
    // Looks through the tabs of both panes, so a page that had moved instead of closing would be
    // found.
    for (TabModel* tab : state().allTabs())
        EXPECT_FALSE(tab->toolTab() && tab->toolTab()->kind() == ToolTab::Kind::allTools);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    // A tool runs in the active pane, so the journal on the left shows that the source side was
    // activated before the tool ran.
    EXPECT_EQ(state().left().tool(), PaneTool::journal()) << "the tool ran where the page was opened from";
}

TEST_F(AllToolsViewTest, WithoutAHostingTabATheToolRunsAndNothingCloses)
{
    AllToolsView bare(state(), nullptr);
    // A file is selected in the left pane, yet without a hosting tab there is no source to ask, so
    // the list is empty.
    EXPECT_TRUE(bare.selectedURLs().isEmpty());
    const int tabs = int(state().allTabs().size());
    // With no source side to go back to, the tool runs in whichever pane is active. Right is
    // chosen because it differs from the source side of the other tests.
    state().setActiveSide(PaneSide::right);
    bare.run(*AllTools::item(u"journal"_s));
    EXPECT_EQ(int(state().allTabs().size()), tabs);
    EXPECT_EQ(state().right().tool(), PaneTool::journal());
}

TEST_F(AllToolsViewTest, TheFontManagerRowIsOfferedAndShowsTheFontManager)
{
    open();
    AllToolsRow* fonts = page->row(u"Font Manager"_s);
    ASSERT_TRUE(fonts);
    EXPECT_TRUE(fonts->isEnabled()) << "the font manager is part of the program";
    QTest::mouseClick(fonts, Qt::LeftButton, {}, fonts->rect().center() + QPoint(60, 0));
    settle();
    // The font manager is shown by a flag of the window's bars, not as the tool of a pane like the
    // journal.
    EXPECT_TRUE(state().bars().showFontManager());
}

TEST_F(AllToolsViewTest, OnlyTheRowEnteredLastIsLitAndOnlyWhileReady)
{
    open();
    AllToolsRow* first = page->row(u"Find Files"_s);
    AllToolsRow* second = page->row(u"Visual Search"_s);
    // The events are sent straight to the rows, so the test sets their order itself and can let
    // one row be entered before the other is left.
    const auto enter = [](QWidget* row) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &event);
    };
    const auto leave = [](QWidget* row) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(row, &event);
    };
    enter(first);
    enter(second);
    // A late leave of the first row must not clear the highlight the second has taken over, so a
    // leave counts just for the row that is lit.
    leave(first);
    EXPECT_EQ(page->hovered(), u"Visual Search"_s);
    EXPECT_TRUE(second->showsHighlight());
    EXPECT_FALSE(first->showsHighlight());
    leave(second);
    EXPECT_FALSE(page->hovered());
    // A row that is not ready shows no highlight.
    AllToolsRow* extract = page->row(u"Extract Here"_s);
    enter(extract);
    EXPECT_TRUE(extract->isHighlighted());
    EXPECT_FALSE(extract->showsHighlight());
}

// Whole columns of 300 are counted: 700 holds two, 1400 holds four and 320 holds one.
TEST_F(AllToolsViewTest, TheGridTakesAsManyColumnsOfThreeHundredAsFit)
{
    open(700);
    EXPECT_EQ(page->columns(), 2);
    page->resize(1400, 800);
    settle();
    EXPECT_EQ(page->columns(), 4);
    page->resize(320, 800);
    settle();
    EXPECT_EQ(page->columns(), 1);
    // The flag is set on the window and read through the page, so this also checks that it is
    // passed down to children.
    ViewEnvironment::set<FormCompactKey>(window, true);
    settle();
    EXPECT_DOUBLE_EQ(AllToolsView::spacing(DeckFlags::compact(*page)), 16);
}

// In a pane narrower than one column the cards take the pane's width and
// their rows elide, rather than running past the pane's edge.
TEST_F(AllToolsViewTest, ANarrowPageKeepsEveryCardInsideIt)
{
    AllToolsView& view = open(320);
    ASSERT_FALSE(view.rows().isEmpty());
    for (const AllToolsRow* row : view.rows()) {
        // A row's own position is relative to its parent, so it is mapped to the page first.
        // QRect::right() is the last pixel inside: a row filling a width of 320 ends at 319.
        const QRect shown(row->mapTo(&view, QPoint(0, 0)), row->size());
        EXPECT_LE(shown.right(), view.width()) << row->item().id.toStdString();
        EXPECT_GE(shown.left(), 0) << row->item().id.toStdString();
    }
}

} // namespace
} // namespace tarnwick
