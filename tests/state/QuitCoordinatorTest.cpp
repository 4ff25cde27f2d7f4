/*
 * Checks when a request to quit may end the program while the recorder is at work, and what is
 * written and removed at termination. An idle, failed or counting-down recorder lets the program
 * end at once; a recording or a running save delays the end until the save finishes or the wait
 * runs out, whichever comes first. Tests set the recorder's phase by hand, move the test's clock
 * and count the ends, which must come to one per quit.
 */
#include "capture/recorder/ScreenRecorder.h"
#include "platform/store/AppFolders.h"
#include "state/FolderStateFixture.h"
#include "state/QuitCoordinator.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;
using Phase = ScreenRecorder::Phase;
using Reply = QuitCoordinator::Reply;

// Quit requests against the state's real recorder, on the test's clock,
// with the ends of the program counted.
class QuitCoordinatorTest : public FolderStateTest {
protected:
    ScreenRecorder& recorder() { return state().recorder(); }
    // Made on first use, so a test can give the recorder its own finish handler before the
    // coordinator exists. That handler must still be called.
    QuitCoordinator& quit()
    {
        if (!quit_)
            quit_ = std::make_unique<QuitCoordinator>(state(), clock, [this] { ++ends; });
        return *quit_;
    }

    int ends = 0;

private:
    // Members of this class are destroyed before those of the base, so the coordinator goes before
    // the state it refers to.
    std::unique_ptr<QuitCoordinator> quit_;
};

TEST_F(QuitCoordinatorTest, IdleAndFailedEndAtOnce)
{
    for (const Phase& phase : {Phase::of(Phase::idle), Phase::failedWith("The window closed before recording started.")}) {
        recorder().setPhase(phase);
        // Both phases share one coordinator and one counter, so the count starts again for each.
        ends = 0;
        EXPECT_EQ(quit().requestQuit(), Reply::now);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(quit().isWaiting());
        EXPECT_EQ(recorder().phase(), phase) << "nothing is stopped";
    }
}

TEST_F(QuitCoordinatorTest, ACountdownIsStoppedAndTheProgramEndsAtOnce)
{
    QList<std::optional<QUrl>> told;
    recorder().setOnFinished([&](const std::optional<QUrl>& file) { told.append(file); });
    recorder().setPhase(Phase::inCountdown(4));
    EXPECT_EQ(quit().requestQuit(), Reply::now);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(recorder().phase().kind, Phase::idle);
    EXPECT_TRUE(recorder().startCancelled());
    // The handler is told once and without a file, since a countdown has recorded nothing.
    EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
}

TEST_F(QuitCoordinatorTest, ARecordingIsSavedFirstAndTheEarlierHandlerRunsBeforeTheOneEnd)
{
    QStringList order;
    recorder().setOnFinished([&](const std::optional<QUrl>&) {
        order.append(QStringLiteral("panel"));
        EXPECT_EQ(ends, 0) << "the program ended before the earlier handler ran";
    });
    recorder().setPhase(Phase::of(Phase::recording));
    EXPECT_EQ(quit().requestQuit(), Reply::later);
    EXPECT_EQ(recorder().phase().kind, Phase::saving) << "the recording was not stopped";
    EXPECT_TRUE(quit().isWaiting());
    EXPECT_EQ(ends, 0);

    QCoreApplication::processEvents(); // the save ends
    EXPECT_EQ(order, QStringList{"panel"});
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(quit().isWaiting());
    // Moves the clock past the limit, to show that the timeout does nothing once the finished save
    // has ended the program.
    advance(QuitCoordinator::kSaveWait + 1s);
    EXPECT_EQ(ends, 1) << "the wait answered a second time";
}

TEST_F(QuitCoordinatorTest, ASaveOverFifteenSecondsEndsAtFifteenAndALaterFinishAnswersNothing)
{
    int panel = 0;
    recorder().setOnFinished([&](const std::optional<QUrl>&) { ++panel; });
    // The phase is only set, so no save is really running and none will finish by itself; the test
    // ends it later with finish().
    recorder().setPhase(Phase::of(Phase::saving));
    EXPECT_EQ(quit().requestQuit(), Reply::later);
    EXPECT_EQ(recorder().phase().kind, Phase::saving) << "a save is not started again";
    EXPECT_EQ(quit().requestQuit(), Reply::later) << "asked again while waiting";

    // Stops one second short of the limit, and the next step lands exactly on it, so the end is
    // pinned to that second.
    advance(QuitCoordinator::kSaveWait - 1s);
    EXPECT_EQ(ends, 0);
    advance(1s);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(quit().isWaiting());

    test::runTask(recorder().finish());
    EXPECT_EQ(panel, 1) << "the earlier handler still hears the end";
    EXPECT_EQ(ends, 1) << "a later finish answered again";
    advance(QuitCoordinator::kSaveWait);
    EXPECT_EQ(ends, 1);
}

TEST_F(QuitCoordinatorTest, TerminationSavesAndEmptiesTheTemporaryFoldersOnly)
{
    const QString caches = AppFolders::caches();
    temp.file("outside/keep.txt", "keep");
    ASSERT_TRUE(QDir().mkpath(caches + "/Archives/Photos@1"));
    QFile member(caches + "/Archives/Photos@1/beach.jpg");
    ASSERT_TRUE(member.open(QIODevice::WriteOnly));
    member.close();
    // A link where the server files would be is taken away, not followed.
    ASSERT_TRUE(QFile::link(temp / "outside", caches + "/Servers"));

    state().setShowHidden(true); // a change nothing has saved yet
    quit().willTerminate();

    // A second store read from the same file, so the flag can be true only if it was written to
    // disk.
    const Defaults fresh(temp / "defaults.json");
    EXPECT_TRUE(fresh.flag(QStringLiteral("showHidden")));
    // The folder itself may stay; what counts is that nothing is left in it.
    EXPECT_TRUE(QDir(caches + "/Archives").isEmpty());
    // Both questions are needed: exists() follows a link and is false for one whose target is
    // gone, while isSymLink() would still find the link.
    EXPECT_FALSE(QFileInfo(caches + "/Servers").exists() || QFileInfo(caches + "/Servers").isSymLink());
    EXPECT_TRUE(QFile::exists(temp / "outside/keep.txt"));

    // Twice, with nothing left to remove.
    quit().willTerminate();
    EXPECT_FALSE(QFileInfo(caches + "/Servers").isSymLink());
}

TEST_F(QuitCoordinatorTest, TheServerFilesFolderGoesWithEverythingInIt)
{
    const QString servers = AppFolders::caches() + "/Servers";
    // Two levels deep, so removing only the top entries or empty folders would not be enough.
    ASSERT_TRUE(QDir().mkpath(servers + "/5F0C/Deep"));
    QFile fetched(servers + "/5F0C/Deep/report.pdf");
    ASSERT_TRUE(fetched.open(QIODevice::WriteOnly));
    fetched.close();
    quit().willTerminate();
    EXPECT_FALSE(QFileInfo::exists(servers));
}

} // namespace
} // namespace tarnwick::test
