/*
 * Drives a recorder through its phases without capturing anything, and checks what stopping leads
 * to, when a start may be requested and when signals are sent. The tests set a phase directly,
 * then look at the phase, the signal counts and the calls made to the finished handler. Ending a
 * recording takes two steps: stop moves it to saving, and the event loop later brings it back to
 * idle and calls the handler.
 */
#include "capture/recorder/ScreenRecorder.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Phase = ScreenRecorder::Phase;

// The recorder driven through its phases, with what its handler was told.
class ScreenRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        recorder.setOnFinished([this](const std::optional<QUrl>& file) { told.append(file); });
    }

    ScreenRecorder recorder;
    // One entry for each call of the handler. An entry of nullopt means it was told that there is
    // no file, while an empty list means it was not called at all.
    QList<std::optional<QUrl>> told;
};

TEST_F(ScreenRecorderTest, StopEndsEachPhaseAsItsTableSays)
{
    // The last column counts the handler calls made before stop returns. A stopped recording
    // therefore has 0 here, since its call comes later from the event loop. The countdown row
    // alone expects a cancelled start.
    const struct {
        const char* what;
        Phase from;
        Phase to;
        bool cancelled;
        qsizetype toldNow;
    } cases[] = {
        {"a countdown is cancelled and told", Phase::inCountdown(3), Phase::of(Phase::idle), true, 1},
        {"idle stays idle", Phase::of(Phase::idle), Phase::of(Phase::idle), false, 0},
        {"a failed start is forgotten", Phase::failedWith("No display available to record."),
         Phase::of(Phase::idle), false, 0},
        {"a save that runs goes on alone", Phase::of(Phase::saving), Phase::of(Phase::idle), false, 0},
        {"a recording is saved", Phase::of(Phase::recording), Phase::of(Phase::saving), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each row keeps a cancelled start or a phase from leaking into the
        // next one.
        ScreenRecorder fresh;
        QList<std::optional<QUrl>> heard;
        fresh.setOnFinished([&](const std::optional<QUrl>& file) { heard.append(file); });
        fresh.setPhase(c.from);
        fresh.stop();
        EXPECT_EQ(fresh.phase(), c.to);
        EXPECT_EQ(fresh.startCancelled(), c.cancelled);
        EXPECT_EQ(heard.size(), c.toldNow);
        if (c.toldNow) {
            EXPECT_EQ(heard.first(), std::nullopt);
        }
    }
}

TEST_F(ScreenRecorderTest, AStoppedRecordingIsSavingUntilTheEventLoopFinishesIt)
{
    recorder.setPhase(Phase::of(Phase::recording));
    // The spy is attached after the recording phase is set, so the 2 signals expected below are
    // the changes to saving and to idle.
    QSignalSpy phases(&recorder, &ScreenRecorder::phaseChanged);
    recorder.stop();
    EXPECT_EQ(recorder.phase().kind, Phase::saving) << "stop returns before the finishing";
    EXPECT_TRUE(told.isEmpty());
    // Runs the work that stop left for the event loop. Without this call the phase would stay at
    // saving.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.phase().kind, Phase::idle);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(), std::nullopt) << "without capture no file is completed";
    EXPECT_EQ(recorder.lastRecording(), std::nullopt);
    EXPECT_EQ(phases.size(), 2);
    EXPECT_TRUE(recorder.canStart());
}

TEST_F(ScreenRecorderTest, AStartMayBeRequestedOnlyWhenIdleWithNoStartUnderWay)
{
    EXPECT_TRUE(recorder.canStart());
    // The phase stays idle here, so the flag alone must block a second start.
    recorder.setStartInFlight(true);
    EXPECT_FALSE(recorder.canStart());
    recorder.setStartInFlight(false);
    // A failed start blocks too: the phase has to return to idle first, which stop does according
    // to the table above.
    for (const Phase& phase : {Phase::inCountdown(5), Phase::of(Phase::recording), Phase::of(Phase::saving),
                              Phase::failedWith("x")}) {
        recorder.setPhase(phase);
        EXPECT_FALSE(recorder.canStart()) << int(phase.kind);
    }
}

TEST_F(ScreenRecorderTest, FieldsNotifyOnlyWhenTheyChangeAndTheHandlerOnEveryWrite)
{
    QSignalSpy phases(&recorder, &ScreenRecorder::phaseChanged);
    QSignalSpy handlers(&recorder, &ScreenRecorder::onFinishedChanged);
    // Three writes give two signals: idle to 3 seconds, nothing for the equal 3, then 3 to 2.
    recorder.setPhase(Phase::inCountdown(3));
    recorder.setPhase(Phase::inCountdown(3));
    recorder.setPhase(Phase::inCountdown(2));
    EXPECT_EQ(phases.size(), 2) << "a countdown of other seconds is another phase";
    // This writes back the handler already set. The signal follows from the write itself, without
    // a check whether the handler differs.
    recorder.setOnFinished(recorder.onFinished());
    EXPECT_EQ(handlers.size(), 1);
}

} // namespace
} // namespace tarnwick
