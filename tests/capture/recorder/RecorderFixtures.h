#pragma once

#include "MovieFixtures.h"

#include "capture/recorder/CameraFrames.h"
#include "capture/recorder/ScreenRecorder.h"
#include "capture/studio/PointerSource.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QCoro/QCoroTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace tarnwick::test {

// Waits, from the event loop, until `open` is true.
inline QCoro::Task<> heldUntil(std::shared_ptr<bool> open)
{
    while (!*open)
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

// A capture the test drives in place of the desktop's: it keeps what it was
// asked for and its handlers, starts as told (at once, refusing, or when
// let go), and counts its stops. Its handlers run on the test's thread, so
// what they hand on reaches the recorder as the event loop turns.
struct ScriptedCapture {
    std::optional<ScreenCaptureStream::Request> request;
    ScreenCaptureStream::Handlers handlers;
    int opened = 0;
    int started = 0;
    int stopped = 0;
    std::optional<QString> refuseOpen;
    std::optional<QString> refuseStart;
    std::shared_ptr<bool> startGoesOn = std::make_shared<bool>(true);
    bool starting = false;

    void picture(const MediaSample& sample) { handlers.frame(ScreenCaptureStream::FrameStatus::complete, sample); }
    void idle(qint64 pts)
    {
        MediaSample sample;
        sample.pts = pts;
        handlers.frame(ScreenCaptureStream::FrameStatus::idle, sample);
    }
    void sound(const MediaSample& sample) { handlers.sound(sample); }
};

class ScriptedStream final : public ScreenCaptureStream {
public:
    explicit ScriptedStream(std::shared_ptr<ScriptedCapture> capture) : capture_(std::move(capture)) {}
    QCoro::Task<> start(Handlers handlers) override
    {
        std::shared_ptr<ScriptedCapture> capture = capture_;
        capture->handlers = std::move(handlers);
        capture->starting = true;
        co_await heldUntil(capture->startGoesOn);
        capture->starting = false;
        if (capture->refuseStart)
            throw Error(*capture->refuseStart);
        ++capture->started;
    }
    QCoro::Task<> stop() override
    {
        ++capture_->stopped;
        capture_->handlers = {};
        co_return;
    }

private:
    std::shared_ptr<ScriptedCapture> capture_;
};

// The pointer standing still at one place.
class StillPointer final : public PointerSource {
public:
    explicit StillPointer(QPointF at) : at_(at) {}
    QPointF position() override { return at_; }
    std::optional<quint64> shapeKey() override { return std::nullopt; }
    std::optional<Image> shape() override { return std::nullopt; }
    void start(std::function<void()>) override {}
    void stop() override {}

private:
    QPointF at_;
};

// Camera pictures as the test gives them.
struct GivenCamera {
    std::mutex lock;
    CameraFrames::Deliver deliver;
    bool started = false;
    std::optional<QString> refuse;
};

class GivenCameraFrames final : public CameraFrames {
public:
    explicit GivenCameraFrames(std::shared_ptr<GivenCamera> camera) : camera_(std::move(camera)) {}
    void start(const std::optional<QString>&, Deliver deliver) override
    {
        if (camera_->refuse)
            throw Error(*camera_->refuse);
        std::lock_guard guard(camera_->lock);
        camera_->deliver = std::move(deliver);
        camera_->started = true;
    }
    void stop() override
    {
        std::lock_guard guard(camera_->lock);
        camera_->deliver = nullptr;
    }

private:
    std::shared_ptr<GivenCamera> camera_;
};

// A recorder over a scripted capture, given devices, a still pointer and
// hand-moved clocks, recording into a temporary folder; what onFinished
// was told is kept.
class RecorderTest : public TempFolderTest {
protected:
    using Phase = ScreenRecorder::Phase;
    using Area = ScreenRecorder::Area;

    RecorderTest()
    {
        screens.displays = {{QRectF(0, 0, 1920, 1080), 1, QPoint(0, 0)}};
        screens.pointer = QPointF(500, 500);
    }

    ScreenRecorder::Services services()
    {
        ScreenRecorder::Services given;
        given.screens = [this] { return screens; };
        given.devices.microphones = [] { return QList<CaptureDevices::Device>{}; };
        given.devices.cameras = [] { return QList<CaptureDevices::Device>{}; };
        given.devices.access = [this](CaptureDevices::Media media) {
            return media == CaptureDevices::Media::audio ? micAccess : cameraAccess;
        };
        given.devices.ask = [this](CaptureDevices::Media media) -> QCoro::Task<bool> {
            std::shared_ptr<bool> open = media == CaptureDevices::Media::audio ? micAnswered : cameraAnswered;
            asked.append(media);
            co_await heldUntil(open);
            co_return media == CaptureDevices::Media::audio ? micAnswer : cameraAnswer;
        };
        given.openStream = [capture = capture](const ScreenCaptureStream::Request& request)
            -> std::unique_ptr<ScreenCaptureStream> {
            ++capture->opened;
            capture->request = request;
            if (capture->refuseOpen)
                throw Error(*capture->refuseOpen);
            return std::make_unique<ScriptedStream>(capture);
        };
        given.windowShown = [this](quint32 window) { return shownWindows.contains(window); };
        given.cameraFrames = [camera = camera] { return std::make_unique<GivenCameraFrames>(camera); };
        given.pointerSource = [] { return std::make_unique<StillPointer>(QPointF(960, 540)); };
        given.makeMovie = makeMovie;
        given.hostNow = [this] {
            if (hostRuns)
                host += 0.001;
            return host;
        };
        given.wallNow = [this] { return wall; };
        given.clock = clock;
        given.tracksFolder = QUrl::fromLocalFile(temp / QStringLiteral("tracks"));
        return given;
    }

    // A recorder with this fixture's services, into `temp`/movies.
    std::unique_ptr<ScreenRecorder> makeRecorder()
    {
        auto made = std::make_unique<ScreenRecorder>(services());
        made->destinationFolder = QUrl::fromLocalFile(temp.folder(QStringLiteral("movies")));
        made->setOnFinished([this](const std::optional<QUrl>& file) { told.append(file); });
        return made;
    }

    // Starts without a countdown and waits until recording.
    void startRecording(ScreenRecorder& recorder, const Area& area = Area::ofFullScreen())
    {
        recorder.start(area, 0);
        ASSERT_TRUE(spinUntil([&] { return recorder.phase().kind != Phase::idle || !recorder.startInFlight(); }));
        ASSERT_TRUE(spinUntil([&] { return recorder.phase().kind == Phase::recording
                                           || recorder.phase().kind == Phase::failed; }));
        ASSERT_EQ(recorder.phase().kind, Phase::recording) << recorder.phase().message.toStdString();
    }

    // Lets what was handed over arrive and be written.
    void settle(ScreenRecorder& recorder)
    {
        runEventLoop(std::chrono::milliseconds(1));
        ASSERT_TRUE(spinUntil([&] { return recorder.samplesWaiting() == 0; }));
    }

    // Hands pictures of 64 × 48 to the recorder, `count` of them 1/30 s
    // apart from host second `from`, each written before the next.
    void pictures(ScreenRecorder& recorder, double from, int count, int firstIndex = 0)
    {
        for (int index = 0; index < count; ++index) {
            capture->picture(bgraSample(64, 48, firstIndex + index,
                                        HostClock::nanosFromSeconds(from) + index * HostClock::kNanosPerSecond / 30));
            settle(recorder);
        }
    }

    // `seconds` of a stereo tone from host second `from` in tenths, as the
    // desktop's sound (or through `deliver`).
    void sounds(ScreenRecorder& recorder, double from, double seconds,
                const std::function<void(const MediaSample&)>& deliver = {})
    {
        for (int tenth = 0; tenth < int(seconds * 10 + 0.5); ++tenth) {
            const MediaSample tone = toneSample(48000, 2, 4800, HostClock::nanosFromSeconds(from + tenth / 10.0));
            if (deliver)
                deliver(tone);
            else
                capture->sound(tone);
            settle(recorder);
        }
    }

    // Stops and waits for the finishing to end.
    void stopAndWait(ScreenRecorder& recorder)
    {
        const qsizetype before = told.size();
        recorder.stop();
        ASSERT_TRUE(spinUntil([&] { return told.size() > before; }));
    }

    QStringList moviesFolder() const
    {
        return QDir(temp / QStringLiteral("movies")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    RecorderScreens screens;
    std::shared_ptr<ScriptedCapture> capture = std::make_shared<ScriptedCapture>();
    std::shared_ptr<GivenCamera> camera = std::make_shared<GivenCamera>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    CaptureDevices::Access micAccess = CaptureDevices::Access::granted;
    CaptureDevices::Access cameraAccess = CaptureDevices::Access::granted;
    std::shared_ptr<bool> micAnswered = std::make_shared<bool>(true);
    std::shared_ptr<bool> cameraAnswered = std::make_shared<bool>(true);
    bool micAnswer = true;
    bool cameraAnswer = true;
    QList<CaptureDevices::Media> asked;
    QSet<quint32> shownWindows;
    std::function<std::unique_ptr<MovieWriter>(const QByteArray&, MovieWriter::Container)> makeMovie;
    double host = 1000;
    // Each look at the host clock moves it on a millisecond.
    bool hostRuns = false;
    QDateTime wall = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7));
    QList<std::optional<QUrl>> told;
};

} // namespace tarnwick::test
