/*
 * Exercises the rename plan and the file listings behind it on real files in a temporary folder.
 * Relative paths become file items, planRenames pairs each item with a new name, and the names are
 * compared in batch order. No file is renamed here, so what counts is which names the plan treats
 * as held: those on disk outside the batch and those already given out in the same folder. The
 * listing tests check which entries of a folder become items, and in what order.
 */
#include "files/rename/RenamePlan.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class RenamePlanTest : public TempFolderTest {
protected:
    // The items at the relative paths, made as files first.
    QList<FileItem> files(const QStringList& paths) const
    {
        QList<FileItem> items;
        for (const QString& path : paths) {
            if (!QFile::exists(temp / path))
                temp.file(path);
            items.append(FileItem(fileURL(temp / path)));
        }
        return items;
    }

    // Drops the items but keeps the order of the plan, so comparing the result also checks the
    // order.
    static QStringList plannedNames(const QList<PlannedRename>& plan)
    {
        QStringList names;
        for (const auto& [item, name] : plan)
            names.append(name);
        return names;
    }
};

} // namespace

TEST_F(RenamePlanTest, CollisionsAreResolvedPerFolderAgainstNamesOutsideTheBatch)
{
    // The anchored pattern matches the whole base once and leaves the extension alone, so a.txt
    // and b.txt both ask for x.txt.
    RenameRule toX;
    toX.findText = "^.+";
    toX.replaceText = "x";
    toX.useRegex = true;

    struct Case {
        const char* what;
        QStringList existing;  // made first, not in the batch
        QStringList links;     // dangling links made first
        QStringList batch;
        RenameRule rule;
        QStringList expected;
    };
    RenameRule numbered;
    numbered.numbering = true;
    numbered.separator = "_";
    RenameRule fromFolder;
    fromFolder.baseFromFolder = true;
    // Moves names along a chain: 1.txt becomes n1.txt, the present name of the other item, which
    // itself moves to nn1.txt. The name is free because its holder is in the batch.
    RenameRule shift;
    shift.findText = "(\\d)";
    shift.replaceText = "n$1";
    shift.useRegex = true;
    // The last two cases hold the same items in opposite order. With x.txt first, it keeps its
    // name and a.txt gets "x 2.txt"; with a.txt first, both entries of the plan read x.txt.
    const QList<Case> cases{
        {"two to one name", {}, {}, {"A/a.txt", "A/b.txt"}, toX, {"x.txt", "x 2.txt"}},
        {"a name outside the batch in another case", {"A/X.TXT"}, {}, {"A/a.txt", "A/b.txt"}, toX, {"x 2.txt", "x 3.txt"}},
        {"a dangling link holds its name", {}, {"A/x.txt"}, {"A/a.txt"}, toX, {"x 2.txt"}},
        {"folders apart", {}, {}, {"A/a.txt", "B/b.txt"}, toX, {"x.txt", "x.txt"}},
        {"numbers restart per folder", {}, {}, {"A/a.txt", "B/b.txt", "A/c.txt"}, numbered, {"a_01.txt", "b_01.txt", "c_02.txt"}},
        {"folder base", {}, {}, {"Trip/a.jpg", "Trip/b.jpg"}, fromFolder, {"Trip.jpg", "Trip 2.jpg"}},
        {"another item's current name", {}, {}, {"A/n1.txt", "A/1.txt"}, shift, {"nn1.txt", "n1.txt"}},
        {"an unchanged item holds its name", {}, {}, {"A/x.txt", "A/a.txt"}, toX, {"x.txt", "x 2.txt"}},
        {"a later item's name does not block", {}, {}, {"A/a.txt", "A/x.txt"}, toX, {"x.txt", "x.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the temporary folder itself, hence the mkpath after it. Files left from an
        // earlier case would hold names and shift the numbers.
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        for (const QString& path : c.existing)
            temp.file(path);
        for (const QString& path : c.links) {
            temp.folder("A");
            // The target doesn't exist, so a check that follows links would call x.txt free
            // although the entry is there.
            ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / path).constData()), 0);
        }
        EXPECT_EQ(plannedNames(planRenames(files(c.batch), c.rule)), c.expected);
    }
}

TEST_F(RenamePlanTest, ThePlanKeepsTheItemsInTheirOrderAndUnchangedNamesAsTheyAre)
{
    const QList<FileItem> items = files({"b.txt", "a.txt", "c"});
    const QList<PlannedRename> plan = planRenames(items, RenameRule{});
    // Stops the test before the loop indexes both lists with the same position.
    ASSERT_EQ(plan.size(), 3);
    for (qsizetype index = 0; index < plan.size(); ++index)
        EXPECT_EQ(plan[index].first, items[index]);
    EXPECT_EQ(plannedNames(plan), (QStringList{"b.txt", "a.txt", "c"}));
}

TEST_F(RenamePlanTest, UniqueNamesCountFromTwoBeforeTheExtension)
{
    // The taken names are in lower case, while the candidate may be in any case: "X.txt" meets
    // x.txt, "X 2.txt" meets "x 2.txt", and "X 3.txt" is free and keeps its capital.
    QSet<QString> taken{"x.txt", "x 2.txt", "notes"};
    EXPECT_EQ(uniqueName("X.txt", taken), "X 3.txt");
    EXPECT_EQ(uniqueName("Notes", taken), "Notes 2");
    EXPECT_EQ(uniqueName("new.md", taken), "new.md");
    // Taken only because the call before added new.md to the set, so the order of these calls
    // matters.
    EXPECT_EQ(uniqueName("NEW.md", taken), "NEW 2.md");
    // Canonically equivalent spellings are one name.
    EXPECT_EQ(uniqueName("cafe\u0301", taken), "cafe\u0301");
    EXPECT_EQ(uniqueName("caf\u00e9", taken), "caf\u00e9 2");
}

TEST_F(RenamePlanTest, FilesInFoldersAreTheVisibleFilesAndPackagesInNameOrder)
{
    temp.file("One/file10.txt");
    temp.file("One/file2.txt");
    temp.file("One/.hidden");
    temp.folder("One/Sub");
    temp.folder("One/Game.app");
    temp.file("Two/b.txt");
    auto names = [](const QList<FileItem>& items) {
        QStringList list;
        for (const FileItem& item : items)
            list.append(item.name);
        return list;
    };
    // Numbers compare by value, so 2 comes before 10, and capitals don't sort first. Game.app is a
    // folder on disk but counts as one item, unlike Sub.
    EXPECT_EQ(names(filesInFolder(fileURL(temp / "One"))), (QStringList{"file2.txt", "file10.txt", "Game.app"}));
    // The folders keep the order they were passed in, with no sorting across them, and a missing
    // one adds nothing.
    EXPECT_EQ(names(filesInFolders({fileURL(temp / "Two"), fileURL(temp / "Missing"), fileURL(temp / "One")})),
              (QStringList{"b.txt", "file2.txt", "file10.txt", "Game.app"}));
    EXPECT_TRUE(filesInFolder(fileURL(temp / "Two/b.txt")).isEmpty());
}
