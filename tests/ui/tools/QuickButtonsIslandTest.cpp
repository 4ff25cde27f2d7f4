/*
 * Checks the strip of quick buttons against the state behind it: the stored keys, the recorder's
 * phase and the file selection. A test writes keys or a phase into the shared state, asks for the
 * strip through island() and reads back its buttons, tooltips, dividers or star. The rules
 * themselves (ready, running, help text, perform, the two menus) are static functions taking the
 * state, so several tests call them and build no widget at all. Both panes list the same folder
 * and nothing is selected, which is why the tools that need files count as not ready here.
 */
#include "ui/tools/QuickButtonsIsland.h"

#include "capture/recorder/ScreenRecorder.h"
#include "state/chrome/WindowBars.h"
#include "state/settings/SettingsWindow.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/chrome/ToolbarIconMenu.h"
#include "ui/menus/MenuModel.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/settings/SettingsFrame.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = ScreenRecorder::Phase;

class QuickButtonsIslandTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("w/notes.txt", "words");
        list(PaneSide::left, "w");
        list(PaneSide::right, "w");
        state().setActiveSide(PaneSide::left);
    }
    // The island is built on the first call, so a test can store its keys and recorder phase
    // beforehand. Later calls only settle, which lets a change of state reach the buttons before
    // they are read.
    QuickButtonsIsland& island()
    {
        if (!island_) {
            island_ = new QuickButtonsIsland(state(), &window);
            showWindow(400, 60);
        }
        settle();
        return *island_;
    }
    // Dereferences the result of item() without a check, so the key must be one that item()
    // resolves.
    static const AllTools::Item& entry(const char* key) { return *QuickButtonsIsland::item(QString::fromLatin1(key)); }
    // Counts in all panes. A folder tab has no tool tab, so the test on the pointer has to come
    // before the kind is read; each match adds one.
    int allToolsTabs()
    {
        int found = 0;
        for (TabModel* tab : state().allTabs())
            found += tab->toolTab() && tab->toolTab()->kind() == ToolTab::Kind::allTools;
        return found;
    }

private:
    QuickButtonsIsland* island_ = nullptr;
};

TEST_F(QuickButtonsIslandTest, TheDefaultIsTheRecordRegionButtonAlone)
{
    EXPECT_EQ(state().bars().quickButtons(), QStringList{u"recordRegion"_s});
    ASSERT_EQ(island().buttons().size(), 1);
    EXPECT_FALSE(island().isHidden());
    EXPECT_FALSE(island().buttons()[0]->isOn());
    EXPECT_EQ(island().buttons()[0]->toolTip(), u"Record region (%1)"_s.arg(keyHint(Shortcut::recordRegion)));
    // Keys that resolve to nothing show no island, and stay stored.
    state().bars().setQuickButtons({u"gone"_s, u""_s});
    EXPECT_TRUE(island().isHidden());
    EXPECT_EQ(state().bars().quickButtons().size(), 2);
}

TEST_F(QuickButtonsIslandTest, DuringARecordingTheFirstRecordingKeyIsTheStopButton)
{
    // "zip" comes first to show that the stop button is chosen by the first recording key and not
    // by position: it lands at index 1.
    state().bars().setQuickButtons({u"zip"_s, u"recordWindow"_s, u"recordRegion"_s});
    state().recorder().setPhase(Phase::of(Phase::recording));
    EXPECT_TRUE(QuickButtonsIsland::isRunning(entry("recordWindow"), state()));
    // recordRegion stands after recordWindow in the stored order, so only recordWindow counts as
    // running. Otherwise two stop buttons would light up.
    EXPECT_FALSE(QuickButtonsIsland::isRunning(entry("recordRegion"), state()));
    ASSERT_EQ(island().buttons().size(), 3);
    ToolbarIconButton* stop = island().buttons()[1];
    EXPECT_TRUE(stop->isOn());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(stop->toolTip(), u"Stop recording (Ctrl+.)"_s);
    // Three buttons leave two gaps, and both touch the lit button in the middle, so both dividers
    // are 0.
    EXPECT_EQ(island().dividers(), (QList<double>{0, 0})) << "no divider beside a lit button";
    // The second recording key keeps its own button, but it cannot start anything while a
    // recording runs.
    EXPECT_FALSE(QuickButtonsIsland::isReady(entry("recordRegion"), state()));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(state().recorder().phase().kind, Phase::saving);
}

TEST_F(QuickButtonsIslandTest, ANotReadyClickPostsTheHintForThreeSeconds)
{
    state().bars().setQuickButtons({u"zip"_s});
    // value(0) gives null for an empty list, so a missing button fails the assertion below instead
    // of indexing out of range.
    ToolbarIconButton* zip = island().buttons().value(0);
    ASSERT_TRUE(zip);
    EXPECT_TRUE(zip->isEnabled()) << "a button that is not ready stays clickable";
    EXPECT_EQ(zip->toolTip(), u"Compress to ZIP — select files first"_s);
    QTest::mouseClick(zip, Qt::LeftButton);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, u"Compress to ZIP"_s);
    EXPECT_EQ(state().notice()->text, u"Select files first"_s);
    EXPECT_TRUE(state().notice()->failed);
    // The notice still stands after 2900 ms. The next step brings the sum to 3100 ms, just past
    // the three seconds.
    advance(std::chrono::milliseconds(2900));
    EXPECT_TRUE(state().notice());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().notice());
}

TEST_F(QuickButtonsIslandTest, HelpTextsAreInSentenceCaseWithTheirKeys)
{
    EXPECT_EQ(QuickButtonsIsland::helpText(entry("connectServer"), state()),
              u"Connect to server (%1)"_s.arg(keyHint(Shortcut::connectToServer)));
    // The check above uses keyHint() on both sides and would pass with a wrong key, so the literal
    // is pinned here.
    EXPECT_EQ(keyHint(Shortcut::connectToServer), u"Ctrl+Shift+K"_s);
    EXPECT_EQ(QuickButtonsIsland::helpText(entry("compareFiles"), state()), u"Compare by content — select two files"_s);
    // Sentence case lowers a later capitalised word, as in "Assistant", but leaves a word written
    // all in capitals, as in "ZIP".
    EXPECT_EQ(QuickButtonsIsland::sentenceCase(u"Compress to ZIP"_s), u"Compress to ZIP"_s);
    EXPECT_EQ(QuickButtonsIsland::sentenceCase(u"Ask the Assistant"_s), u"Ask the assistant"_s);
}

TEST_F(QuickButtonsIslandTest, AnOpenToolTabIsReusedNotOpenedAgain)
{
    state().bars().setQuickButtons({u"allTools"_s});
    QuickButtonsIsland::perform(entry("allTools"), state());
    ASSERT_EQ(allToolsTabs(), 1);
    // Remembers which pane the tab opened in; the steps below move away from that pane and expect
    // to be brought back to it.
    const PaneSide toolSide = state().activeSide();
    // Already in front: nothing.
    QuickButtonsIsland::perform(entry("allTools"), state());
    EXPECT_EQ(allToolsTabs(), 1);
    // From the other pane: the open tab comes forward with its pane.
    state().setActiveSide(toolSide == PaneSide::left ? PaneSide::right : PaneSide::left);
    PaneModel& toolPane = state().pane(toolSide);
    // Brings the folder tab to the front, so the tool tab is open but neither in front nor in the
    // active pane. perform() then has to restore both.
    toolPane.setActiveIndex(0);
    ASSERT_FALSE(toolPane.activeTab()->toolTab());
    QuickButtonsIsland::perform(entry("allTools"), state());
    EXPECT_EQ(allToolsTabs(), 1);
    EXPECT_EQ(state().activeSide(), toolSide);
    EXPECT_TRUE(toolPane.activeTab()->toolTab());
    EXPECT_TRUE(QuickButtonsIsland::isReady(entry("allTools"), state()));
}

TEST_F(QuickButtonsIslandTest, RemoveFromTopBarTakesEveryCopyAndSaves)
{
    // A stored list may hold a key twice. Removing "zip" must leave only "allTools", not the
    // second copy.
    state().bars().setQuickButtons({u"zip"_s, u"allTools"_s, u"zip"_s});
    MenuModel menu;
    QuickButtonsIsland::contextMenu(menu, u"zip"_s, state());
    ASSERT_FALSE(menu.entries().isEmpty());
    EXPECT_EQ(menu.entries().first()->title, u"Remove from Top Bar"_s);
    // action() hands back the callable and the second pair of parentheses runs it.
    menu.entries().first()->action()();
    EXPECT_EQ(state().bars().quickButtons(), QStringList{u"allTools"_s});
    // Reads the settings store as well as the live state, so a removal kept only in memory would
    // fail.
    EXPECT_EQ(defaults.value(u"quickButtons"_s).toStringList(), QStringList{u"allTools"_s});
    EXPECT_EQ(island().buttons().size(), 1);
}

TEST_F(QuickButtonsIslandTest, CustomizeOpensTheSettingsWindowAtTopBar)
{
    MenuModel menu;
    QuickButtonsIsland::contextMenu(menu, u"zip"_s, state());
    const auto& customize = *menu.entries().last();
    EXPECT_EQ(customize.title, u"Customize Quick Buttons…"_s);
    // Asserted, since the next line runs the action whether or not the entry is enabled.
    ASSERT_TRUE(customize.isEnabled);
    customize.action()();
    ASSERT_TRUE(SettingsFrame::shared().window());
    EXPECT_TRUE(SettingsFrame::shared().window()->isVisible());
    EXPECT_EQ(state().settingsWindow().section(), SettingsWindow::Section::topBar);
    // The settings frame is shared by the whole process, so its window is closed here and does not
    // stay open into later tests.
    SettingsFrame::shared().window()->close();
}

TEST_F(QuickButtonsIslandTest, FoldedTheButtonsLieInTheStarsMenu)
{
    state().bars().setQuickButtons({u"allTools"_s});
    island().setFolded(true);
    EXPECT_EQ(island().buttons().size(), 1) << "one item shows as itself";
    EXPECT_FALSE(island().star());
    state().bars().setQuickButtons({u"allTools"_s, u"recordRegion"_s, u"zip"_s});
    // The island already exists, so the new keys reach it only through the state's change, which
    // needs a settle.
    settle();
    EXPECT_TRUE(island().star());
    EXPECT_TRUE(island().buttons().isEmpty());
    state().recorder().setPhase(Phase::of(Phase::recording));
    settle();
    ASSERT_EQ(island().buttons().size(), 1) << "the stop button beside the star";
    MenuModel menu;
    QuickButtonsIsland::foldedMenu(menu, state(), &window);
    QStringList titles;
    // Flattens the menu to titles, with a dash for a separator, so order and grouping are compared
    // in one step.
    for (const auto& row : menu.entries())
        titles.append(row->kind() == MenuEntry::Kind::separator ? u"-"_s : row->title);
    // "recordRegion" is missing because it stands beside the star as the stop button. The other
    // two keep their stored order.
    EXPECT_EQ(titles, (QStringList{u"All Tools"_s, u"Compress to ZIP"_s, u"-"_s, u"Customize Quick Buttons…"_s}));
    // Row 1 is "zip". Unlike the button on the bar, which stays clickable and posts a hint, the
    // menu row is disabled and carries the hint as its tooltip.
    EXPECT_FALSE(menu.entries()[1]->isEnabled);
    EXPECT_EQ(menu.entries()[1]->toolTip, u"Select files first"_s);
}

} // namespace
} // namespace tarnwick
