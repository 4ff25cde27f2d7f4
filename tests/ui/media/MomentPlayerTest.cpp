/*
 * Opens real clips made with ffmpeg in the shared MomentPlayer and checks the panel, its title and
 * the media player behind it. One panel serves successive clips while the player is replaced, and
 * closing the panel drops the player. Loading, seeking and deletion finish in the event loop, so
 * those checks spin until the state is reached.
 */
#include "ui/media/MomentPlayer.h"

#include "platform/files/NativePath.h"
#include "ui/PaneFixture.h"
#include "ui/preview/QuickLook.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"

#include <QImage>
#include <QMediaPlayer>
#include <QWidget>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class MomentPlayerTest : public PaneWidgetTest {
protected:
    // The player and Quick Look are shared instances that outlive a test, so an open panel would
    // carry over into the next one. A test that opened nothing may have no panel, hence the check.
    void TearDown() override
    {
        if (QWidget* panel = MomentPlayer::shared().panel())
            panel->close();
        QuickLook::shared().closePanel();
    }

    // Ten seconds of the test picture at 25 frames a second.
    QUrl video(const QString& name)
    {
        const QString path = temp.path() + u'/' + name;
        // ASSERT_TRUE needs a function returning void, so a failed ffmpeg run is recorded here and
        // the URL is still returned.
        EXPECT_TRUE(makeWithFfmpeg(path, {u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"testsrc=duration=10:size=160x120:rate=25"_qs,
                                          u"-pix_fmt"_qs, u"yuv420p"_qs}));
        return fileURL(path);
    }
};

TEST_F(MomentPlayerTest, MomentsAreMinutesAndSeconds)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 75.9 is 1:15 and 59.99 stays 0:59. There is no hour field, so
    // 3725 = 62 × 60 + 5 reads 62:05. Negative and non-finite values become 0:00.
    for (const Case& c : {Case{75.9, "1:15"}, Case{3725, "62:05"}, Case{0, "0:00"}, Case{59.99, "0:59"}, Case{-3, "0:00"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "0:00"},
                          Case{std::numeric_limits<double>::infinity(), "0:00"}})
        EXPECT_EQ(MomentPlayer::momentTime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    EXPECT_EQ(MomentPlayer::title(QUrl(u"file:///clips/a%20b.mp4"_qs), 75.9), u"a b.mp4  ·  1:15"_qs);
    EXPECT_EQ(MomentPlayer::title(QUrl(u"file:///clips/a.mp4"_qs), std::nullopt), u"a.mp4"_qs);
}

TEST_F(MomentPlayerTest, OpensPausedAtTheMomentInOneToolWindow)
{
    const QUrl clip = video(u"clip.mp4"_qs);
    MomentPlayer& moments = MomentPlayer::shared();
    moments.open(clip, 3.5);
    QWidget* panel = moments.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(panel->minimumSize(), QSize(320, 200));
    EXPECT_EQ(panel->windowTitle(), u"clip.mp4  ·  0:03"_qs);
    QMediaPlayer* player = moments.player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(spinUntil([&] { return player->mediaStatus() == QMediaPlayer::LoadedMedia
                                       || player->mediaStatus() == QMediaPlayer::BufferedMedia; }));
    // QMediaPlayer counts in milliseconds, so 3.5 s is 3500.
    EXPECT_TRUE(spinUntil([&] { return player->position() == 3500; }));
    EXPECT_NE(player->playbackState(), QMediaPlayer::PlayingState);
}

TEST_F(MomentPlayerTest, ASecondMomentSwapsThePlayerAndKeepsTheWindow)
{
    const QUrl first = video(u"first.mp4"_qs);
    const QUrl second = video(u"second.mp4"_qs);
    MomentPlayer& moments = MomentPlayer::shared();
    moments.open(first, 1.0);
    QWidget* panel = moments.panel();
    panel->setGeometry(QRect(QPoint(40, 50), QSize(500, 300)));
    // A raw pointer could compare equal if the new player were allocated at the address of the
    // deleted one; a QPointer turns null instead.
    QPointer<QMediaPlayer> firstPlayer = moments.player();
    moments.open(second);
    EXPECT_EQ(moments.panel(), panel);
    EXPECT_EQ(panel->size(), QSize(500, 300));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_NE(moments.player(), firstPlayer.data());
    EXPECT_EQ(panel->windowTitle(), u"second.mp4"_qs);
    EXPECT_EQ(moments.moment(), 0);
}

TEST_F(MomentPlayerTest, ClosingStopsAndDropsThePlayer)
{
    MomentPlayer& moments = MomentPlayer::shared();
    moments.open(video(u"c.mp4"_qs));
    QPointer<QMediaPlayer> player = moments.player();
    ASSERT_TRUE(player);
    player->play();
    moments.panel()->close();
    // The player is given up as soon as close() returns, but the object itself may go later, so
    // its end is awaited below.
    EXPECT_EQ(moments.player(), nullptr);
    EXPECT_TRUE(spinUntil([&] { return player.isNull(); }));
}

TEST_F(MomentPlayerTest, TheQuickLookPanelMakesWay)
{
    showWindow(800, 600);
    QImage(8, 8, QImage::Format_RGB32).save(temp / "a.png");
    QuickLook::shared().show({url("a.png")});
    // Had the panel never been shown, the last check would pass without proving anything.
    ASSERT_TRUE(QuickLook::shared().isPanelVisible());
    MomentPlayer::shared().open(video(u"q.mp4"_qs), 2);
    EXPECT_FALSE(QuickLook::shared().isPanelVisible());
}

} // namespace
} // namespace tarnwick::test
