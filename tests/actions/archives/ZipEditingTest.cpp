/*
 * Checks adding to and removing from a zip archive in place. Each test starts from a fresh
 * box.zip, packed by the zip tool from a small source tree that includes a __MACOSX companion.
 * Dropped files first get their member names, which are then compared with the archive's listing
 * for conflicts. Adding and removing are judged by the member list read back afterwards, and a
 * refused folder path must leave that list as it was.
 */
#include "actions/archives/ZipEditing.h"

#include "actions/archives/ArchiveTools.h"
#include "actions/archives/Extraction.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveBrowser;

class ZipEditingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The work folders go in a temporary folder of this test's own, so
        // what other tests leave in the system's at the same time is not
        // taken for this one's.
        environment.set("TMPDIR", nativePath(temp.folder("tmp")));
        temp.file("src/docs/a.txt", "old a");
        temp.file("src/docs/sub/b.txt", "b");
        temp.file("src/__MACOSX/docs/._a.txt", "mac");
        temp.file("src/top.txt", "t");
        ProcessRunner::Options options;
        // Zip stores the names as given, so it runs inside src to get docs/a.txt as the member.
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "box.zip", "docs", "__MACOSX", "top.txt"},
                                     options)
                      .status,
                  0);
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    ScopedEnvironment environment;
};

TEST_F(ZipEditingTest, NamesAndConflictsOfADrop)
{
    // Two files share the name a.txt. The first keeps it and the second is reported as left out,
    // since one member can't hold both.
    const QList<QUrl> dropped{QUrl::fromLocalFile("/x/a.txt"), QUrl::fromLocalFile("/y/a.txt"),
                              QUrl::fromLocalFile("/x/new.txt"), QUrl::fromLocalFile("/x/docs")};
    const StagedNames inDocs = stagedNames(dropped, "/docs/");
    EXPECT_EQ(inDocs.pairs, (QList<StagedPair>{{dropped[0], "docs/a.txt"}, {dropped[2], "docs/new.txt"},
                                                {dropped[3], "docs/docs"}}));
    EXPECT_EQ(inDocs.leftOut, QList<QUrl>{dropped[1]});
    // An empty folder path means the top of the archive, so names get no prefix. There the dropped
    // docs meets the existing docs folder, while inside docs it becomes docs/docs and meets
    // nothing.
    const StagedNames atRoot = stagedNames(dropped, "");
    EXPECT_EQ(atRoot.pairs.last().second, "docs");

    const Listing tree = listing(url("box.zip"));
    EXPECT_EQ(conflicts(inDocs.pairs, tree.entries), QStringList{"docs/a.txt"});
    EXPECT_EQ(conflicts(atRoot.pairs, tree.entries), QStringList{"docs"});
}

TEST_F(ZipEditingTest, AddingReplacesAndRemovingTakesFoldersAndCompanions)
{
    temp.file("drop/a.txt", "new a");
    // A name that starts with a dash would be read as an option if it reached zip bare.
    temp.file("drop/-dash.txt", "d");
    temp.file("drop/folder/inner.txt", "i");
    const QList<QUrl> added = add({url("drop/a.txt"), url("drop/-dash.txt"), url("drop/folder")}, url("box.zip"), "docs");
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(archiveMembers(temp / "box.zip"),
              (QStringList{"__MACOSX/", "__MACOSX/docs/", "__MACOSX/docs/._a.txt", "docs/", "docs/-dash.txt",
                           "docs/a.txt", "docs/folder/", "docs/folder/inner.txt", "docs/sub/", "docs/sub/b.txt",
                           "top.txt"}));
    // The member list looks the same whether a.txt was replaced or not, so its content is read as
    // well.
    EXPECT_EQ(Archive::tar({"-xOf", temp / "box.zip", "docs/a.txt"}), "new a");
    // The temporary path follows TMPDIR, set in SetUp, so this sees only this test's work folders
    // and expects them gone.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"Tarnwick-zip-*"}, QDir::Dirs), QStringList{});

    // Slashes at either end are accepted. Removing docs/a.txt also takes __MACOSX/docs/._a.txt,
    // but the companion's folder entry stays; removing docs/sub takes b.txt with it.
    remove({"/docs/a.txt", "docs/sub/"}, url("box.zip"));
    EXPECT_EQ(archiveMembers(temp / "box.zip"),
              (QStringList{"__MACOSX/", "__MACOSX/docs/", "docs/", "docs/-dash.txt", "docs/folder/",
                           "docs/folder/inner.txt", "top.txt"}));
}

TEST_F(ZipEditingTest, AFolderPathThatClimbsIsRefusedBeforeAnythingRuns)
{
    temp.file("drop/x.txt", "x");
    const QStringList before = archiveMembers(temp / "box.zip");
    // Not only paths that climb are refused, but also an empty part, as in docs//x, and a "."
    // part.
    for (const char* inner : {"../up", "docs/../..", "docs//x", "./docs"})
        EXPECT_THROW(add({url("drop/x.txt")}, url("box.zip"), inner), Archive::UnsafeMember) << inner;
    EXPECT_EQ(archiveMembers(temp / "box.zip"), before);
}

} // namespace
} // namespace tarnwick::test
