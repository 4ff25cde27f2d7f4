/*
 * Checks how a list of URLs becomes a plan that names each ZIP archive once, with the member paths
 * to remove from it. SetUp lays out the files and folders the URLs lead through, and one table of
 * cases compares the whole plan, order included.
 */
#include "actions/archives/ArchiveRemoval.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using ArchiveBrowser::Removal;

// Which entries leave which archive: the plan only needs the archive files
// to be there, so they hold no members.
class ArchiveRemovalTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"A.zip", "B.zip", "Old.ZIP", "Photos.rar", "Data.tar.gz", "plain.txt"})
            temp.file(name, "not read");
        temp.folder("Fake.zip/inner");
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(ArchiveRemovalTest, EachZipArchiveLosesItsEntriesInOneRemoval)
{
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QList<Removal> plan;
    };
    // The third case shows the grouping: A.zip comes first and collects c.txt, a.txt and
    // sub/b.txt, although a B.zip entry stands between them. Removals follow the first appearance
    // of their archive, and members keep the order given.
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"local files, a folder named like an archive and an archive itself",
         {url("plain.txt"), url("Fake.zip/inner"), url("A.zip")},
         {}},
        {"three entries of one archive and one of another, in the order given",
         {url("A.zip/c.txt"), url("B.zip/docs"), url("A.zip/a.txt"), url("A.zip/sub/b.txt")},
         {{url("A.zip"), {"c.txt", "a.txt", "sub/b.txt"}}, {url("B.zip"), {"docs"}}}},
        {"entries of other archive kinds stay",
         {url("Photos.rar/beach.jpg"), url("Data.tar.gz/notes.txt")},
         {}},
        {"an extension in capitals is still ZIP", {url("Old.ZIP/x/y.txt")}, {{url("Old.ZIP"), {"x/y.txt"}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveBrowser::removalPlan(c.urls), c.plan) << c.what;
}

} // namespace
} // namespace tarnwick::test
