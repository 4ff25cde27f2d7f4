/*
 * Checks how a transfer is split between server downloads, uploads, moves on a server and plain
 * local work. RecordingServers notes each server action and gives back scripted results, while
 * local files are really copied and moved. Transfers enter either through the state's servers,
 * which run as a task to be awaited, or through its transfer commands, after which the test spins
 * until the effect shows. The order of the recorded calls is part of what is checked.
 */
#include "core/files/FolderPaths.h"
#include "core/jobs/OperationProgress.h"
#include "state/FolderStateFixture.h"
#include "state/RecordingServers.h"
#include "state/servers/Servers.h"
#include "state/transfers/TransferCommands.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// Transfers that involve a saved server, ordered around recorded server
// actions; what is local is real.
class ServerTransfersTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        temp.file("Servers/Office.vlserver", "{}");
        temp.file("Servers/Lab.vlserver", "{}");
        temp.folder("dst");
        temp.file("local.txt", "local");
        // Plays the folder that a fetch from the server has already brought into a temporary
        // place.
        temp.file("staging/Site/index.html", "<html>");
        auto recording = std::make_unique<RecordingServers>();
        // The plain pointer is taken before ownership moves to the state, and it is valid only as
        // long as the state keeps these actions.
        servers = recording.get();
        state().servers().setServerActions(std::move(recording));
        state().setPrompter(&prompter);
    }

    // The saved server's root, or a path behind it.
    QUrl office(const QString& path = {}) const
    {
        // A path behind the server is written as if the saved file were a folder, as in
        // "Servers/Office.vlserver/notes.txt".
        return url(path.isEmpty() ? "Servers/Office.vlserver" : "Servers/Office.vlserver/" + path);
    }

    RecordingServers* servers = nullptr;
    ScriptedPrompter prompter;
};

// The root is fetched as a folder and the copy is then moved into place. It leaves the staging
// folder although this transfer is a copy, since only the server's original has to stay.
TEST_F(ServerTransfersTest, AServersRootComesDownAsAFolder)
{
    servers->folderCopies = QList<QUrl>{url("staging/Site")};

    runTask(state().servers().transferFromServers({office()}, url("dst"), false));

    EXPECT_EQ(servers->calls, QStringList{"folders Office.vlserver"});
    EXPECT_TRUE(QFile::exists(temp / "dst/Site/index.html"));
    EXPECT_FALSE(QFile::exists(temp / "staging/Site")) << "the staged copy was not moved";
    EXPECT_FALSE(state().notice());
}

// The root is named first in the sources, yet the file is downloaded before it. The folder's taken
// name is asked about locally, and "Site 2" is created beside the untouched "Site".
TEST_F(ServerTransfersTest, FilesComeFirstThenFoldersAndATakenFolderNameIsKeptBoth)
{
    temp.file("dst/Site/mine.txt", "mine");
    servers->folderCopies = QList<QUrl>{url("staging/Site")};
    prompter.conflictAnswers.push_back({ConflictChoice::keepBoth, false});

    runTask(state().servers().transferFromServers({office(), office("notes.txt")}, url("dst"), true));

    EXPECT_EQ(servers->calls, (QStringList{"files notes.txt into dst", "folders Office.vlserver"}));
    EXPECT_TRUE(QFile::exists(temp / "dst/Site/mine.txt"));
    EXPECT_TRUE(QFile::exists(temp / "dst/Site 2/index.html"));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Kept both");
    EXPECT_EQ(state().notice()->text, "“Site” was already there — saved as “Site 2”");
}

TEST_F(ServerTransfersTest, LocalSourcesFollowOnlyWhenTheDownloadsWent)
{
    struct Case {
        const char* what;
        bool filesGoOn;
        // No value stands for a failed fetch; an empty list is a fetch that went well and has
        // nothing to put in place.
        std::optional<QList<QUrl>> folderCopies;
        QStringList calls;
        bool localCopied;
    };
    const std::vector<Case> cases{
        {"both downloads went", true, QList<QUrl>{}, {"files notes.txt into dst", "folders Office.vlserver"}, true},
        {"the file download failed", false, QList<QUrl>{}, {"files notes.txt into dst"}, false},
        {"the folder download failed", true, std::nullopt, {"files notes.txt into dst", "folders Office.vlserver"},
         false},
    };
    for (const Case& c : cases) {
        // Removes the copy made by an earlier row, which would otherwise pass for this row's.
        QFile::remove(temp / "dst/local.txt");
        servers->calls.clear();
        servers->filesGoOn = c.filesGoOn;
        servers->folderCopies = c.folderCopies;
        bool copiedEarly = false;
        // Called during the recorded downloads, and once true the flag stays true, so a local copy
        // made before either of them is noticed.
        servers->whileDownloading = [&] { copiedEarly = copiedEarly || QFile::exists(temp / "dst/local.txt"); };

        // Remembered before the run: a later generation means that a local transfer started, even
        // if it has already ended.
        const qint64 generation = state().progress().generation();
        runTask(state().servers().transferFromServers({url("local.txt"), office("notes.txt"), office()}, url("dst"),
                                                      false));
        // The local transfer shows its progress as it starts.
        EXPECT_EQ(state().progress().generation() > generation, c.localCopied) << c.what;
        // Returns at once where no copy is expected. The result isn't asserted here, because the
        // check of the file below fails if the wait ran out.
        spinUntil([&] { return !c.localCopied || QFile::exists(temp / "dst/local.txt"); });
        deliverListings();

        EXPECT_EQ(servers->calls, c.calls) << c.what;
        EXPECT_EQ(QFile::exists(temp / "dst/local.txt"), c.localCopied) << c.what;
        EXPECT_FALSE(copiedEarly) << c.what << ": the local file came before the downloads ended";
        EXPECT_TRUE(QFile::exists(temp / "local.txt")) << c.what;
    }
}

// The move flag reaches the local source only: local.txt leaves its place, while the server gets
// one download and no request to remove anything.
TEST_F(ServerTransfersTest, AMoveFromAServerLeavesTheServerAloneAndMovesOnlyLocalSources)
{
    state().transfers().transfer({office("notes.txt"), url("local.txt")}, url("dst"), true);
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(temp / "dst/local.txt"); }));
    deliverListings();

    EXPECT_EQ(servers->calls, QStringList{"files notes.txt into dst"});
    EXPECT_FALSE(QFile::exists(temp / "local.txt")) << "the local source was not moved";
}

// A move stays on the server only if its sources lie behind the same saved server as the target. A
// copy there, or a move from the Lab server or the local disk, is recorded as an upload.
TEST_F(ServerTransfersTest, IntoAServerFolderAMoveWithinItsServerStaysThereAndAnythingElseIsUploaded)
{
    struct Case {
        const char* what;
        QList<QUrl> sources;
        bool move;
        QString call;
    };
    const std::vector<Case> cases{
        {"a move on the same server", {office("a.txt"), office("b")}, true, "move a.txt,b into docs"},
        {"a copy on the same server", {office("a.txt")}, false, "upload a.txt into docs"},
        {"a move from another server", {url("Servers/Lab.vlserver/a.txt")}, true, "upload a.txt into docs"},
        {"a move of a local file", {url("local.txt")}, true, "upload local.txt into docs"},
    };
    for (const Case& c : cases) {
        servers->calls.clear();
        state().transfers().transfer(c.sources, office("docs"), c.move);
        // The command returns before its work is done, so the row waits for the first recorded
        // call.
        spinUntil([&] { return !servers->calls.isEmpty(); });
        EXPECT_EQ(servers->calls, QStringList{c.call}) << c.what;
    }
    // The last row asked for a move, and the local source must still be there after the upload.
    EXPECT_TRUE(QFile::exists(temp / "local.txt")) << "an upload removed its source";
}

} // namespace
} // namespace tarnwick::test
