/*
 * Drives the bar shown over a work copy through edits, syncs and its menu, and checks the status
 * line, the notices and the files on both sides. A test opens the copy with open(), edits files,
 * and calls relist() so that the bar takes the changes before it is read. A sync started by a
 * click ends some time later, so its results are read only after waitForSync().
 */
#include "ui/panes/WorkCopyBarFixture.h"

#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QTest>

namespace tarnwick {
namespace {

using test::WorkCopyBarTest;

// Opens the bar's menu and runs the entry of that title.
void choose(WorkCopyBar& bar, const QString& title)
{
    QTest::mouseClick(&bar.menuButton(), Qt::LeftButton);
    ASSERT_TRUE(ThemedMenu::shared().isOpen());
    // The shared pointer keeps the entry alive after the menu is dismissed. It stays null when no
    // title matches, and the assertion below then stops before the call.
    std::shared_ptr<MenuEntry> chosen;
    for (const std::shared_ptr<MenuEntry>& entry : ThemedMenu::shared().levels().front().model->entries())
        if (entry->title == title)
            chosen = entry;
    // The menu closes before the action runs, so the action finds no menu open.
    ThemedMenu::shared().dismiss();
    ASSERT_TRUE(chosen) << title.toStdString();
    chosen->action()();
}

Qt::CheckState optionState(WorkCopyBar& bar)
{
    QTest::mouseClick(&bar.menuButton(), Qt::LeftButton);
    // Both expected answers are Checked or Unchecked, so this start value makes a missing entry
    // fail the check.
    Qt::CheckState state = Qt::PartiallyChecked;
    for (const std::shared_ptr<MenuEntry>& entry : ThemedMenu::shared().levels().front().model->entries())
        if (entry->title == QStringLiteral("Also Delete Removed Files in the Cloud (to Trash)"))
            state = entry->state;
    ThemedMenu::shared().dismiss();
    return state;
}

TEST_F(WorkCopyBarTest, ANewCopyReadsInSyncAndAfterItsFirstSyncNamesTheTime)
{
    WorkCopyBar& bar = open();
    EXPECT_EQ(bar.title(), QStringLiteral("Synchronized with Cloud"));
    EXPECT_EQ(bar.statusLine(), QStringLiteral("In sync with the cloud"));
    EXPECT_FALSE(bar.syncButton().isEnabled());
    EXPECT_EQ(bar.syncButton().toolTip(), QStringLiteral("Nothing to send"));

    // write() dates the file 60 seconds after the base unless told otherwise, so the edit differs
    // in time as well as in content.
    write(local(QStringLiteral("a.txt")), "alpha two");
    relist(bar);
    EXPECT_EQ(bar.statusLine(), QStringLiteral("1 changed"));
    EXPECT_TRUE(bar.syncButton().isEnabled());
    EXPECT_EQ(bar.syncButton().toolTip(), QStringLiteral("Send the changes to ") + temp / QStringLiteral("Cloud"));

    // The run waits in its look at the cloud folder while the running bar
    // is read; a click spins the event loop, and a quick run ends inside it.
    test::HeldCall held(FileSystemFaults::Call::list, temp / QStringLiteral("Cloud"), 1);
    QTest::mouseClick(&bar.syncButton(), Qt::LeftButton);
    EXPECT_TRUE(bar.syncing());
    EXPECT_EQ(bar.statusLine(), QStringLiteral("Syncing…"));
    EXPECT_FALSE(bar.syncButton().isEnabled());
    EXPECT_TRUE(test::spinUntil([&] { return held.entered(); }));
    held.release();
    waitForSync(bar);

    // The record is fetched again from the store, because the fixture's own was taken before the
    // sync and has no sync time.
    const std::optional<WorkCopy> stored = state().workCopies().copy(QUrl::fromLocalFile(made.local));
    ASSERT_TRUE(stored && stored->lastSync);
    EXPECT_EQ(bar.statusLine(), WorkCopyBar::lastSyncText(*stored->lastSync));
    EXPECT_TRUE(bar.statusLine().startsWith(QStringLiteral("In sync · last sync ")));
    EXPECT_EQ(noticeText(), QStringLiteral("1 sent"));
    EXPECT_EQ(state().notice()->title, QStringLiteral("Sync"));
    EXPECT_FALSE(state().notice()->failed);
    // The cloud file itself is read, so the notice's count is not the only proof that something
    // was sent.
    QFile sent(cloud(QStringLiteral("a.txt")));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), "alpha two");
}

TEST_F(WorkCopyBarTest, EditsAnywhereInTheCopyCountWhileThePaneIsInASubfolder)
{
    WorkCopyBar& bar = open(QStringLiteral("sub"));
    // This file lies outside the subfolder on show, yet it is counted: the bar looks at the whole
    // copy.
    write(local(QStringLiteral("a.txt")), "alpha two");
    write(local(QStringLiteral("sub/new.txt")), "new");
    relist(bar);
    EXPECT_EQ(bar.statusLine(), QStringLiteral("1 changed · 1 new"));
}

TEST_F(WorkCopyBarTest, AConflictAddsItsPartInTheWarningColour)
{
    WorkCopyBar& bar = open();
    write(local(QStringLiteral("a.txt")), "alpha two");
    write(local(QStringLiteral("b.txt")), "bravo two");
    write(local(QStringLiteral("new.txt")), "new");
    // The cloud's b.txt now differs from the base too, in text and in time. That makes it a
    // conflict, and it still counts among the two changed files.
    write(cloud(QStringLiteral("b.txt")), "bravo in the cloud", kBase + 30);
    relist(bar);
    EXPECT_EQ(bar.statusLine(),
              QStringLiteral("2 changed · 1 new · 1 also changed in the cloud — kept side by side"));
    EXPECT_EQ(bar.statusColor(), Theme::warning());
    write(local(QStringLiteral("b.txt")), "bravo", kBase);  // back as the base had it
    relist(bar);
    // With the local edit undone, b.txt differs only in the cloud. That is no change to send, so
    // both the count and the conflict go.
    EXPECT_EQ(bar.statusLine(), QStringLiteral("1 changed · 1 new"));
    EXPECT_EQ(bar.statusColor(), Theme::textDim().resolve());
}

TEST_F(WorkCopyBarTest, OnlyRemovedFilesSendNothingAndTrashOnlyWithTheOption)
{
    struct Case {
        bool option;
        QString notice;
        bool cloudKeeps;
    };
    for (const Case& one : {Case{false, QStringLiteral("0 sent"), true},
                            Case{true, QStringLiteral("0 sent · 1 moved to Trash in the cloud"), false}}) {
        SCOPED_TRACE(one.option);
        // The file must be in the cloud before the copy is made, or the copy would have nothing to
        // miss. The second round writes it again.
        write(cloud(QStringLiteral("gone.txt")), "gone", kBase);
        // Each round has a parent folder of its own, so the copies don't meet. Storing the result
        // in made points open() and local() at the new one.
        made = WorkCopy::make(url(QStringLiteral("Cloud")), url(one.option ? QStringLiteral("On") : QStringLiteral("Off")));
        state().workCopies().add(made);
        WorkCopyBar& bar = open();
        QFile::remove(local(QStringLiteral("gone.txt")));
        relist(bar);
        EXPECT_EQ(bar.statusLine(), QStringLiteral("1 removed"));
        EXPECT_TRUE(bar.syncButton().isEnabled());
        if (one.option)
            choose(bar, QStringLiteral("Also Delete Removed Files in the Cloud (to Trash)"));
        EXPECT_EQ(optionState(bar), one.option ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(&bar.syncButton(), Qt::LeftButton);
        waitForSync(bar);
        EXPECT_EQ(noticeText(), one.notice);
        EXPECT_EQ(QFile::exists(cloud(QStringLiteral("gone.txt"))), one.cloudKeeps);
        // In the first round the cloud still has the file, yet it is no longer reported as
        // removed.
        EXPECT_TRUE(bar.statusLine().startsWith(QStringLiteral("In sync · last sync "))) << "the bases were renewed";
    }
}

TEST_F(WorkCopyBarTest, TheOptionAsPressedHoldsForTheWholeRun)
{
    WorkCopyBar& bar = open();
    QFile::remove(local(QStringLiteral("a.txt")));
    relist(bar);
    ASSERT_EQ(bar.statusLine(), QStringLiteral("1 removed"));
    ASSERT_TRUE(bar.syncButton().isEnabled());
    // The hold must be in place before the click, since the run may reach the cloud folder while
    // the click is still being handled.
    test::HeldCall held(FileSystemFaults::Call::list, temp / QStringLiteral("Cloud"), 1);
    QTest::mouseClick(&bar.syncButton(), Qt::LeftButton);
    ASSERT_TRUE(bar.syncing());
    // Only once the run is known to be waiting inside its listing does the menu choice surely fall
    // in the middle of it.
    ASSERT_TRUE(test::spinUntil([&] { return held.entered(); })) << "the run never looked at the cloud";
    choose(bar, QStringLiteral("Also Delete Removed Files in the Cloud (to Trash)"));
    EXPECT_TRUE(bar.deleteRemoved()) << "the menu stays usable while a sync runs";
    held.release();
    waitForSync(bar);
    // The option is on by now, but the run keeps the value from the press: nothing goes to the
    // Trash and the cloud's a.txt stays.
    EXPECT_EQ(noticeText(), QStringLiteral("0 sent"));
    EXPECT_TRUE(QFile::exists(cloud(QStringLiteral("a.txt"))));
}

TEST_F(WorkCopyBarTest, ASyncThatCannotReadTheCopyIsRefusedWithItsSentence)
{
    WorkCopyBar& bar = open();
    write(local(QStringLiteral("a.txt")), "alpha two");
    relist(bar);
    // Renaming the cloud folder stands for a mount that went away after the bar took its changes.
    ASSERT_TRUE(QDir().rename(temp / QStringLiteral("Cloud"), temp / QStringLiteral("Unmounted")));
    QTest::mouseClick(&bar.syncButton(), Qt::LeftButton);
    waitForSync(bar);
    EXPECT_EQ(noticeText(), QStringLiteral("The work copy folder can't be read; nothing was sent."));
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_FALSE(QDir(temp / QStringLiteral("Cloud")).exists()) << "nothing made where the cloud folder was";
    EXPECT_EQ(state().workCopies().copies().front().lastSync, std::nullopt);
    // The edit is still waiting to be sent, so a later sync can take it.
    EXPECT_EQ(bar.statusLine(), QStringLiteral("1 changed"));
}

TEST_F(WorkCopyBarTest, TheBarGoesWhenTheTabLeavesTheCopyOrItIsNoLongerTracked)
{
    WorkCopyBar& bar = open();
    choose(bar, QStringLiteral("Open Cloud Folder"));
    settle();
    EXPECT_EQ(tab().url(), url(QStringLiteral("Cloud")));
    // The bar is gone after this, so the reference to it must not be used again. The next part
    // takes a new one from open().
    EXPECT_TRUE(test::spinUntil([&] { return view->workCopyBar() == nullptr; }));
    // last() on an empty list is undefined, so the list is checked first.
    ASSERT_FALSE(tab().backStack().isEmpty());
    EXPECT_EQ(tab().backStack().last(), QUrl::fromLocalFile(made.local)) << "recorded in the tab's history";

    WorkCopyBar& again = open();
    choose(again, QStringLiteral("Stop Tracking This Copy"));
    settle();
    EXPECT_EQ(view->workCopyBar(), nullptr);
    EXPECT_TRUE(state().workCopies().copies().isEmpty());
    EXPECT_TRUE(QFile::exists(local(QStringLiteral("a.txt")))) << "no file is touched";
}

TEST_F(WorkCopyBarTest, AToolTabShowsNoBar)
{
    // open() waits until the bar is there, so its absence below is the work of the tool tab.
    open();
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}, PaneSide::left));
    ASSERT_TRUE(tab().toolTab());
    settle();
    EXPECT_EQ(view->workCopyBar(), nullptr);
}

} // namespace
} // namespace tarnwick
