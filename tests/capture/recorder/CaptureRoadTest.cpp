/*
 * Checks which kind of stream CaptureRoad opens as a portal and an X display come and go. A
 * private session bus and X server replace the desktop's own, so the outcome depends on what a
 * test puts there. opened() asks on a second thread while the main thread runs the event loop for
 * the fake portal, and the type of the returned stream shows which road was taken.
 */
#include "capture/recorder/CaptureRoad.h"
#include "capture/recorder/RecorderError.h"
#include "platform/media/PortalCaptureStream.h"
#include "platform/media/X11GrabStream.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeScreenCast.h"
#include "support/PrivateSessionBus.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <future>

namespace tarnwick {
namespace {

// The road a recording takes: the portal wherever one of version 4 or later
// answers, X11 where only its display does, and the sentence where neither.
class CaptureRoadTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        if (!bus_.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
        // The client can connect only once the private bus is running.
        client_ = bus_.connect(QStringLiteral("recorder"));
        defaults_ = std::make_unique<Defaults>(temp / QStringLiteral("defaults.json"));
    }

    // Each call makes a new road, so a change of portal or display between two calls is taken into
    // account.
    CaptureRoad road(const QByteArray& display) { return {client_, display, defaults_.get()}; }

    // What the road opens, asked off the main thread as the recorder asks
    // it: the stand-in portal answers from the main thread's event loop.
    std::unique_ptr<ScreenCaptureStream> opened(const QByteArray& display)
    {
        std::future<std::unique_ptr<ScreenCaptureStream>> made =
            std::async(std::launch::async, [road = road(display)] { return road.open(fullScreen()); });
        // Waiting in get() straight away would block the main thread, and the portal could not
        // answer. Once the result is ready, get() returns it or throws here what open() threw on
        // the other thread.
        EXPECT_TRUE(test::spinUntil([&] { return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return made.get();
    }

    static ScreenCaptureStream::Request fullScreen()
    {
        ScreenCaptureStream::Request request;
        request.source = QRect(0, 0, 640, 480);
        request.screen = request.source;
        return request;
    }

    test::PrivateSessionBus bus_;
    // QDBusConnection has no default constructor, so an unnamed one holds the place until SetUp().
    QDBusConnection client_{QString()};
    std::unique_ptr<Defaults> defaults_;
};

TEST_F(CaptureRoadTest, TheRoadFollowsWhatAnswers)
{
    test::PrivateXServer x;
    if (!x.problem().isEmpty())
        GTEST_SKIP() << x.problem().toStdString();
    const QByteArray display = x.name().toLatin1();

    // No portal is on the bus yet, so the display alone decides.
    std::unique_ptr<ScreenCaptureStream> stream = opened(display);
    EXPECT_NE(dynamic_cast<X11GrabStream*>(stream.get()), nullptr) << "no portal: x11grab";

    test::FakeScreenCast portal;
    portal.version = 3;
    ASSERT_TRUE(portal.publish(bus_));
    stream = opened(display);
    EXPECT_NE(dynamic_cast<X11GrabStream*>(stream.get()), nullptr) << "a portal before version 4 is passed over";

    // The portal already on the bus is raised to version 4, the lowest that is accepted, and now
    // wins over the same display.
    portal.version = 4;
    stream = opened(display);
    EXPECT_NE(dynamic_cast<PortalCaptureStream*>(stream.get()), nullptr) << "the portal comes first";
    // An empty name means that there is no X11 display.
    stream = opened({});
    EXPECT_NE(dynamic_cast<PortalCaptureStream*>(stream.get()), nullptr) << "the portal without X11";
}

TEST_F(CaptureRoadTest, WithoutPortalOrDisplayTheStartSaysWhatIsNeeded)
{
    try {
        // The name is set, but the test starts no X server for it and publishes no portal, so both
        // roads are closed.
        opened(QByteArrayLiteral(":93"));
        ADD_FAILURE() << "a capture without any road";
    } catch (const RecorderError& error) {
        EXPECT_EQ(error.kind(), RecorderError::Kind::noDisplay);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Screen recording needs the desktop's screen-cast portal or an X11 display."));
    }
    // Without X11 the portal's dialog picks the window: nothing to ask.
    EXPECT_TRUE(road({}).windowShown(12345));
}

TEST_F(CaptureRoadTest, AWindowGoneFromX11IsNotShown)
{
    test::PrivateXServer x;
    if (!x.problem().isEmpty())
        GTEST_SKIP() << x.problem().toStdString();
    // With a display the X server is asked, and this fresh one has no window of that number.
    EXPECT_FALSE(road(x.name().toLatin1()).windowShown(0x7fffff));
}

} // namespace
} // namespace tarnwick
