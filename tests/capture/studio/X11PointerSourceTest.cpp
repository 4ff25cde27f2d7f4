/*
 * Runs the X11 pointer source against a private X server whose pointer and buttons are driven by
 * xdotool, so the input is real but does not touch the user's session. The first test reads
 * position, cursor image and clicks from the source directly; the second puts the source under a
 * CursorLogger and looks at the finished track. Clicks arrive through the event loop, so each
 * simulated press must be followed by running the loop before its effect can be checked.
 */
#include "capture/studio/CursorLogger.h"
#include "capture/studio/X11PointerSource.h"

#include "support/EventLoop.h"
#include "support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace tarnwick {
namespace {

// An X server of the test's own, moved and clicked by xdotool.
class X11PointerSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable server the tests are skipped, not failed. A skip in SetUp also keeps
        // the test body from running, so display_ is not used while null.
        if (!server_.problem().isEmpty())
            GTEST_SKIP() << server_.problem().toStdString();
        display_ = server_.display();
        name_ = server_.name();
    }
    void xdotool(const QStringList& arguments)
    {
        QString error;
        // An ASSERT inside a helper leaves only the helper: the test is marked as failed but goes
        // on with its next line.
        ASSERT_TRUE(server_.xdotool(arguments, &error)) << error.toStdString();
    }

    test::PrivateXServer server_;
    QString name_;
    // Obtained from server_ and not closed by the tests; they close only connections they open
    // themselves.
    Display* display_ = nullptr;
};

TEST_F(X11PointerSourceTest, ThePointerItsImageAndItsClicksAreRead)
{
    // A scale of 2 turns the pixel position 120, 80 into 60, 40.
    X11PointerSource source(display_, 2);
    xdotool({"mousemove", "120", "80"});
    EXPECT_EQ(source.position(), QPointF(60, 40)) << "pixels over the scale";

    const std::optional<quint64> first = source.shapeKey();
    ASSERT_TRUE(first);
    EXPECT_EQ(source.shapeKey(), first) << "the same image, the same key";
    // Another client puts a hand on the root window.
    Display* other = XOpenDisplay(name_.toLatin1().constData());
    ASSERT_TRUE(other);
    XDefineCursor(other, DefaultRootWindow(other), XCreateFontCursor(other, XC_hand2));
    // Waits until the server has handled the request. The source reads over another connection and
    // might otherwise still see the old cursor.
    XSync(other, False);
    const std::optional<quint64> hand = source.shapeKey();
    ASSERT_TRUE(hand);
    EXPECT_NE(hand, first);
    const std::optional<PointerSource::Image> image = source.shape();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->picture.isNull());
    EXPECT_GT(image->size.width(), 0);
    // The size is in scaled units while the picture keeps its full pixels, hence half the width at
    // scale 2.
    EXPECT_EQ(image->size.width(), image->picture.width() / 2.0);

    int clicks = 0;
    source.start([&] { ++clicks; });
    // X numbers the buttons left, middle, right, so three presses make two clicks.
    for (const char* button : {"1", "2", "3"}) {
        xdotool({"mousedown", button});
        test::runEventLoop(std::chrono::milliseconds(120));
        xdotool({"mouseup", button});
        test::runEventLoop(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(clicks, 2) << "left and right count, the middle button does not";
    // Down and up at once, between any two looks at the buttons.
    xdotool({"click", "1"});
    EXPECT_TRUE(test::spinUntil([&] { return clicks == 3; })) << "however short, a press counts";
    // Keeps the loop running a little longer, so that a second report of the same press would be
    // noticed.
    test::runEventLoop(std::chrono::milliseconds(60));
    EXPECT_EQ(clicks, 3) << "once";
    source.stop();
    xdotool({"mousedown", "1"});
    test::runEventLoop(std::chrono::milliseconds(120));
    xdotool({"mouseup", "1"});
    test::runEventLoop(std::chrono::milliseconds(60));
    EXPECT_EQ(clicks, 3) << "nothing after stop";
    XCloseDisplay(other);
}

TEST_F(X11PointerSourceTest, TheLoggerRecordsTheRealPointer)
{
    CursorLogger logger(QRectF(0, 0, 640, 480), std::make_unique<X11PointerSource>(display_, 1));
    // The pointer is placed before the start, so the first recorded point is already 320 / 640 =
    // 0.5.
    xdotool({"mousemove", "320", "240"});
    logger.start();
    xdotool({"mousedown", "1"});
    test::runEventLoop(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
    // Moved only after the release, so the click must carry the old place, 0.5, while the last
    // point has the new one: 160 / 640 = 0.25 and 360 / 480 = 0.75.
    xdotool({"mousemove", "160", "360"});
    test::runEventLoop(std::chrono::milliseconds(150));
    logger.stop();
    const CursorTrack track = logger.finish(false, 0);
    ASSERT_GE(track.points.size(), 5);
    EXPECT_EQ(track.points.front().x, 0.5);
    EXPECT_EQ(track.points.back().x, 0.25);
    EXPECT_EQ(track.points.back().y, 0.75);
    ASSERT_EQ(track.clicks.size(), 1);
    EXPECT_EQ(track.clicks[0].x, 0.5);
    EXPECT_EQ(track.cursors.size(), 1) << "the one cursor of the server";
    // The points refer to the stored shape by its index instead of each carrying a picture.
    EXPECT_EQ(track.points.back().c, 0);
}

} // namespace
} // namespace tarnwick
