/*
 * Runs removeFromArchives on real archives in a temporary folder and checks what is left in them
 * and which notice the state then shows. SetUp packs one small source folder into three ZIP
 * archives and a 7z archive; each test hands the removal to runTask, then lists members or
 * compares raw bytes and reads state().notice(). The archives come from the zip and bsdtar
 * programs under /usr/bin, so the tests need both.
 */
#include "platform/process/ProcessRunner.h"
#include "state/FolderStateFixture.h"
#include "state/archives/ArchiveCommands.h"
#include "support/FileContents.h"
#include "support/RunTask.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// Entries that were moved out of real archives leave them: ZIP archives
// only, one removal per archive, one notice per archive that refused.
class RemoveFromArchivesTest : public FolderStateTest {
protected:
    // keep.txt goes into each ZIP archive, so a removal leaves a member behind that shows the
    // archive was edited and not emptied or deleted.
    void SetUp() override
    {
        temp.file("src/a.txt", "a");
        temp.file("src/b.txt", "b");
        temp.file("src/c.txt", "c");
        temp.file("src/keep.txt", "k");
        temp.file("src/docs/d.txt", "d");
        zip("A.zip", {"a.txt", "b.txt", "c.txt", "keep.txt"});
        zip("B.zip", {"docs", "keep.txt"});
        zip("Old.ZIP", {"a.txt", "keep.txt"});
        ProcessRunner::Options options;
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", {"--format", "7zip", "-cf", temp / "Photos.7z", "a.txt"},
                                     options)
                      .status,
                  0);
    }

    // Runs inside src, so members get relative names such as "docs/d.txt"; -r is what brings in
    // the contents of a folder member.
    void zip(const QString& name, const QStringList& members)
    {
        ProcessRunner::Options options;
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", QStringList{"-qr", temp / name} + members, options).status, 0);
    }
};

TEST_F(RemoveFromArchivesTest, EachZipArchiveLosesTheGivenEntriesAndOthersStayAsTheyWere)
{
    // The bytes are compared, not the member list, so even a rewrite with the same members would
    // show.
    const QByteArray sevenZip = fileBytes(temp / "Photos.7z");

    // The three entries of A.zip are spread between other archives, so they have to be gathered by
    // archive first. B.zip/docs is a folder whose contents must go with it, and Old.ZIP has its
    // suffix in capitals.
    runTask(state().archives().removeFromArchives({url("A.zip/a.txt"), url("B.zip/docs"), url("src/a.txt"),
                                                   url("A.zip/b.txt"), url("Photos.7z/a.txt"), url("A.zip/c.txt"),
                                                   url("Old.ZIP/a.txt")}));

    EXPECT_EQ(archiveMembers(temp / "A.zip"), QStringList{"keep.txt"});
    EXPECT_EQ(archiveMembers(temp / "B.zip"), QStringList{"keep.txt"});
    EXPECT_EQ(archiveMembers(temp / "Old.ZIP"), QStringList{"keep.txt"});
    EXPECT_EQ(fileBytes(temp / "Photos.7z"), sevenZip);
    EXPECT_TRUE(QFile::exists(temp / "src/a.txt")) << "a local file is no entry";
    EXPECT_FALSE(state().notice());
}

TEST_F(RemoveFromArchivesTest, NothingToRemoveShowsNothing)
{
    runTask(state().archives().removeFromArchives({}));
    // Neither URL names an entry: one is a local file, the other the archive itself with no path
    // behind it.
    runTask(state().archives().removeFromArchives({url("src/a.txt"), url("A.zip")}));
    EXPECT_EQ(archiveMembers(temp / "A.zip").size(), 4);
    EXPECT_FALSE(state().notice());
}

TEST_F(RemoveFromArchivesTest, AnArchiveThatRefusesIsToldForSixSecondsAndTheNextIsStillHandled)
{
    // The broken archive comes first in the request, so the change to A.zip proves that the work
    // goes on after a refusal.
    temp.file("Photos.zip", "this is no zip archive");
    const QByteArray broken = fileBytes(temp / "Photos.zip");

    runTask(state().archives().removeFromArchives(
        {url("Photos.zip/beach.jpg"), url("Photos.zip/sea.jpg"), url("A.zip/a.txt")}));

    EXPECT_EQ(fileBytes(temp / "Photos.zip"), broken);
    EXPECT_EQ(archiveMembers(temp / "A.zip"), (QStringList{"b.txt", "c.txt", "keep.txt"}));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, QStringLiteral("Couldn’t remove from Photos.zip"));
    EXPECT_FALSE(state().notice()->text.isEmpty());
    EXPECT_FALSE(state().notice()->failed);
    EXPECT_FALSE(state().notice()->action);

    // 5900 ms is just short of the six seconds and 5900 + 200 = 6100 ms just past them.
    advance(5900ms);
    EXPECT_TRUE(state().notice());
    advance(200ms);
    EXPECT_FALSE(state().notice());
}

TEST_F(RemoveFromArchivesTest, EachRefusingArchiveGetsItsOwnNoticeTheLastStaying)
{
    temp.file("First.zip", "broken");
    temp.file("Second.zip", "broken too");
    QStringList titles;
    // The second notice replaces the first before the test can look, so the titles are gathered as
    // they change.
    QObject::connect(&state(), &AppState::noticeChanged, [&] {
        if (state().notice())
            titles.append(state().notice()->title);
    });

    // Three entries in two archives: the two of First.zip must share one notice.
    runTask(state().archives().removeFromArchives({url("First.zip/a"), url("First.zip/b"), url("Second.zip/c")}));

    EXPECT_EQ(titles, (QStringList{"Couldn’t remove from First.zip", "Couldn’t remove from Second.zip"}));
}

} // namespace
} // namespace tarnwick::test
