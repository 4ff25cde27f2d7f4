/*
 * Runs uploads through the server actions against a client that keeps its folders in memory, and
 * checks which conflicts are asked, what is then sent and which notice is left. A test lays out
 * local files under "up" and server listings in client->folders, queues answers in the prompter,
 * runs the upload and compares the recorded calls with expected lines. The client, prompter and
 * state last for the whole test, so a test that uploads once per case sets the listing and clears
 * the calls before the next one. The merge tests also call the planner directly, since its plan
 * decides which files inside an existing folder are left out or resumed.
 */
#include "core/jobs/OperationProgress.h"
#include "remote/servers/ServerListing.h"
#include "state/ServerActionsFixture.h"
#include "state/servers/Servers.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Only the length matters to the callers: comparing it with the size listed on the server decides
// whether resume is offered.
QByteArray bytes(qint64 size)
{
    return QByteArray(size, 'x');
}

// ReadWrite leaves the content as it is, and Qt needs an open file to set its time. A failed
// ASSERT leaves only this helper, not the calling test, which goes on with the failure recorded.
void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// A fixed time in UTC, so offsets of a few seconds mean the same in any time zone and on any day.
const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC);

// Uploads of local items in "up" into the server folder "dest".
class ServerUploadTest : public ServerActionsTest {
protected:
    // The base has to run first, because the lines after it use the state, client and temp folder.
    // With the setting on ask, a name clash goes to the prompter unless a test changes it. The
    // folder "dest" needs both an entry in its parent's listing and a key of its own: without the
    // key, listing it fails.
    void SetUp() override
    {
        ServerActionsTest::SetUp();
        state().setNameConflicts(NameConflicts::ask);
        client->folders.insert("/srv", {folderEntry("dest")});
        client->folders.insert("/srv/dest", {});
        temp.folder("up");
    }
    // Names are relative to "up". The task is run to its end here, so a caller can check the calls
    // and the notice right after.
    void upload(const QStringList& names)
    {
        QList<QUrl> items;
        for (const QString& name : names)
            items.append(url("up/" + name));
        runTask(actions.uploadToServer(state(), items, at("dest")));
    }
    // What reached the server: transfers, new folders, deletes and renames,
    // with part names' UUIDs taken out.
    QStringList sent() const
    {
        // Matches a UUID in lower case with its own hyphens, plus the hyphen on either side. A
        // part folder's name thus reads ".tarnwick-part-*-Shots" in every run and can be compared
        // as plain text.
        static const QRegularExpression uuid(QStringLiteral("-[0-9a-f-]{36}-"));
        QStringList lines;
        for (QString line : changes())
            lines.append(line.replace(uuid, QStringLiteral("-*-")));
        return lines;
    }
    // By default an answer isn't applied to the rest, so a further conflict takes the next answer
    // in the queue.
    static ConflictAnswer answer(ConflictChoice choice, bool applyToAll = false) { return {choice, applyToAll}; }
};

using UploadToServer = ServerUploadTest;
using PlanMerge = ServerUploadTest;

// The local file has 5000 bytes. With 2000 on the server the transfer can go on at byte 2000; with
// 0 there is nothing to continue, and with 5000 nothing is left to add. In those two cases the
// resume answer turns into a put without an offset, which sends the file from its start.
TEST_F(UploadToServer, ResumeIsOfferedOnlyForAShorterNonEmptyServerFile)
{
    struct Case {
        qint64 serverSize;
        bool canResume;
        QString put;
    };
    const std::vector<Case> cases{
        {2000, true, "put /srv/dest/a.txt from a.txt at 2000"},
        {0, false, "put /srv/dest/a.txt from a.txt"},
        {5000, false, "put /srv/dest/a.txt from a.txt"},
    };
    temp.file("up/a.txt", bytes(5000));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.serverSize);
        client->folders["/srv/dest"] = {fileEntry("a.txt", one.serverSize)};
        client->calls.clear();
        // The questions are cleared as well as the calls, since the checks below expect exactly
        // one and read it with front().
        prompter.conflicts.clear();
        prompter.conflictAnswers = {answer(ConflictChoice::resume)};

        upload({"a.txt"});

        ASSERT_EQ(prompter.conflicts.size(), 1u);
        const ConflictQuestion& question = prompter.conflicts.front();
        EXPECT_EQ(question.canResume, one.canResume);
        EXPECT_TRUE(question.onServer);
        EXPECT_EQ(question.srcSize, 5000);
        EXPECT_EQ(question.dstSize, one.serverSize);
        EXPECT_EQ(sent(), QStringList{one.put}) << "resume that can't resume replaces";
    }
}

// The server has "a.txt" and "a 2.txt", so the first item becomes "a 3.txt". That name isn't in
// the server's listing when the second item is named, so names given out in the same upload must
// count as taken too: the second one becomes "a 4.txt". The put lines end in "from a.txt" twice
// because they show only the local file's name.
TEST_F(UploadToServer, KeepBothPicksNamesFreeOnTheServerAndAmongTheItemsSent)
{
    // Sizes of 10 and 5 against 10 on the server keep both items from being resumable. A larger
    // local file would bring up a question in spite of the keepBoth setting.
    temp.file("up/a.txt", bytes(10));
    temp.file("up/other/a.txt", bytes(5));
    client->folders["/srv/dest"] = {fileEntry("a.txt", 10), fileEntry("a 2.txt", 1)};
    state().setNameConflicts(NameConflicts::keepBoth);

    runTask(actions.uploadToServer(state(), {url("up/a.txt"), url("up/other/a.txt")}, at("dest")));

    EXPECT_TRUE(prompter.conflicts.empty()) << "nothing here can resume, so keep both answers";
    EXPECT_EQ(sent(), (QStringList{"put /srv/dest/a 3.txt from a.txt", "put /srv/dest/a 4.txt from a.txt"}));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Uploaded to studio.example");
    EXPECT_EQ(state().notice()->text, "2 items");
}

TEST_F(UploadToServer, AResumableConflictIsAskedEvenWithKeepBoth)
{
    temp.file("up/a.txt", bytes(5000));
    // With 2000 of 5000 bytes there the file could be resumed. The keepBoth setting doesn't settle
    // that case by itself, so the prompter is asked, and its answer picks "a 2.txt".
    client->folders["/srv/dest"] = {fileEntry("a.txt", 2000)};
    state().setNameConflicts(NameConflicts::keepBoth);
    prompter.conflictAnswers = {answer(ConflictChoice::keepBoth)};

    upload({"a.txt"});

    EXPECT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_EQ(sent(), QStringList{"put /srv/dest/a 2.txt from a.txt"});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "a 2.txt") << "one item is named as sent";
}

// The local file is dated noon. Three seconds newer than the server's is enough to send it, one
// second is within the tolerance and is skipped, and a server file without a date counts as out of
// date.
TEST_F(UploadToServer, UpdateSendsOnlyWhatIsNewerByTwoSeconds)
{
    struct Case {
        const char* name;
        std::optional<QDateTime> server;
        bool sent;
    };
    const std::vector<Case> cases{
        {"3 s newer", noon.addSecs(-3), true},
        {"1 s newer", noon.addSecs(-1), false},
        {"no server date", std::nullopt, true},
    };
    temp.file("up/a.txt", bytes(10));
    setModified(temp / "up/a.txt", noon);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // Both sides have 10 bytes, so the date alone makes the difference between the cases.
        client->folders["/srv/dest"] = {RemoteEntry{"a.txt", false, 10, one.server, false}};
        client->calls.clear();
        prompter.conflictAnswers = {answer(ConflictChoice::update)};
        upload({"a.txt"});
        EXPECT_EQ(sent().size(), one.sent ? 1 : 0);
    }
}

TEST_F(UploadToServer, ReplacingAWholeFolderTakesTheOldOneDownOnlyAfterTheNewOneIsComplete)
{
    temp.file("up/Shots/new.mov", "new");
    client->folders["/srv/dest"] = {folderEntry("Shots")};
    client->folders.insert("/srv/dest/Shots", {fileEntry("old.mov", 3)});
    // The tab must be showing "dest" for the selection at the end to have a listing to work on.
    showIn(activeTab(), "dest");
    prompter.conflictAnswers = {answer(ConflictChoice::replace)};

    upload({"Shots"});
    // The upload is over, but the tab's new listing still has to be delivered before the selection
    // can be checked.
    deliverListings();

    // The order is part of the check. The new content goes into a part folder beside the target,
    // and only then is the old folder emptied, removed and replaced by a rename. Removing first
    // would leave the server with neither version if the transfer broke off.
    EXPECT_EQ(sent(), (QStringList{"mkdir /srv/dest/.tarnwick-part-*-Shots",
                                   "put /srv/dest/.tarnwick-part-*-Shots/new.mov from new.mov",
                                   "rm /srv/dest/Shots/old.mov", "rmdir /srv/dest/Shots",
                                   "mv /srv/dest/.tarnwick-part-*-Shots /srv/dest/Shots"}));
    ASSERT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_TRUE(prompter.conflicts.front().isFolder);
    EXPECT_EQ(selectedNames(activeTab()), QStringList{"Shots"});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "Shots");
}

// Covers the two moments at which a replace can break off: during the transfer, and when the old
// folder is to be deleted after it. In both, "old.mov" must stay and the part folder must be
// cleaned up.
TEST_F(UploadToServer, AStoppedOrRefusedWholeFolderReplaceLeavesTheServersFolderWhole)
{
    struct Case {
        const char* name;
        bool stop;
        QString failing;
    };
    const std::vector<Case> cases{
        {"stopped while sending", true, ""},
        {"the old folder can't be deleted", false, "/srv/dest/Shots/old.mov"},
    };
    temp.file("up/Shots/new.mov", "new");
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        client->folders["/srv/dest"] = {folderEntry("Shots")};
        // Set again for each case, because the contents of both folders are examined after the
        // upload.
        client->folders["/srv/dest/Shots"] = {fileEntry("old.mov", 3)};
        client->calls.clear();
        client->failing = {one.failing};
        // The cancel comes from inside the client's work, when the upload is already under way.
        // Setting the flag beforehand would test an upload that never began.
        client->during = [&](const QString&) {
            if (one.stop)
                state().progress().cancelFlag()->cancel();
        };
        prompter.conflictAnswers = {answer(ConflictChoice::replace)};

        upload({"Shots"});

        EXPECT_EQ(client->folders.value("/srv/dest/Shots").size(), 1) << "old.mov is still there";
        QStringList left;
        for (const RemoteEntry& entry : client->folders.value("/srv/dest"))
            left.append(entry.name);
        EXPECT_EQ(left, QStringList{"Shots"}) << "the part folder is gone";
        EXPECT_FALSE(sent().contains("rmdir /srv/dest/Shots"));
        // A stop is the user's own doing and leaves no notice. A refused delete leaves one titled
        // "Upload to", where a finished upload says "Uploaded to".
        if (one.stop) {
            EXPECT_FALSE(state().notice());
        } else {
            ASSERT_TRUE(state().notice());
            EXPECT_EQ(state().notice()->title, "Upload to studio.example");
        }
    }
}

TEST_F(UploadToServer, FolderConflictsAndAFolderMeetingAFile)
{
    temp.file("up/Shots/a.txt", "a");
    temp.file("up/Notes/b.txt", "b");
    struct Case {
        const char* name;
        QString item;
        RemoteEntry there;
        ConflictChoice choice;
        bool isFolderQuestion;
        QStringList sent;
    };
    // Each case brings up one question. Skip and resume both send nothing for a folder, while
    // keepBoth sends it under the next free name. "Notes" is a folder here and a file on the
    // server, so the question is put as one about a file, yet the whole folder still goes up as
    // "Notes 2".
    const std::vector<Case> cases{
        {"keep both numbers a folder without splitting at a dot", "Shots", folderEntry("Shots"),
         ConflictChoice::keepBoth, true, {"mkdir /srv/dest/Shots 2", "put /srv/dest/Shots 2/a.txt from a.txt"}},
        {"skip leaves the folder out", "Shots", folderEntry("Shots"), ConflictChoice::skip, true, {}},
        {"resume means nothing for a folder", "Shots", folderEntry("Shots"), ConflictChoice::resume, true, {}},
        {"a folder meeting a file is a file question", "Notes", fileEntry("Notes", 1), ConflictChoice::keepBoth,
         false, {"mkdir /srv/dest/Notes 2", "put /srv/dest/Notes 2/b.txt from b.txt"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        client->folders["/srv/dest"] = {one.there};
        client->folders["/srv/dest/Shots"] = {};
        client->calls.clear();
        prompter.conflicts.clear();
        prompter.conflictAnswers = {answer(one.choice)};
        upload({one.item});
        ASSERT_EQ(prompter.conflicts.size(), 1u);
        EXPECT_EQ(prompter.conflicts.front().isFolder, one.isFolderQuestion);
        // A folder has no byte offset to go on from, so resume isn't offered even for "Notes",
        // where the server's side is a file.
        EXPECT_FALSE(prompter.conflicts.front().canResume);
        EXPECT_EQ(sent(), one.sent);
    }
}

TEST_F(UploadToServer, TheStatesUploadReachesTheServer)
{
    temp.file("up/a.txt", "a");
    // Must come before startUpload(), so that the upload started by the state talks to the test's
    // client.
    state().servers().setServerActions(std::make_unique<SavedServerActions>(client->connector(client)));
    state().servers().startUpload({url("up/a.txt")}, at("dest"));
    // Nothing here waits for startUpload() as runTask() does for a task, so the event loop is
    // turned, delivering listings each time, until a notice appears.
    ASSERT_TRUE(spinUntil([&] {
        deliverListings();
        return state().notice().has_value();
    }));
    // A failed upload would leave a notice too and end the wait above; the title and the received
    // content tell success apart.
    EXPECT_EQ(state().notice()->title, "Uploaded to studio.example");
    EXPECT_EQ(client->uploaded.value("/srv/dest/a.txt"), "a");
}

TEST_F(UploadToServer, StopSendsNothingAndAStoppedUploadReloadsWithTheNamesSelected)
{
    temp.file("up/a.txt", "a");
    temp.file("up/b.txt", "b");
    temp.file("up/c.txt", "c");
    client->folders["/srv/dest"] = {fileEntry("b.txt", 1)};
    showIn(activeTab(), "dest");
    prompter.conflictAnswers = {answer(ConflictChoice::stop)};
    // Only "b.txt" clashes, but stopping at its question holds back "a.txt" as well. Questions are
    // therefore settled before the first transfer, not between files.
    upload({"a.txt", "b.txt", "c.txt"});
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(state().notice());

    // The first file arrives, then the user stops the line.
    client->during = [&](const QString&) {
        // Adds the file to the listing by hand, so the tab's reload after the stop finds it there.
        client->folders["/srv/dest"].append(fileEntry("a.txt", 1));
        state().progress().cancelFlag()->cancel();
    };
    prompter.conflictAnswers = {answer(ConflictChoice::replace)};
    upload({"a.txt", "b.txt", "c.txt"});
    deliverListings();
    EXPECT_EQ(sent(), QStringList{"put /srv/dest/a.txt from a.txt"});
    EXPECT_FALSE(state().notice());
    EXPECT_FALSE(state().progress().isRunning());
    // The selection is made of the uploaded names that the reloaded folder has. "b.txt" was there
    // from the start and so is selected without having been sent; "c.txt" isn't listed and drops
    // out.
    EXPECT_EQ(selectedNames(activeTab()), (QStringList{"a.txt", "b.txt"}))
        << "what arrived comes up selected";
}

TEST_F(UploadToServer, ItemsOfAnotherServerAreFetchedFirstAndAFailedFetchSaysOnlySo)
{
    // A saved server disk gives a local file URL, and a path below it stands for an item on that
    // server. That is how an upload can be handed items that have to be fetched first.
    const QUrl other = ServerDisk{"sftp", "other.example", std::nullopt, QStringLiteral("ann"), "/other", std::nullopt}
                           .save();
    const QUrl docs = QUrl::fromLocalFile(other.toLocalFile() + "/Docs");
    client->folders.insert("/other", {folderEntry("Docs")});
    client->folders.insert("/other/Docs", {fileEntry("memo.txt", 4)});
    client->contents.insert("/other/Docs/memo.txt", "memo");
    // One client plays both servers; the paths under "/other" and "/srv" keep their contents
    // apart.
    ServerBrowser::list(other, client->connector(client));

    runTask(actions.uploadToServer(state(), {docs}, at("dest")));
    QStringList lines;
    // The get line ends in a local destination the test doesn't know, so it is checked by its
    // start and left out of the exact comparison.
    for (const QString& line : sent())
        if (!line.contains("/Docs/memo.txt -> "))
            lines.append(line);
    // value(0) gives an empty string when nothing was sent, so the check fails with a message
    // instead of reading past the end.
    EXPECT_TRUE(sent().value(0).startsWith("get /other/Docs/memo.txt -> ")) << sent().join(", ").toStdString();
    EXPECT_EQ(lines, (QStringList{"mkdir /srv/dest/Docs", "put /srv/dest/Docs/memo.txt from memo.txt"}));
    EXPECT_EQ(client->uploaded.value("/srv/dest/Docs/memo.txt"), "memo");

    client->calls.clear();
    client->failing = {"/other/Docs/memo.txt"};
    runTask(actions.uploadToServer(state(), {docs}, at("dest")));
    ASSERT_TRUE(state().notice());
    // The notice names the server the fetch failed on, not the one the items were meant for.
    EXPECT_EQ(state().notice()->title, "Download from other.example");
    // Goes through client->calls itself rather than sent(), so anything recorded under the target
    // folder fails the test.
    for (const QString& line : client->calls)
        EXPECT_FALSE(line.contains("/srv/dest")) << line.toStdString();
}

TEST_F(UploadToServer, AListingThatFailsSaysSoAndSendsNothing)
{
    temp.file("up/a.txt", "a");
    // "dest" stays an entry of "/srv", but without a key of its own its listing fails, and nothing
    // can be compared or sent.
    client->folders.remove("/srv/dest");
    upload({"a.txt"});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Upload to studio.example");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(state().progress().isRunning());
}

TEST_F(PlanMerge, AddMissingAndUpdateSkipWhatTheServerHasOrHasNewer)
{
    temp.file("up/Box/same.txt", "local");
    temp.file("up/Box/old.txt", "local");
    temp.file("up/Box/undated.txt", "local");
    temp.file("up/Box/sub/new.txt", "local");
    setModified(temp / "up/Box/same.txt", noon);
    setModified(temp / "up/Box/old.txt", noon);
    setModified(temp / "up/Box/undated.txt", noon);
    client->folders["/srv/dest"] = {folderEntry("Box")};
    // Against the local files, all dated noon, "same.txt" is one second older on the server,
    // "old.txt" three seconds older and "undated.txt" has no date. Merge skips all three because
    // they exist; update skips only "same.txt", whose difference is within the tolerance.
    // "sub/new.txt" is missing on the server and so is in neither skip set.
    client->folders.insert("/srv/dest/Box", {RemoteEntry{"same.txt", false, 5, noon.addSecs(-1), false},
                                             RemoteEntry{"old.txt", false, 5, noon.addSecs(-3), false},
                                             RemoteEntry{"undated.txt", false, 5, std::nullopt, false},
                                             folderEntry("sub")});
    client->folders.insert("/srv/dest/Box/sub", {});
    struct Case {
        ConflictChoice choice;
        QSet<QString> skip;
    };
    const std::vector<Case> cases{
        {ConflictChoice::merge, {"same.txt", "old.txt", "undated.txt"}},
        {ConflictChoice::update, {"same.txt"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(int(one.choice));
        std::optional<ConflictChoice> inner;
        // Called directly, the planner gets the folder and its counterpart on the server, and
        // returns a plan without sending it.
        const std::optional<MergePlan> plan = runTask(
            actions.planMerge(state(), url("up/Box"), at("dest/Box"), "studio.example", one.choice, inner));
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->skip, one.skip);
        EXPECT_TRUE(plan->resume.isEmpty());
    }
    EXPECT_TRUE(prompter.conflicts.empty());

    // The same tree now goes through a whole upload. The one answer is for "Box" itself; merge
    // then needs no further questions.
    prompter.conflictAnswers = {answer(ConflictChoice::merge)};
    client->calls.clear();
    upload({"Box"});
    EXPECT_TRUE(sent().contains("put /srv/dest/Box/sub/new.txt from new.txt"));
    EXPECT_FALSE(sent().contains("put /srv/dest/Box/same.txt from same.txt"));
    // The count covers the two plans above as well, so it also shows that planning uploaded
    // nothing.
    EXPECT_EQ(client->uploaded.size(), 1);
}

TEST_F(PlanMerge, AskEachAsksInPathOrderResumesAndAStopSendsNothingAtAll)
{
    temp.file("up/Box/b.txt", bytes(5000));
    temp.file("up/Box/a/x.txt", bytes(10));
    temp.file("up/Box/only-here.txt", "new");
    client->folders["/srv/dest"] = {folderEntry("Box")};
    client->folders.insert("/srv/dest/Box", {fileEntry("b.txt", 2000), folderEntry("a")});
    client->folders.insert("/srv/dest/Box/a", {fileEntry("x.txt", 10)});

    // The first answer is for "Box", the next for "a/x.txt" and the last for "b.txt", as "a/x.txt"
    // sorts before "b.txt". "only-here.txt" has no counterpart and is sent unasked. "b.txt" has
    // 2000 of 5000 bytes on the server and resumes there, while "x.txt" has equal sizes and is
    // skipped.
    prompter.conflictAnswers = {answer(ConflictChoice::askEach), answer(ConflictChoice::skip),
                                answer(ConflictChoice::resume)};
    upload({"Box"});
    ASSERT_EQ(prompter.conflicts.size(), 3u);
    EXPECT_EQ(prompter.conflicts[1].dst.fileName(), "x.txt");
    EXPECT_EQ(prompter.conflicts[2].dst.fileName(), "b.txt");
    EXPECT_TRUE(prompter.conflicts[2].canResume);
    EXPECT_TRUE(sent().contains("put /srv/dest/Box/b.txt from b.txt at 2000"));
    EXPECT_TRUE(sent().contains("put /srv/dest/Box/only-here.txt from only-here.txt"));
    EXPECT_FALSE(sent().contains("put /srv/dest/Box/a/x.txt from x.txt"));

    client->calls.clear();
    // The whole tree is set back, so the second run meets the same two file conflicts as the
    // first.
    client->folders["/srv/dest"] = {folderEntry("Box")};
    client->folders["/srv/dest/Box"] = {fileEntry("b.txt", 2000), folderEntry("a")};
    client->folders["/srv/dest/Box/a"] = {fileEntry("x.txt", 10)};
    prompter.conflicts.clear();
    // Here "x.txt" is answered with replace and the stop comes at "b.txt". The plan is dropped as
    // a whole, so the replace already chosen isn't carried out.
    prompter.conflictAnswers = {answer(ConflictChoice::askEach), answer(ConflictChoice::replace),
                                answer(ConflictChoice::stop)};
    upload({"Box"});
    EXPECT_EQ(prompter.conflicts.size(), 3u);
    EXPECT_TRUE(sent().isEmpty()) << "not even the file answered before the stop";
}

// "dest/Missing" has no listing in the client. The planner then returns no plan at all, which a
// caller can tell from a plan with nothing to skip, and leaves the notice itself.
TEST_F(PlanMerge, ATreeThatCannotBeListedSaysSoAndGivesNothing)
{
    temp.file("up/Box/a.txt", "a");
    std::optional<ConflictChoice> inner;
    EXPECT_EQ(runTask(actions.planMerge(state(), url("up/Box"), at("dest/Missing"), "studio.example",
                                        ConflictChoice::merge, inner)),
              std::nullopt);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Upload to studio.example");
}

} // namespace
} // namespace tarnwick::test
