/*
 * Checks when a local transfer out of a cloud folder waits for placeholders, when it starts at
 * once and what ends the wait. The tests mark files as dataless in the provider, start the
 * transfer and, where it waits, move the fixture's clock by hand, so the fifteen-second limit
 * costs no real time. The files are on disk with their content throughout: dataless is only what
 * the provider says, so a transfer can succeed with the mark still set. Test and state share the
 * provider, whose mutex lets the answers change while a transfer runs.
 */
#include "core/jobs/OperationProgress.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "state/FolderStateFixture.h"
#include "state/disks/Disks.h"
#include "state/transfers/TransferCommands.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// A provider whose placeholders the test names; downloads are accepted and
// never finish unless the test says so.
class TestPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    bool isDataless(const QUrl& file) const override
    {
        const std::lock_guard guard(lock);
        // Counted under the lock and before the answer, so a file that is not dataless counts as
        // looked at too.
        ++asked;
        return dataless.contains(file);
    }
    std::optional<CloudSync::FileState> state(const QUrl&) const override
    {
        const std::lock_guard guard(lock);
        return CloudSync::FileState{0, false, active, std::nullopt};
    }
    bool startDownload(const QUrl&) const override { return true; }

    void setDataless(const QUrl& file, bool on)
    {
        const std::lock_guard guard(lock);
        if (on)
            dataless.insert(file);
        else
            dataless.remove(file);
    }

    mutable std::mutex lock;
    QSet<QUrl> dataless;
    bool active = false;
    mutable int asked = 0; // how often a file was looked at
};

// The wait for cloud placeholders before a local transfer, on a cloud disk
// in the home folder, a test provider and the test's clock.
class TransferCloudWaitTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        dropbox = home.folder().folder("Dropbox");
        home.folder().file("Dropbox/one.txt", "1");
        home.folder().file("Dropbox/two.txt", "2");
        home.folder().folder("Dropbox/inside");
        temp.folder("dst");
        // The folder has to exist before this refresh, and the disk may show up only later. A
        // transfer started before that would find its sources on no cloud disk and would not wait.
        state().disks().refreshCloudAndServerDisks();
        ASSERT_TRUE(spinUntil([&] { return state().disks().cloudDisks().size() == 1; }));
        state().setCloudPlaceholders(provider);
    }

    QUrl inDropbox(const QString& name) const { return fileURL(dropbox + u'/' + name); }

    void start(const QList<QUrl>& sources, const QUrl& destination, bool move)
    {
        // The task is kept in a member so that it outlives this call; `ended` is set by the
        // continuation. A test that starts a second run must reset `ended` first.
        task = std::make_unique<QCoro::Task<>>(
            state().transfers().transferLocally(sources, destination, move, false, sources).then([this] {
                ended = true;
            }));
    }
    // Lets the wait start, then moves the clock half a second at a time
    // (each poll ending in the next sleep) for `time` or until the run ends.
    bool waitStarted()
    {
        // Also true when the run ended without waiting, so a test that needs the wait must check
        // `ended` itself. A sleeper has to exist before the clock moves, so that the first step
        // wakes a poll.
        return spinUntil([&] { return ended || (state().progress().isRunning() && clock->sleepers() > 0); });
    }
    void pollFor(std::chrono::milliseconds time)
    {
        for (auto passed = 0ms; passed < time && !ended; passed += 500ms) {
            // Counted before the clock moves, because the next sleep may begin during the advance.
            // Counted afterwards, that sleep would be missed and the loop would wait for one more.
            const qsizetype slept = clock->sleeps().size();
            advance(500ms);
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(spinUntil([&] { return ended || clock->sleeps().size() > slept; }));
        }
    }

    std::shared_ptr<TestPlaceholders> provider = std::make_shared<TestPlaceholders>();
    QString dropbox;
    std::unique_ptr<QCoro::Task<>> task;
    bool ended = false;
};

TEST_F(TransferCloudWaitTest, AMoveWithinTheSameCloudDiskStartsAtOnce)
{
    provider->setDataless(inDropbox("one.txt"), true);
    start({inDropbox("one.txt")}, inDropbox("inside"), true);
    // The clock is not moved here, so a run that waited for the placeholder would not end and this
    // would fail.
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_TRUE(QFile::exists(dropbox + "/inside/one.txt"));
    EXPECT_EQ(provider->asked, 0) << "the move looked for placeholders";
}

TEST_F(TransferCloudWaitTest, OneMissingFileIsWaitedForIndefinitelyAndCancellingEndsTheRun)
{
    provider->setDataless(inDropbox("one.txt"), true);
    start({inDropbox("one.txt")}, url("dst"), false);
    ASSERT_TRUE(waitStarted());
    ASSERT_FALSE(ended);
    EXPECT_EQ(state().progress().title(), "Copying…");
    EXPECT_TRUE(state().progress().indefinite());
    EXPECT_TRUE(state().progress().detail().contains("Dropbox")) << state().progress().detail().toStdString();

    state().progress().setCancelled(true);
    // The run may be asleep on the test's clock; one step wakes it so that it can see the
    // cancellation.
    pollFor(500ms);

    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_FALSE(state().progress().isRunning());
    EXPECT_TRUE(QDir(temp / "dst").isEmpty()) << "something was copied";
    EXPECT_TRUE(QFile::exists(dropbox + "/one.txt"));
    EXPECT_FALSE(state().notice());
}

TEST_F(TransferCloudWaitTest, AStalledDownloadEndsTheWaitAfterFifteenSecondsAndTheMoveRuns)
{
    provider->setDataless(inDropbox("one.txt"), true);
    provider->setDataless(inDropbox("two.txt"), true);
    start({inDropbox("one.txt"), inDropbox("two.txt")}, url("dst"), true);
    ASSERT_TRUE(waitStarted());
    EXPECT_EQ(state().progress().title(), "Moving…");
    // With two files there is something to count, unlike the single file of the test before, whose
    // progress is indefinite.
    EXPECT_FALSE(state().progress().indefinite());

    // Thirty steps of 500 ms. The run must still be waiting after them, and one of the next two
    // steps takes it past the limit.
    pollFor(15s);
    EXPECT_FALSE(ended) << "the wait ended before fifteen seconds without progress";
    EXPECT_TRUE(QDir(temp / "dst").isEmpty());

    pollFor(1s);
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    // The provider still calls both files dataless: giving up the wait lets the move go ahead, it
    // does not cancel it.
    EXPECT_TRUE(QFile::exists(temp / "dst/one.txt"));
    EXPECT_TRUE(QFile::exists(temp / "dst/two.txt"));
    EXPECT_FALSE(QFile::exists(dropbox + "/one.txt"));
}

TEST_F(TransferCloudWaitTest, ArrivedFilesEndTheWaitAndLocalSourcesNeverWait)
{
    provider->setDataless(inDropbox("one.txt"), true);
    start({inDropbox("one.txt")}, url("dst"), false);
    ASSERT_TRUE(waitStarted());
    provider->setDataless(inDropbox("one.txt"), false);
    pollFor(500ms);
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_TRUE(QFile::exists(temp / "dst/one.txt"));

    ended = false;
    const int asked = provider->asked;
    temp.file("local.txt", "here");
    // Marked dataless although it is on no cloud disk: a run that asked about it would wait on a
    // clock nobody moves, and would also change the count.
    provider->setDataless(url("local.txt"), true);
    start({url("local.txt")}, url("dst"), false);
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_TRUE(QFile::exists(temp / "dst/local.txt"));
    EXPECT_EQ(provider->asked, asked) << "a source on no cloud disk was looked at";
}

} // namespace
} // namespace tarnwick::test
