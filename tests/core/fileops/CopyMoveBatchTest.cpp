/*
 * Runs copy and move batches on real files in a temporary tree, then checks what lies on disk,
 * what was asked, what the journal holds and how the progress ended. A test lays out its files,
 * queues the scripted answers, and calls run, which blocks until the batch is over. Answers have
 * to be queued before run, because the batch takes them in order while it works. The journal, the
 * progress and the lists of questions live as long as the test, so tests that loop over cases
 * clear or rebuild what the next round would otherwise inherit.
 */
#include "core/fileops/CopyMoveFixture.h"

#include "core/recordings/StudioTrack.h"
#include "core/recordings/TrackFolder.h"
#include "support/BindMount.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Choice = ConflictChoice;

class CopyMoveBatchTest : public CopyMoveTest {};

TEST_F(CopyMoveBatchTest, EmptyListStartsNothingAndRecordsNothing)
{
    // The generation still being 0 shows that the batch returned before it began an operation, not
    // that it began one and ended it at once.
    EXPECT_TRUE(run({}, "dst", false).isEmpty());
    EXPECT_EQ(progress.generation(), 0);
    EXPECT_FALSE(progress.isRunning());
    EXPECT_TRUE(journal.entries().isEmpty());
}

// A copy into the item's own folder is not treated as a clash: it gets a free name and is
// journaled as a duplicate, without a question.
TEST_F(CopyMoveBatchTest, CopyIntoItsOwnFolderMakesADuplicateAMoveThereDoesNothing)
{
    temp.file("dst/a.txt", "mine");
    run({"dst/a.txt"}, "dst", false);
    EXPECT_EQ(read("dst/a (copy).txt"), "mine");
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].kind, Kind::duplicate);
    EXPECT_EQ(journal.entries()[0].items, items({{"dst/a.txt", "dst/a (copy).txt"}}));

    // The trailing slash checks that "dst/" is still recognised as the folder the item is already
    // in. The journal keeps its single entry from the copy above, so the move added none.
    run({"dst/a.txt"}, "dst/", true);
    EXPECT_EQ(QDir(temp / "dst").entryList(QDir::Files), QStringList({"a (copy).txt", "a.txt"}));
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(prompts.empty());
}

// The same folder is reachable under two paths here, so comparing path text would take dst and
// mirror for different folders and find a clash on a.txt.
TEST_F(CopyMoveBatchTest, CopyIntoItsOwnFolderMountedElsewhereMakesADuplicate)
{
    temp.file("dst/a.txt", "mine");
    temp.folder("mirror");
    const BindMount mirror(temp / "dst", temp / "mirror");
    if (!mirror.mounted())
        GTEST_SKIP() << "bind mounts are not permitted here";

    run({"dst/a.txt"}, "mirror", false);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(read("dst/a (copy).txt"), "mine");
    EXPECT_EQ(read("dst/a.txt"), "mine");
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].kind, Kind::duplicate);

    // A move through the mirror has to be seen as a move to where the item already is. Treating it
    // as a clash with itself could end in the file replacing itself.
    run({"dst/a.txt"}, "mirror", true);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(QDir(temp / "dst").entryList(QDir::Files), QStringList({"a (copy).txt", "a.txt"}));
    EXPECT_EQ(journal.entries().size(), 1);
}

TEST_F(CopyMoveBatchTest, CounterShowsEachItemOfSeveralAndTheBarEndsFull)
{
    // A single item gives no counter text at all; with two items the counter is sent once for
    // each, as "1 of 2" and then "2 of 2".
    const struct {
        QStringList items;
        std::vector<QString> counters;
    } cases[] = {
        {{"src/one.txt"}, {}},
        {{"src/one.txt", "src/two.txt"}, {"1 of 2", "2 of 2"}},
    };
    temp.file("src/one.txt");  // sizes of 0 and 1 byte: the bar divides by 1
    temp.file("src/two.txt", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.join(", ").toStdString());
        std::vector<QString> counters;
        // The lambda writes to this round's own vector by reference, so it is disconnected below
        // before that vector goes out of scope.
        const auto connection = QObject::connect(&progress, &OperationProgress::counterChanged,
                                                 [&](const QString& counter) { counters.push_back(counter); });
        temp.folder("dst");
        run(c.items, "dst", false);
        QObject::disconnect(connection);
        EXPECT_EQ(counters, c.counters);
        // QDir counts "." and ".." as well, hence the 2: two copied items give a count of 4.
        EXPECT_EQ(QDir(temp / "dst").count(), uint(c.items.size()) + 2);
        EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
        EXPECT_FALSE(progress.isRunning());
        // Without this the second round would meet one.txt from the first and ask about a clash
        // that has no scripted answer.
        QDir(temp / "dst").removeRecursively();
    }
}

// The destination src/F/sub lies inside the first item, src/F. That item is refused with a prompt,
// and the answer decides whether x.txt is still copied.
TEST_F(CopyMoveBatchTest, IntoItselfAsksAndContinueGoesOnWithTheNextItem)
{
    temp.file("src/F/inner.txt");
    temp.file("src/x.txt", "x");
    temp.folder("src/F/sub");
    for (const bool continues : {false, true}) {
        SCOPED_TRACE(continues ? "Continue" : "Stop");
        // The prompter goes on collecting prompts from batch to batch, so the list is emptied to
        // let the comparison below see one round only.
        prompts.clear();
        goOn = {continues};
        run({"src/F", "src/x.txt"}, "src/F/sub", false);
        EXPECT_EQ(prompts, std::vector<QString>{"Can’t copy “F” into itself."});
        EXPECT_EQ(has("src/F/sub/x.txt"), continues);
        EXPECT_FALSE(has("src/F/sub/F"));
        // The bar is full exactly when the batch went on to its end; after Stop it stays short of
        // 1.
        EXPECT_EQ(progress.fraction() == 1.0, continues);
    }
    // This covers both rounds: the stopped one journaled nothing, and the continued one lists
    // x.txt but not the refused folder.
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].items, items({{"src/x.txt", "src/F/sub/x.txt"}}));
}

// Under this policy a taken file name gets a number without a question, while a folder clash is
// still put to the user. Only one answer is queued, so a second question would fail the test.
TEST_F(CopyMoveBatchTest, KeepBothPolicyNumbersTakenFileNamesUnaskedButAsksAboutFolders)
{
    temp.file("src/Report.pdf", "new");
    temp.file("src/Photos/p.jpg", "new");
    temp.file("src/Tool.app/bin", "new");
    temp.file("dst/Report.pdf", "old");
    temp.file("dst/Photos/p.jpg", "old");
    temp.file("dst/Tool.app/bin", "old");
    answers = {answer(Choice::keepBoth)};

    const FileOps::Renames renames =
        run({"src/Report.pdf", "src/Photos", "src/Tool.app"}, "dst", false, NameConflicts::keepBoth);

    // Each pair is the old name and the name it was given. The number goes before the extension,
    // as in "Report 2.pdf" and "Tool 2.app", and at the end of a plain folder name.
    EXPECT_EQ(renames, (FileOps::Renames{{"Report.pdf", "Report 2.pdf"}, {"Photos", "Photos 2"},
                                         {"Tool.app", "Tool 2.app"}}));
    ASSERT_EQ(asked.size(), 1u); // the folder; a package is a file here
    EXPECT_TRUE(asked[0].isFolder);
    EXPECT_EQ(asked[0].dst, url("dst/Photos"));
    EXPECT_EQ(read("dst/Report 2.pdf"), "new");
    EXPECT_EQ(read("dst/Photos 2/p.jpg"), "new");
    EXPECT_EQ(read("dst/Tool 2.app/bin"), "new");
    EXPECT_EQ(read("dst/Report.pdf"), "old");
}

// The new name is reported even though its copy failed, so a caller can't take an entry in the
// result as proof that the file exists. The half-made file is gone and nothing is journaled.
TEST_F(CopyMoveBatchTest, KeepBothNameStaysInTheResultWhenItsCopyFails)
{
    temp.file("src/a.txt", "new");
    temp.file("dst/a.txt", "old");
    // The fault is tied to the numbered path, so it strikes only if the batch really writes to "a
    // 2.txt".
    FaultHook faults(FaultHook::failing(Call::write, temp / "dst/a 2.txt", EIO));
    EXPECT_EQ(run({"src/a.txt"}, "dst", false, NameConflicts::keepBoth),
              (FileOps::Renames{{"a.txt", "a 2.txt"}}));
    EXPECT_FALSE(has("dst/a 2.txt"));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith("a.txt: "));
    EXPECT_TRUE(journal.entries().isEmpty());
}

// Merge and askEach make sense only for folders; given for a file they leave the old one in place.
// Update replaces only when the source is at least 2 seconds newer: 1 second keeps "old", 2
// seconds gives "new".
TEST_F(CopyMoveBatchTest, FileClashAnsweredWithAFolderAnswerIsSkippedAndUpdateNeedsTwoSeconds)
{
    const struct {
        const char* name;
        Choice choice;
        qint64 newerBy;
        bool replaced;
    } cases[] = {
        {"merge", Choice::merge, 10, false},
        {"askEach", Choice::askEach, 10, false},
        {"update, 1 s newer", Choice::update, 1, false},
        {"update, 2 s newer", Choice::update, 2, true},
        {"update, older", Choice::update, -5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.file("src/a.txt", "new");
        temp.file("dst/a.txt", "old");
        // Both times are set after the files are written, since writing would reset them. With the
        // destination at 0, the gap between the two is exactly newerBy.
        setModified("dst/a.txt", 0);
        setModified("src/a.txt", c.newerBy);
        answers = {answer(c.choice)};
        run({"src/a.txt"}, "dst", false);
        EXPECT_EQ(read("dst/a.txt"), c.replaced ? "new" : "old");
        // A skipped file leaves no journal entry, so the expected count is 1 or 0. It holds per
        // round because the journal is cleared right after.
        EXPECT_EQ(journal.entries().size(), c.replaced ? 1 : 0);
        journal.clear();
    }
}

// A clash counts as a folder clash only if both sides are real folders, since that is the case in
// which merging is possible.
TEST_F(CopyMoveBatchTest, OnlyTwoRealFoldersMakeAFolderClash)
{
    temp.file("src/x", "file");
    temp.folder("dst/x");
    temp.folder("elsewhere/L");
    temp.folder("src2");
    // The source L is a link whose target is a folder, while dst/L is a real folder. A check that
    // followed links would see two folders here.
    ASSERT_TRUE(QFile::link(temp / "elsewhere/L", temp / "src2/L"));
    temp.folder("dst/L");
    answers = {answer(Choice::skip), answer(Choice::skip)};
    run({"src/x", "src2/L"}, "dst", false);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].isFolder); // a file meeting a folder
    EXPECT_FALSE(asked[1].isFolder); // a link to a folder is never merged
}

// Checks the whole circle for a copy and for a move: the old file goes to the Trash, the journal
// remembers where, and undo uses that to restore it.
TEST_F(CopyMoveBatchTest, ReplacedItemGoesToTheTrashIsJournaledAndUndoBringsEverythingBack)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        temp.file("src/a.txt", "new");
        temp.file("src/Sub/b.txt", "b");
        temp.file("dst/a.txt", "old");
        answers = {answer(Choice::replace)};
        // Only a.txt meets an existing name, so one queued answer is enough; Sub has nothing in
        // its way.
        run({"src/a.txt", "src/Sub"}, "dst", move);

        EXPECT_EQ(read("dst/a.txt"), "new");
        EXPECT_EQ(read("dst/Sub/b.txt"), "b");
        EXPECT_EQ(has("src/a.txt"), !move);
        ASSERT_EQ(journal.entries().size(), 1);
        // The entry is copied out of the journal, because undo is given the journal as well and
        // the entry has to stay usable meanwhile.
        const JournalEntry entry = journal.entries()[0];
        EXPECT_EQ(entry.kind, move ? Kind::move : Kind::copy);
        EXPECT_EQ(entry.items, items({{"src/a.txt", "dst/a.txt"}, {"src/Sub", "dst/Sub"}}));
        ASSERT_TRUE(entry.replaced);
        ASSERT_EQ(entry.replaced->size(), 1);
        // For a replaced item, "from" is the place it was taken from and "to" is where it now lies
        // in the Trash.
        EXPECT_EQ((*entry.replaced)[0].from, temp / "dst/a.txt");
        EXPECT_EQ(contents(*(*entry.replaced)[0].to), "old");

        EXPECT_EQ(undo(entry), std::nullopt);
        EXPECT_EQ(read("dst/a.txt"), "old");
        EXPECT_FALSE(has("dst/Sub"));
        // After a copy the source was there all along; after a move this shows that undo carried
        // it back.
        EXPECT_EQ(read("src/a.txt"), "new");
        EXPECT_EQ(read("src/Sub/b.txt"), "b");
        // Empties the tree and makes its root again, so the move round starts without leftovers of
        // the copy round.
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
    }
}

// Moving top/Docs/Docs into top clashes with top/Docs, which is its own parent. Putting that
// folder aside would take the moved item along with it, so the batch refuses although the answer
// was to replace.
TEST_F(CopyMoveBatchTest, FolderHoldingTheItemBeingMovedIsNotReplaced)
{
    temp.file("top/Docs/Docs/a.txt", "a");
    answers = {answer(Choice::replace)};
    run({"top/Docs/Docs"}, "top", true);
    EXPECT_EQ(prompts, std::vector<QString>{
                           "“Docs” can’t be replaced because it contains “Docs”, the item you’re moving."});
    EXPECT_EQ(read("top/Docs/Docs/a.txt"), "a");
    EXPECT_TRUE(journal.entries().isEmpty());
}

// The clash on 2.txt is the point where both rounds end. In each, 1.txt has already moved and
// stays journaled, and 3.txt is not touched; only the state of the bar differs.
TEST_F(CopyMoveBatchTest, StopEndsAtOnceCancelEndsBeforeTheNextItemWithTheBarFull)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "stop");
        temp.file("src/1.txt", "1");
        temp.file("src/2.txt", "2");
        temp.file("src/3.txt", "3");
        temp.file("dst/2.txt", "old");
        // This cancels while the question is still open, and the Skip answer comes after it. The
        // script is assigned anew each round because the lambda refers to that round's variable.
        whileAsking = [&](const ConflictQuestion&) {
            if (cancel)
                progress.setCancelled(true);
        };
        answers = {answer(cancel ? Choice::skip : Choice::stop)};
        run({"src/1.txt", "src/2.txt", "src/3.txt"}, "dst", true);

        EXPECT_FALSE(has("src/1.txt"));
        EXPECT_EQ(read("dst/2.txt"), "old");
        EXPECT_TRUE(has("src/3.txt"));
        EXPECT_FALSE(has("dst/3.txt"));
        EXPECT_EQ(progress.fraction() == 1.0, cancel);
        EXPECT_FALSE(progress.isRunning());
        ASSERT_EQ(journal.entries().size(), 1);
        EXPECT_EQ(journal.entries()[0].items, items({{"src/1.txt", "dst/1.txt"}}));
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
    }
}

// Side tracks lie in one common folder under a key made from the video's URL. Moving the video
// changes that key, so the tracks have to be renamed with it or they would no longer be found.
TEST_F(CopyMoveBatchTest, MovedVideoTakesItsSideTracksAlongAndUndoBringsThemBack)
{
    temp.file("src/take.mov", "video");
    temp.file("src/notes.txt", "text");
    temp.folder("dst");
    const QString tracks = FileOps::trackFolder().toLocalFile();
    const auto track = [&](const QString& relative, const char* suffix) {
        return tracks + u'/' + StudioTrack::key(url(relative)) + QLatin1StringView(suffix);
    };
    QDir().mkpath(tracks);
    // Each track holds its own suffix as content, so the checks below can tell which file ended up
    // under which name.
    for (const char* suffix : {".json", ".camera.mov"}) {
        QFile file(track("src/take.mov", suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(suffix);
    }

    // The text file has no tracks and shares the batch, so an item without tracks must not upset
    // the move.
    run({"src/take.mov", "src/notes.txt"}, "dst", true);
    EXPECT_FALSE(exists(track("src/take.mov", ".json")));
    EXPECT_EQ(contents(track("dst/take.mov", ".json")), ".json");
    EXPECT_EQ(contents(track("dst/take.mov", ".camera.mov")), ".camera.mov");

    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(undo(journal.entries()[0]), std::nullopt);
    EXPECT_EQ(read("src/take.mov"), "video");
    EXPECT_EQ(contents(track("src/take.mov", ".json")), ".json");
    EXPECT_FALSE(exists(track("dst/take.mov", ".camera.mov")));
}

TEST_F(CopyMoveBatchTest, ProgressReachesTheDisplayAtMostFifteenTimesASecond)
{
    temp.file("src/big.bin", QByteArray(16 << 20, 'x'));
    temp.folder("dst");
    // Small, slow transfers make the engine report thousands of times over
    // several throttle periods.
    struct SmallTransfers : FaultHook {
        std::atomic<int> transfers = 0;
        qint64 transferLimit(const QString&) override
        {
            // At 4096 bytes a transfer, 16 MiB takes at least 4096 transfers. With 100
            // microseconds of sleep in each, the copy lasts at least 0.4 seconds, about six
            // periods of a fifteenth of a second.
            ++transfers;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 4096;
        }
    } faults;
    int detailWrites = 0;
    QObject::connect(&progress, &OperationProgress::detailChanged, [&] { ++detailWrites; });

    // The limit is worked out from the measured time, so a slow machine raises it instead of
    // failing the test.
    const auto begun = std::chrono::steady_clock::now();
    run({"src/big.bin"}, "dst", false);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begun;

    EXPECT_EQ(read("dst/big.bin").size(), 16 << 20);
    // Besides the throttled reports: the item's empty detail and the end's.
    const int allowed = 2 + int(std::ceil(elapsed.count() * 15)) + 1;
    // For a copy of 0.41 seconds, 0.41 * 15 is 6.15, rounded up to 7, so 2 + 7 + 1 = 10 updates
    // are allowed.
    EXPECT_LE(detailWrites, allowed);
    // Shows that there was something to hold back: the limit above would also be met by a copy
    // that hardly reported at all.
    EXPECT_GT(faults.transfers.load(), detailWrites);
}

} // namespace

// Both videos have tracks, and the new video takes over the old one's URL and so its key. The old
// tracks have to follow the old video to its Trash path first, or the new ones would land on top
// of them.
TEST_F(CopyMoveBatchTest, AReplacedRecordingKeepsItsSideTracks)
{
    temp.file("src/take.mov", "new video");
    temp.file("dst/take.mov", "old video");
    const QString tracks = FileOps::trackFolder().toLocalFile();
    const auto track = [&](const QUrl& video) {
        return tracks + u'/' + StudioTrack::key(video) + QStringLiteral(".json");
    };
    QDir().mkpath(tracks);
    for (const auto& [video, edits] : {std::pair{"src/take.mov", "new edits"}, {"dst/take.mov", "old edits"}}) {
        QFile file(track(url(video)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(edits);
    }

    answers = {answer(Choice::replace)};
    run({"src/take.mov"}, "dst", true);
    EXPECT_EQ(contents(track(url("dst/take.mov"))), "new edits");
    ASSERT_EQ(journal.entries().size(), 1);
    const JournalEntry entry = journal.entries()[0];
    // All three conditions are checked before the Trash path is dereferenced below.
    ASSERT_TRUE(entry.replaced && entry.replaced->size() == 1 && (*entry.replaced)[0].to);
    EXPECT_EQ(contents(track(QUrl::fromLocalFile(*(*entry.replaced)[0].to))), "old edits");

    // Undo has to shift two sets of tracks: the new ones back to the source's key, and the old
    // ones from the Trash path's key to the destination's.
    EXPECT_EQ(undo(entry), std::nullopt);
    EXPECT_EQ(read("dst/take.mov"), "old video");
    EXPECT_EQ(contents(track(url("dst/take.mov"))), "old edits");
    EXPECT_EQ(contents(track(url("src/take.mov"))), "new edits");
}
