/*
 * Shows an AudioPreview with scripted players in place of real ones, and checks both what it
 * displays and what it asks of them. The fixture gives the preview a factory for ScriptedPlayer;
 * every player writes its calls to the fixture's PlayerLog, so the counts can still be read after
 * a player is destroyed. A test calls make(), moves the player's clock or answer by hand, and
 * turns the event loop with settle() or spinUntil() before it looks at the widgets. Where a check
 * comes without such a turn, the effect has to be immediate.
 */
#include "ui/kit/AudioPreview.h"

#include "platform/audio/AudioPlayer.h"
#include "support/EventLoop.h"
#include "ui/kit/RoundPlayButton.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

// What the preview did to its players, kept past their end.
struct PlayerLog {
    int made = 0;
    // Goes up in the constructor and down in the destructor, so zero proves that the preview has
    // let go of its players.
    int live = 0;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    QList<double> seeks;
    // Null while no player lives. Writing "class" here also declares ScriptedPlayer, which is
    // defined further down.
    class ScriptedPlayer* current = nullptr;
};

// A player without a sound device: it answers as scripted on the next
// turn of the event loop (or when told), plays by the test's clock.
class ScriptedPlayer final : public AudioPlayer {
public:
    // An empty answer makes open() stay silent, so that the test decides when to call answer().
    // Otherwise the value says whether the file counts as playable.
    ScriptedPlayer(PlayerLog& log, std::optional<bool> answer, double duration)
        : log_(log), answer_(answer), duration_(duration)
    {
        ++log_.made;
        ++log_.live;
        log_.current = this;
    }
    ~ScriptedPlayer() override
    {
        --log_.live;
        // If a newer player was made before this one went, the log already names the newer one and
        // has to keep it.
        if (log_.current == this)
            log_.current = nullptr;
    }

    void open(const QUrl&) override
    {
        // The zero timer puts the signal off to the event loop, so opened is not emitted from
        // within open(). With the player as context, destroying it also cancels an answer still
        // waiting.
        if (answer_)
            QTimer::singleShot(0, this, [this] { Q_EMIT opened(*answer_); });
    }
    void answer(bool playable) { Q_EMIT opened(playable); }
    void play() override
    {
        ++log_.plays;
        playing_ = true;
    }
    void pause() override
    {
        ++log_.pauses;
        playing_ = false;
    }
    void stop() override
    {
        ++log_.stops;
        playing_ = false;
    }
    bool isPlaying() const override { return playing_; }
    double currentTime() const override { return time_; }
    void setCurrentTime(double seconds) override
    {
        // Only this setter is logged. advanceTo() and finish() move the clock silently, so the
        // list holds just the seeks the preview asked for.
        log_.seeks.append(seconds);
        time_ = seconds;
    }
    double duration() const override { return duration_; }

    // Playback runs to the end by itself.
    void finish()
    {
        // Emits nothing and counts neither a pause nor a stop: the preview can learn of the end
        // only by asking the player.
        time_ = duration_;
        playing_ = false;
    }
    void advanceTo(double seconds) { time_ = seconds; }

private:
    // Belongs to the fixture and must outlive the player, whose destructor still writes to it.
    PlayerLog& log_;
    std::optional<bool> answer_;
    double duration_;
    bool playing_ = false;
    double time_ = 0;
};

class AudioPreviewTest : public testing::Test {
protected:
    // Returns after the event loop has settled: with the default answer the preview is already
    // playing, with false it has failed, and with std::nullopt it still waits for the player.
    AudioPreview& make(std::optional<bool> answer = true, double duration = 123.4)
    {
        preview = std::make_unique<AudioPreview>(
            QUrl::fromLocalFile(QStringLiteral("/music/Session 04 — take 2.wav")),
            [this, answer, duration] { return std::make_unique<ScriptedPlayer>(log, answer, duration); }, &window);
        window.resize(480, 420);
        preview->resize(window.size());
        window.show();
        preview->show();
        settle();
        return *preview;
    }

    // Several rounds, because handling one event may post the next, as when the player's answer
    // makes the preview build its controls. Deferred deletions are sent by hand, since
    // processEvents() called outside a running loop leaves them waiting.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Dereferences without a check, so call it only while a player lives, not after the preview
    // was hidden or has failed.
    ScriptedPlayer& player() const { return *log.current; }

    PlayerLog log;
    QWidget window;
    // Declared last and so destroyed first. The window is its parent and would otherwise delete it
    // before the pointer does, and the player it holds still needs the log.
    std::unique_ptr<AudioPreview> preview;
};

TEST(AudioPreviewTimeTest, MinutesAreNeverFoldedIntoHoursAndSecondsAreCut)
{
    // Cutting shows at 59.999, which stays 0:59 instead of rounding up to 1:00. Values that are no
    // usable time, such as NaN, infinity and negatives, all read 0:00.
    const std::pair<double, const char*> cases[] = {
        {75 * 60 + 3, "75:03"}, {9.99, "0:09"}, {0, "0:00"}, {59.999, "0:59"}, {60, "1:00"}, {3599.5, "59:59"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"},
        {-4, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(AudioPreview::timeText(seconds), text) << seconds;
}

TEST_F(AudioPreviewTest, ComingOnScreenOpensThePlayerAndPlaysFromTheBeginning)
{
    // 4503 seconds are 75 * 60 + 3. The slider takes the raw seconds as its upper end, while the
    // label shows them as 75:03.
    AudioPreview& shown = make(true, 4503);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.plays, 1);
    EXPECT_TRUE(shown.isPlaying());
    ASSERT_NE(shown.slider(), nullptr);
    EXPECT_TRUE(shown.slider()->isVisible());
    EXPECT_EQ(shown.slider()->lower(), 0);
    EXPECT_EQ(shown.slider()->upper(), 4503);
    EXPECT_LE(shown.slider()->width(), 320);
    EXPECT_EQ(shown.total()->text(), "75:03");
    EXPECT_EQ(shown.elapsed()->text(), "0:00");
    EXPECT_TRUE(shown.playButton()->showsPause());
    EXPECT_EQ(shown.name().text(), "Session 04 — take 2.wav") << "the name verbatim";
    EXPECT_FALSE(shown.failure().isVisible());
}

TEST_F(AudioPreviewTest, AFileShorterThanATenthStillGetsASliderToATenth)
{
    // The slider's range is widened from 0.05 to 0.1, but the label still gives the real length,
    // cut to whole seconds.
    AudioPreview& shown = make(true, 0.05);
    ASSERT_NE(shown.slider(), nullptr);
    EXPECT_DOUBLE_EQ(shown.slider()->upper(), 0.1);
    EXPECT_EQ(shown.total()->text(), "0:00");
}

TEST_F(AudioPreviewTest, BeforeThePlayerAnswersOnlyTheNameShows)
{
    // Without a scripted answer the preview stays between opening and knowing, where it may show
    // neither controls nor a failure.
    AudioPreview& shown = make(std::nullopt);
    EXPECT_EQ(shown.slider(), nullptr);
    EXPECT_FALSE(shown.failure().isVisible());
    EXPECT_TRUE(shown.name().isVisible());
    player().answer(true);
    settle();
    EXPECT_NE(shown.slider(), nullptr);
}

TEST_F(AudioPreviewTest, AFileThatCannotBePlayedShowsTheNameAndTheFailureAndTheKeysDoNothing)
{
    AudioPreview& shown = make(false);
    EXPECT_TRUE(shown.hasFailed());
    EXPECT_TRUE(shown.name().isVisible());
    EXPECT_TRUE(shown.failure().isVisible());
    EXPECT_EQ(shown.failure().text(), "This computer can't play this file.");
    EXPECT_EQ(shown.slider(), nullptr);
    EXPECT_EQ(shown.playButton(), nullptr);
    settle();
    // From here on log.current is null, so the rest of the test reads the log and does not call
    // player().
    EXPECT_EQ(log.live, 0) << "the player is dropped";
    // The keys go to the window and not to the preview, so the preview has to pick them up from
    // there.
    QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_Space, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(log.plays, 0);
    EXPECT_EQ(log.pauses, 0);

    // After a normal start, hiding and showing makes a second player. Here the count must stay at
    // one, because the failure is remembered.
    shown.hide();
    shown.show();
    settle();
    EXPECT_EQ(log.made, 1) << "a failed preview stays failed";
    EXPECT_TRUE(shown.failure().isVisible());
}

TEST_F(AudioPreviewTest, TheButtonAndBothKeysPauseAndResume)
{
    AudioPreview& shown = make();
    QTest::mouseClick(shown.playButton(), Qt::LeftButton);
    EXPECT_FALSE(shown.isPlaying());
    EXPECT_FALSE(player().isPlaying());
    EXPECT_FALSE(shown.playButton()->showsPause());
    EXPECT_EQ(shown.playButton()->symbol(), "play.fill");

    QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(shown.isPlaying());
    EXPECT_EQ(shown.playButton()->symbol(), "pause.fill");
    QTest::keyClick(&window, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(shown.isPlaying());
    // One play came from opening and one from Alt+Space; the pauses came from the button and from
    // Shift+Space.
    EXPECT_EQ(log.plays, 2);
    EXPECT_EQ(log.pauses, 2);
}

TEST_F(AudioPreviewTest, TheEndOfPlaybackShowsPlayAgainAtTheNextPoll)
{
    AudioPreview& shown = make(true, 2);
    // Nothing but the poll tells the preview; the limits only keep a broken
    // test from hanging.
    player().advanceTo(1.5);
    // 1.5 has an exact binary form and is only passed along, so comparing with == is fine here.
    ASSERT_TRUE(test::spinUntil([&] { return shown.position() == 1.5; }));
    EXPECT_EQ(shown.elapsed()->text(), "0:01");
    EXPECT_TRUE(shown.isPlaying());
    player().finish();
    ASSERT_TRUE(test::spinUntil([&] { return !shown.isPlaying(); }));
    EXPECT_FALSE(shown.playButton()->showsPause());
    // finish() put the clock at the duration of 2, so the label has to move on from the last
    // polled 0:01 to the very end.
    EXPECT_EQ(shown.elapsed()->text(), "0:02");
}

TEST_F(AudioPreviewTest, DraggingTheSliderSeeksAtEveryStepAndTheTimeFollows)
{
    AudioPreview& shown = make(true, 100);
    ThemeSlider& slider = *shown.slider();
    // Turns a fraction of the track into a point on the slider: 0 lies at x = 8 and 1 at 8 +
    // usableWidth(). Rounding to whole pixels is why the seeks below are compared with a
    // tolerance.
    const auto at = [&](double fraction) {
        return QPoint(int(std::lround(8 + fraction * slider.usableWidth())), slider.height() / 2);
    };
    QTest::mousePress(&slider, Qt::LeftButton, {}, at(0.25));
    QTest::mouseMove(&slider, at(0.5));
    EXPECT_NEAR(player().currentTime(), 50, 0.5);
    EXPECT_EQ(shown.elapsed()->text(), AudioPreview::timeText(shown.position()));
    QTest::mouseMove(&slider, at(0.75));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(0.75));
    // The release lies where the last move ended and must not add a fourth seek.
    ASSERT_EQ(log.seeks.size(), 3) << "the press and each move";
    EXPECT_NEAR(log.seeks[0], 25, 0.5);
    EXPECT_NEAR(log.seeks[1], 50, 0.5);
    EXPECT_NEAR(log.seeks[2], 75, 0.5);
    EXPECT_NEAR(shown.position(), 75, 0.5);
    // Seconds are cut, so this text needs a position of 75 or slightly more; 74.9 would read 1:14.
    EXPECT_EQ(shown.elapsed()->text(), "1:15");
    EXPECT_TRUE(shown.isPlaying()) << "seeking does not pause";
}

TEST_F(AudioPreviewTest, LeavingStopsAtOnceAndComingBackPlaysAfreshFromTheBeginning)
{
    AudioPreview& shown = make(true, 30);
    player().advanceTo(12);
    shown.hide();
    // No settle() comes before these checks: stopping and destroying the player both have to
    // happen within hide().
    EXPECT_EQ(log.stops, 1) << "at once";
    EXPECT_EQ(shown.player(), nullptr);
    EXPECT_EQ(log.live, 0);
    QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(log.plays, 1) << "no player, no keys";

    shown.show();
    settle();
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(log.plays, 2);
    // The second player starts its own clock at 0, so nothing of the 12 seconds reached before may
    // be carried over.
    EXPECT_EQ(shown.position(), 0);

    // The reference shown dangles after this line; only the log may still be read.
    preview.reset();
    EXPECT_EQ(log.stops, 2) << "destroyed, it stops too";
    EXPECT_EQ(log.live, 0);
}

TEST_F(AudioPreviewTest, AnAnswerPendingWhenThePreviewLeftIsDropped)
{
    AudioPreview& shown = make(std::nullopt);
    ScriptedPlayer* first = &player();
    // Becomes null when the player is destroyed, which shows its end without touching the freed
    // object.
    QPointer<ScriptedPlayer> watched(first);
    QObject::connect(first, &AudioPlayer::opened, &window, [] { ADD_FAILURE() << "answered after leaving"; });
    shown.hide();
    EXPECT_TRUE(watched.isNull()) << "dropped at once, its answer with it";
    settle();
    EXPECT_FALSE(shown.hasFailed());
    shown.show();
    settle();
    EXPECT_EQ(log.made, 2);
    // This is the second player, made by the same factory and therefore silent too until it is
    // told to answer.
    player().answer(true);
    settle();
    EXPECT_NE(shown.slider(), nullptr);
}

} // namespace
} // namespace tarnwick
