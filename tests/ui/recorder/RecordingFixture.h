#pragma once

#include "capture/recorder/RecorderFixtures.h"
#include "capture/recorder/RecordingOptions.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/recordings/TrackFolder.h"
#include "state/AppState.h"
#include "state/recording/RecordingSequence.h"
#include "ui/PaneFixture.h"
#include "ui/recorder/CameraBubble.h"
#include "ui/recorder/RecordBar.h"
#include "ui/recorder/RecorderPanel.h"
#include "ui/recorder/RecorderWindows.h"
#include "ui/recorder/RegionDimmer.h"
#include "ui/recorder/RegionSelector.h"
#include "ui/recorder/WindowPicker.h"

#include <QCoreApplication>

#include <memory>

namespace tarnwick::test {

// The program's recording road over real folders: the real sequence, bar,
// panel, selector, dimmer and bubble (offscreen), a recorder whose capture
// is scripted and whose countdown and wall clock are the state's hand-moved
// clock, the recording settings in the test's own store, and the devices
// the case lists. Notices are kept as they are posted.
class RecordingTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.append(*notice);
        });
    }

    void TearDown() override
    {
        RecordBar::shared().close();
        RegionSelector::shared().finish(std::nullopt);
        WindowPicker::shared().finish(false);
        RecorderPanel::shared().close();
        RegionDimmer::shared().hide();
        CameraBubble::shared().hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScreenRecorder::Services services()
    {
        ScreenRecorder::Services given;
        given.screens = [] {
            RecorderScreens screens;
            screens.displays = {{QRectF(0, 0, 1920, 1080), 1, QPoint(0, 0)}};
            screens.pointer = QPointF(500, 500);
            return screens;
        };
        given.devices.microphones = [this] { return mics; };
        given.devices.cameras = [this] { return cams; };
        given.devices.access = [](CaptureDevices::Media) { return CaptureDevices::Access::granted; };
        given.devices.ask = [](CaptureDevices::Media) -> QCoro::Task<bool> { co_return true; };
        given.openStream = [capture = capture](const ScreenCaptureStream::Request& request)
            -> std::unique_ptr<ScreenCaptureStream> {
            ++capture->opened;
            capture->request = request;
            return std::make_unique<ScriptedStream>(capture);
        };
        given.windowShown = [](quint32) { return true; };
        given.cameraFrames = [this] { return cameraFrames ? cameraFrames() : std::make_unique<GivenCameraFrames>(camera); };
        given.pointerSource = [] { return std::make_unique<StillPointer>(QPointF(960, 540)); };
        given.hostNow = [this] { return double(clock->now().count()) / 1e9; };
        given.wallNow = [this] { return clock->date(); };
        given.clock = clock;
        given.tracksFolder = FileOps::trackFolder();
        return given;
    }

    // The sequence over this case's recorder, settings and devices (made on
    // first use, so a case may set them up before).
    RecordingSequence& sequence()
    {
        if (!sequence_) {
            recorder_ = std::make_unique<ScreenRecorder>(services());
            recorder_->destinationFolder = fileURL(temp.folder(QStringLiteral("recorded")));
            options_ = std::make_unique<RecordingOptions>(defaults);
            sequence_ = std::make_unique<RecordingSequence>(state(), *recorder_, options_.get());
            CaptureDevices devices;
            devices.microphones = [this] { return mics; };
            devices.cameras = [this] { return cams; };
            sequence_->setWindows(std::make_shared<RecorderWindows>(*options_, devices));
        }
        return *sequence_;
    }
    ScreenRecorder& recorder()
    {
        sequence();
        return *recorder_;
    }
    RecordingOptions& options()
    {
        sequence();
        return *options_;
    }

    // The recorder's end as it tells it: idle (or failed with `failure`),
    // then the finish handler with the file; what that started is let run.
    void finishWith(const std::optional<QUrl>& file, const std::optional<QString>& failure = std::nullopt)
    {
        recorder().setPhase(failure ? ScreenRecorder::Phase::failedWith(*failure)
                                    : ScreenRecorder::Phase::of(ScreenRecorder::Phase::idle));
        const ScreenRecorder::Finished handler = recorder().onFinished();
        ASSERT_TRUE(handler);
        handler(file);
        settleWork();
    }

    // Lets work-pool steps of the sequence come back.
    static void settleWork()
    {
        for (int round = 0; round < 20; ++round) {
            runEventLoop(std::chrono::milliseconds(5));
            deliverListings();
        }
    }

    QList<CaptureDevices::Device> mics;
    QList<CaptureDevices::Device> cams;
    std::shared_ptr<ScriptedCapture> capture = std::make_shared<ScriptedCapture>();
    std::shared_ptr<GivenCamera> camera = std::make_shared<GivenCamera>();
    std::function<std::unique_ptr<CameraFrames>()> cameraFrames;
    QList<AppNotice> notices;

private:
    std::unique_ptr<ScreenRecorder> recorder_;
    std::unique_ptr<RecordingOptions> options_;
    std::unique_ptr<RecordingSequence> sequence_;
};

} // namespace tarnwick::test
