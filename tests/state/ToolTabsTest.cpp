/*
 * Follows tool tabs from opening to closing: which pane, files and host a tool gets, when an open
 * tab is reused, how later files join it, and which tab is active once it closes. Tests that need
 * a state build their own AppState, run a command on its toolTabs() and read the outcome from the
 * panes' tabs and their ToolTab. Opening a tool makes its pane the active side, so a test sets the
 * side back to left before opening another from the same folder tab. A setting under test is
 * stored before the state is built.
 */
#include "core/panes/PaneModel.h"
#include "state/FolderStateFixture.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class ToolTabsTest : public FolderStateTest {};

using Kind = ToolTab::Kind;

// Counts the emissions of one signal.
template <typename Sender, typename Signal>
std::shared_ptr<int> counting(Sender* sender, Signal signal)
{
    // The count is shared between the caller and the connected lambda, so it stays valid whichever
    // of the two goes first. The connection has no context object and lasts as long as the sender.
    auto count = std::make_shared<int>(0);
    QObject::connect(sender, signal, [count] { ++*count; });
    return count;
}

// Answers null both for a missing tab and for a folder tab, which carries no tool. The pointer
// does not keep the tool alive.
ToolTab* toolOf(TabModel* tab)
{
    return tab ? tab->toolTab().get() : nullptr;
}

TEST_F(ToolTabsTest, AToolOpensJustAfterTheActiveTabOfTheTargetPaneAndTakesTheSelection)
{
    temp.file("Work/a.txt");
    temp.file("Work/b.txt");
    temp.file("Work/c.txt");
    // With two panes a tool opened from the left goes to the right pane; with one pane it stays in
    // the pane it came from.
    struct Case {
        bool dualPane;
        PaneSide target;
    } cases[] = {{true, PaneSide::right}, {false, PaneSide::left}};
    for (const Case& step : cases) {
        AppState state(clock, defaults);
        state.setDualPane(step.dualPane);
        TabModel* origin = state.left().activeTab();
        // The names are given as b, a, but the tool's sources are expected as a, b: the order of
        // selecting does not carry over.
        show(*origin, "Work", {"b.txt", "a.txt"});
        PaneModel& target = state.pane(step.target);
        // Two tabs there, the first one active: the tool goes between them.
        target.openTab(url("Work"));
        target.setActiveIndex(0);
        // The host is the tab the tool opens on, the source the tab its files come from. With two
        // panes they differ, here right and left; with one pane both are the same tab.
        TabModel* host = target.activeTab();
        TabModel* following = target.tabs()[1];

        ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));

        ASSERT_EQ(target.tabs().size(), 3);
        EXPECT_EQ(target.activeIndex(), 1);
        EXPECT_EQ(target.tabs()[2], following);
        EXPECT_EQ(state.activeSide(), step.target);
        TabModel* opened = target.tabs()[1];
        ToolTab* tool = toolOf(opened);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->kind(), Kind::convert);
        EXPECT_EQ(tool->sources(), (QList<QUrl>{url("Work/a.txt"), url("Work/b.txt")}));
        EXPECT_EQ(tool->sourceSide(), PaneSide::left);
        EXPECT_EQ(tool->sourceTab(), origin);
        EXPECT_EQ(tool->hostTab(), host);
        EXPECT_EQ(opened->url(), host->url());
        // The files a tool opens with are its starting point, not a change, so the revision is
        // still 0.
        EXPECT_EQ(tool->revision(), 0);
    }
}

TEST_F(ToolTabsTest, AFileToolWithoutFilesOpensNothingWhileOtherToolsOpenEmpty)
{
    struct Case {
        Kind kind;
        bool opens;
    } cases[] = {{Kind::convert, false}, {Kind::editImage, false}, {Kind::compareFiles, false},
                 {Kind::findFiles, true}, {Kind::allTools, true}, {Kind::connectServer, true}};
    for (const Case& step : cases) {
        AppState state(clock, defaults);
        show(*state.left().activeTab(), "Empty");
        // Counted before the call, so a refusal shows as an unchanged number of tabs. It must also
        // leave the left side active.
        const qsizetype before = state.right().tabs().size();

        EXPECT_EQ(state.toolTabs().openToolTab(step.kind), step.opens) << step.kind.rawValue().toStdString();

        EXPECT_EQ(state.right().tabs().size(), before + (step.opens ? 1 : 0));
        EXPECT_EQ(state.activeSide(), step.opens ? PaneSide::right : PaneSide::left);
        if (step.opens) {
            EXPECT_TRUE(toolOf(state.right().activeTab())->sources().isEmpty());
        }
    }
    // Given files, even an empty list, win over the selection.
    AppState state(clock, defaults);
    temp.file("Some/x.txt");
    show(*state.left().activeTab(), "Some", {"x.txt"});
    // A list that is left out means "take the selection", while an empty list means "no files".
    // Convert is therefore refused although x.txt is selected.
    EXPECT_FALSE(state.toolTabs().openToolTab(Kind::convert, QList<QUrl>{}));
}

TEST_F(ToolTabsTest, TheComparePairThePictureAndAnActiveToolHandTheirFilesOn)
{
    temp.file("In/a.png");
    temp.file("In/b.png");
    AppState state(clock, defaults);
    show(*state.left().activeTab(), "In", {"a.png"});
    state.setComparePair(std::pair{url("In/a.png"), url("In/b.png")});
    state.setEditorTarget(url("In/b.png"));

    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::compareFiles));
    ToolTab* compare = toolOf(state.right().activeTab());
    // The pair set on the state wins over the selection, which holds a.png alone.
    EXPECT_EQ(compare->sources(), (QList<QUrl>{url("In/a.png"), url("In/b.png")}));
    EXPECT_EQ(compare->pair(), std::pair(url("In/a.png"), url("In/b.png")));

    // The right side is active now, its tab a tool: a tool opened from it
    // takes that tool's files and source tab and goes to the left pane.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::checksum));
    ToolTab* checksum = toolOf(state.left().activeTab());
    ASSERT_NE(checksum, nullptr);
    EXPECT_EQ(checksum->sources(), compare->sources());
    EXPECT_EQ(checksum->sourceTab(), compare->sourceTab());
    // Both files travel on as plain sources, but a checksum tool is no pair tool and so gets no
    // pair from them.
    EXPECT_FALSE(checksum->pair().has_value());

    // A tool opened on top of a tool tab sits on that tool's host.
    state.setActiveSide(PaneSide::right);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::editImage));
    ToolTab* editor = toolOf(state.left().activeTab());
    // The compare tool is active again and holds two files, yet the image editor takes the state's
    // editor target, b.png, instead of either the tool's files or the selection.
    EXPECT_EQ(editor->sources(), (QList<QUrl>{url("In/b.png")}));
    EXPECT_EQ(editor->hostTab(), checksum->hostTab());
    // The checksum tool was the active tab on the left, but a tool tab is never recorded as the
    // host here; its folder tab is, and it supplies the new tab's folder too.
    EXPECT_EQ(state.left().activeTab()->url(), checksum->hostTab()->url());
}

TEST_F(ToolTabsTest, AFullPaneRefusesTheToolAndSaysSoOnce)
{
    AppState state(clock, defaults);
    // Fills the pane with folder tabs. None of them is a tool that could be closed to make room,
    // so the pane has to refuse.
    while (state.right().tabs().size() < PaneModel::kMostTabs)
        state.right().openTab();
    const auto limit = counting(&state.right(), &PaneModel::tabLimitReached);

    EXPECT_FALSE(state.toolTabs().openToolTab(Kind::findFiles));
    EXPECT_FALSE(state.toolTabs().openTool(Kind::visualSearch, QStringLiteral("cats")));

    // Two attempts, one through each entry point, give one signal apiece. A refusal reported at
    // both levels would count more.
    EXPECT_EQ(*limit, 2);
    EXPECT_EQ(state.right().tabs().size(), PaneModel::kMostTabs);
    EXPECT_EQ(state.activeSide(), PaneSide::left);
}

TEST_F(ToolTabsTest, AToolAlreadyOpenComesForwardAndAnIdleOneTakesTheNewFiles)
{
    temp.file("Work/a.txt");
    temp.file("Work/b.txt");
    AppState state(clock, defaults);
    TabModel* origin = state.left().activeTab();
    show(*origin, "Work", {"a.txt"});
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));
    TabModel* convert = state.right().activeTab();
    const qsizetype tabs = state.right().tabs().size();
    // Puts the tool in the background on both counts, tab and side, so that the checks below can
    // tell it was brought forward.
    state.right().setActiveIndex(0);
    state.setActiveSide(PaneSide::left);

    // The same files: the open tab comes forward, nothing new opens.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));
    EXPECT_EQ(state.right().tabs().size(), tabs);
    EXPECT_EQ(state.right().activeTab(), convert);
    EXPECT_EQ(state.activeSide(), PaneSide::right);
    EXPECT_EQ(toolOf(convert)->revision(), 0) << "the tool was left as it was";

    // Other files: the idle tool takes them.
    state.setActiveSide(PaneSide::left);
    // The selection is changed on the tab the tool took its files from; reopening reads it anew
    // and hands b.txt to the same tab.
    origin->setSelection({url("Work/b.txt")});
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));
    EXPECT_EQ(state.right().tabs().size(), tabs);
    EXPECT_EQ(state.right().activeTab(), convert);
    EXPECT_EQ(toolOf(convert)->sources(), QList<QUrl>{url("Work/b.txt")});

    // A busy tool keeps its files: the new ones get a tab of their own.
    toolOf(convert)->setBusy(true);
    state.setActiveSide(PaneSide::left);
    origin->setSelection({url("Work/a.txt")});
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));
    EXPECT_EQ(state.right().tabs().size(), tabs + 1);
    EXPECT_NE(state.right().activeTab(), convert);
    // The busy tool still holds b.txt, so work under way does not have its files changed beneath
    // it, while a.txt went to the new tab.
    EXPECT_EQ(toolOf(convert)->sources(), QList<QUrl>{url("Work/b.txt")});
}

TEST_F(ToolTabsTest, AFullPaneClosesItsOldestIdleToolTabAndRefusesOnlyWhenNoneIsIdle)
{
    temp.file("Work/a.txt");
    AppState state(clock, defaults);
    show(*state.left().activeTab(), "Work", {"a.txt"});
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::checksum));
    TabModel* oldest = state.right().activeTab();
    state.setActiveSide(PaneSide::left);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert));
    TabModel* younger = state.right().activeTab();
    state.setActiveSide(PaneSide::left);
    // The padding is folder tabs, which are not candidates for closing; the two tools are the only
    // tabs that may give way.
    while (state.right().tabs().size() < PaneModel::kMostTabs)
        state.right().openTab();
    const auto limit = counting(&state.right(), &PaneModel::tabLimitReached);

    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
    // One tab closes before the new one opens, so the pane ends exactly at its limit and the limit
    // signal stays silent.
    EXPECT_EQ(*limit, 0);
    EXPECT_EQ(state.right().tabs().size(), PaneModel::kMostTabs);
    EXPECT_FALSE(state.right().tabs().contains(oldest)) << "the oldest idle tool gave way";
    EXPECT_TRUE(state.right().tabs().contains(younger));
    EXPECT_EQ(toolOf(state.right().activeTab())->kind(), Kind::findFiles);

    // Busy tools never give way: with none idle the pane refuses.
    for (TabModel* tab : state.right().tabs()) {
        if (tab->toolTab())
            tab->toolTab()->setBusy(true);
    }
    state.setActiveSide(PaneSide::left);
    // This kind opens without files, as an earlier test shows, so the refusal can come from the
    // full pane alone.
    EXPECT_FALSE(state.toolTabs().openToolTab(Kind::allTools, QList<QUrl>{}));
    EXPECT_EQ(*limit, 1);
    EXPECT_TRUE(state.right().tabs().contains(younger));
}

TEST_F(ToolTabsTest, DroppedFilesJoinBySpellingOfThePathAndConvertKeepsItsRevision)
{
    temp.file("D/a.mov");
    temp.file("D/b.mov");
    // The revision tells a tool that its files changed. Convert does not count drops and removals,
    // so it stays at 0, while the other two kinds go to 1 and then 2.
    struct Case {
        Kind kind;
        qint64 revisionAfterDrop;
        qint64 revisionAfterRemove;
    } cases[] = {{Kind::convert, 0, 0}, {Kind::compress, 1, 2}, {Kind::hexViewer, 1, 2}};
    for (const Case& step : cases) {
        ToolTab tool(step.kind, {url("D/a.mov")});
        const auto sources = counting(&tool, &ToolTab::sourcesChanged);

        // The path reduces to D/a.mov, which is already a source, so nothing is added. The folder
        // "x" is never created, so the match has to come from tidying the text of the path, not
        // from the disk.
        EXPECT_FALSE(tool.addSources({QUrl::fromLocalFile(temp / "D/./x/../a.mov")}));
        EXPECT_FALSE(tool.addSources({QUrl(QStringLiteral("https://example.com/b.mov"))}));
        EXPECT_EQ(*sources, 0);
        EXPECT_EQ(tool.revision(), 0);

        // One file is known and one is new: the call succeeds, adds just b.mov and signals once.
        EXPECT_TRUE(tool.addSources({url("D/a.mov"), url("D/b.mov")}));
        EXPECT_EQ(tool.sources(), (QList<QUrl>{url("D/a.mov"), url("D/b.mov")}));
        EXPECT_EQ(tool.revision(), step.revisionAfterDrop) << step.kind.rawValue().toStdString();

        // Nothing matches, yet the sources' readers hear of it.
        tool.removeSource(url("D/none.mov"));
        // One signal came from the drop and one from the removal that matched nothing.
        EXPECT_EQ(*sources, 2);
        EXPECT_EQ(tool.revision(), step.revisionAfterRemove);

        tool.setSources({url("D/b.mov")}, nullptr);
        // Replacing the whole list counts for each kind, convert included: 0 becomes 1 there, and
        // 2 becomes 3 for the others.
        EXPECT_EQ(tool.revision(), step.revisionAfterRemove + 1);
    }
    // Kinds that take no drops change nothing.
    for (const Kind kind : {Kind::brandGuardian, Kind::editImage, Kind::sizeMap, Kind::duplicates, Kind::findFiles}) {
        ToolTab tool(kind, {url("D/a.mov")});
        EXPECT_FALSE(tool.addSources({url("D/b.mov")})) << kind.rawValue().toStdString();
        EXPECT_EQ(tool.sources(), (QList<QUrl>{url("D/a.mov")}));
    }
}

TEST_F(ToolTabsTest, APairToolPairsADroppedFileWithItsFirstFile)
{
    temp.file("P/A");
    temp.file("P/U");
    temp.file("P/V");
    temp.file("P/W");
    AppState state(clock, defaults);
    show(*state.left().activeTab(), "P", {"A"});
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::compareFiles));
    ToolTab& compare = *toolOf(state.right().activeTab());
    // One file is enough to open a compare tool, but not to make a pair; the second side waits for
    // a drop.
    EXPECT_FALSE(compare.pair().has_value());

    // The steps build on each other. From A, dropping U gives A and U; dropping V keeps A and
    // replaces U. Dropping W, U and V at once replaces both sides with the first two, and V is
    // left out.
    struct Case {
        QList<QUrl> dropped;
        std::pair<QUrl, QUrl> pair;
    } cases[] = {
        {{url("P/U")}, {url("P/A"), url("P/U")}},
        {{url("P/V")}, {url("P/A"), url("P/V")}},
        {{url("P/W"), url("P/U"), url("P/V")}, {url("P/W"), url("P/U")}},
    };
    qint64 revision = compare.revision();
    for (const Case& step : cases) {
        EXPECT_TRUE(compare.addSources(step.dropped));
        EXPECT_EQ(compare.pair(), step.pair);
        EXPECT_EQ(compare.sources(), (QList<QUrl>{step.pair.first, step.pair.second}));
        // However many files a drop brings, the pair changes as a whole and the revision rises by
        // one.
        EXPECT_EQ(compare.revision(), ++revision);
    }
    // A pair tool without files pairs the first drop with itself.
    ToolTab diff(Kind::visualDiff);
    EXPECT_TRUE(diff.addSources({url("P/U")}));
    EXPECT_EQ(diff.pair(), std::pair(url("P/U"), url("P/U")));
}

TEST_F(ToolTabsTest, ClosingABusyToolBringsItForwardAndAsks)
{
    AppState state(clock, defaults);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
    TabModel* toolTab = state.right().activeTab();
    toolOf(toolTab)->setBusy(true);
    // Sends the busy tool to the background, so that the refused close can be seen to bring back
    // both its tab and its side.
    state.right().setActiveIndex(0);
    state.setActiveSide(PaneSide::left);

    state.toolTabs().requestCloseToolTab(toolTab);

    EXPECT_TRUE(state.right().tabs().contains(toolTab));
    EXPECT_EQ(state.right().activeTab(), toolTab);
    EXPECT_EQ(state.activeSide(), PaneSide::right);
    EXPECT_TRUE(toolOf(toolTab)->confirmClose());

    // Confirming stops the tool and closes it.
    toolOf(toolTab)->setBusy(false);
    // The tool is idle by now, so the same request that asked before closes the tab at once.
    state.toolTabs().requestCloseToolTab(toolTab);
    EXPECT_FALSE(state.right().tabs().contains(toolTab));
    // A folder tab is no tool tab: the request leaves it alone.
    TabModel* folderTab = state.right().activeTab();
    state.toolTabs().requestCloseToolTab(folderTab);
    EXPECT_TRUE(state.right().tabs().contains(folderTab));
}

TEST_F(ToolTabsTest, ClosingAToolReturnsToTheTabBeforeItsHostOrItsNeighbour)
{
    AppState state(clock, defaults);
    // With a single pane the tool opens beside its host, which makes the order of tabs around it
    // known: first, tool, second.
    state.setDualPane(false);
    PaneModel& pane = state.left();
    show(*pane.activeTab(), "One");
    pane.openTab(url("Two"));
    pane.setActiveIndex(0);
    TabModel* first = pane.tabs()[0];
    TabModel* second = pane.tabs()[1];

    // The host is still there: it becomes active.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
    TabModel* tool = pane.activeTab();
    state.toolTabs().closeToolTab(tool);
    EXPECT_EQ(pane.tabs(), (QList<TabModel*>{first, second}));
    EXPECT_EQ(pane.activeTab(), first);

    // The host is gone: the tab before the closed one becomes active.
    pane.setActiveIndex(1);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
    tool = pane.activeTab();
    pane.removeTab(int(pane.tabs().indexOf(second)), url("One"));
    // A removed tab lives on until it is deleted here, and the tool would still find its host. The
    // check below makes sure that the case without a host is really the one tested.
    deleteDroppedTabs();
    ASSERT_EQ(toolOf(tool)->hostTab(), nullptr);
    state.toolTabs().closeToolTab(tool);
    EXPECT_EQ(pane.tabs(), (QList<TabModel*>{first}));
    EXPECT_EQ(pane.activeTab(), first);
}

TEST_F(ToolTabsTest, ClosingTheOnlyTabLeavesAFolderTabOnTheHostsFolderOrItsOwn)
{
    for (const bool hostGone : {false, true}) {
        AppState state(clock, defaults);
        show(*state.left().activeTab(), "Home");
        // The last argument names the pane, so the tool opens on the left instead of going across;
        // the files are left to the selection.
        ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles, std::nullopt, PaneSide::left));
        TabModel* tool = state.left().activeTab();
        // The host moves on, then leaves the pane: the tool is alone there.
        TabModel* host = state.left().tabs()[0];
        // Moves the host away after the tool was opened, so the two candidate folders differ: the
        // host shows Other, while the tool's tab keeps Home.
        show(*host, "Other");
        state.left().removeTab(0, url("Home"));
        if (hostGone)
            deleteDroppedTabs();

        state.toolTabs().closeToolTab(tool);

        ASSERT_EQ(state.left().tabs().size(), 1);
        EXPECT_FALSE(state.left().activeTab()->toolTab());
        // A host that was removed but not yet deleted can still be asked for its folder, Other.
        // Once it is deleted, the tool's own folder, Home, is what remains.
        EXPECT_EQ(state.left().activeTab()->url(), hostGone ? url("Home") : url("Other"));
    }
}

TEST_F(ToolTabsTest, CloseOthersKeepsTheKeptTabTheLockedTabAndABusyToolThatNowAsks)
{
    AppState state(clock, defaults);
    PaneModel& pane = state.right();
    show(*pane.activeTab(), "R");
    pane.openTab(url("R"));
    pane.openTab(url("R"));
    TabModel* kept = pane.tabs()[0];
    TabModel* locked = pane.tabs()[2];
    locked->setLock(TabModel::Lock::locked);
    // Files and pane are both given, so neither the selection nor the active side decides; both
    // tools land in the pane whose tabs are to be closed.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::convert, QList<QUrl>{url("R")}, PaneSide::right));
    TabModel* busy = pane.activeTab();
    toolOf(busy)->setBusy(true);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::checksum, QList<QUrl>{url("R")}, PaneSide::right));
    TabModel* idle = pane.activeTab();

    state.toolTabs().closeOtherTabs(pane, kept);

    // Of five tabs, two go: the unlocked folder tab in the middle and the idle checksum tool.
    EXPECT_EQ(pane.tabs(), (QList<TabModel*>{kept, locked, busy}));
    EXPECT_FALSE(pane.tabs().contains(idle));
    EXPECT_TRUE(toolOf(busy)->confirmClose());
    // The busy tool has a question to show, so it becomes active in place of the kept tab.
    EXPECT_EQ(pane.activeTab(), busy);
}

TEST_F(ToolTabsTest, FinishingAToolAnswersTheFolderTabThatShowsItsResult)
{
    AppState state(clock, defaults);
    show(*state.right().activeTab(), "Back");
    TabModel* host = state.right().activeTab();
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::connectServer));
    ToolTab* tool = toolOf(state.right().activeTab());
    state.setActiveSide(PaneSide::left);

    // Finishing closes the tool's tab and makes its pane the active side again, although the left
    // was active when it was called.
    EXPECT_EQ(state.toolTabs().finishToolTab(tool), host);
    EXPECT_EQ(state.right().activeTab(), host);
    EXPECT_EQ(state.right().tabs().size(), 1);
    EXPECT_EQ(state.activeSide(), PaneSide::right);
    // The tool's tab has already left the pane, so a second finish finds nothing to close and
    // answers null.
    EXPECT_EQ(state.toolTabs().finishToolTab(tool), nullptr);

    // Without its host, a tab opens on the tool's own folder.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::connectServer, std::nullopt, PaneSide::right));
    tool = toolOf(state.right().activeTab());
    state.right().removeTab(0, url("Back"));
    deleteDroppedTabs();
    TabModel* result = state.toolTabs().finishToolTab(tool);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->url(), url("Back"));
    // The new folder tab takes the place of the tool, so the pane goes from one tab to one tab and
    // is not left empty.
    EXPECT_EQ(state.right().tabs(), (QList<TabModel*>{result}));
}

TEST_F(ToolTabsTest, OpeningAToolTwiceReusesItsTabAndHandsTheQueryOverEachTime)
{
    AppState state(clock, defaults);
    ASSERT_TRUE(state.toolTabs().openTool(Kind::findFiles, QStringLiteral("  \tinvoice \n")));
    TabModel* tab = state.right().activeTab();
    ToolTab* tool = toolOf(tab);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->seedQuery(), QStringLiteral("invoice"));
    EXPECT_EQ(tool->seedRevision(), 1);
    // Clears the query as if the tool had taken it up. The same word is sent again below, and the
    // rising revision, 1 and then 2, marks it as a new request although the text is equal.
    tool->setSeedQuery(std::nullopt);
    state.right().setActiveIndex(0);
    state.setActiveSide(PaneSide::left);
    const qsizetype tabs = state.right().tabs().size();

    ASSERT_TRUE(state.toolTabs().openTool(Kind::findFiles, QStringLiteral("invoice")));

    EXPECT_EQ(state.right().tabs().size(), tabs);
    EXPECT_EQ(state.right().activeTab(), tab);
    EXPECT_EQ(state.activeSide(), PaneSide::right);
    EXPECT_EQ(tool->seedQuery(), QStringLiteral("invoice"));
    EXPECT_EQ(tool->seedRevision(), 2);
    // The folder tab it was reused from is its source now.
    EXPECT_EQ(tool->sourceTab(), state.left().activeTab());
}

TEST_F(ToolTabsTest, WithToolsAsSheetsAToolIsSeededAndOpensAsASheetUnlessItsTabIsOpen)
{
    defaults.set(QStringLiteral("toolsAsTabs"), false);
    AppState state(clock, defaults);
    state.bars().setPendingToolSeed(ToolTab::Seed{Kind::findFiles, QStringLiteral("old")});

    // A query of blanks counts as none: the sheet opens, and the seed left over from another tool
    // is cleared so it cannot reach a later one.
    EXPECT_TRUE(state.toolTabs().openTool(Kind::visualSearch, QStringLiteral("   ")));
    EXPECT_EQ(state.bars().pendingToolSeed(), std::nullopt);
    EXPECT_EQ(state.sheet(), SheetKind::visualSearch);

    EXPECT_TRUE(state.toolTabs().openTool(Kind::findFiles, QStringLiteral(" dogs ")));
    EXPECT_EQ(state.bars().pendingToolSeed(), (ToolTab::Seed{Kind::findFiles, QStringLiteral("dogs")}));
    EXPECT_EQ(state.sheet(), SheetKind::findFiles);

    // A tool tab of the kind is reused whatever the setting.
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::visualSearch));
    // Clears the sheet so that the check after the next call proves the query went to the open tab
    // and no sheet was opened as well.
    state.setSheet(std::nullopt);
    EXPECT_TRUE(state.toolTabs().openTool(Kind::visualSearch, QStringLiteral("cats")));
    EXPECT_EQ(state.sheet(), std::nullopt);
    EXPECT_EQ(toolOf(state.right().activeTab())->seedQuery(), QStringLiteral("cats"));
}

TEST_F(ToolTabsTest, ASheetOfAToolOpensAsAToolTabUnlessToolsAreSetToSheets)
{
    struct Case {
        // A stored boolean false is what selects sheets. A missing value, the text "no" and the
        // number 0 all leave tools opening as tabs.
        QVariant stored;
        bool asTab;
    } cases[] = {{QVariant(), true},
                 {QVariant(true), true},
                 {QVariant(QStringLiteral("no")), true},
                 {QVariant(0), true},
                 {QVariant(false), false}};
    for (const Case& step : cases) {
        defaults.set(QStringLiteral("toolsAsTabs"), step.stored);
        AppState state(clock, defaults);
        const auto sheets = counting(&state, &AppState::sheetChanged);
        const qsizetype before = state.right().tabs().size();

        state.setSheet(SheetKind::findFiles);

        EXPECT_EQ(state.sheet(), step.asTab ? std::nullopt : std::optional<SheetKind>(SheetKind::findFiles))
            << step.stored.toString().toStdString();
        EXPECT_EQ(state.right().tabs().size(), before + (step.asTab ? 1 : 0));
        if (step.asTab) {
            EXPECT_EQ(toolOf(state.right().activeTab())->kind(), Kind::findFiles);
        }
        // For a tab the sheet is set and then taken back, which makes two signals; a sheet that
        // stays makes one.
        EXPECT_EQ(*sheets, step.asTab ? 2 : 1);
    }
    // The five sheets without a tool stay sheets.
    defaults.remove(QStringLiteral("toolsAsTabs"));
    AppState state(clock, defaults);
    for (const SheetKind sheet : {SheetKind::preview, SheetKind::newFolder, SheetKind::note,
                                  SheetKind::comment, SheetKind::themes}) {
        state.setSheet(sheet);
        EXPECT_EQ(state.sheet(), sheet) << sheet.rawValue().toStdString();
    }
    // A file tool with nothing selected ends with no sheet and no tab.
    const qsizetype before = state.right().tabs().size();
    state.setSheet(SheetKind::convert);
    EXPECT_EQ(state.sheet(), std::nullopt);
    EXPECT_EQ(state.right().tabs().size(), before);
}

} // namespace
