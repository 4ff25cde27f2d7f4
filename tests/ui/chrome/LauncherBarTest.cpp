/*
 * Checks the launcher bar: how its list of shortcuts changes through drops and menus, and what a
 * click or a drop on a shortcut does for applications, folders and files. The list lives in the
 * window's bar state; cases set it there or drop files on the bar, and the icons and the insert
 * strips between them follow. Started programs are real scripts that append their arguments to a
 * text file, so a launch is proved by waiting for its line. To show that something did not start,
 * cases wait for a later start first and then look for the file it would have written.
 */
#include "ui/chrome/LauncherBar.h"

#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ByteFiles.h"
#include "support/WorkspaceRecorder.h"
#include "ui/chrome/LauncherIcon.h"
#include "ui/chrome/LauncherInsertStrip.h"
#include "ui/chrome/LauncherShortcut.h"
#include "ui/menus/MenuModel.h"
#include "ui/sidebar/SidebarFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The launcher over a real state and real folders, with desktop entries
// whose command records its arguments: one trusted in the home's
// applications folder, one saved in Downloads.
class LauncherBarTest : public SidebarTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C", "Work", "Downloads"})
            temp.folder(name);
        // Both entries are written alike and neither is executable. What sets them apart is the
        // folder they lie in.
        trusted = entry(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/recorder.desktop", "launches.txt");
        untrusted = entry(temp / "Downloads/offered.desktop", "untrusted.txt");
        list(state().activeSide(), "Work");
    }

    // A desktop entry whose Exec appends its arguments to `record`, one line
    // per start.
    QString entry(const QString& path, const QString& record)
    {
        // Each argument is printed with a | after it and each start ends its line, so two files
        // give one|two| on one line. A start without files gives a lone |, as printf uses its
        // format once even with no arguments. %F in Exec passes all the files of a start together.
        const QString script = temp.file("bin/" + record + ".sh",
                                         "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + (temp / record).toUtf8()
                                             + "'\necho >> '" + (temp / record).toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script.toUtf8() + " %F\n");
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The lines the recording application wrote, once `count` have come.
    QStringList launches(const QString& record, qsizetype count)
    {
        // The wait may run out, so the file is read again afterwards and every line in it is
        // returned: too few or too many then fail the caller's comparison. Some callers ignore the
        // result and use this just to wait.
        spinUntil([&] {
            return QString::fromUtf8(readWholeFile(nativePath(temp / record), test::kTestFileBytes).content).count(u'\n') >= count;
        });
        return QString::fromUtf8(readWholeFile(nativePath(temp / record), test::kTestFileBytes).content).split(u'\n', Qt::SkipEmptyParts);
    }

    // Made on first use and owned by the window, so a case can fill the list before the bar
    // exists.
    LauncherBar& bar()
    {
        if (!bar_) {
            bar_ = new LauncherBar(state(), &window);
            bar_->move(10, 10);
            showWindow(400, 60);
        }
        return *bar_;
    }

    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> result;
        for (const QString& name : names)
            result.append(url(name));
        return result;
    }

    // Plants a setting that saving the state removes again, which is how savedSinceMark() can tell
    // that a save has happened. Call it after the preparing steps, as a save during those would
    // remove the mark too early.
    void markUnsaved() { defaults.set(QStringLiteral("showAIUsage"), true); }
    bool savedSinceMark() const { return !defaults.contains(QStringLiteral("showAIUsage")); }

    static QStringList titles(const MenuModel& menu)
    {
        QStringList result;
        for (const auto& entry : menu.visibleEntries())
            result.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return result;
    }

    QString trusted;
    QString untrusted;
    LauncherBar* bar_ = nullptr;
};

TEST_F(LauncherBarTest, AnEmptyBarShowsThePlaceholderAndADroppedApplicationBecomesTheFirstShortcut)
{
    EXPECT_TRUE(bar().placeholder().isVisible());
    EXPECT_EQ(bar().placeholder().toolTip(), "Drag an app, folder or file here to make a shortcut");
    EXPECT_TRUE(bar().icons().isEmpty());

    EXPECT_TRUE(drop(bar(), *files({fileURL(trusted)})));
    EXPECT_EQ(state().bars().launcherItems(), QList<QUrl>{fileURL(trusted)});
    ASSERT_EQ(bar().icons().size(), 1);
    EXPECT_EQ(bar().icons().first()->kind(), ShortcutKind::application);
    // One icon has a strip before it and one after it; three icons have four strips, numbered 0 to
    // 3.
    EXPECT_EQ(bar().strips().size(), 2);
    EXPECT_FALSE(bar().placeholder().isVisible());
    EXPECT_TRUE(state().bars().showLauncher());

    // flush() writes the file that a second Defaults then reads, which proves that the shortcut is
    // stored and not just held in memory. The stored form is a plain path, not a URL.
    defaults.flush();
    Defaults fresh(temp / "defaults.json");
    EXPECT_EQ(fresh.list(QStringLiteral("launcherItems")), QVariantList{trusted});
}

TEST_F(LauncherBarTest, TheSameFolderTwiceKeepsOneAndOnTheFreeAreaMovesToTheEnd)
{
    drop(bar(), *files(urls({"A", "B"})));
    // A is first in the list. Dropping it on the free area takes it out and adds it at the end, so
    // [A, B] becomes [B, A].
    drop(bar(), *files(urls({"A"})));
    EXPECT_EQ(state().bars().launcherItems(), urls({"B", "A"}));
    EXPECT_EQ(bar().icons().size(), 2);
    EXPECT_EQ(bar().icons().last()->url(), url("A"));
}

TEST_F(LauncherBarTest, AShortcutDraggedOntoAStripMovesThereAndOneAlreadyThereChangesAndSavesNothing)
{
    state().bars().setLauncherItems(urls({"A", "B", "C"}));
    LauncherIcon* first = bar().icons().first();
    // Strip 3 is behind C, counted with A still in the list. Taking A out moves that place down to
    // 2, which gives [B, C, A]. The icon's widget has to be kept and moved, not made anew.
    drop(*bar().strips().at(3), *files({first->url()}));
    EXPECT_EQ(state().bars().launcherItems(), urls({"B", "C", "A"}));
    EXPECT_EQ(bar().icons().last(), first) << "the dragged icon was let go of under its drag";
    for (qsizetype i = 0; i < bar().strips().size(); ++i)
        EXPECT_EQ(bar().strips().at(i)->index(), i);

    state().bars().setLauncherItems(urls({"A", "B", "C"}));
    // Strip 1 lies right behind A, so A is already where the drop would put it. The spy and the
    // mark are set after the list is filled, so that filling it counts for neither.
    QSignalSpy changes(&state().bars(), &WindowBars::launcherItemsChanged);
    markUnsaved();
    drop(*bar().strips().at(1), *files({url("A")}));
    EXPECT_EQ(state().bars().launcherItems(), urls({"A", "B", "C"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(LauncherBarTest, ThreeFilesDroppedOnTheStripAtOneLandThereInTheirOrder)
{
    temp.file("Work/one.png", "1");
    temp.file("Work/two.psd", "2");
    temp.file("Work/three.mov", "3");
    state().bars().setLauncherItems(urls({"A", "B"}));
    // The three go in between A and B in the order of the drag. Inserting each at index 1 in turn
    // would leave them reversed.
    drop(*bar().strips().at(1), *files(urls({"Work/one.png", "Work/two.psd", "Work/three.mov"})));
    EXPECT_EQ(state().bars().launcherItems(), urls({"A", "Work/one.png", "Work/two.psd", "Work/three.mov", "B"}));
}

TEST_F(LauncherBarTest, AFileShortcutShowsItsPathTakesNoDropsAndHasNoPaneEntries)
{
    const QString file = temp.file("Work/poster.psd", "psd");
    temp.file("Work/extra.png", "png");
    state().bars().setLauncherItems({fileURL(file), url("A")});
    LauncherIcon& icon = *bar().icons().first();
    EXPECT_EQ(icon.kind(), ShortcutKind::file);
    EXPECT_EQ(icon.toolTip(), file);
    // The icon accepts the drag but isn't lit up, and it refuses the drop. If it ignored the drag,
    // Qt would offer it to the bar behind, which makes shortcuts of what it is given.
    EXPECT_TRUE(dragEnter(icon, *files(urls({"Work/extra.png"})))) << "the bar behind would take the drag";
    EXPECT_FALSE(icon.isTargeted());
    EXPECT_FALSE(drop(icon, *files(urls({"Work/extra.png"}))));
    EXPECT_EQ(state().bars().launcherItems(), (QList<QUrl>{fileURL(file), url("A")}));

    MenuModel fileMenu;
    // The menu follows the kind passed in: a file gets a plain Open, a folder the three ways to
    // open in a pane.
    LauncherShortcut::buildMenu(fileMenu, state(), icon.url(), icon.kind());
    EXPECT_EQ(titles(fileMenu), (QStringList{"Open", "-", kRevealInFileManagerTitle, "Add to Favorites", "-",
                                             "Remove from Bar"}));
    LauncherIcon& folder = *bar().icons().last();
    EXPECT_EQ(folder.toolTip(), temp / "A" + " — click to open in the active pane, drop files to copy them here");
    MenuModel folderMenu;
    LauncherShortcut::buildMenu(folderMenu, state(), folder.url(), folder.kind());
    EXPECT_EQ(titles(folderMenu), (QStringList{"Open in Pane", "Open in Other Pane", "Open in New Tab", "-",
                                               kRevealInFileManagerTitle, "Add to Favorites", "-", "Remove from Bar"}));
}

TEST_F(LauncherBarTest, RemovingTheLastShortcutBringsThePlaceholderBackWithTheLauncherStillOn)
{
    state().bars().setLauncherItems(urls({"A"}));
    ASSERT_FALSE(bar().placeholder().isVisible());
    MenuModel menu;
    LauncherShortcut::buildMenu(menu, state(), url("A"), ShortcutKind::folder);
    // The last entry is Remove from Bar. action() returns the function, and the second pair of
    // parentheses calls it.
    menu.visibleEntries().last()->action()();
    EXPECT_TRUE(state().bars().launcherItems().isEmpty());
    EXPECT_TRUE(bar().placeholder().isVisible());
    EXPECT_TRUE(bar().strips().isEmpty());
    EXPECT_TRUE(state().bars().showLauncher());
}

TEST_F(LauncherBarTest, AClickLaunchesTheApplicationOpensTheFolderInTheActiveTabAndOpensTheFile)
{
    WorkspaceRecorder opened;
    const QString file = temp.file("Work/notes.txt", "text");
    state().bars().setLauncherItems({fileURL(trusted), url("A"), fileURL(file)});
    TabModel& tab = *state().pane(state().activeSide()).activeTab();

    QTest::mouseClick(bar().icons().at(0), Qt::LeftButton);
    EXPECT_EQ(launches("launches.txt", 1), QStringList{"|"}) << "started with no files";

    // Marked after the launch, so the save found below comes from opening the folder. The folder
    // opens in the same tab, which is why Work is last on its back stack.
    markUnsaved();
    QTest::mouseClick(bar().icons().at(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(tab.url(), url("A"));
    EXPECT_EQ(tab.backStack().last(), url("Work"));
    EXPECT_TRUE(savedSinceMark());

    QTest::mouseClick(bar().icons().at(2), Qt::LeftButton);
    EXPECT_EQ(opened.opened(1), QStringList{file});
}

TEST_F(LauncherBarTest, FilesDroppedOnAnApplicationReachItAndOnAFolderGoIntoIt)
{
    const QString one = temp.file("Work/one.png", "1");
    const QString two = temp.file("Work/two.png", "2");
    state().bars().setLauncherItems({fileURL(trusted), url("A")});
    // Entering is enough to light up the icon. The drop then passes both files to one start, so
    // there is a single line with two paths.
    EXPECT_TRUE(dragEnter(*bar().icons().first(), *files({fileURL(one)})));
    EXPECT_TRUE(bar().icons().first()->isTargeted());
    EXPECT_TRUE(drop(*bar().icons().first(), *files({fileURL(one), fileURL(two)})));
    EXPECT_EQ(launches("launches.txt", 1), QStringList{one + u'|' + two + u'|'});

    EXPECT_TRUE(drop(*bar().icons().last(), *files({fileURL(one)})));
    // The file may arrive after drop() has returned, so it is waited for. The unchanged list shows
    // that neither drop made a shortcut.
    EXPECT_TRUE(spinUntil([&] { return QFile::exists(temp / "A/one.png"); }));
    EXPECT_EQ(state().bars().launcherItems(), (QList<QUrl>{fileURL(trusted), url("A")}));
}

TEST_F(LauncherBarTest, AnUntrustedDesktopFileGivesTheNoticeAndStartsNothing)
{
    const QString one = temp.file("Work/one.png", "1");
    state().bars().setLauncherItems({fileURL(untrusted), fileURL(trusted)});
    LauncherIcon& offered = *bar().icons().first();
    EXPECT_EQ(offered.kind(), ShortcutKind::application);

    QTest::mouseClick(&offered, Qt::LeftButton);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "“offered.desktop” is not a trusted launcher, so it was not started.");
    EXPECT_TRUE(state().notice()->failed);
    // Cleared so that the notice found after the drop can only be a new one.
    state().setNotice(std::nullopt);
    EXPECT_FALSE(drop(offered, *files({fileURL(one)})));
    EXPECT_TRUE(state().notice());

    // The trusted start, made after both, has come: the others would have too.
    QTest::mouseClick(bar().icons().last(), Qt::LeftButton);
    launches("launches.txt", 1);
    // Work still queued in the pool could also end in a start, so it is finished before the file
    // is looked for.
    workPool().waitForDone();
    EXPECT_FALSE(QFile::exists(temp / "untrusted.txt"));
}

TEST_F(LauncherBarTest, AnAppImageRunsOnlyWhenExecutable)
{
    const QString one = temp.file("Work/one.png", "1");
    const QString tool = temp.file("Downloads/Tool.AppImage", "#!/bin/sh\nprintf '%s|' \"$@\" >> '"
                                                                  + (temp / "tool.txt").toUtf8() + "'\necho >> '"
                                                                  + (temp / "tool.txt").toUtf8() + "'\n");
    const QString plain = temp.file("Downloads/Plain.AppImage", "#!/bin/sh\ntouch '" + (temp / "plain.txt").toUtf8() + "'\n");
    // This one is given the right to execute and the other is not, which decides which of the two
    // runs.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    state().bars().setLauncherItems({fileURL(tool), fileURL(plain)});

    EXPECT_TRUE(drop(*bar().icons().first(), *files({fileURL(one)})));
    EXPECT_EQ(launches("tool.txt", 1), QStringList{one + u'|'});

    QTest::mouseClick(bar().icons().last(), Qt::LeftButton);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "“Plain.AppImage” is not a trusted launcher, so it was not started.");
    QTest::mouseClick(bar().icons().first(), Qt::LeftButton);
    // A second line from the permitted tool, started after the refused one, shows that there was
    // time for plain.txt to appear.
    launches("tool.txt", 2);
    EXPECT_FALSE(QFile::exists(temp / "plain.txt"));
}

TEST_F(LauncherBarTest, AFoldersMenuOpensItInTheOtherPaneOrANewTabAndAddsItToTheFavourites)
{
    state().bars().setLauncherItems(urls({"A"}));
    MenuModel menu;
    LauncherShortcut::buildMenu(menu, state(), url("A"), ShortcutKind::folder);
    // A title that isn't in the menu runs nothing and reports nothing, so the checks after each
    // call are what catches a missing entry.
    const auto run = [&](const QString& title) {
        for (const auto& entry : menu.visibleEntries())
            if (entry->title == title)
                entry->action()();
        settle();
    };
    PaneModel& active = state().pane(state().activeSide());
    // The tab is taken before the action runs, so the check also shows that the folder opens in
    // the other pane's existing tab.
    TabModel& other = *state().pane(state().otherSide()).activeTab();
    run("Open in Other Pane");
    EXPECT_EQ(other.url(), url("A"));
    EXPECT_EQ(active.activeTab()->url(), url("Work"));
    const qsizetype tabs = active.tabs().size();
    run("Open in New Tab");
    EXPECT_EQ(active.tabs().size(), tabs + 1);
    EXPECT_EQ(active.activeTab()->url(), url("A"));
    const qsizetype favourites = state().sidebar().favorites().size();
    run("Add to Favorites");
    ASSERT_EQ(state().sidebar().favorites().size(), favourites + 1);
    EXPECT_EQ(state().sidebar().favorites().last(), url("A"));
}

TEST_F(LauncherBarTest, ABundleNamedAppIsAnApplicationThatOpensAsAFolderAndTakesNoDrops)
{
    temp.file("Work/Viewer.app/Contents/run", "r");
    const QString one = temp.file("Work/one.png", "1");
    state().bars().setLauncherItems(urls({"Work/Viewer.app"}));
    LauncherIcon& bundle = *bar().icons().first();
    // The ending .app makes this folder an application by kind, yet a click opens it like a
    // folder, with no notice, and files dropped on it are refused and not copied in.
    EXPECT_EQ(bundle.kind(), ShortcutKind::application);
    EXPECT_EQ(bundle.toolTip(), "Viewer — click to launch, drop files to open them with it");
    EXPECT_FALSE(drop(bundle, *files({fileURL(one)})));
    EXPECT_FALSE(QFile::exists(temp / "Work/Viewer.app/one.png"));
    QTest::mouseClick(&bundle, Qt::LeftButton);
    settle();
    EXPECT_EQ(state().pane(state().activeSide()).activeTab()->url(), url("Work/Viewer.app"));
    EXPECT_FALSE(state().notice());
}

} // namespace
} // namespace tarnwick::test
