#include "MovieFixtures.h"

#include "capture/recorder/ScreenRecorder.h"
#include "capture/studio/X11PointerSource.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "platform/media/X11GrabStream.h"
#include "platform/time/Clock.h"
#include "support/EventLoop.h"
#include "support/PrivateSoundServer.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Phase = ScreenRecorder::Phase;

// Recordings of a real X server's screen (Xvfb at 1920 × 1080) through
// x11grab, with a white window on the black root that xdotool moves, and
// the desktop's sound from a private sound server's null sink playing a
// tone; ffprobe and ffmpeg read the movies back.
class RecorderOnXvfb : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        if (!x_.problem().isEmpty())
            GTEST_SKIP() << x_.problem().toStdString();
        if (!sound_.problem().isEmpty())
            GTEST_SKIP() << sound_.problem().toStdString();
        Display* display = x_.display();
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 400, 300, 0,
                                      BlackPixel(display, 0), WhitePixel(display, 0));
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;  // no window manager places it
        XChangeWindowAttributes(display, window_, CWOverrideRedirect, &attributes);
        XMapRaised(display, window_);
        XSync(display, False);
    }

    std::unique_ptr<ScreenRecorder> makeRecorder()
    {
        ScreenRecorder::Services services = ScreenRecorder::Services::standard();
        const QByteArray name = x_.name().toLatin1();
        services.display = name;
        services.openStream = [name](const ScreenCaptureStream::Request& request) {
            ScreenCaptureStream::Request onServer = request;
            onServer.display = name;
            return std::make_unique<X11GrabStream>(onServer);
        };
        services.windowShown = [name](quint32 window) { return X11GrabStream::windowShown(name, window); };
        services.screens = [] {
            RecorderScreens screens;
            screens.displays = {{QRectF(0, 0, 1920, 1080), 1, QPoint(0, 0)}};
            screens.pointer = QPointF(960, 540);
            return screens;
        };
        Display* display = x_.display();
        services.pointerSource = [display] { return std::make_unique<X11PointerSource>(display, 1); };
        services.tracksFolder = QUrl::fromLocalFile(temp / QStringLiteral("tracks"));
        auto recorder = std::make_unique<ScreenRecorder>(services);
        recorder->destinationFolder = QUrl::fromLocalFile(temp.folder(QStringLiteral("movies")));
        recorder->setOnFinished([this](const std::optional<QUrl>& file) { told_.append(file); });
        return recorder;
    }

    // Three seconds with the second one paused, the window moved meanwhile.
    // `expected_` is then how long it recorded unpaused, on the host clock
    // the pictures are timed on: from the movie's first picture (which may
    // come well before the phase says recording on a loaded machine) to
    // the stop, less the pause as timed here.
    std::optional<QUrl> recordWithAPause(ScreenRecorder& recorder, const ScreenRecorder::Area& area)
    {
        recorder.start(area, 0);
        EXPECT_TRUE(test::spinUntil([&] { return recorder.phase().kind != Phase::idle; }, 30s));
        EXPECT_EQ(recorder.phase().kind, Phase::recording) << recorder.phase().message.toStdString();
        if (recorder.phase().kind != Phase::recording)
            return std::nullopt;
        test::runEventLoop(1s);
        const double pausedAt = HostClock::nowSeconds();
        recorder.togglePause();
        EXPECT_TRUE(x_.xdotool({"windowmove", QString::number(window_), "1400", "700"}));
        test::runEventLoop(1s);
        const double resumedAt = HostClock::nowSeconds();
        recorder.togglePause();
        test::runEventLoop(1s);
        const std::optional<double> firstPicture = recorder.firstFrameHost();
        EXPECT_TRUE(firstPicture) << "pictures came in three seconds";
        const double stoppedAt = HostClock::nowSeconds();
        recorder.stop();
        pause_ = resumedAt - pausedAt;
        expected_ = stoppedAt - firstPicture.value_or(stoppedAt) - pause_;
        EXPECT_TRUE(test::spinUntil([&] { return !told_.isEmpty(); }, 60s));
        return told_.value(0);
    }

    // The grey level of one pixel of the movie's picture at `seconds`.
    static int greyAt(const QString& movie, double seconds, int width, int x, int y)
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-ss", QString::number(seconds), "-i", movie,
                                                "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return -1;
        const QByteArray grey = ffmpeg.readAllStandardOutput();
        const qsizetype at = qsizetype(y) * width + x;
        return at < grey.size() ? uchar(grey[at]) : -1;
    }

    static double duration(const QJsonObject& stream)
    {
        return stream.value(QStringLiteral("duration")).toString().toDouble();
    }

    test::PrivateXServer x_{QStringLiteral("1920x1080x24")};
    test::PrivateSoundServer sound_{test::PrivateSoundServer::Output::speakers};
    Window window_ = 0;
    double expected_ = 0;
    double pause_ = 0;
    QList<std::optional<QUrl>> told_;
};

TEST_F(RecorderOnXvfb, TheFullScreenWithItsSoundIsRecordedWithThePauseCut)
{
    const QString tone = temp / QStringLiteral("tone.wav");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "2", tone, "synth", "8", "sine",
                                                        "440"}),
              0);
    ASSERT_TRUE(sound_.playThroughOutput(tone));
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->systemAudio = true;
    const std::optional<QUrl> movie = recordWithAPause(*recorder, ScreenRecorder::Area::ofFullScreen());
    ASSERT_TRUE(movie) << recorder->phase().message.toStdString();
    const QString path = localPath(*movie);
    const QJsonArray streams = test::probedStreams(path);
    ASSERT_EQ(streams.size(), 2);
    const QJsonObject video = streams[0].toObject();
    EXPECT_EQ(video[QStringLiteral("width")].toInt(), 1920);
    EXPECT_EQ(video[QStringLiteral("height")].toInt(), 1080);
    // The movie holds its newest picture to the stop, which the finishing
    // takes a little after the time read here: never later by the pause.
    EXPECT_GT(duration(video), expected_ - 0.35);
    EXPECT_LT(duration(video), expected_ + pause_ - 0.4) << "three seconds less the pause";
    // The private server's monitor gives its first sound a second or so
    // late; where it ends shows the pause was cut from it as well.
    const QJsonObject sound = streams[1].toObject();
    const double soundEnd = sound[QStringLiteral("start_time")].toString().toDouble() + duration(sound);
    EXPECT_GT(duration(sound), 0.4);
    EXPECT_GT(soundEnd, expected_ - 0.6);
    EXPECT_LT(soundEnd, expected_ + pause_ - 0.4) << "the desktop's sound, paused alike";
    // A loaded machine codes fewer of the 60 pictures (the rest are
    // dropped, not queued); the times above hold whatever the load.
    EXPECT_GE(test::decodedFrames(path).size(), 5u);
    EXPECT_GT(greyAt(path, 0.3, 1920, 300, 250), 200) << "the white window where it stood";
    EXPECT_LT(greyAt(path, 0.3, 1920, 1500, 800), 40) << "the black root beside it";
    sound_.waitPlayed();
}

TEST_F(RecorderOnXvfb, ARegionIsCutFromTheScreenAtItsOwnSize)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->cursorSeparate = true;
    const std::optional<QUrl> movie =
        recordWithAPause(*recorder, ScreenRecorder::Area::ofRegion(QRectF(80, 80, 640, 360)));
    ASSERT_TRUE(movie) << recorder->phase().message.toStdString();
    const QString path = localPath(*movie);
    const QJsonArray streams = test::probedStreams(path);
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject()[QStringLiteral("width")].toInt(), 640);
    EXPECT_EQ(streams[0].toObject()[QStringLiteral("height")].toInt(), 360);
    EXPECT_GT(duration(streams[0].toObject()), expected_ - 0.35);
    EXPECT_LT(duration(streams[0].toObject()), expected_ + pause_ - 0.4);
    EXPECT_GT(greyAt(path, 0.3, 640, 220, 170), 200) << "the window, 20 points into the region";
    EXPECT_LT(greyAt(path, 0.3, 640, 600, 340), 40);
}

TEST_F(RecorderOnXvfb, AShownWindowIsRecordedAloneAndAClosedOneIsRefused)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    const auto area = ScreenRecorder::Area::ofWindow(quint32(window_), QRectF(100, 100, 400, 300), QStringLiteral("w"));
    recorder->start(area, 0);
    ASSERT_TRUE(test::spinUntil([&] { return recorder->phase().kind == Phase::recording; }, 30s))
        << recorder->phase().message.toStdString();
    test::runEventLoop(500ms);
    recorder->stop();
    ASSERT_TRUE(test::spinUntil([&] { return !told_.isEmpty(); }, 60s));
    ASSERT_TRUE(told_.last());
    const QJsonArray streams = test::probedStreams(localPath(*told_.last()));
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject()[QStringLiteral("width")].toInt(), 400);
    EXPECT_GT(greyAt(localPath(*told_.last()), 0.1, 400, 200, 150), 200) << "all of it the window";

    XUnmapWindow(x_.display(), window_);
    XSync(x_.display(), False);
    told_.clear();
    recorder->start(area, 0);
    ASSERT_TRUE(test::spinUntil([&] { return !told_.isEmpty(); }, 30s));
    EXPECT_EQ(recorder->phase().message,
              QStringLiteral("The window closed before recording started. Choose another window."));
}

} // namespace
} // namespace tarnwick
