/*
 * Checks how copying or moving one item becomes a CopyOutcome: its ending, its message, whether
 * the source stays and the identity of what was made. The fixture calls copyOne and copyStep
 * directly, with a throttle that lets reports through and a cancel flag shared by the calls of a
 * test. Refusals by the system are mostly scripted per call and path, and the tests then compare
 * the outcome with the files on disk. The later tests cover what showProgress writes, the
 * background variants run to their end with waitFor, and the question put after a failure.
 */
#include "core/fileops/ItemCopyTask.h"

#include "core/fileops/BatchSteps.h"
#include "core/fileops/FailurePrinting.h"
#include "core/fileops/FileCopierFixture.h"
#include "platform/files/EntryIdentity.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// The engine's reports as they pass a throttle whose clock moves a second at
// every look, so each one passes.
class ItemCopyTaskTest : public FileCopierTest {
protected:
    // Byte counts in the order they passed; cleared between two operations, so that a check speaks
    // of one item only.
    std::vector<qint64> reports;
    qint64 seconds = 0;
    // Declared after reports and seconds, which its two callbacks use, so both exist before it and
    // outlive it.
    ProgressThrottle throttle{[this](qint64 bytes) { reports.push_back(bytes); },
                              [this] { return std::chrono::steady_clock::time_point(std::chrono::seconds(++seconds)); }};
    // Nothing here lowers the flag again, so once raised it stops the later calls of the same test
    // too.
    CancelFlag cancel;

    FileOps::CopyOutcome copyOne(const QString& from, const QString& to, bool move)
    {
        return FileOps::copyOne(url(from), url(to), move, throttle, cancel);
    }

    FileOps::CopyOutcome copyStep(const QString& from, const QString& to, bool move)
    {
        return FileOps::copyStep(url(from), url(to), move, throttle, cancel);
    }

    // The outcome of an item that arrived at `to`, as it is there now.
    FileOps::CopyOutcome arrivedAt(const QString& to, std::optional<QString> message = std::nullopt,
                                   bool sourceStays = false) const
    {
        // The identity is read from the disk at this moment, so call this only after the
        // operation; a match proves that `made` names the entry now standing at `to`.
        return {FileOps::CopyOutcome::Ending::arrived, std::move(message), sourceStays,
                entryIdentity(native(to))};
    }
};

TEST_F(ItemCopyTaskTest, CopyOrMoveThatWorksGivesNoMessageAndReportsItsBytes)
{
    temp.file("src/a.txt", "hello");
    temp.folder("dst");
    const FileOps::CopyOutcome copied = copyOne("src/a.txt", "dst/a.txt", false);
    EXPECT_EQ(copied, arrivedAt("dst/a.txt"));
    EXPECT_TRUE(copied.made.has_value());
    // A copy is a new entry on the disk, so it can't share the identity of the source that still
    // stands beside it.
    EXPECT_NE(copied.made, entryIdentity(native("src/a.txt")));
    EXPECT_EQ(contents("dst/a.txt"), "hello");
    ASSERT_FALSE(reports.empty());
    // “hello” is 5 bytes, so the last report must be the full size, however many came before it.
    EXPECT_EQ(reports.back(), 5);

    reports.clear();
    // Read before the move, because afterwards nothing is left at the old path to read it from.
    const std::optional<EntryIdentity> original = entryIdentity(native("src/a.txt"));
    const FileOps::CopyOutcome moved = copyStep("src/a.txt", "dst/b.txt", true);
    EXPECT_EQ(moved.message, std::nullopt);
    EXPECT_EQ(moved, arrivedAt("dst/b.txt"));
    EXPECT_EQ(moved.made, original) << "a rename keeps the item itself";
    EXPECT_FALSE(exists("src/a.txt"));
    EXPECT_EQ(contents("dst/b.txt"), "hello");
    // The list was cleared after the copy, so this shows that a rename reports the whole size,
    // once.
    EXPECT_EQ(reports, std::vector<qint64>{5});
}

TEST_F(ItemCopyTaskTest, CopyRefusedWithEaccesIsTriedOnceMoreOtherRefusalsAreReportedAtOnce)
{
    const struct {
        int error;
        // How many writes in a row fail before the fault is used up. With EACCES once, the first
        // try fails and the second finds no fault; with EACCES twice, both tries fail and the
        // refusal is reported.
        int times;
        bool copied;
    } cases[] = {
        {EACCES, 1, true},   // the second try, without sharing blocks, works
        {EACCES, 2, false},  // only one second try
        {EPERM, 1, false},
        {EIO, 1, false},
    };
    temp.file("src/a.txt", "hello");
    for (const auto& c : cases) {
        SCOPED_TRACE(errorReason(c.error).toStdString() + " " + std::to_string(c.times));
        // Made anew for each case, so a count that one case didn't use up can't fail a write of
        // the next.
        ScriptedFaults faults;
        faults.fail(Call::write, temp / "dst/a.txt", c.error, c.times);
        temp.folder("dst");
        const FileOps::CopyOutcome outcome = copyOne("src/a.txt", "dst/a.txt", false);
        EXPECT_EQ(outcome.message.has_value(), !c.copied);
        EXPECT_EQ(outcome.ending, c.copied ? FileOps::CopyOutcome::Ending::arrived : FileOps::CopyOutcome::Ending::failed);
        EXPECT_EQ(outcome.made.has_value(), c.copied);
        EXPECT_FALSE(outcome.sourceStays);
        // A failed copy must leave no partial file. Missing and empty files both read as "", so
        // the check of existence below is needed to tell them apart.
        EXPECT_EQ(contents("dst/a.txt"), c.copied ? "hello" : "");
        EXPECT_EQ(exists("dst/a.txt"), c.copied);
        // A copy left here by a case that worked would make the next one fail with EEXIST instead
        // of its scripted error.
        QDir(temp / "dst").removeRecursively();
    }
}

TEST_F(ItemCopyTaskTest, CancelledCopyOrMoveGivesNoMessage)
{
    temp.file("src/a.txt", "hello");
    temp.folder("dst");
    ScriptedFaults faults;
    faults.fail(Call::rename, temp / "src/a.txt", EXDEV); // a move to another volume copies
    // Raised before the first call, so all six calls below find it already set.
    cancel.cancel();
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        // Holds an ending alone, so equality also demands that no message and no made entry are
        // given.
        const FileOps::CopyOutcome stopped{FileOps::CopyOutcome::Ending::cancelled};
        EXPECT_EQ(copyOne("src/a.txt", "dst/a.txt", move), stopped);
        EXPECT_EQ(copyStep("src/a.txt", "dst/a.txt", move), stopped);
        EXPECT_EQ(copyStep("src/a.txt", "dst/a.txt", move).message, std::nullopt);
        EXPECT_EQ(contents("src/a.txt"), "hello");
        EXPECT_FALSE(exists("dst/a.txt"));
    }
}

TEST_F(ItemCopyTaskTest, MoveWhoseOriginalStaysSaysSoAndMarksTheSourceForTheBatch)
{
    temp.file("src/a.txt", "hello");
    temp.folder("dst");
    // Each move crosses to another volume, and the folder of the original
    // will not let it go.
    ScriptedFaults faults;
    // Lays in one pair of faults for each of the two moves. Within a pair, EXDEV on the first
    // rename turns the move into a copy, and EACCES on the next rename of the same path then keeps
    // the original in place.
    for (int move = 0; move < 2; ++move) {
        faults.fail(Call::rename, temp / "src/a.txt", EXDEV, 1);
        faults.fail(Call::rename, temp / "src/a.txt", EACCES, 1);
    }
    // Built by the engine's own type, so the test checks that the sentence is passed on unchanged,
    // not how it is worded.
    const QString message = FileCopier::OriginalStays("a.txt", errorReason(EACCES), false).message();

    const FileOps::CopyOutcome moved = copyOne("src/a.txt", "dst/a.txt", true);
    EXPECT_EQ(moved, arrivedAt("dst/a.txt", message, true));
    EXPECT_EQ(contents("dst/a.txt"), "hello");
    EXPECT_EQ(contents("src/a.txt"), "hello");

    // The merge counts it as a failure whose checked copy is its own.
    const FileOps::CopyOutcome step = copyStep("src/a.txt", "dst/b.txt", true);
    EXPECT_EQ(step.message, message);
    // copyOne gives the same event as arrived with sourceStays set; here it is failed with
    // sourceStays clear, so a caller must not read the two results alike.
    EXPECT_EQ(step.ending, FileOps::CopyOutcome::Ending::failed);
    EXPECT_FALSE(step.sourceStays);
    EXPECT_EQ(step.made, entryIdentity(native("dst/b.txt")));
}

TEST_F(ItemCopyTaskTest, OtherFailuresGiveTheEngineSentence)
{
    temp.file("src/a.txt", "mine");
    temp.file("dst/a.txt", "theirs");
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString message = FileCopier::failureText("a.txt", move, EEXIST);
        // No made entry is given: what stands at the destination was there before, and the outcome
        // must not claim it as its own.
        const FileOps::CopyOutcome failed{FileOps::CopyOutcome::Ending::failed, message};
        EXPECT_EQ(copyOne("src/a.txt", "dst/a.txt", move), failed);
        EXPECT_EQ(copyStep("src/a.txt", "dst/a.txt", move), failed);
        EXPECT_EQ(copyStep("src/a.txt", "dst/a.txt", move).message, message);
        EXPECT_EQ(contents("src/a.txt"), "mine");
        EXPECT_EQ(contents("dst/a.txt"), "theirs");
    }
}

TEST(ItemProgressTest, ShowProgressWritesTheRunningItemAndOnlyWhatChanged)
{
    OperationProgress progress;
    // Counting the signals shows whether a repeated report with equal values is written again.
    int fractionWrites = 0;
    int itemWrites = 0;
    QObject::connect(&progress, &OperationProgress::fractionChanged, [&] { ++fractionWrites; });
    QObject::connect(&progress, &OperationProgress::itemChanged, [&] { ++itemWrites; });
    const auto start = std::chrono::steady_clock::now();

    // The 750 bytes done before this item and its own 250 make 1000 of 2000, so the fraction is
    // 0.5.
    FileOps::showProgress({&progress, 750, 2000, start, "a.jpg", "2 of 3"}, 250);
    EXPECT_DOUBLE_EQ(progress.fraction(), 0.5);
    EXPECT_EQ(progress.item(), "a.jpg");
    EXPECT_EQ(progress.counter(), "2 of 3");
    EXPECT_EQ(progress.detail(), FileCopier::progressText(1000, 2000, 0));

    FileOps::showProgress({&progress, 750, 2000, start, "a.jpg", "2 of 3"}, 250);
    EXPECT_EQ(fractionWrites, 1);
    EXPECT_EQ(itemWrites, 1);

    // Long enough ago for the speed to show.
    FileOps::showProgress({&progress, 0, 40'000'000, start - 10s, "a.jpg", "2 of 3"}, 20'000'000);
    // Half of the bytes in the 10 seconds since the start, which is 2,000,000 bytes a second.
    EXPECT_EQ(progress.detail(), FileCopier::progressText(20'000'000, 40'000'000, 10));
}

TEST_F(ItemCopyTaskTest, BackgroundCopyReportsOnTheMainThreadAndResumesThereWithItsOutcome)
{
    const QByteArray data(8 << 20, 'x');
    temp.file("src/big.bin", data);
    temp.folder("dst");
    OperationProgress progress;
    std::vector<QThread*> writers;
    // Connected without a receiver object, so the lambda runs in whichever thread emits the
    // signal; that is how the writing thread is caught.
    QObject::connect(&progress, &OperationProgress::fractionChanged,
                     [&] { writers.push_back(QThread::currentThread()); });

    // The 1000 bytes done earlier are also part of the total, so the fraction reaches exactly 1
    // when the item is complete and can't pass it.
    const FileOps::ItemReport report{&progress, 1000, data.size() + 1000,
                                     std::chrono::steady_clock::now(), "big.bin", "1 of 2"};
    // waitFor runs an event loop until the task ends, which lets reports sent to the main thread
    // be delivered there meanwhile.
    const FileOps::CopyOutcome copied =
        QCoro::waitFor(FileOps::copyOneInBackground(url("src/big.bin"), url("dst/big.bin"), false, report));
    EXPECT_EQ(copied, arrivedAt("dst/big.bin"));
    EXPECT_EQ(contents("dst/big.bin"), data);
    // The first report always passes, and is shown before the task resumes.
    ASSERT_FALSE(writers.empty());
    for (QThread* writer : writers)
        EXPECT_EQ(writer, QCoreApplication::instance()->thread());
    EXPECT_GT(progress.fraction(), 0);
    EXPECT_LE(progress.fraction(), 1);
    EXPECT_EQ(progress.item(), "big.bin");
    EXPECT_EQ(progress.counter(), "1 of 2");

    // The merge's variant; cancelled through the progress object.
    progress.setCancelled(true);
    EXPECT_EQ(QCoro::waitFor(FileOps::copyStepInBackground(url("src/big.bin"), url("dst/again.bin"), false, report)),
              FileOps::CopyOutcome{FileOps::CopyOutcome::Ending::cancelled});
    EXPECT_FALSE(exists("dst/again.bin"));
    // With the cancel lifted the step runs again, and now meets the big.bin that the first copy
    // made, hence EEXIST.
    progress.setCancelled(false);
    EXPECT_EQ(QCoro::waitFor(FileOps::copyStepInBackground(url("src/big.bin"), url("dst/big.bin"), false, report))
                  .message,
              FileCopier::failureText("big.bin", false, EEXIST));
}

TEST(FailurePromptTest, AsksThroughThePrompterAndStopsWithNobodyToAsk)
{
    // Nobody to ask counts as a no, so a batch stops at the failure instead of running on.
    EXPECT_FALSE(QCoro::waitFor(FileOps::askToContinue(FileOps::Prompter::nobody(), "“a.txt” can't be copied.")));

    ScriptedPrompter prompter;
    // One answer for each question, used in this order.
    prompter.goOn = {true, false};
    for (const bool answer : {true, false})
        EXPECT_EQ(QCoro::waitFor(FileOps::askToContinue(prompter, "“a.txt” can't be copied.")), answer);
    EXPECT_EQ(prompter.failures, (std::vector<QString>(2, "“a.txt” can't be copied.")));
}

} // namespace
