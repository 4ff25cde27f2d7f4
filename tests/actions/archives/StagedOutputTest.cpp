/*
 * Checks how an unpacked staging folder is moved into its final place. Each case builds a staging
 * tree and perhaps an existing output tree from short text entries, calls flatten on them, and
 * compares the resulting tree with the same kind of entries. Clashes with what is already there
 * must end in a new numbered name and a reported rename, never in a replaced file. The listing of
 * subfolders is checked separately.
 */
#include "actions/archives/StagedOutput.h"

#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveEngines;

// Makes "path/" folders and "path=content" files below `folder`.
void build(const TempFolder& temp, const QString& folder, const QStringList& entries)
{
    // Made before the entries, so an empty list still gives an existing folder.
    temp.folder(folder);
    for (const QString& entry : entries) {
        // A trailing slash marks a folder and is cut off before it is made. Other entries split at
        // their first "=", so "a.txt=a" is a file a.txt holding "a".
        if (entry.endsWith(u'/'))
            temp.folder(folder + u'/' + entry.chopped(1));
        else
            temp.file(folder + u'/' + entry.section(u'=', 0, 0), entry.section(u'=', 1).toUtf8());
    }
}

TEST(StagedOutputTest, DropsLevelsLeavesMetadataOutAndMerges)
{
    const struct {
        const char* what;
        QStringList staged;
        int levels;
        QStringList existing;
        QStringList expected;
    } cases[] = {
        {"level 0 moves everything but __MACOSX",
         {"a.txt=a", ".hidden=h", "__MACOSX/._a.txt=m", "b/c.txt=c"}, 0, {},
         {".hidden=h", "a.txt=a", "b/", "b/c.txt=c"}},
        {"level 1 moves the top folder's contents, not loose files",
         {"project/a.txt=a", "project/b/", "loose.txt=l", "__MACOSX/project/._a.txt=m"}, 1, {},
         {"a.txt=a", "b/"}},
        {"more levels than the archive has moves nothing",
         {"project/a.txt=a"}, 3, {}, {}},
        {"a folder merges into an existing folder",
         {"b/y.txt=y"}, 0, {"b/x.txt=x"}, {"b/", "b/x.txt=x", "b/y.txt=y"}},
        {"__MACOSX inside a merged folder moves with it",
         {"b/__MACOSX/m=m"}, 0, {"b/"}, {"b/", "b/__MACOSX/", "b/__MACOSX/m=m"}},
    };
    for (const auto& item : cases) {
        TempFolder temp;
        build(temp, "staging", item.staged);
        // Without existing entries the output folder isn't made here, so flatten has to make it,
        // even when it has nothing to move, as with three levels on a one-level tree.
        if (!item.existing.isEmpty())
            build(temp, "out", item.existing);
        // An empty result means nothing was renamed; merging into an existing folder doesn't count
        // as a rename.
        EXPECT_TRUE(flatten(fileURL(temp / "staging"), fileURL(temp / "out"), item.levels).isEmpty())
            << item.what;
        EXPECT_TRUE(QFileInfo(temp / "out").isDir()) << item.what;
        EXPECT_EQ(tree(temp / "out"), item.expected) << item.what;
    }
}

TEST(StagedOutputTest, NeverRemovesWhatIsAlreadyThere)
{
    TempFolder temp;
    build(temp, "out", {"a.txt=old", "b=old file", "c/x=x", "elsewhere/"});
    temp.folder("sibling");
    ASSERT_TRUE(QFile::link(temp / "sibling", temp / "out/linked"));
    // One clash of each sort: a file on a file, a folder on a file, a file inside a folder that
    // merges, and a folder on a link to a folder. The last must not merge, or planted would land
    // in sibling.
    build(temp, "staging", {"a.txt=new", "b/inner=new", "c/x=new x", "linked/planted=p"});

    const QList<Renamed> renamed =
        flatten(fileURL(temp / "staging"), fileURL(temp / "out"), 0);

    // The number goes before the extension, so a.txt becomes "a 2.txt", while a name without one,
    // such as x, becomes "x 2". The folder c keeps its name, as it merges.
    EXPECT_EQ(tree(temp / "out"),
              (QStringList{"a 2.txt=new", "a.txt=old", "b 2/", "b 2/inner=new", "b=old file",
                           "c/", "c/x 2=new x", "c/x=x", "elsewhere/", "linked 2/",
                           "linked 2/planted=p", "linked@"}));
    // Nothing went through the link into the folder it points at.
    EXPECT_EQ(tree(temp / "sibling"), QStringList{});
    const QList<Renamed> expected{
        {fileURL(temp / "out/a.txt"), fileURL(temp / "out/a 2.txt")},
        {fileURL(temp / "out/b"), fileURL(temp / "out/b 2")},
        {fileURL(temp / "out/c/x"), fileURL(temp / "out/c/x 2")},
        {fileURL(temp / "out/linked"), fileURL(temp / "out/linked 2")},
    };
    // Compared as sets, so the order in which renames are reported is left open.
    EXPECT_EQ(QSet<Renamed>(renamed.begin(), renamed.end()),
              QSet<Renamed>(expected.begin(), expected.end()));
}

TEST(StagedOutputTest, SubfoldersSkipMetadataFilesAndLinks)
{
    TempFolder temp;
    build(temp, "s", {"a/", "__MACOSX/", "f=1", "b/"});
    // The link points at a real folder, so a check that follows links would wrongly count it.
    ASSERT_TRUE(QFile::link(temp / "s/a", temp / "s/link"));
    QList<QUrl> found = subfolders(fileURL(temp / "s"));
    // Sorted first, so the test doesn't depend on the order in which the folders are found.
    std::sort(found.begin(), found.end(), [](const QUrl& l, const QUrl& r) { return l.path() < r.path(); });
    EXPECT_EQ(found, (QList<QUrl>{fileURL(temp / "s/a"), fileURL(temp / "s/b")}));
    EXPECT_TRUE(subfolders(fileURL(temp / "missing")).isEmpty());
}

} // namespace
} // namespace tarnwick::test
