/*
 * Drives the recorder panel from a scripted recorder and reads what it shows while counting down,
 * recording, paused, muted and saving. Elapsed time comes from a clock the case moves by hand, but
 * the panel rereads it on a real timer, so a case advances the clock and then lets the event loop
 * run through tick(). The time text and the panel's frame are plain calculations and are checked
 * by tables without a panel.
 */
#include "ui/recorder/RecorderPanel.h"
#include "ui/recorder/RecorderPanelPlacement.h"
#include "ui/recorder/RecorderPanelView.h"
#include "ui/recorder/RecordingDot.h"

#include "RecordingFixture.h"
#include "support/ShownToolTip.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Phase = ScreenRecorder::Phase;

// The panel over a recorder whose capture is scripted and whose wall clock
// is the case's, so that its time is read on a clock the case moves.
class RecorderPanelTest : public test::RecordingTest {
protected:
    RecorderPanelView* show(const RecorderArea& area = RecorderArea::ofFullScreen())
    {
        return RecorderPanel::shared().show(recorder(), area, QRectF(0, 0, 800, 600), clock);
    }

    // Starts a capture at once and waits until it records.
    void record()
    {
        recorder().start(RecorderArea::ofFullScreen(), 0);
        // Right after start the phase may still be idle while the setup runs, so idle ends this
        // wait only when no start is in flight. The second wait also accepts a failure, so that
        // the check after it can print the reason instead of a mere timeout.
        ASSERT_TRUE(test::spinUntil([&] { return recorder().phase().kind != Phase::idle || !recorder().startInFlight(); }));
        ASSERT_TRUE(test::spinUntil([&] { return recorder().phase().kind == Phase::recording
                                                 || recorder().phase().kind == Phase::failed; }));
        ASSERT_EQ(recorder().phase().kind, Phase::recording) << recorder().phase().message.toStdString();
    }

    // Lets the half-second timer run once more.
    static void tick() { test::runEventLoop(600ms); }
};

TEST_F(RecorderPanelTest, TheTimeIsWholeMinutesAndTruncatedSeconds)
{
    // Hours are not split off, so 3602 seconds read 60:02. Fractions are cut and not rounded:
    // 4502.99 is 75 minutes and 2.99 seconds, shown as 75:02. A negative time is held at zero.
    const struct {
        double seconds;
        bool paused;
        const char* text;
    } cases[] = {
        {0, false, "0:00"},       {7.9, false, "0:07"},      {65.4, true, "1:05 · Paused"},
        {754, false, "12:34"},    {3602, false, "60:02"},    {4502.99, false, "75:02"},
        {-3, false, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecorderPanelView::elapsedText(c.seconds, c.paused), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(RecorderPanelTest, APausedRecordingKeepsItsTimeAndGoesOnFromItAfterResuming)
{
    record();
    RecorderPanelView* panel = show();
    clock->advance(std::chrono::milliseconds(65400));
    recorder().togglePause();
    tick();
    EXPECT_EQ(panel->headText(), QStringLiteral("1:05 · Paused"));
    // Ten seconds pass in the pause. Counting resumes at 65.4, so two more make 67.4, shown as
    // 1:07; had the pause counted, it would read 1:17.
    clock->advance(10s);
    tick();
    EXPECT_EQ(panel->headText(), QStringLiteral("1:05 · Paused")) << "the wall clock does not count";
    recorder().togglePause();
    clock->advance(2s);
    tick();
    EXPECT_EQ(panel->headText(), QStringLiteral("1:07")) << "on from 1:05";
}

TEST_F(RecorderPanelTest, OpeningItAgainKeepsTheOnePanel)
{
    RecorderPanelView* first = show(RecorderArea::ofRegion(QRectF(0, 0, 800, 600)));
    ASSERT_TRUE(first);
    RecorderPanelView* second = show(RecorderArea::ofFullScreen());
    EXPECT_EQ(second, first);
    EXPECT_EQ(RecorderPanel::shared().panel(), first);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
}

TEST_F(RecorderPanelTest, TheCountdownNamesTheAreaAskedForAndCancelEndsIt)
{
    // The recorder's own area is still its last recording's (none yet:
    // the full screen) while it counts down.
    const RecorderArea region = RecorderArea::ofRegion(QRectF(10, 10, 800, 600));
    recorder().start(region, 5);
    RecorderPanelView* panel = show(region);
    ASSERT_EQ(recorder().phase(), Phase::inCountdown(5));
    EXPECT_EQ(panel->countdownText(), QStringLiteral("5"));
    EXPECT_EQ(panel->headText(), QStringLiteral("Recording starts…"));
    EXPECT_EQ(panel->areaText(), region.label());
    EXPECT_NE(panel->areaText(), recorder().area().label());
    EXPECT_TRUE(panel->cancelButton()->isVisibleTo(panel));
    EXPECT_FALSE(panel->stopButton()->isVisibleTo(panel));

    clock->advance(1s);
    // Moving the clock only makes the next second due; the countdown step itself runs in the event
    // loop, hence the wait.
    test::spinUntil([&] { return recorder().phase() == Phase::inCountdown(4); }, 5s);
    EXPECT_EQ(panel->countdownText(), QStringLiteral("4"));
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(recorder().phase().kind, Phase::idle);
    EXPECT_EQ(panel->headText(), QString()) << "an empty strip until the sequence closes it";
}

TEST_F(RecorderPanelTest, TheMicrophoneButtonIsThereOnlyWhenTheMicrophoneIsRecorded)
{
    record();
    RecorderPanelView* panel = show();
    EXPECT_FALSE(panel->micButton()->isVisibleTo(panel));
    EXPECT_TRUE(panel->pauseButton()->isVisibleTo(panel));
    EXPECT_TRUE(panel->stopButton()->isVisibleTo(panel));
    // An open panel would be handed back by the next show, so it is closed and its deletion
    // delivered first; the second look then meets a panel built with the microphone on.
    RecorderPanel::shared().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    recorder().microphone = true;
    panel = show();
    EXPECT_TRUE(panel->micButton()->isVisibleTo(panel));
}

TEST_F(RecorderPanelTest, MutingShowsTheStruckMicrophoneAndTheWayBack)
{
    record();
    recorder().microphone = true;
    RecorderPanelView* panel = show();
    // The tooltip names what the next click does and not the present state, so it changes once the
    // microphone is muted.
    EXPECT_EQ(panel->micButton()->toolTip(), QStringLiteral("Mute the microphone"));
    QTest::mouseClick(panel->micButton(), Qt::LeftButton);
    EXPECT_TRUE(recorder().micMuted());
    EXPECT_EQ(panel->micButton()->toolTip(), QStringLiteral("Turn the microphone back on"));
    EXPECT_EQ(recorder().phase().kind, Phase::recording) << "the recording goes on";
    QTest::mouseClick(panel->pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(recorder().isPaused());
    EXPECT_EQ(panel->pauseButton()->toolTip(), QStringLiteral("Resume"));
    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    EXPECT_EQ(recorder().phase().kind, Phase::saving);
    EXPECT_EQ(panel->headText(), QStringLiteral("Saving…"));
}

TEST_F(RecorderPanelTest, TheDotPulsesWhereMotionIsAllowed)
{
    record();
    RecorderPanelView* panel = show();
    EXPECT_TRUE(panel->dot()->isVisibleTo(panel));
    EXPECT_TRUE(panel->dot()->pulses());
    // Fifteen looks 100 ms apart cover 1.5 seconds. Starting from 1, the minimum stays there if
    // the dot never fades; it has to fall under 0.8 but not under 0.35.
    double least = 1;
    for (int look = 0; look < 15; ++look) {
        test::runEventLoop(100ms);
        least = std::min(least, panel->dot()->opacity());
    }
    EXPECT_LT(least, 0.8);
    EXPECT_GE(least, 0.35);
}

TEST_F(RecorderPanelTest, ItSitsAbovePrimaryBottomUnlessTheAreaCoversThatSpot)
{
    using RecorderPanelPlacement::Screen;
    const Screen left{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 870)};
    const Screen right{QRect(1440, 0, 1280, 800), QRect(1440, 0, 1280, 800)};
    // Home is centred and 48 above the bottom of the first screen's second rectangle, which is at
    // 870: x = (1440 - 340) / 2 = 550, y = 758.
    const QRect home(550, 870 - 48 - 64, 340, 64);
    // A region over home moves the panel 8 below it, to 808, or 8 above it, to 428, when it
    // reaches the bottom. With the whole first screen taken the panel goes to the same place on
    // the other screen, x = 1440 + (1280 - 340) / 2 = 1910, and with no other screen it stays at
    // home.
    const struct {
        const char* what;
        std::optional<QRectF> area;
        QList<Screen> screens;
        QRect frame;
    } cases[] = {
        {"no area", std::nullopt, {left, right}, home},
        {"a region away from it", QRectF(0, 0, 400, 300), {left, right}, home},
        {"the first screen whole", QRectF(0, 0, 1440, 900), {left, right}, QRect(1910, 800 - 48 - 64, 340, 64)},
        {"a region over it, one screen", QRectF(300, 300, 800, 500), {left}, QRect(530, 800 + 8, 340, 64)},
        {"a region down to the bottom", QRectF(300, 500, 800, 400), {left}, QRect(530, 500 - 8 - 64, 340, 64)},
        {"the only screen whole: filmed", QRectF(0, 0, 1440, 900), {left}, home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecorderPanelPlacement::frame(c.area, c.screens, 0), c.frame) << c.what;
}

} // namespace
} // namespace tarnwick
