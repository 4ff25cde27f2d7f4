/*
 * Runs whole copies and moves in which a folder meets another of the same name, and checks the
 * files, the questions asked and the journal afterwards. A test lays out src and dst, queues its
 * replies in `answers` and calls run(), whose last argument chooses a move over a copy. Replies
 * are used up in the order of the clashes, so the queue has to follow the order in which the merge
 * visits the files. Folders and journal carry over between runs, so tests that loop reset them at
 * the end of each round.
 */
#include "core/fileops/CopyMoveFixture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Choice = ConflictChoice;

// Folder clashes answered merge, update or ask each, run through the batch.
class FolderMergeRunTest : public CopyMoveTest {
protected:
    // src/P and dst/P share b.txt and c.txt; a.txt and sub/d.txt are new.
    void makeTrees()
    {
        temp.file("src/P/a.txt", "new a");
        temp.file("src/P/b.txt", "new b");
        temp.file("src/P/c.txt", "new c");
        temp.file("src/P/sub/d.txt", "new d");
        temp.file("src/P/.DS_Store", "view settings");
        temp.file("dst/P/b.txt", "old b");
        temp.file("dst/P/c.txt", "old c");
        temp.file("dst/P/x.txt", "x");
        // The times are set once the files are written, as writing would stamp them with the
        // current time.
        setModified("dst/P/b.txt", 0);
        setModified("src/P/b.txt", 1); // newer, but by less than 2 s
        setModified("dst/P/c.txt", 0);
        // Exactly 2 s already counts as newer. Update thus replaces c.txt and keeps b.txt, while
        // merge keeps both.
        setModified("src/P/c.txt", 2);
    }
};

TEST_F(FolderMergeRunTest, MergeAddsWhatIsMissingUpdateAlsoWhatIsTwoSecondsNewer)
{
    for (const Choice mode : {Choice::merge, Choice::update}) {
        const bool update = mode == Choice::update;
        SCOPED_TRACE(update ? "update" : "merge");
        makeTrees();
        answers = {answer(mode)};
        run({"src/P"}, "dst", false);

        EXPECT_EQ(asked.size(), 1u); // the folder clash only
        EXPECT_EQ(read("dst/P/a.txt"), "new a");
        EXPECT_EQ(read("dst/P/sub/d.txt"), "new d");
        EXPECT_EQ(read("dst/P/b.txt"), "old b");
        EXPECT_EQ(read("dst/P/c.txt"), update ? "new c" : "old c");
        EXPECT_EQ(read("dst/P/x.txt"), "x");
        EXPECT_FALSE(has("dst/P/.DS_Store"));
        ASSERT_EQ(journal.entries().size(), 1);
        const JournalEntry entry = journal.entries()[0];
        // Items are journalled in the order of the plan: a.txt, then c.txt if it was replaced,
        // then sub/d.txt. The kept b.txt does not appear.
        QList<Item> expected = items({{"src/P/a.txt", "dst/P/a.txt"}});
        if (update)
            expected += items({{"src/P/c.txt", "dst/P/c.txt"}});
        expected += items({{"src/P/sub/d.txt", "dst/P/sub/d.txt"}});
        EXPECT_EQ(entry.items, expected);
        EXPECT_EQ(entry.replaced.has_value(), update);
        if (update) {
            // `from` is the place where the replaced file stood and `to` is where it lies now,
            // still with its old content.
            EXPECT_EQ((*entry.replaced)[0].from, temp / "dst/P/c.txt");
            EXPECT_EQ(contents(*(*entry.replaced)[0].to), "old c");
        }

        // Undo has to take away what was added and, after an update, bring the old c.txt back.
        EXPECT_EQ(undo(entry), std::nullopt);
        EXPECT_FALSE(has("dst/P/a.txt"));
        EXPECT_EQ(read("dst/P/c.txt"), "old c");
        // The second mode needs untouched trees, and the counts of questions and journal entries
        // would otherwise include the first round.
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
        asked.clear();
    }
}

// Update keeps a file that is less than two seconds older, however the two
// times fall across millisecond boundaries.
TEST_F(FolderMergeRunTest, UpdateComparesTimesToTheNanosecond)
{
    const struct {
        long oldNanoseconds; // after second 0
        qint64 newSeconds;
        long newNanoseconds;
        bool replaced;
    } cases[] = {
        {999'900'000, 2, 999'000'000, false}, // 1.9991 s newer
        {999'900'000, 2, 999'900'000, true},  // 2 s newer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced ? "2 s newer" : "1.9991 s newer");
        temp.file("src/P/e.txt", "new e");
        temp.file("dst/P/e.txt", "old e");
        setModifiedTime(temp / "dst/P/e.txt", 0, c.oldNanoseconds);
        setModifiedTime(temp / "src/P/e.txt", c.newSeconds, c.newNanoseconds);
        answers = {answer(Choice::update)};
        run({"src/P"}, "dst", false);

        EXPECT_EQ(read("dst/P/e.txt"), c.replaced ? "new e" : "old e");
        // e.txt is the only file, so keeping it means nothing was done and the journal gets no
        // entry.
        EXPECT_EQ(journal.entries().size(), c.replaced ? 1 : 0);
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
    }
}

TEST_F(FolderMergeRunTest, AskEachAsksPerFileAndAnAnswerForAllCoversLaterMerges)
{
    makeTrees();
    temp.file("src/Q/b.txt", "new qb");
    temp.file("dst/Q/b.txt", "old qb");
    // The second argument makes a reply stand for all later clashes of its kind. Ask each answers
    // for P and Q, keep both for P/b.txt alone, and replace for P/c.txt and then for Q/b.txt.
    answers = {answer(Choice::askEach, true), answer(Choice::keepBoth),
               answer(Choice::replace, true)};
    run({"src/P", "src/Q"}, "dst", false);

    ASSERT_EQ(asked.size(), 3u); // P, then b.txt and c.txt inside it; Q is covered
    EXPECT_TRUE(asked[0].isFolder);
    EXPECT_EQ(asked[1].dst, url("dst/P/b.txt"));
    EXPECT_FALSE(asked[1].isFolder);
    EXPECT_EQ(asked[2].dst, url("dst/P/c.txt"));
    EXPECT_EQ(read("dst/P/b.txt"), "old b");
    EXPECT_EQ(read("dst/P/b 2.txt"), "new b");
    EXPECT_EQ(read("dst/P/c.txt"), "new c");
    EXPECT_EQ(read("dst/Q/b.txt"), "new qb");
    ASSERT_EQ(journal.entries().size(), 1);
    // The two are P/c.txt and Q/b.txt. Keeping both gave the new b.txt a free name and replaced
    // nothing.
    EXPECT_EQ(journal.entries()[0].replaced->size(), 2);
}

TEST_F(FolderMergeRunTest, MergingMoveLeavesNoEmptiedSourceFoldersBehind)
{
    makeTrees();
    temp.file("src/P/sub/.DS_Store", "view settings");
    temp.folder("src/P/empty");
    temp.file("src/P/kept/.hidden", "mine");
    answers = {answer(Choice::merge)};
    // After the move, sub holds only its .DS_Store and is removed. P keeps its own .DS_Store,
    // since b.txt and c.txt still lie there.
    run({"src/P"}, "dst", true);

    // b.txt and c.txt were kept at the destination, so their originals stay.
    EXPECT_EQ(QDir(temp / "src/P").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".DS_Store", "b.txt", "c.txt"}));
    EXPECT_EQ(read("dst/P/kept/.hidden"), "mine");
    EXPECT_TRUE(QFileInfo(temp / "dst/P/empty").isDir());
    EXPECT_FALSE(has("dst/P/sub/.DS_Store"));

    // Here nothing is kept: once a.txt has moved, only the .DS_Store is left and the source folder
    // itself has to go.
    temp.file("src/R/a.txt");
    temp.file("src/R/.DS_Store");
    temp.folder("dst/R");
    answers = {answer(Choice::merge)};
    run({"src/R"}, "dst", true);
    EXPECT_FALSE(has("src/R"));
}

TEST_F(FolderMergeRunTest, FailedStepGetsWhatItReplacedBackFromTheTrash)
{
    makeTrees();
    // Makes writing the new c.txt fail, at a point where the old one has already gone to the trash
    // to make room.
    FaultHook faults(FaultHook::failing(Call::write, temp / "dst/P/c.txt", EIO));
    answers = {answer(Choice::update)};
    goOn = {true};
    run({"src/P"}, "dst", false);

    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith("c.txt: "));
    EXPECT_EQ(read("dst/P/c.txt"), "old c");
    EXPECT_EQ(read("dst/P/sub/d.txt"), "new d"); // Continue went on
    // An empty trash shows that the old c.txt was moved back and not copied.
    EXPECT_TRUE(QDir(homeTrash() + "/files").isEmpty());
    ASSERT_EQ(journal.entries().size(), 1);
    // A replacement that was taken back is not journalled, so undo has nothing to restore for it.
    EXPECT_FALSE(journal.entries()[0].replaced.has_value());
}

TEST_F(FolderMergeRunTest, StopInsideAMergeEndsTheBatch)
{
    makeTrees();
    temp.file("src/z.txt");
    // Stop answers the clash at b.txt. By then a.txt has been copied and stays in the journal,
    // while c.txt and the separate item z.txt are not reached.
    answers = {answer(Choice::askEach), answer(Choice::stop)};
    run({"src/P", "src/z.txt"}, "dst", false);
    EXPECT_EQ(read("dst/P/a.txt"), "new a");
    EXPECT_EQ(read("dst/P/c.txt"), "old c");
    EXPECT_FALSE(has("dst/z.txt"));
    EXPECT_LT(progress.fraction(), 1.0);
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].items, items({{"src/P/a.txt", "dst/P/a.txt"}}));
}

} // namespace
