/*
 * Runs the delete, move, rename and new-folder actions of a saved server against a recording
 * client and checks the calls that reached it, the questions, notices and beeps, and what the tabs
 * show afterwards. Paths made with at() lie below the saved-server file, while the client sees
 * them below /srv. runTask runs the action, then deliverListings lets the reloads arrive, so
 * selections and listing counts are read after both. The last test needs no server: it puts
 * set-aside local files back on disk.
 */
#include "core/files/FolderPaths.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/FolderSource.h"
#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/ServerActionsFixture.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::test {
namespace {

using DeleteOnServer = ServerActionsTest;
using MoveOnServer = ServerActionsTest;
using RenameOnServer = ServerActionsTest;
using NewFolderOnServer = ServerActionsTest;

// Neither URL names an item inside the server: one is the saved-server file itself, the other a
// plain local file. With nothing left to delete, the action ends in a beep before it asks or
// connects.
TEST_F(DeleteOnServer, OnlyTheServerItselfBeepsWithoutAQuestion)
{
    runTask(actions.deleteOnServer(state(), {serverFile, url("local.txt")}));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_TRUE(client->calls.isEmpty());
}

TEST_F(DeleteOnServer, TheQuestionNamesTheItemsAndTheServerAndReturnCancels)
{
    // This content can't be read as a server, so the question falls back on the file's base name,
    // Studio. The fixture's readable file gives the host instead, studio.example.
    temp.file("Servers/Studio.vlserver", "not a saved server");
    const QUrl studio = url("Servers/Studio.vlserver");
    const auto item = [&](const QString& name) { return QUrl::fromLocalFile(studio.toLocalFile() + u'/' + name); };
    prompter.confirms = {false, false, false};
    runTask(actions.deleteOnServer(state(), {item("Cut.mov")}));
    runTask(actions.deleteOnServer(state(), {item("a"), item("b"), item("c")}));
    runTask(actions.deleteOnServer(state(), {at("Cut.mov")}));
    ASSERT_EQ(prompter.confirmations.size(), 3u);
    EXPECT_EQ(prompter.confirmations[0].message, "Delete “Cut.mov” from Studio?");
    EXPECT_EQ(prompter.confirmations[1].message, "Delete 3 items from Studio?");
    EXPECT_EQ(prompter.confirmations[2].message, "Delete “Cut.mov” from studio.example?");
    EXPECT_EQ(prompter.confirmations[0].informativeText, "The server has no Trash — this can’t be undone.");
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, "Delete");
    EXPECT_TRUE(prompter.confirmations[0].cancelIsDefault) << "Return must answer Cancel";
    EXPECT_TRUE(client->calls.isEmpty()) << "a cancelled delete sends nothing";
}

TEST_F(DeleteOnServer, AFailureOnTheSecondItemKeepsTheFirstDeletedAndStillReloads)
{
    client->folders = {{"/srv", {fileEntry("1", 1), fileEntry("2", 1), fileEntry("3", 1)}}};
    // Failures are keyed by the remote path. The failing call is still recorded, so changes() ends
    // with rm /srv/2, and the missing rm /srv/3 shows that the run stopped there.
    client->failing = {"/srv/2"};
    showIn(activeTab(), "");
    activeTab().setSelection({at("1"), at("2"), at("3")});
    // Taken after showIn, which lists the folder itself, so a later rise comes from the reload
    // after the delete.
    const int before = source->listings("/srv");
    prompter.confirms = {true};
    QStringList titles;
    // The progress has stopped by the time runTask returns, so its titles must be collected while
    // the delete runs.
    QObject::connect(&state().progress(), &OperationProgress::titleChanged,
                     [&](const QString& title) { titles.append(title); });

    runTask(actions.deleteOnServer(state(), {at("1"), at("2"), at("3")}));
    deliverListings();

    EXPECT_EQ(changes(), (QStringList{"rm /srv/1", "rm /srv/2"}));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Delete from studio.example");
    EXPECT_EQ(state().notice()->text, "permission denied");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(titles.contains("Deleting from studio.example"));
    EXPECT_FALSE(state().progress().isRunning());
    // The whole selection is dropped, although 2 and 3 were not deleted.
    EXPECT_TRUE(activeTab().selection().isEmpty());
    EXPECT_GT(source->listings("/srv"), before);
}

TEST_F(MoveOnServer, TabsOfTheSourcesReloadAndTheDestinationSelectsTheMovedNames)
{
    client->folders = {{"/srv/from", {fileEntry("a.txt", 1), fileEntry("b.txt", 1)}}, {"/srv/to", {}}};
    showIn(activeTab(), "from");
    showIn(otherTab(), "to");
    const int sourceBefore = source->listings("/srv/from");
    runTask(actions.moveOnServer(state(), {at("from/a.txt"), at("from/b.txt")}, at("to")));
    deliverListings();
    EXPECT_EQ(changes(), (QStringList{"mv /srv/from/a.txt /srv/to/a.txt", "mv /srv/from/b.txt /srv/to/b.txt"}));
    EXPECT_GT(source->listings("/srv/from"), sourceBefore);
    // The client's table follows the mv calls, so the fresh listing of the source folder finds
    // neither file.
    EXPECT_TRUE(activeTab().items().isEmpty());
    EXPECT_EQ(selectedNames(otherTab()), (QStringList{"a.txt", "b.txt"}));
    EXPECT_FALSE(state().notice());
}

TEST_F(MoveOnServer, AFailedMoveShowsTheNoticeAndReloadsAllTheSame)
{
    client->folders = {{"/srv/from", {fileEntry("a.txt", 1)}}, {"/srv/to", {fileEntry("x", 1)}}};
    client->failing = {"/srv/from/a.txt"};
    showIn(activeTab(), "from");
    showIn(otherTab(), "to");
    const int sourceBefore = source->listings("/srv/from");
    const int destinationBefore = source->listings("/srv/to");
    runTask(actions.moveOnServer(state(), {at("from/a.txt")}, at("to")));
    deliverListings();
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Move on studio.example");
    EXPECT_GT(source->listings("/srv/from"), sourceBefore);
    EXPECT_GT(source->listings("/srv/to"), destinationBefore);
}

TEST_F(RenameOnServer, TrimmedNamesAreCheckedBeforeAnythingIsSent)
{
    client->folders = {{"/srv", {fileEntry("a.txt", 1)}}};
    struct Case {
        QString typed;
        int beeps;
    };
    // " a.txt " trims to the current name, which is no change and no error: no beep, no call.
    // Blanks trim to an empty name and "x/y" holds a slash, so both are refused with one beep.
    const std::vector<Case> cases{{" a.txt ", 0}, {"   ", 1}, {"x/y", 1}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.typed.toStdString());
        beeps = 0;
        runTask(actions.renameOnServer(state(), at("a.txt"), one.typed));
        EXPECT_EQ(beeps, one.beeps);
    }
    EXPECT_TRUE(client->calls.isEmpty());
}

TEST_F(RenameOnServer, ARenamedItemComesUpSelectedAndAFailureBeepsWithTheNotice)
{
    client->folders = {{"/srv", {fileEntry("old.txt", 1), fileEntry("other.txt", 1)}}};
    showIn(activeTab(), "");
    runTask(actions.renameOnServer(state(), at("old.txt"), "new.txt"));
    deliverListings();
    EXPECT_EQ(changes(), QStringList{"mv /srv/old.txt /srv/new.txt"});
    EXPECT_EQ(selectedNames(activeTab()), QStringList{"new.txt"});

    client->failing = {"/srv/other.txt"};
    runTask(actions.renameOnServer(state(), at("other.txt"), "third.txt"));
    // The counter was not reset after the first rename, so a total of 1 also shows that the
    // successful one was silent.
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Rename on studio.example");
}

TEST_F(NewFolderOnServer, ATrimmedFolderIsMadeAndSelected)
{
    client->folders = {{"/srv", {}}};
    showIn(activeTab(), "");
    // Passing the server file as the parent means the server's base folder, hence /srv/Rushes once
    // the blanks are trimmed.
    runTask(actions.newFolderOnServer(state(), serverFile, "  Rushes  "));
    deliverListings();
    EXPECT_EQ(changes(), QStringList{"mkdir /srv/Rushes"});
    EXPECT_EQ(selectedNames(activeTab()), QStringList{"Rushes"});
    EXPECT_FALSE(state().notice());

    client->failing = {"/srv/Taken"};
    runTask(actions.newFolderOnServer(state(), serverFile, "Taken"));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "New folder on studio.example");
    // Unlike a failed rename, a failed new folder shows its notice without a beep.
    EXPECT_EQ(beeps, 0);
}

TEST(RestoreSetAside, PutsItemsBackOnlyWhereNothingIsAgain)
{
    TempFolder temp;
    temp.file("aside/1/cut.mov", "mine");
    temp.file("aside/2/notes.txt", "mine too");
    temp.file("notes.txt", "arrived since");
    // Each pair holds the original place first and the set-aside file second. The place of cut.mov
    // is free, so it returns; notes.txt is taken again, so the newer file keeps its content and
    // the older one stays in aside/2.
    restoreSetAside({{QUrl::fromLocalFile(temp / "cut.mov"), QUrl::fromLocalFile(temp / "aside/1/cut.mov")},
                     {QUrl::fromLocalFile(temp / "notes.txt"), QUrl::fromLocalFile(temp / "aside/2/notes.txt")}});
    QFile back(temp / "cut.mov");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "mine");
    QFile kept(temp / "notes.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "arrived since");
    EXPECT_TRUE(QFile::exists(temp / "aside/2/notes.txt"));
}

} // namespace
} // namespace tarnwick::test
