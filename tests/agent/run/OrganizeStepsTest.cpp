/*
 * Runs organize steps on real files in a temporary folder and checks what each run reports,
 * journals, hands on and leaves on disk. Groups reach the step in two ways: planned by the preview
 * for a selection, or worked out during the run from what the step before handed on, by extension
 * or by size bucket. The tests build Previews with the helpers here, run them as one list and read
 * the Report that comes back. Where a showPrevious step closes the list, its "Showing" line tells
 * how many items were handed on.
 */
#include "agent/run/FileStepFixture.h"
#include "agent/run/OrganizeSteps.h"
#include "platform/files/FileSystemFaults.h"
#include "support/FoldingVolume.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using tarnwick::test::FoldingVolume;

// The two organize builders fill different parts of a Preview: organizing supplies finished
// groups, while regrouping supplies just the grouping and its buckets, so the step has to find the
// groups itself.
class OrganizeStepsTest : public test::FileStepTest {
protected:
    // The folder is a name below Sorted and the files are paths below the temporary folder: {JPG,
    // {a.jpg}} plans a.jpg into Sorted/JPG.
    struct Planned {
        QString folder;
        QStringList files;
    };

    // An organize step as its preview planned it, into "Sorted".
    Preview organizing(const QList<Planned>& groups, std::optional<Grouping> by = std::nullopt)
    {
        // The input list stays empty, because the files travel in the groups and targets filled
        // below.
        Preview made = preview(Tool::organize, Source::selection, {}, url(u"Sorted"_s));
        // Left unset, the grouping is reported as "by extension", which most tests here rely on in
        // their expected lines.
        made.step.by = by;
        for (const Planned& group : groups) {
            // Groups and targets are filled in the same pass, so both hold the same files in the
            // same order.
            made.groups.append({url(u"Sorted/"_s + group.folder), urls(group.files), false});
            made.targets.append(urls(group.files));
        }
        return made;
    }
    // An organize step on what the step before handed on.
    Preview regrouping(Grouping by, QList<SizeBucket> buckets = {})
    {
        // No groups are planned: the files are known only once the step before has run.
        Preview made = preview(Tool::organize, Source::previous, {}, url(u"Sorted"_s));
        made.step.by = by;
        made.step.options.buckets = std::move(buckets);
        return made;
    }
    Preview selecting(const QStringList& files) { return preview(Tool::select, Source::selection, urls(files)); }
};

TEST_F(OrganizeStepsTest, NoGroupsStillSayWhatWasSortedAndByWhat)
{
    const struct {
        std::optional<Grouping> by;
        QString line;
    } table[] = {
        {std::nullopt, u"Sorted 0 files into 0 folders by extension"_s},
        {Grouping::kind, u"Sorted 0 files into 0 folders by type"_s},
        {Grouping::fileSize, u"Sorted 0 files into 0 folders by file size"_s},
        {Grouping::documentType, u"Sorted 0 files into 0 folders by document type"_s},
    };
    // The first row leaves the grouping unset and still expects "by extension"; the others show
    // that the line's wording differs from the enumerator, such as "type" for kind.
    for (const auto& row : table) {
        const Report report = run({organizing({}, row.by), showPrevious()});
        EXPECT_EQ(report.lines, (QStringList{row.line, u"Showing 0 items"_s}));
        EXPECT_TRUE(report.journal.isEmpty());
    }
    // With no group to fill, not even the destination folder itself may be made.
    EXPECT_FALSE(QFile::exists(temp / u"Sorted"_s));
}

TEST_F(OrganizeStepsTest, WithoutADestinationNothingHappens)
{
    temp.file(u"a.jpg"_s, "a");
    Preview step = organizing({{u"JPG"_s, {u"a.jpg"_s}}});
    // Without a destination the step adds no line and leaves the earlier result standing, so the
    // selected a.jpg is still what showPrevious gets: 1 item, not 0.
    step.destination.reset();
    const Report report = run({selecting({u"a.jpg"_s}), step, showPrevious()});
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Showing 1 item"_s}));
    EXPECT_TRUE(QFile::exists(temp / u"a.jpg"_s));
}

TEST_F(OrganizeStepsTest, FilesMoveIntoNewAndExistingFoldersAndAreHandedOn)
{
    temp.file(u"a.jpg"_s, "a");
    temp.file(u"b.png"_s, "b");
    temp.file(u"c.jpg"_s, "c");
    // Making Sorted/PNG makes Sorted as well, so JPG is the one folder the step has to create and
    // the one createdFolder entry in the journal.
    temp.folder(u"Sorted/PNG"_s);
    const Report report =
        run({organizing({{u"JPG"_s, {u"a.jpg"_s, u"c.jpg"_s}}, {u"PNG"_s, {u"b.png"_s}}}), showPrevious()});
    // Positions start again at 1 in each group and the total is that group's own: 2 for JPG, 1 for
    // PNG, not 3 for the step.
    EXPECT_EQ(progress, (QStringList{u"Sorting JPG: 1 of 2"_s, u"Sorting JPG: 2 of 2"_s, u"Sorting PNG: 1 of 1"_s}));
    EXPECT_EQ(report.lines, (QStringList{u"Sorted 3 files into 2 folders by extension"_s, u"Showing 3 items"_s}));
    // The folder's entry comes before the moves into it, and the moves follow the order of the
    // groups and of the files within them. The existing PNG folder gets no entry.
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(url(u"Sorted/JPG"_s)),
                                       Entry::moved(url(u"a.jpg"_s), url(u"Sorted/JPG/a.jpg"_s)),
                                       Entry::moved(url(u"c.jpg"_s), url(u"Sorted/JPG/c.jpg"_s)),
                                       Entry::moved(url(u"b.png"_s), url(u"Sorted/PNG/b.png"_s))}));
    EXPECT_EQ(report.result, urls({u"Sorted/JPG/a.jpg"_s, u"Sorted/JPG/c.jpg"_s, u"Sorted/PNG/b.png"_s}));
    EXPECT_EQ(test::tree(temp.path()),
              (QStringList{u"Sorted/"_s, u"Sorted/JPG/"_s, u"Sorted/JPG/a.jpg=a"_s, u"Sorted/JPG/c.jpg=c"_s,
                           u"Sorted/PNG/"_s, u"Sorted/PNG/b.png=b"_s}));
}

TEST_F(OrganizeStepsTest, ATakenNameGetsTheNextFreeNumberAndNothingIsReplaced)
{
    // The contents tell the three photos apart: "new" has to end up under a fresh name while "one"
    // and "two" stay as they are.
    temp.file(u"photo.jpg"_s, "new");
    temp.file(u"Sorted/JPG/photo.jpg"_s, "one");
    temp.file(u"Sorted/JPG/photo 2.jpg"_s, "two");
    const Report report = run({organizing({{u"JPG"_s, {u"photo.jpg"_s}}})});
    EXPECT_EQ(report.lines, QStringList{u"Sorted 1 file into 1 folder by extension"_s});
    // Numbering starts at 2 and goes on until a name is free: photo.jpg and photo 2.jpg are taken,
    // so the file becomes photo 3.jpg.
    EXPECT_EQ(report.journal, (Journal{Entry::moved(url(u"photo.jpg"_s), url(u"Sorted/JPG/photo 3.jpg"_s))}));
    EXPECT_EQ(test::tree(temp / u"Sorted/JPG"_s),
              (QStringList{u"photo 2.jpg=two"_s, u"photo 3.jpg=new"_s, u"photo.jpg=one"_s}));
}

TEST_F(OrganizeStepsTest, AFolderThatCannotBeMadeLeavesItsFilesAndTheOthersAreSorted)
{
    temp.file(u"a.png"_s, "a");
    temp.file(u"b.jpg"_s, "b");
    // A plain file sits where the PNG folder should go, so creating that folder fails for a real
    // reason, without injected faults.
    temp.file(u"Sorted/PNG"_s, "plain file");
    const Report report = run({organizing({{u"PNG"_s, {u"a.png"_s}}, {u"JPG"_s, {u"b.jpg"_s}}})});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"Couldn't create “PNG”: "_s)) << report.failures[0].toStdString();
    // Files and folders are counted by what was done, not by the plan: two files in two groups
    // were planned, one of each is reported.
    EXPECT_EQ(report.lines, QStringList{u"Sorted 1 file into 1 folder by extension"_s});
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Sorted/"_s, u"Sorted/JPG/"_s, u"Sorted/JPG/b.jpg=b"_s,
                                                    u"Sorted/PNG=plain file"_s, u"a.png=a"_s}));
}

TEST_F(OrganizeStepsTest, AFileGoneIsPassedOverSilentlyAndStillCountsInThePositions)
{
    temp.file(u"b.jpg"_s, "b");
    temp.file(u"c.jpg"_s, "c");
    // a.jpg is planned but was not created above, which stands for a file that went away after the
    // preview.
    const Report report = run({organizing({{u"JPG"_s, {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}}})});
    // The missing file holds position 1 without a progress line, and the total stays 3, the
    // planned size of the group. The summary below counts just the 2 files that moved.
    EXPECT_EQ(progress, (QStringList{u"Sorting JPG: 2 of 3"_s, u"Sorting JPG: 3 of 3"_s}));
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(report.lines, QStringList{u"Sorted 2 files into 1 folder by extension"_s});
}

TEST_F(OrganizeStepsTest, AFileAlreadyInItsFolderStaysUnjournaled)
{
    temp.file(u"Sorted/JPG/a.jpg"_s, "a");
    temp.file(u"b.jpg"_s, "b");
    // a.jpg already lies at its target. It must not be taken for a name clash and become a 2.jpg.
    const Report report = run({organizing({{u"JPG"_s, {u"Sorted/JPG/a.jpg"_s, u"b.jpg"_s}}}), showPrevious()});
    EXPECT_EQ(report.journal, (Journal{Entry::moved(url(u"b.jpg"_s), url(u"Sorted/JPG/b.jpg"_s))}));
    // The two numbers differ on purpose: 1 file was moved, but 2 are handed on, since a later step
    // should also get the file that was in place already.
    EXPECT_EQ(report.lines, (QStringList{u"Sorted 1 file into 1 folder by extension"_s, u"Showing 2 items"_s}));
    EXPECT_EQ(test::tree(temp / u"Sorted/JPG"_s), (QStringList{u"a.jpg=a"_s, u"b.jpg=b"_s}));
}

TEST_F(OrganizeStepsTest, RegroupingSortsPackagesLikeFilesAndLeavesPlainFolders)
{
    // Writing a file below Deck.key and Notes.rtfd makes both of them directories. They are told
    // from the plain folder Stuff by their extensions and are moved whole, as one item each.
    temp.file(u"Deck.key/Index.xml"_s, "k");
    temp.file(u"Notes.rtfd/TXT.rtf"_s, "n");
    temp.file(u"Stuff/x.txt"_s, "x");
    temp.file(u"a.jpg"_s, "a");
    const Report report = run({selecting({u"Deck.key"_s, u"Notes.rtfd"_s, u"Stuff"_s, u"a.jpg"_s}),
                               regrouping(Grouping::extension), showPrevious()});
    EXPECT_EQ(report.lines, (QStringList{u"Selected 4 items"_s, u"Sorted 3 files into 3 folders by extension"_s,
                                         u"Showing 3 items"_s}));
    // Folder names are the extensions in capitals, and the result keeps the order of the
    // selection. Stuff is missing from it because it was not sorted.
    EXPECT_EQ(report.result, urls({u"Sorted/KEY/Deck.key"_s, u"Sorted/RTFD/Notes.rtfd"_s, u"Sorted/JPG/a.jpg"_s}));
    EXPECT_TRUE(QFile::exists(temp / u"Stuff/x.txt"_s));
    EXPECT_TRUE(QFile::exists(temp / u"Sorted/KEY/Deck.key/Index.xml"_s));
}

TEST_F(OrganizeStepsTest, RegroupingBySizeBucketsTakesBothBoundsAndLeavesTheRest)
{
    temp.file(u"four.bin"_s, "1234");
    temp.file(u"eight.bin"_s, "12345678");
    temp.file(u"nine.bin"_s, "123456789");
    temp.file(u"one.bin"_s, "1");
    // Both bounds belong to the bucket: 4 and 8 bytes go in, 9 is above and 1 is below.
    const QList<SizeBucket> buckets{{u"Small"_s, 4, 8}};
    const Report report = run({selecting({u"four.bin"_s, u"eight.bin"_s, u"nine.bin"_s, u"one.bin"_s}),
                               regrouping(Grouping::fileSize, buckets)});
    EXPECT_EQ(report.lines.last(), u"Sorted 2 files into 1 folder by file size"_s);
    // Files that fit no bucket stay where they are and are not handed on either, so a later step
    // works on the two sorted files alone.
    EXPECT_EQ(report.result, urls({u"Sorted/Small/four.bin"_s, u"Sorted/Small/eight.bin"_s}));
    EXPECT_TRUE(QFile::exists(temp / u"nine.bin"_s));
    EXPECT_TRUE(QFile::exists(temp / u"one.bin"_s));
}

// Bucket names come from the user's words: none may lead out of the
// destination, and one that gives no folder name leaves its files.
TEST_F(OrganizeStepsTest, BucketNamesCannotLeadOutOfTheDestination)
{
    temp.file(u"big.bin"_s, "12345678");
    temp.file(u"small.bin"_s, "1");
    // The first bucket is open upwards and takes big.bin with its 8 bytes; the second is open
    // downwards and takes small.bin with 1 byte. So each name is tried with a file that really
    // falls under it.
    const QList<SizeBucket> buckets{{u"../x"_s, 5, std::nullopt}, {u" ... "_s, std::nullopt, 4}};
    const Report report = run({selecting({u"big.bin"_s, u"small.bin"_s}), regrouping(Grouping::fileSize, buckets)});
    EXPECT_EQ(report.lines.last(), u"Sorted 1 file into 1 folder by file size"_s);
    ASSERT_EQ(report.result.size(), 1);
    // Each adjusted call drops one path level: the first takes off the file name, the second the
    // bucket's folder. What remains must be Sorted, so the folder lies directly inside it,
    // whatever its cleaned name is.
    EXPECT_EQ(report.result[0].adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash)
                  .adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash),
              url(u"Sorted"_s));
    // Taken literally, Sorted/../x would be this path.
    EXPECT_FALSE(QFile::exists(temp / u"x"_s));
    EXPECT_TRUE(QFile::exists(temp / u"small.bin"_s));
}

TEST_F(OrganizeStepsTest, NamesDifferingInCaseShareAFolderOnlyOnAFoldingVolume)
{
    // The 1-byte a.bin falls into Small and the 2-byte b.bin into SMALL, so the two groups differ
    // in nothing but the letter case of their names.
    const QList<SizeBucket> buckets{{u"Small"_s, std::nullopt, 1}, {u"SMALL"_s, 2, 2}};
    temp.file(u"Stick/a.bin"_s, "1");
    temp.file(u"Stick/b.bin"_s, "12");
    temp.file(u"Disk/a.bin"_s, "1");
    temp.file(u"Disk/b.bin"_s, "12");
    {
        // The folding volume lasts until the end of this block, so the Disk run below is made
        // without it.
        const FoldingVolume stick(temp / u"Stick"_s);
        Preview step = regrouping(Grouping::fileSize, buckets);
        step.destination = url(u"Stick/Sorted"_s);
        const Report report = run({selecting({u"Stick/a.bin"_s, u"Stick/b.bin"_s}), step});
        EXPECT_EQ(report.lines.last(), u"Sorted 2 files into 1 folder by file size"_s);
        // Both files land under the spelling of the first bucket, Small.
        EXPECT_EQ(report.result, urls({u"Stick/Sorted/Small/a.bin"_s, u"Stick/Sorted/Small/b.bin"_s}));
    }
    Preview step = regrouping(Grouping::fileSize, buckets);
    step.destination = url(u"Disk/Sorted"_s);
    const Report report = run({selecting({u"Disk/a.bin"_s, u"Disk/b.bin"_s}), step});
    // Without folding, Small and SMALL are two names and give two folders.
    EXPECT_EQ(report.lines.last(), u"Sorted 2 files into 2 folders by file size"_s);
}

TEST_F(OrganizeStepsTest, RegroupingByDocumentTypeOrContentMovesNothingAndSaysSo)
{
    temp.file(u"a.pdf"_s, "a");
    // Both rounds can use the same a.pdf because neither may move it.
    for (const Grouping by : {Grouping(Grouping::documentType), Grouping(Grouping::content)}) {
        const Report report = run({selecting({u"a.pdf"_s}), regrouping(by), showPrevious()});
        ASSERT_EQ(report.failures.size(), 1);
        EXPECT_TRUE(report.failures[0].endsWith(u" can't follow an earlier step — nothing was sorted."_s));
        // The refused step hands on nothing, although the selection before it held one file. That
        // differs from a step without a destination, which leaves the earlier result standing.
        EXPECT_EQ(report.lines.last(), u"Showing 0 items"_s);
        EXPECT_TRUE(QFile::exists(temp / u"a.pdf"_s));
    }
}

} // namespace
} // namespace tarnwick::Agent
