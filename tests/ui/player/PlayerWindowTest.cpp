/*
 * Drives the sequence player's window with keys, clicks and direct calls, and checks both the
 * playback state and the frame that is shown. A test writes numbered grey pictures, passes the
 * first one's path to open, and gets a view whose player() holds index, exposure, channel and in
 * and out points, while zoom, pan and histogram belong to the view itself. A frame is decoded
 * after the seek that asks for it, so tests go through shownGrey before they rely on what was
 * rendered. The window outlives a single open, and several tests depend on state carried from one
 * call to the next.
 */
#include "ui/player/PlayerWindow.h"

#include "PlayerWindowFixture.h"
#include "core/panes/SheetKind.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/chrome/WindowLights.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::spinUntil;
using Channel = SequencePlayer::ChannelView;

using PlayerWindowTest = test::player::PlayerWindowFixture;

TEST_F(PlayerWindowTest, ArrowsAndEndsStepExactlyOverTheFrames)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 48));
    // 1280 × 800 where the screen holds it.
    EXPECT_LE(player.window()->width(), 1280);
    EXPECT_LE(player.window()->height(), 800);
    EXPECT_EQ(player.window()->minimumSize(), QSize(720, 420));
    // Tests below take this result as true for frame 0, whose grey is 0, so its truth says that
    // the frame was shown, not that the grey is above zero.
    EXPECT_EQ(shownGrey(view, 0), 0);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    // The steps build on each other: Shift moves ten frames, as in 2 to 12 and 47 to 37, and a
    // step past either end stays there, as Left at 0 and Right at 47 do.
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, 0},     {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::NoModifier, 2},    {Qt::Key_Right, Qt::ShiftModifier, 12},
        {Qt::Key_Left, Qt::NoModifier, 11},    {Qt::Key_End, Qt::NoModifier, 47},
        {Qt::Key_Left, Qt::ShiftModifier, 37}, {Qt::Key_Right, Qt::ShiftModifier, 47},
        {Qt::Key_Right, Qt::NoModifier, 47},   {Qt::Key_Home, Qt::NoModifier, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        key(view, step.key, step.modifiers);
        EXPECT_EQ(view.player().index(), step.index);
        // Frame n is painted with grey 4n, up to 4 × 47 = 188, so the picture itself proves which
        // frame was drawn even if the index alone is right.
        EXPECT_EQ(shownGrey(view, step.index), 4 * step.index);
    }
}

TEST_F(PlayerWindowTest, KeysSetExposureChannelsAndTheView)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 4));
    SequencePlayer& p = view.player();
    // Starting 0.2 below the limit makes one key press overshoot it, so the result must be cut to
    // exactly 10; the second press shows that it stays there. The lower limit is tried the same
    // way from -9.7.
    p.setExposure(9.8);
    key(view, Qt::Key_Up);
    EXPECT_EQ(p.exposure(), 10);
    key(view, Qt::Key_Up);
    EXPECT_EQ(p.exposure(), 10);
    p.setExposure(-9.7);
    key(view, Qt::Key_Down);
    EXPECT_EQ(p.exposure(), -10);

    struct Press {
        Qt::Key key;
        Channel channel;
    };
    // A channel key pressed again returns to rgb, while another channel's key switches straight
    // over, as R to G does. C leads back to rgb from blue. The order matters, since each result
    // depends on the channel before it.
    for (const Press& press : {Press{Qt::Key_R, Channel::red}, Press{Qt::Key_R, Channel::rgb},
                               Press{Qt::Key_R, Channel::red}, Press{Qt::Key_G, Channel::green},
                               Press{Qt::Key_B, Channel::blue}, Press{Qt::Key_A, Channel::alpha},
                               Press{Qt::Key_A, Channel::rgb}, Press{Qt::Key_B, Channel::blue},
                               Press{Qt::Key_C, Channel::rgb}}) {
        key(view, press.key);
        EXPECT_EQ(p.channel(), press.channel) << QTest::toString(press.key);
    }

    key(view, Qt::Key_E);
    EXPECT_EQ(p.exposure(), 0);
    EXPECT_EQ(p.gamma(), 1);
    // At neutral the key changes nothing and is still used.
    QSignalSpy exposure(&p, &SequencePlayer::exposureChanged);
    // The event is handed to handleKey directly because its return value, which tells whether the
    // key was used, is what is checked. The spy is made after the reset above, so it counts this
    // press alone.
    QKeyEvent neutral(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    EXPECT_TRUE(view.handleKey(&neutral));
    EXPECT_EQ(exposure.count(), 0);

    key(view, Qt::Key_H);
    EXPECT_FALSE(p.showHUD());
    // A zoom and a pan that are both off their defaults show the difference between the two keys:
    // F sets zoom to 0 and leaves the pan, 1 sets zoom to 1 and clears it.
    view.setZoom(3, QSizeF(20, 10));
    key(view, Qt::Key_F);
    EXPECT_EQ(view.zoom(), 0);
    EXPECT_EQ(view.pan(), QSizeF(20, 10));
    key(view, Qt::Key_1);
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_EQ(view.pan(), QSizeF(0, 0));
    EXPECT_EQ(view.canvas().zoom(), 1);

    key(view, Qt::Key_L);
    EXPECT_TRUE(p.playing());
    key(view, Qt::Key_K);
    EXPECT_FALSE(p.playing());
    key(view, Qt::Key_Space);
    EXPECT_TRUE(p.playing());
    key(view, Qt::Key_Space);
    EXPECT_FALSE(p.playing());
    key(view, Qt::Key_J);
    EXPECT_EQ(p.direction(), -1);
    // J has left the player running backwards; without the stop, playback could move the index
    // between a seek and the key that reads it.
    p.stop();
    p.seek(2);
    key(view, Qt::Key_I);
    EXPECT_EQ(p.inPoint(), 2);
    p.seek(1);
    key(view, Qt::Key_O);
    // Setting the out point to 1, before the in point at 2, pulls the in point along, so the range
    // shrinks to one frame and never turns round.
    EXPECT_EQ(p.inPoint(), 1);
    EXPECT_EQ(p.outPoint(), 1);

    QKeyEvent other(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_FALSE(view.handleKey(&other));
}

TEST_F(PlayerWindowTest, SecondSequenceKeepsTheWindowZoomAndPan)
{
    PlayerView& first = open(test::player::greySequence(temp, QStringLiteral("a"), 6));
    ASSERT_TRUE(shownGrey(first, 0));
    FrameWindow* window = player.window();
    first.setZoom(2, QSizeF(10, 5));
    first.player().seek(3);
    // Three frames numbered from 7, so the frame list must read 7, 8, 9 while the index starts
    // again at 0, not at the 3 left by the first sequence.
    const QString other = test::player::greySequence(temp, QStringLiteral("b"), 3, 7);
    PlayerView& second = open(other);
    EXPECT_EQ(player.window(), window);
    // The view is reused, not rebuilt, which is why zoom and pan survive; first and second are one
    // object.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.player().sequence().frames, (QList<qint64>{7, 8, 9}));
    EXPECT_EQ(second.player().index(), 0);
    EXPECT_EQ(second.zoom(), 2);
    EXPECT_EQ(second.pan(), QSizeF(10, 5));
    ASSERT_TRUE(shownGrey(second, 0));
    EXPECT_EQ(second.lastRendered(), QUrl::fromLocalFile(other));
}

TEST_F(PlayerWindowTest, ClosingPausesAndReopeningKeepsSizeAndPlace)
{
    const QString path = test::player::greySequence(temp, QStringLiteral("grey"), 6);
    PlayerView& view = open(path);
    player.window()->resize(900, 600);
    player.window()->move(40, 50);
    const QRect placed = player.window()->geometry();
    // Playing before the close makes the pause visible. The view is still used afterwards, as
    // closing hides the window and does not destroy it.
    view.player().play(1);
    view.lights().button(WindowLights::close)->click();
    EXPECT_FALSE(player.window()->isVisible());
    EXPECT_FALSE(view.player().playing());
    open(path);
    EXPECT_TRUE(player.window()->isVisible());
    EXPECT_EQ(player.window()->geometry(), placed);
    EXPECT_FALSE(view.player().playing());
}

TEST_F(PlayerWindowTest, OpeningDismissesTheMainWindowsSheet)
{
    state().setSheet(SheetKind::themes);
    open(test::player::greySequence(temp, QStringLiteral("grey"), 2));
    EXPECT_FALSE(state().sheet());
}

TEST_F(PlayerWindowTest, HistogramTurnedOnBeforeTheFrameDecodesWaitsForTheRender)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 48));
    ASSERT_TRUE(shownGrey(view, 0));
    view.player().seek(40);
    // Guards the premise: were frame 40 already in the cache, the histogram could be filled at
    // once and the wait would go untested.
    ASSERT_FALSE(view.player().cache().contains(40));
    view.player().setShowHistogram(true);
    EXPECT_TRUE(view.histogram().empty());
    ASSERT_TRUE(shownGrey(view, 40));
    ASSERT_EQ(view.histogram().size(), 3U);
    // Grey 160 of 255 in linear light, in one of 64 bins.
    int filled = 0;
    for (int count : view.histogram()[0])
        filled += count > 0 ? 1 : 0;
    EXPECT_EQ(filled, 1);
    // Turned on while decoded: at once.
    view.player().setShowHistogram(false);
    view.player().seek(0);
    ASSERT_TRUE(shownGrey(view, 0));
    view.player().setShowHistogram(true);
    // Frame 0 is black, so the whole count of 64 × 36 = 2304 falls into the first bin.
    EXPECT_EQ(view.histogram()[0][0], 64 * 36);
}

} // namespace
} // namespace tarnwick
