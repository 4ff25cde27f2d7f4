/*
 * Drives tool tabs in a two-pane window: opening, closing with and without a question, rebuilding
 * the body, layout by width, dragged files and painting. The fixture opens a tab through the
 * shared state, lets events settle and then finds the page that one of the two pane views holds
 * for it. A busy tab that is closed from outside asks through the scripted prompter, so a test
 * must set the answer before it triggers the close. Scoped builders replace the real tool bodies
 * with plain widgets or with a JobTool whose job the test controls.
 */
#include "ui/tools/ToolTabView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "state/tools/ToolTabs.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/panes/PaneView.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolDropOverlay.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolHero.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabJob.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

// A tool with a job the test starts and ends, counting its stops.
class JobTool : public QWidget {
public:
    // The flag is captured by value because the job asks for it long after the constructor's
    // parameter is gone. The stop callback may name a member that is initialised after the job, as
    // it is only run later.
    explicit JobTool(bool closeWhenDone) : job(*this, false, [closeWhenDone] { return closeWhenDone; }, [this] {
        ++stops;
    })
    {
    }

    ToolTabJob job;
    int stops = 0;
};

// Two panes over temporary folders, with the checksum and hex viewer tools
// standing in for tools whose views are not built, one running a job.
class ToolTabViewTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The files have to exist before the panes list their folders, and the panes are filled
        // before the views are built over them.
        temp.file(u"w/a.bin"_s, "a");
        temp.file(u"w/b.bin"_s, "b");
        temp.file(u"r/c.bin"_s, "c");
        list(PaneSide::left, u"w"_s, {u"a.bin"_s});
        list(PaneSide::right, u"r"_s);
        state().setActiveSide(PaneSide::left);
        state().setPrompter(&prompter);
        left = new PaneView(state(), PaneSide::left, &window);
        left->setGeometry(0, 0, 800, 700);
        right = new PaneView(state(), PaneSide::right, &window);
        right->setGeometry(800, 0, 800, 700);
        showWindow(1600, 700);
    }
    // The prompter is a member of this class and is destroyed before the base class, so the state
    // has to let go of it first.
    void TearDown() override { state().setPrompter(nullptr); }

    // Opens the tool as a tab of the left pane; its tab.
    TabModel* open(Kind kind, const QList<QUrl>& sources, PaneSide side = PaneSide::left)
    {
        EXPECT_TRUE(state().toolTabs().openToolTab(kind, sources, side));
        settle();
        return state().pane(side).activeTab();
    }
    // Looks in both views because a tab's page belongs to the pane that holds the tab. Gives null
    // when neither view has a page for it.
    ToolTabView* page(TabModel* tab) const
    {
        for (PaneView* view : {left, right}) {
            if (ToolTabView* found = view->toolTabView(tab))
                return found;
        }
        return nullptr;
    }
    // Needs a tab that still has its page, since the result of page() is used unchecked. A body of
    // another type gives null.
    JobTool* jobTool(TabModel* tab) const { return dynamic_cast<JobTool*>(page(tab)->body()); }
    // Compares pointers only and never looks into the tab, so it can be asked about a tab that has
    // already been closed.
    bool holds(PaneSide side, TabModel* tab) { return state().pane(side).tabs().contains(tab); }
    // The page is not looked up again after the key press, because the close may have taken it
    // away by then.
    void escape(TabModel* tab)
    {
        page(tab)->setFocus();
        QTest::keyClick(page(tab), Qt::Key_Escape);
        settle();
    }

    test::ScriptedPrompter prompter;
    // A member, so that it is in force for the whole test: a checksum tab gets a JobTool that does
    // not want to close when its job ends.
    ToolTabContent::ScopedBuilder checksum{
        Kind::checksum, [](const ToolTabContent::Context&) -> QWidget* { return new JobTool(false); }};
    PaneView* left = nullptr;
    PaneView* right = nullptr;
};

TEST_F(ToolTabViewTest, EscapeClosesAnIdleToolAndAsksBeforeABusyOne)
{
    TabModel* idle = open(Kind::checksum, {url(u"w/a.bin"_s)});
    ASSERT_NE(page(idle), nullptr);
    EXPECT_TRUE(page(idle)->isVisible());
    escape(idle);
    EXPECT_FALSE(holds(PaneSide::left, idle));
    EXPECT_TRUE(prompter.confirmations.empty());

    TabModel* busy = open(Kind::checksum, {url(u"w/a.bin"_s)});
    jobTool(busy)->job.setBusy(true);
    ASSERT_TRUE(busy->toolTab()->busy());
    // Each question uses one scripted answer. False stands for the cancel button, here Keep
    // Working, and the true set further down stands for Stop and Close.
    prompter.confirms = {false};
    escape(busy);
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, u"Stop checksum?"_s);
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, u"Stop and Close"_s);
    EXPECT_EQ(prompter.confirmations[0].cancelTitle, u"Keep Working"_s);
    // Keep Working: the job, the tab and busy stay; only the question goes.
    EXPECT_TRUE(holds(PaneSide::left, busy));
    EXPECT_TRUE(busy->toolTab()->busy());
    EXPECT_FALSE(busy->toolTab()->confirmClose());
    EXPECT_EQ(jobTool(busy)->stops, 0);

    // A QPointer becomes null when its widget is deleted, so the end of the page can be checked
    // without touching freed memory.
    const QPointer<JobTool> tool = jobTool(busy);
    prompter.confirms = {true};
    escape(busy);
    EXPECT_FALSE(holds(PaneSide::left, busy));
    // Run before the pointer is read, so that a page whose deletion was put off is gone by then.
    deleteDroppedTabs();
    EXPECT_EQ(prompter.confirmations.size(), 2u);
    EXPECT_EQ(tool, nullptr) << "the page went with its tab";
}

TEST_F(ToolTabViewTest, StopAndCloseStopsTheJobClearsBusyAndCloses)
{
    TabModel* busy = open(Kind::checksum, {url(u"w/a.bin"_s)});
    JobTool* tool = jobTool(busy);
    tool->job.setBusy(true);
    // The shared pointer keeps the tool alive after its tab is closed, so that its busy flag can
    // still be read.
    std::shared_ptr<ToolTab> kept = busy->toolTab();
    // The tool goes with its page; the count outlives it.
    int stops = 0;
    ASSERT_TRUE(kept->onStop());
    // Wraps the installed stop instead of replacing it: the capture takes the old callback before
    // setOnStop() stores the new one, so the real job is still stopped while the calls are
    // counted. This needs a stop that is already installed, hence the assertion before it.
    kept->setOnStop([&stops, stop = kept->onStop()] {
        ++stops;
        stop();
    });
    prompter.confirms = {true};
    escape(busy);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(kept->busy());
    EXPECT_FALSE(holds(PaneSide::left, busy));
}

TEST_F(ToolTabViewTest, AHiddenBusyTabComesForwardBeforeItAsks)
{
    TabModel* busy = open(Kind::checksum, {url(u"w/a.bin"_s)});
    jobTool(busy)->job.setBusy(true);
    // The second tool covers the busy one in the same pane, and the other pane is made active as
    // well. The close request below therefore has to change both the active side and the active
    // tab.
    TabModel* other = open(Kind::allTools, {}, PaneSide::left);
    state().setActiveSide(PaneSide::right);
    settle();
    EXPECT_FALSE(page(busy)->isVisible());
    EXPECT_TRUE(page(busy)->body()) << "hidden, not destroyed";
    EXPECT_TRUE(busy->toolTab()->busy()) << "its job runs on";

    // Escape belongs to the tool in front, of the active pane: here none.
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_TRUE(holds(PaneSide::left, other));

    prompter.confirms = {false};
    // Side and tab are checked before events settle, so the request itself must switch them. Only
    // the visibility of the pages is read after settling.
    state().toolTabs().requestCloseToolTab(busy);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(state().pane(PaneSide::left).activeTab(), busy);
    settle();
    EXPECT_TRUE(page(busy)->isVisible());
    EXPECT_FALSE(page(other)->isVisible());
    EXPECT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_TRUE(holds(PaneSide::left, busy));
}

TEST_F(ToolTabViewTest, TheToolsOwnCloseClosesWhileBusyWithoutStopping)
{
    TabModel* busy = open(Kind::checksum, {url(u"w/a.bin"_s)});
    JobTool* tool = jobTool(busy);
    tool->job.setBusy(true);
    // Takes the close callback from the environment of the tool's widget, as the tool itself
    // would, and calls it. This way of closing asks nothing although the job is busy. The tool is
    // not touched afterwards, since its page may be gone.
    ViewEnvironment::value<SheetDismissKey>(*tool)();
    settle();
    EXPECT_FALSE(holds(PaneSide::left, busy));
    EXPECT_TRUE(prompter.confirmations.empty());
}

TEST_F(ToolTabViewTest, AJobThatEndsClosesTheTabOnlyWhenTheToolWantsIt)
{
    // The hex viewer gets a JobTool that wants to close, the checksum tool keeps the fixture's one
    // that does not, so the two tabs differ in that answer while their jobs run through the same
    // steps.
    ToolTabContent::ScopedBuilder closing(
        Kind::hexViewer, [](const ToolTabContent::Context&) -> QWidget* { return new JobTool(true); });
    TabModel* kept = open(Kind::checksum, {url(u"w/a.bin"_s)});
    jobTool(kept)->job.setBusy(true);
    jobTool(kept)->job.setBusy(false);
    EXPECT_TRUE(holds(PaneSide::left, kept));

    TabModel* closed = open(Kind::hexViewer, {url(u"w/a.bin"_s)});
    JobTool* tool = jobTool(closed);
    // The body finds its own tab's tool through the environment, which is how a job inside it
    // knows where to report.
    EXPECT_EQ(ViewEnvironment::value<ToolContextKey>(*tool), closed->toolTab().get());
    tool->job.setBusy(true);
    EXPECT_TRUE(holds(PaneSide::left, closed)) << "false → true never closes";
    tool->job.setBusy(false);
    settle();
    EXPECT_FALSE(holds(PaneSide::left, closed));
}

TEST_F(ToolTabViewTest, TheStopWordingNamesTheToolAndTheEditorDiscards)
{
    // The question uses the tool's title, not the name of its kind, which is why compress reads as
    // "reduce size". Of these three only editImage gets the discard wording.
    const struct {
        Kind kind;
        const char* title;
        const char* button;
    } cases[] = {
        {Kind::editImage, "Discard changes?", "Discard and Close"},
        {Kind::hexViewer, "Stop hex viewer?", "Stop and Close"},
        {Kind::compress, "Stop reduce size?", "Stop and Close"},
    };
    for (const auto& each : cases) {
        // The wording depends on the tool alone, so no tab or page has to be opened.
        const ToolTab tool(each.kind);
        EXPECT_EQ(ToolTabView::closeTitle(tool), QString::fromUtf8(each.title));
        EXPECT_EQ(ToolTabView::closeButton(tool), QString::fromUtf8(each.button));
    }
}

TEST_F(ToolTabViewTest, WidthSetsTheFormFlagsAndTheViewersPadding)
{
    ToolTabContent::ScopedBuilder viewer(
        Kind::hexViewer, [](const ToolTabContent::Context&) -> QWidget* { return new QWidget; });
    TabModel* tab = open(Kind::hexViewer, {url(u"w/a.bin"_s)});
    ToolTabView& shown = *page(tab);
    ASSERT_NE(shown.header(), nullptr);
    // The widths sit on both sides of each limit: compact starts below 470, narrow below 380 and
    // wide above 900. Compact also halves the side padding, so a page of 469 has a body of 469 - 2
    // * 12 = 445, and a page of 470 one of 470 - 2 * 24 = 422.
    const struct {
        int width;
        bool compact;
        bool narrow;
        bool wide;
        int side;
    } cases[] = {{470, false, false, false, 24}, {469, true, false, false, 12}, {380, true, false, false, 12},
                 {379, true, true, false, 12}, {900, false, false, false, 24}, {901, false, false, true, 24}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        // The pane is resized first, with some room to spare, because that may lay out its page
        // again. The exact width is set on the page last.
        left->resize(each.width + 20, 700);
        shown.resize(each.width, 600);
        settle();
        EXPECT_EQ(shown.measuredWidth(), each.width);
        QWidget& body = *shown.body();
        EXPECT_EQ(ViewEnvironment::value<FormCompactKey>(body), each.compact);
        EXPECT_EQ(ViewEnvironment::value<FormNarrowKey>(body), each.narrow);
        EXPECT_EQ(ViewEnvironment::value<FormWideKey>(body), each.wide);
        EXPECT_EQ(body.x(), each.side);
        EXPECT_EQ(body.width(), each.width - 2 * each.side);
        // QRect::bottom() is the last row inside the rectangle, so one more is taken off to get
        // the gap. In a host 500 high, a body whose last row is 479 leaves 500 - 479 - 1 = 20.
        EXPECT_EQ(shown.bodyHost().height() - body.geometry().bottom() - 1, 20);
        EXPECT_EQ(shown.header()->width(), each.width);
    }

    // Kinds that draw their own page get it whole, without a header.
    TabModel* own = open(Kind::checksum, {url(u"w/a.bin"_s)});
    EXPECT_EQ(page(own)->header(), nullptr);
    EXPECT_EQ(page(own)->body()->geometry(), page(own)->rect());
}

TEST_F(ToolTabViewTest, ANewRevisionRebuildsTheToolButKeepsHeaderAndWidth)
{
    ToolTabContent::ScopedBuilder viewer(
        Kind::hexViewer, [](const ToolTabContent::Context&) -> QWidget* { return new QWidget; });
    TabModel* tab = open(Kind::hexViewer, {url(u"w/a.bin"_s)});
    ToolTabView& shown = *page(tab);
    shown.resize(600, 500);
    settle();
    // The old body is watched through a QPointer because it must be deleted, while the header is a
    // plain pointer because the very same object must still be there after the rebuild.
    const QPointer<QWidget> before = shown.body();
    ToolTabHeader* header = shown.header();
    // New sources make the page build its body again. The page is not resized afterwards, so the
    // width of 600 has to survive the rebuild.
    tab->toolTab()->setSources({url(u"w/b.bin"_s)}, state().pane(PaneSide::left).tabs().first());
    settle();
    deleteDroppedTabs();
    EXPECT_EQ(before, nullptr);
    ASSERT_NE(shown.body(), nullptr);
    EXPECT_EQ(shown.header(), header);
    EXPECT_EQ(shown.measuredWidth(), 600);
    EXPECT_EQ(header->hero().titleLabel().text(), u"Read the raw bytes."_s);
}

TEST_F(ToolTabViewTest, OnlyTheActiveTabOfTheActivePaneIsTheActiveTool)
{
    TabModel* tab = open(Kind::checksum, {url(u"w/a.bin"_s)});
    QWidget& body = *page(tab)->body();
    EXPECT_TRUE(ViewEnvironment::value<ToolTabActiveKey>(body));
    state().setActiveSide(PaneSide::right);
    // Read without settling, so the environment value has to follow the active side at once.
    EXPECT_FALSE(ViewEnvironment::value<ToolTabActiveKey>(body));
    state().setActiveSide(PaneSide::left);
    // The left pane is active again, but another of its tabs comes to the front. Both conditions
    // are needed: the right pane and the right tab.
    state().pane(PaneSide::left).setActiveIndex(0);
    EXPECT_FALSE(ViewEnvironment::value<ToolTabActiveKey>(body));
    EXPECT_FALSE(page(tab)->isVisible());
}

TEST_F(ToolTabViewTest, FilesDraggedOverTheTabShowTheOverlayWithItsHint)
{
    TabModel* tab = open(Kind::checksum, {url(u"w/a.bin"_s)});
    ToolTabView& shown = *page(tab);
    EXPECT_FALSE(shown.dropOverlay().isVisible());
    // The drag events only point to this data, so it must live until both have been delivered.
    QMimeData data;
    data.setUrls({url(u"w/b.bin"_s)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown, &enter);
    EXPECT_TRUE(shown.dropOverlay().isVisible());
    EXPECT_EQ(shown.dropOverlay().hintText(), u"Drop to add files"_s);
    // The overlay keeps 6 pixels free on each side: a page of 800 by 600 gives an overlay of 788
    // by 588 at (6, 6).
    EXPECT_EQ(shown.dropOverlay().geometry(), shown.rect().adjusted(6, 6, -6, -6));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&shown, &leave);
    EXPECT_FALSE(shown.dropOverlay().isVisible());
}

TEST_F(ToolTabViewTest, ThePageIsFilledWithThePaneColourExceptOnGlass)
{
    // The theme store is shared by the whole process, so the current theme is put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early, so that a mismatch
    // still reaches that line.
    const ThemeSpec saved = ThemeStore::shared().current();
    TabModel* tab = open(Kind::hexViewer, {url(u"w/a.bin"_s)});
    ToolTabView& shown = *page(tab);
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass);
        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = u"test-theme"_s;
        theme.glass = glass;
        ThemeStore::shared().select(theme);
        QImage image(shown.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background and the children, so the image gets
        // only what the page paints itself. Where it paints nothing, the transparent fill remains,
        // which is what the glass case looks for.
        shown.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // Below the header, where only the page itself draws.
        const QColor drawn = image.pixelColor(shown.width() / 2, shown.height() - 5);
        if (glass)
            EXPECT_EQ(drawn.alpha(), 0);
        else
            EXPECT_EQ(drawn.rgb(), Theme::pane().resolve().rgb());
    }
    ThemeStore::shared().select(saved);
}

} // namespace
} // namespace tarnwick
