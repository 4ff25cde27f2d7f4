/*
 * Checks the strip of indexing controls: its labels, which buttons are enabled, its folders menu
 * and its schedule popover. The shared fixture supplies the index, job, background indexer,
 * figures and commands, and the bar shows what those report about the current tab and the indexed
 * folders. Most changes reach the bar after a delay, so a test acts, settles, and then reads the
 * labels and buttons. Passes can be held at a latch to look at the bar while the job is still
 * running.
 */
#include "ui/visualsearch/IndexBar.h"

#include "IndexViewsFixture.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/MenuModel.h"
#include "ui/visualsearch/IndexScheduleEditor.h"
#include "ui/visualsearch/ScheduleEditorPanel.h"
#include "ui/visualsearch/SheetFace.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class IndexBarTest : public test::IndexViewsTest {
protected:
    // Creates the bar on first use and returns the same one afterwards, so a test can open its tab
    // before the bar exists. Settling belongs to that first call; a test that changes the tab or
    // the job later has to settle by itself.
    IndexBar& bar()
    {
        if (!bar_) {
            bar_ = new IndexBar(commands(), &window);
            window.resize(1000, 80);
            window.show();
            settleTarget();
        }
        return *bar_;
    }

    // Fills a fresh model through the static builder, without opening the bar's own menu, and
    // marks disabled entries with a trailing (off).
    QStringList foldersMenu()
    {
        MenuModel menu;
        IndexBar::foldersMenu(menu, commands());
        QStringList shown;
        for (const auto& entry : menu.visibleEntries())
            shown << (entry->kind() == MenuEntry::Kind::separator ? u"—"_s
                                                                  : entry->title + (entry->isEnabled ? u""_s : u" (off)"_s));
        return shown;
    }

    IndexBar* bar_ = nullptr;
};

TEST_F(IndexBarTest, WithoutFoldersTheLabelSaysSoAndTheMenuHoldsOnlyADisabledReIndex)
{
    list(PaneSide::left, u"Shoot"_s);
    EXPECT_EQ(bar().foldersButton().label().title().text(), u"No folders indexed"_s);
    EXPECT_EQ(bar().countLabel().text(), u"0 indexed images & videos"_s);
    EXPECT_EQ(foldersMenu(), QStringList({u"Re-index all (off)"_s}));
}

TEST_F(IndexBarTest, FolderAndFileCountsTakeTheSingularForOneAndThePluralOtherwise)
{
    EXPECT_EQ(IndexBar::foldersText(1), u"1 folder"_s);
    EXPECT_EQ(IndexBar::foldersText(3), u"3 folders"_s);
    EXPECT_EQ(IndexBar::countText(1), u"1 indexed image & video"_s);
    EXPECT_EQ(IndexBar::countText(0), u"0 indexed images & videos"_s);
    EXPECT_EQ(IndexBar::countText(2), u"2 indexed images & videos"_s);

    const QString first = pictures(u"One"_s, 1);
    // The root goes straight into the index rather than through the chooser. runTask covers the
    // command and jobSummarised the job it starts, so the labels are read after both and after a
    // refresh.
    index.addRoot(fileURL(first));
    test::runTask(commands().reindexAll());
    jobSummarised();
    refresh();
    EXPECT_EQ(bar().foldersButton().label().title().text(), u"1 folder"_s);
    EXPECT_EQ(bar().countLabel().text(), u"1 indexed image & video"_s);
    EXPECT_EQ(foldersMenu(), QStringList({u"Remove One"_s, u"—"_s, u"Re-index all"_s}));
}

TEST_F(IndexBarTest, WhileTheJobRunsItsStartersAreDisabledAndTheBackgroundAndScheduleStayOn)
{
    const QString shoot = pictures(u"Shoot"_s, 1);
    list(PaneSide::left, u"Shoot"_s);
    bar();
    EXPECT_TRUE(bar().chooseButton().isEnabled());
    EXPECT_TRUE(bar().indexCurrentButton().isEnabled());
    // Has to be set before the click, so that the pass stops at the latch and the bar can be
    // checked in mid-run. Opening the latch lets the job finish.
    hold = true;
    click(bar().indexCurrentButton());
    ASSERT_TRUE(test::spinUntil([&] { return latch.arrived == 1; }));
    settleTarget();
    EXPECT_EQ(figures.roots(), QList<QUrl>({fileURL(shoot)})) << "the folder shows before its pass ends";
    EXPECT_FALSE(bar().chooseButton().isEnabled());
    EXPECT_FALSE(bar().indexCurrentButton().isEnabled());
    EXPECT_TRUE(bar().backgroundButton().isEnabled());
    EXPECT_TRUE(bar().scheduleButton().isEnabled());
    EXPECT_EQ(foldersMenu(), QStringList({u"Remove Shoot"_s, u"—"_s, u"Re-index all (off)"_s}));
    latch.open = true;
    finishJob();
    settleTarget();
    EXPECT_TRUE(bar().chooseButton().isEnabled());
}

TEST_F(IndexBarTest, ASearchResultsTabDisablesBothCurrentFolderButtonsAnArchiveOrAServerOnlyIndexNow)
{
    TabModel& tab = list(PaneSide::left, u"Shoot"_s);
    const QString archive = temp / u"Shoot/pack.zip"_s;
    {
        QFile zip(archive);
        // Opening for writing creates an empty file, which is enough for the path below it to
        // count as inside an archive.
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    }
    bar();
    tab.setVirtualTitle(u"Search Results"_s);
    settleTarget();
    EXPECT_FALSE(bar().indexCurrentButton().isEnabled());
    EXPECT_FALSE(bar().backgroundButton().isEnabled());
    tab.setVirtualTitle(std::nullopt);
    tab.navigate(fileURL(archive + u"/inner"_s));
    settle();
    settleTarget();
    EXPECT_FALSE(bar().indexCurrentButton().isEnabled());
    EXPECT_TRUE(bar().backgroundButton().isEnabled());
}

TEST_F(IndexBarTest, IndexInBackgroundPostsItsNoticeThenAsksTheSheetToClose)
{
    list(PaneSide::left, u"Shoot"_s);
    QSignalSpy dismissed(&bar(), &IndexBar::dismissRequested);
    click(bar().backgroundButton());
    // wait() succeeds only for a signal that arrives while it waits, so this also requires the
    // close request to come after the click has returned, not during it.
    ASSERT_TRUE(dismissed.wait(int(test::kEventWait.count())));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().text, u"Indexing “Shoot” in the background — progress in the status bar"_s);
    EXPECT_EQ(bar().backgroundButton().toolTip(),
              u"Index Shoot slowly in the background while you work — this window can be closed"_s);
}

TEST_F(IndexBarTest, TheScheduleButtonShowsTheDailyTimeWhenOnAndOpensTheEditor)
{
    EXPECT_EQ(bar().scheduleButton().label().title().text(), u"Schedule…"_s);
    background.setScheduleEnabled(true);
    settle();
    // 120 minutes past midnight is 2:00. The expected label is formatted with the default locale,
    // so the check does not depend on a 12-hour or 24-hour clock.
    EXPECT_EQ(background.scheduleMinutes(), 120);
    EXPECT_EQ(bar().scheduleButton().label().title().text(), QLocale().toString(QTime(2, 0), QLocale::ShortFormat));
    click(bar().scheduleButton());
    settleTarget();
    EXPECT_TRUE(bar().showSchedule());
    ASSERT_TRUE(bar().schedulePopover().panel());
    auto* panel = bar().schedulePopover().panel()->findChild<ScheduleEditorPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_NE(panel->editor().explanation(), nullptr);
    // The same button closes the editor, and the panel is expected to be gone at once, with no
    // settling in between.
    click(bar().scheduleButton());
    EXPECT_FALSE(bar().showSchedule());
    EXPECT_FALSE(bar().schedulePopover().panel());
}

} // namespace
} // namespace tarnwick
