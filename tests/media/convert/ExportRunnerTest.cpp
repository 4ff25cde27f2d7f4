/*
 * Drives runExport() with a scripted session and checks the outcome it reports, whether the output
 * file is kept or discarded, and how often progress and the cancel query are called. The session's
 * exportToEnd() blocks while the runner goes on asking, so state read during the export is atomic.
 * A test sets the script first, then runs the export and reads the session's counters afterwards.
 * Times in steps of 50 ms are set against the runner's 200 ms rhythm, so counts are checked as
 * ranges.
 */
#include "media/convert/ExportRunner.h"

#include "core/jobs/CancelFlag.h"
#include "support/TempFolder.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::MediaConvert {
namespace {

using Status = MediaExportSession::Status;

// A session whose export is scripted: it writes its output, then ends in
// `ending` at once, or when cancelled, or after `steps` steps of 50 ms.
class FakeSession final : public MediaExportSession {
public:
    // endsCancelled reports a cancellation nobody asked for; waitsForCancel blocks until
    // cancelExport() is called.
    enum class Ending { completes, fails, endsCancelled, waitsForCancel };

    FakeSession(QString output, Ending ending) : output_(std::move(output)), ending_(ending) {}

    // The script has to be complete before runExport() is called, because these members are read
    // without a lock while the export runs.
    int steps = 0;
    std::optional<QString> failure;
    std::function<void()> beforeEnd;  // run just before the export ends

    Status status() const override { return status_; }
    double progress() const override { return progress_; }
    std::optional<QString> error() const override { return failure; }
    std::optional<QUrl> outputURL() const override { return QUrl::fromLocalFile(output_); }

    void exportToEnd() override
    {
        started = true;
        status_ = Status::exporting;
        // The file is written before the ending is decided, so a failed or cancelled export leaves
        // something behind for the runner to remove.
        QFile file(output_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a film");
        file.close();
        for (int step = 1; step <= steps && !cancelled_; ++step) {
            std::this_thread::sleep_for(50ms);
            progress_ = double(step) / steps;
        }
        if (ending_ == Ending::waitsForCancel) {
            std::unique_lock hold(lock_);
            // The condition is tested before sleeping, so a cancellation that came earlier is not
            // missed. The limit of 10 s keeps a failing test from hanging.
            EXPECT_TRUE(wake_.wait_for(hold, 10s, [this] { return cancelled_.load(); }));
        }
        if (beforeEnd)
            beforeEnd();
        // A cancellation outweighs the scripted ending. If the wait above runs out, the flag is
        // still false and waitsForCancel ends as failed.
        status_ = cancelled_ ? Status::cancelled
            : ending_ == Ending::completes ? Status::completed
            : ending_ == Ending::endsCancelled ? Status::cancelled
                                              : Status::failed;
    }

    void cancelExport() override
    {
        cancels++;
        {
            // The flag is atomic, but it is still set under the lock: otherwise the wake-up could
            // fall between the waiter's test of the flag and its sleep, and be lost.
            const std::lock_guard hold(lock_);
            cancelled_ = true;
        }
        wake_.notify_all();
    }

    void discardOutput() override
    {
        discards++;
        QFile::remove(output_);
    }

    qint64 estimatedOutputLength() const override { return 12'345; }

    std::atomic_bool started = false;
    std::atomic_int cancels = 0;
    std::atomic_int discards = 0;

private:
    QString output_;
    Ending ending_;
    std::atomic<Status> status_ = Status::waiting;
    std::atomic<double> progress_ = 0;
    std::atomic_bool cancelled_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
};

using Ending = FakeSession::Ending;

class ExportRunnerTest : public test::TempFolderTest {
protected:
    QString output() const { return temp / u"clip.mp4"_s; }
};

TEST_F(ExportRunnerTest, ACancellationAskedForBeforeTheStartTouchesNothing)
{
    // The output path already holds a file the export did not write, so a discard here would
    // destroy it.
    const QString existing = temp.file(u"clip.mp4"_s, "the user's film");
    FakeSession session(existing, Ending::completes);
    int asked = 0;
    // The query says yes to its first question, so the runner must return before it starts or
    // discards anything.
    EXPECT_EQ(runExport(session, {}, [&] { return ++asked > 0; }), ExportOutcome::cancelled());
    EXPECT_FALSE(session.started);
    EXPECT_EQ(session.discards, 0);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the user's film");
}

TEST_F(ExportRunnerTest, ACompletedExportIsFinishedAndKeepsItsOutput)
{
    FakeSession session(output(), Ending::completes);
    session.steps = 12;
    // Guards the list, as the readings may arrive on a thread other than the test's.
    std::mutex lock;
    std::vector<double> seen;
    const auto progress = [&](double value) {
        const std::lock_guard hold(lock);
        seen.push_back(value);
    };
    EXPECT_EQ(runExport(session, progress, [] { return false; }), ExportOutcome::finished());
    EXPECT_TRUE(QFile::exists(output()));
    EXPECT_EQ(session.discards, 0);
    // 600 ms of export, read every 200 ms: a first reading at the start,
    // a few more, never faster than five a second.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ExportRunnerTest, CancellingWhileExportingLeavesNoFile)
{
    FakeSession session(output(), Ending::waitsForCancel);
    std::atomic_int asked = 0;
    // Says yes from its third question on, while the export waits.
    const auto outcome = runExport(session, [](double) {}, [&] { return ++asked >= 3; });
    EXPECT_EQ(outcome, ExportOutcome::cancelled());
    // The query goes on saying yes after the third question, yet the session must be told once.
    EXPECT_EQ(session.cancels, 1);
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(ExportRunnerTest, AnExportThatCompletesAsTheQueryTurnsIsCancelledAndRemoved)
{
    FakeSession session(output(), Ending::completes);
    std::atomic_bool turned = false;
    // The query turns after the export's work but before its status is set. The session completes,
    // so the runner has to ask once more at the end to notice.
    session.beforeEnd = [&] { turned = true; };
    EXPECT_EQ(runExport(session, {}, [&] { return turned.load(); }), ExportOutcome::cancelled());
    EXPECT_EQ(session.status(), Status::completed);
    // There was nothing left to stop, so the finished file is discarded without a call to
    // cancelExport().
    EXPECT_EQ(session.cancels, 0);
    EXPECT_EQ(session.discards, 1);
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(ExportRunnerTest, AFailedExportSaysWhyOrThatItFailed)
{
    // This session gives no error text, so the general one is used; the second session's own text
    // is passed on unchanged.
    FakeSession silent(output(), Ending::fails);
    EXPECT_EQ(runExport(silent, {}, [] { return false; }), ExportOutcome::failed(u"export failed"_s));
    EXPECT_FALSE(QFile::exists(output()));

    FakeSession told(output(), Ending::fails);
    told.failure = u"No space left on device"_s;
    EXPECT_EQ(runExport(told, {}, [] { return false; }), ExportOutcome::failed(u"No space left on device"_s));
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(ExportRunnerTest, ASessionThatEndsCancelledOnItsOwnIsCancelled)
{
    FakeSession session(output(), Ending::endsCancelled);
    // The query says no throughout, so the outcome can come from the session's status alone.
    EXPECT_EQ(runExport(session, {}, [] { return false; }), ExportOutcome::cancelled());
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(ExportRunnerTest, WithoutAProgressFunctionOnlyTheQueryIsAsked)
{
    FakeSession session(output(), Ending::completes);
    session.steps = 10;
    std::atomic_int asked = 0;
    // The query counts its calls and never says yes, as the counter does not go below zero.
    EXPECT_EQ(runExport(session, {}, [&] { return ++asked < 0; }), ExportOutcome::finished());
    // Before the start, every 200 ms of the 500 ms run, and at the end.
    EXPECT_GE(asked, 3);
    EXPECT_LE(asked, 6);
}

TEST_F(ExportRunnerTest, TheJobsFlagStopsTheFormWithoutAQuery)
{
    CancelFlag job;
    FakeSession session(output(), Ending::waitsForCancel);
    // The flag is raised from another thread because runExport() blocks this one. After 300 ms the
    // export is waiting, well inside its limit of 10 s.
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        job.cancel();
    });
    EXPECT_EQ(runExport(session, {}, job), ExportOutcome::cancelled());
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    stopper.join();
    EXPECT_EQ(session.cancels, 1);
    EXPECT_FALSE(QFile::exists(output()));

    // The counterpart: a flag nobody raises lets the export finish.
    CancelFlag untouched;
    FakeSession finishing(output(), Ending::completes);
    EXPECT_EQ(runExport(finishing, {}, untouched), ExportOutcome::finished());
    EXPECT_EQ(estimatedOutputLength(finishing), 12'345);
}

} // namespace
} // namespace tarnwick::MediaConvert
