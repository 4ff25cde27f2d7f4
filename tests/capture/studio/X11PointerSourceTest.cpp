#include "capture/studio/CursorLogger.h"
#include "capture/studio/X11PointerSource.h"

#include "support/EventLoop.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace tarnwick {
namespace {

// An X server of the test's own, moved and clicked by xdotool.
class X11PointerSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        for (int number = 140 + int(::getpid() % 50); number < 260 && !display_; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            name_ = QStringLiteral(":%1").arg(number);
            server_.start(QStringLiteral("Xvfb"), {name_, "-screen", "0", "640x480x24", "-nolisten", "tcp"});
            for (int wait = 0; wait < 100 && !display_; ++wait) {
                QThread::msleep(50);
                display_ = XOpenDisplay(name_.toLatin1().constData());
            }
            if (!display_) {
                server_.kill();
                server_.waitForFinished();
            }
        }
        if (!display_)
            GTEST_SKIP() << "no private X server started";
    }
    void TearDown() override
    {
        if (display_)
            XCloseDisplay(display_);
        server_.terminate();
        server_.waitForFinished();
    }
    void xdotool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    QString name_;
    QProcess server_;
    Display* display_ = nullptr;
};

TEST_F(X11PointerSourceTest, ThePointerItsImageAndItsClicksAreRead)
{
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
    XSync(other, False);
    const std::optional<quint64> hand = source.shapeKey();
    ASSERT_TRUE(hand);
    EXPECT_NE(hand, first);
    const std::optional<PointerSource::Image> image = source.shape();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->picture.isNull());
    EXPECT_GT(image->size.width(), 0);
    EXPECT_EQ(image->size.width(), image->picture.width() / 2.0);

    int clicks = 0;
    source.start([&] { ++clicks; });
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
    xdotool({"mousemove", "320", "240"});
    logger.start();
    xdotool({"mousedown", "1"});
    test::runEventLoop(std::chrono::milliseconds(150));
    xdotool({"mouseup", "1"});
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
    EXPECT_EQ(track.points.back().c, 0);
}

} // namespace
} // namespace tarnwick
