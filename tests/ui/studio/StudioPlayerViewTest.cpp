/*
 * Checks how the player view follows its preview player: changing players, showing replaced items,
 * fitting the frame, and passing the button and slider on to the player. Items made by itemOf()
 * carry frames of one solid colour, so a single pixel tells which item is on screen. Frames reach
 * the view through the event loop, so pictures() waits for the colour, while rates and times are
 * read straight after a click or drag. The player runs on a clock that only a test could move.
 */
#include "ui/studio/StudioPlayerView.h"

#include "media/player/StudioPreviewPlayer.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "ui/kit/FittedPicture.h"
#include "ui/kit/RoundPlayButton.h"
#include "ui/kit/ThemeSlider.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

// The studio's player view over the preview player, with frames of one
// colour and shape: the view's own behaviour, whatever draws the frames.
namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Every frame one colour at one size, drawn at once.
class SolidFrames final : public PreviewFrames {
public:
    SolidFrames(QSize size, QColor colour) : size_(size), colour_(colour) {}
    QImage frame(double) override
    {
        // A new image for every call, whatever the time asked for. The format has no alpha
        // channel, so pixels compare exactly with the opaque fill colour.
        QImage image(size_, QImage::Format_RGB32);
        image.fill(colour_);
        return image;
    }

private:
    QSize size_;
    QColor colour_;
};

// A player whose connections the test may count.
class CountedPlayer : public StudioPreviewPlayer {
public:
    using StudioPreviewPlayer::StudioPreviewPlayer;
    // QObject keeps receivers() protected, hence the subclass. It counts connections, so a view
    // connected twice to the same player would count as two.
    int frameListeners() const { return receivers(SIGNAL(frameChanged())); }
};

// The item is ten seconds long unless the test gives a duration, which makes a fraction of the
// slider easy to turn into a time.
std::shared_ptr<PreviewItem> itemOf(QSize size, QColor colour, double duration = 10)
{
    return std::make_shared<PreviewItem>(duration, 30, std::make_shared<SolidFrames>(size, colour));
}

class StudioPlayerView : public testing::Test {
protected:
    using View = ::tarnwick::StudioPlayerView;

    // Waits until the view's picture is the colour's.
    static bool pictures(const View& view, QColor colour)
    {
        // Checks for a null picture first, since it has no pixel to read. Callers must test the
        // result: false means that the colour did not come in time.
        return test::spinUntil([&] {
            const QImage& picture = view.picture().picture();
            return !picture.isNull() && picture.pixelColor(0, 0) == colour;
        });
    }

    // No test here moves the clock, so a playing player's time can be compared with the place it
    // was put at.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
};

TEST_F(StudioPlayerView, TheSamePlayerIsNotPointedAtAgain)
{
    // Both players are declared before the view and so are destroyed after it.
    CountedPlayer first(clock);
    CountedPlayer second(clock);
    View view(&first);
    // The constructor has already connected the view to this player, so neither of these calls may
    // add a connection.
    view.setPlayer(&first);
    view.setPlayer(&first);
    EXPECT_EQ(first.frameListeners(), 1);
    first.replaceCurrentItem(itemOf({64, 36}, Qt::red));
    EXPECT_TRUE(pictures(view, Qt::red));

    view.setPlayer(&second);
    EXPECT_EQ(first.frameListeners(), 0) << "the old player no longer drives the view";
    EXPECT_EQ(second.frameListeners(), 1);
    // Read without waiting: the old picture has to be gone by the time setPlayer() returns, not
    // when the next frame arrives.
    EXPECT_TRUE(view.picture().picture().isNull()) << "nothing of the old player stays on screen";
}

TEST_F(StudioPlayerView, AnItemReplacedInThePlayerShowsWithoutAnUpdate)
{
    StudioPreviewPlayer player(clock);
    player.replaceCurrentItem(itemOf({64, 36}, Qt::red, 4));
    View view(&player);
    view.resize(480, 320);
    view.show();
    ASSERT_TRUE(pictures(view, Qt::red));
    // The new item differs in colour and in length, 8 seconds after 4, so the picture and the
    // slider's range are each shown to follow it.
    player.replaceCurrentItem(itemOf({64, 36}, Qt::blue, 8));
    EXPECT_TRUE(pictures(view, Qt::blue));
    EXPECT_EQ(view.scrubber().upper(), 8) << "the slider spans the new item";
}

TEST_F(StudioPlayerView, TheWholeFrameShowsWithBarsAndNoFullScreenButton)
{
    // Against a view of 480 by 360, a frame of 320 by 90 is about 3.6 times as wide as high and
    // one of 90 by 320 about 0.3 times, so each touches a different pair of edges.
    const struct {
        const char* what;
        QSize frame;
        QPoint bar;  // a point of the stage outside the picture
    } cases[] = {
        {"wider than the stage: bars above and below", {320, 90}, {240, 3}},
        {"taller than the stage: bars at the sides", {90, 320}, {3, 100}},
    };
    for (const auto& each : cases) {
        StudioPreviewPlayer player(clock);
        player.replaceCurrentItem(itemOf(each.frame, QColor(0, 200, 0)));
        View view(&player);
        view.resize(480, 360);
        view.show();
        ASSERT_TRUE(pictures(view, QColor(0, 200, 0))) << each.what;
        const QList<QAbstractButton*> buttons = view.findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 1) << "play and pause are the only button";
        EXPECT_EQ(buttons.first(), &view.playButton());

        const QRectF shown = view.picture().pictureRect();
        EXPECT_NEAR(shown.width() / shown.height(), double(each.frame.width()) / each.frame.height(), 0.02)
            << each.what << ": the frame keeps its shape";
        const QImage grab = view.grab().toImage();
        // The picture's rectangles are in the picture widget's coordinates, while the grab is of
        // the whole view, so points are moved by this origin before a pixel is read.
        const QPoint origin = view.picture().mapTo(&view, QPoint(0, 0));
        // Rounding outwards to whole pixels can take in edge pixels that the frame covers only in
        // part. Moving inwards leaves the corners on pure frame colour.
        const QRect inside = shown.toAlignedRect().translated(origin).adjusted(1, 1, -2, -2);
        for (const QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
            EXPECT_EQ(grab.pixelColor(corner), QColor(0, 200, 0)) << each.what << ": the frame is not cropped";
        EXPECT_EQ(grab.pixelColor(origin + each.bar), QColor(Qt::black)) << each.what;
    }
}

TEST_F(StudioPlayerView, TheButtonPlaysAndPausesAndTheSliderSeeks)
{
    StudioPreviewPlayer player(clock);
    player.replaceCurrentItem(itemOf({64, 36}, Qt::red, 10));
    View view(&player);
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(&view.playButton(), Qt::LeftButton);
    EXPECT_EQ(player.rate(), 1);
    EXPECT_TRUE(view.playButton().showsPause());
    QTest::mouseClick(&view.playButton(), Qt::LeftButton);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_FALSE(view.playButton().showsPause());

    // A drag while playing pauses, seeks at every step and plays on.
    player.play();
    ThemeSlider& slider = view.scrubber();
    const int y = slider.height() / 2;
    // Turns a fraction of the range into a point on the slider. The track starts 8 pixels in, so
    // 0.25 of ten seconds is 2.5. The position is cut to a whole pixel, hence the tolerance in the
    // times below.
    const auto at = [&](double fraction) { return QPoint(int(8 + fraction * slider.usableWidth()), y); };
    QTest::mousePress(&slider, Qt::LeftButton, {}, at(0.25));
    EXPECT_EQ(player.rate(), 0);
    EXPECT_NEAR(player.currentTime(), 2.5, 0.05);
    QTest::mouseMove(&slider, at(0.5));
    EXPECT_NEAR(player.currentTime(), 5.0, 0.05);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(0.5));
    // The player was playing before the press, so the release sets it going again.
    EXPECT_EQ(player.rate(), 1);
    EXPECT_NEAR(player.currentTime(), 5.0, 0.05);
    // The frame is drawn some time after the seek, and there may be no frame time until then, so
    // this waits and checks the optional first.
    EXPECT_TRUE(test::spinUntil([&] { return player.frameTime() && std::abs(*player.frameTime() - 5.0) < 0.05; }))
        << "the frame of the new place is drawn";
    player.pause();
}

} // namespace
} // namespace tarnwick
