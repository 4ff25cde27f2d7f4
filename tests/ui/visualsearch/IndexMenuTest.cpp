/*
 * Checks the indexing menu: which entries it offers, which are disabled, and what they do when
 * run. The menu is built from the commands' current target, the indexed folders, the job and the
 * schedule, so a test sets up that state, settles, and builds the menu again to see the change.
 * Entries are run directly through their actions, and the effects are read from the index, the
 * background queue or the notices. The last test shows the real button in a window and works the
 * schedule editor in its popover.
 */
#include "ui/visualsearch/IndexMenu.h"

#include "IndexViewsFixture.h"
#include "core/panes/ToolTab.h"
#include "ui/visualsearch/ScheduleEditorPanel.h"
#include "state/clipboard/ClipboardCommands.h"
#include "support/RunTask.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/MenuModel.h"
#include "ui/visualsearch/IndexScheduleEditor.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class IndexMenuTest : public test::IndexViewsTest {
protected:
    // The menu as it opens now: each visible entry's title, or "—" for a
    // separator, with a trailing "(off)" when disabled.
    QStringList entries()
    {
        model = std::make_shared<MenuModel>();
        // A fresh model replaces the previous one, so an entry looked up earlier belongs to an
        // older menu. The schedule callback merely counts, so running that entry opens no popover
        // here.
        IndexMenu::build(*model, commands(), [this] { ++scheduleOpened; });
        QStringList shown;
        for (const auto& entry : model->visibleEntries()) {
            if (entry->kind() == MenuEntry::Kind::separator)
                shown << u"—"_s;
            else
                shown << entry->title + (entry->isEnabled ? QString() : u" (off)"_s);
        }
        return shown;
    }

    // Searches the model that entries() built last, so entries() has to run first; until then the
    // pointer is null. Matching uses the bare title without (off), and a null result means that no
    // visible entry has it.
    std::shared_ptr<MenuEntry> entry(const QString& title) const
    {
        for (const auto& found : model->visibleEntries())
            if (found->title == title)
                return found;
        return nullptr;
    }

    std::shared_ptr<MenuModel> model;
    int scheduleOpened = 0;
};

TEST_F(IndexMenuTest, WithoutFoldersTheMenuOffersTheChoosersTheCurrentFolderTheScheduleAndImportOnly)
{
    list(PaneSide::left, u"Shoot"_s);
    EXPECT_EQ(entries(), QStringList({u"Index Folders Now…"_s, u"Index Folders in the Background…"_s, u"—"_s,
                                      u"Index “Shoot” now"_s, u"Index “Shoot” in the background"_s, u"Schedule…"_s,
                                      u"—"_s, u"Export Index… (off)"_s, u"Import Index…"_s}));
    entry(u"Schedule…"_s)->action()();
    EXPECT_EQ(scheduleOpened, 1);
}

TEST_F(IndexMenuTest, TheScheduleEntryNamesTheDailyTimeWhileTheScheduleIsOn)
{
    background.setScheduleEnabled(true);
    // 90 minutes past midnight is 1:30.
    background.setScheduleMinutes(90);
    const QString time = QLocale().toString(QTime(1, 30), QLocale::ShortFormat);
    EXPECT_TRUE(entries().contains(u"Schedule: daily at "_s + time + u"…"_s));
}

TEST_F(IndexMenuTest, TheRootFolderGivesDisabledCurrentFolderEntriesUnderItsTitle)
{
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    tab.navigate(fileURL(u"/"_s));
    settle();
    settleTarget();
    // Taking the title from the tab keeps the check independent of what the root folder is called.
    const QString title = tab.title();
    const QStringList shown = entries();
    EXPECT_TRUE(shown.contains(u"Index “"_s + title + u"” now (off)"_s)) << qPrintable(shown.join(u" | "_s));
    EXPECT_TRUE(shown.contains(u"Index “"_s + title + u"” in the background (off)"_s));
}

TEST_F(IndexMenuTest, WhileTheJobRunsOnlyTheBackgroundEntriesTheScheduleAndExportStayOn)
{
    const QString shoot = pictures(u"Shoot"_s, 1);
    list(PaneSide::left, u"Shoot"_s);
    hold = true;
    answers.push_back({fileURL(shoot)});
    // The command finishes although the pass it started is held. The chosen folder counts as a
    // root before that pass ends, which is why the re-index, removal and export entries are there
    // to check.
    test::runTask(commands().chooseFolders(false));
    ASSERT_TRUE(test::spinUntil([&] { return latch.arrived == 1; }));
    settleTarget();
    EXPECT_EQ(entries(), QStringList({u"Index Folders Now… (off)"_s, u"Index Folders in the Background…"_s, u"—"_s,
                                      u"Index “Shoot” now (off)"_s, u"Index “Shoot” in the background"_s,
                                      u"Schedule…"_s, u"—"_s, u"Re-index all (off)"_s, u"Remove a folder"_s, u"—"_s,
                                      u"Export Index…"_s, u"Import Index… (off)"_s}));
    latch.open = true;
    finishJob();
}

TEST_F(IndexMenuTest, InAToolTabWhoseSourceTabClosedTheCommandsActOnTheActivePanesTab)
{
    state().setDualPane(true);
    state().setActiveSide(PaneSide::left);
    list(PaneSide::left, u"Shoot"_s);
    PaneModel& left = state().pane(PaneSide::left);
    state().clipboard().newTab(left);
    TabModel& source = *left.activeTab();
    show(source, u"Brand"_s);
    settle();
    ToolTab tool(ToolTab::Kind::visualSearch, {}, &source);
    commands(&tool);
    EXPECT_EQ(commands().target().name, u"Brand"_s);
    // With the source closed, the left pane is back on its Shoot tab and the commands must follow
    // it there. deleteDroppedTabs comes before the check so that the target is read without the
    // closed tab; `source` must not be used past that call.
    left.closeTab(source.id());
    deleteDroppedTabs();
    settleTarget();
    EXPECT_EQ(commands().target().name, u"Shoot"_s);
    EXPECT_TRUE(entries().contains(u"Index “Shoot” now"_s));
}

TEST_F(IndexMenuTest, AFolderAlreadyQueuedIsNoticedAgainButQueuedOnce)
{
    list(PaneSide::left, u"Shoot"_s);
    entries();
    // Holding the pass for Other keeps the background busy, so Shoot stays in the queue, where
    // duplicates can be counted.
    holdPasses = true;
    background.enqueue({url(u"Other"_s)});
    ASSERT_TRUE(test::spinUntil([&] { return passLatch.arrived == 1; }));
    for (int time = 0; time < 2; ++time) {
        entries();
        entry(u"Index “Shoot” in the background"_s)->action()();
        settleTarget();
    }
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(std::count(background.queued().begin(), background.queued().end(), url(u"Shoot"_s)), 1);
}

TEST_F(IndexMenuTest, RemovingTheLastFolderTakesReIndexAndTheRemovalMenuAwayAndDisablesExport)
{
    const QString shoot = pictures(u"Shoot"_s, 1);
    index.addRoot(fileURL(shoot));
    refresh();
    ASSERT_TRUE(entries().contains(u"Re-index all"_s));
    std::shared_ptr<MenuEntry> removal = entry(u"Remove a folder"_s);
    ASSERT_TRUE(removal);
    MenuModel folders;
    // content() hands back the function that fills the submenu, so the test calls it with a model
    // of its own to see the folders.
    removal->content()(folders);
    ASSERT_EQ(folders.visibleEntries().size(), 1);
    EXPECT_EQ(folders.visibleEntries().front()->title, u"Shoot"_s);
    folders.visibleEntries().front()->action()();
    settleTarget();
    EXPECT_TRUE(index.roots().isEmpty());
    const QStringList shown = entries();
    EXPECT_FALSE(shown.contains(u"Re-index all"_s));
    EXPECT_FALSE(shown.contains(u"Remove a folder"_s));
    EXPECT_TRUE(shown.contains(u"Export Index… (off)"_s));
}

TEST_F(IndexMenuTest, TheScheduleEntryOpensTheEditorInThePopoverAndItsCasesHoldThere)
{
    IndexMenu button(commands());
    window.resize(400, 300);
    // The button lives on the stack but becomes a child of the fixture's window. It is destroyed
    // first, at the end of the test, and leaves its parent then, so the window does not delete it.
    button.setParent(&window);
    window.show();
    settle();
    button.setShowSchedule(true);
    settleTarget();
    ASSERT_TRUE(button.schedulePopover().panel());
    auto* panel = button.schedulePopover().panel()->findChild<ScheduleEditorPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), ScheduleEditorPanel::kWidth);
    IndexScheduleEditor& editor = panel->editor();
    EXPECT_FALSE(editor.toggle().isOn());
    EXPECT_EQ(editor.shownTime(), QTime(2, 0));
    ASSERT_NE(editor.explanation(), nullptr) << "the popover's editor explains";
    // isVisibleTo asks about visibility relative to the editor, so the answer does not depend on
    // the window being on screen.
    EXPECT_FALSE(editor.next().isVisibleTo(&editor));
    editor.chooseTime(QTime(23, 59));
    // 23 * 60 + 59 = 1439. The time is stored even while the schedule is off; a next run is
    // planned once the toggle is on.
    EXPECT_EQ(background.scheduleMinutes(), 1439);
    EXPECT_FALSE(editor.next().isVisibleTo(&editor)) << "a change while off plans nothing";
    click(editor.toggle());
    ASSERT_TRUE(background.nextScheduled());
    EXPECT_EQ(background.nextScheduled()->time(), QTime(23, 59));
    EXPECT_TRUE(editor.next().isVisibleTo(&editor));
    EXPECT_FALSE(background.running()) << "no pass at once";
}

} // namespace
} // namespace tarnwick
