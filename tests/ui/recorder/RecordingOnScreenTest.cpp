/*
 * Runs recordings on a real X desktop, from the request through selector or bar to a file on disk,
 * which ffprobe then measures. The state's own recorder and the shared options are used, so SetUp
 * fixes the options these cases depend on and TearDown closes the shared windows. Capture and
 * windows run in real time here, so the cases wait for a condition, with a limit, before they read
 * a result.
 */
#include "state/recording/RecordingSequence.h"

#include "capture/recorder/RecordingOptions.h"
#include "capture/recorder/ScreenRecorder.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "ui/PaneFixture.h"
#include "ui/recorder/RecordBar.h"
#include "ui/recorder/RecordBarView.h"
#include "ui/recorder/RecorderPanel.h"
#include "ui/recorder/RecorderPanelView.h"
#include "ui/recorder/RecorderWindows.h"
#include "ui/recorder/RegionDimmer.h"
#include "ui/recorder/RegionSelector.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Flag = RecordingOptions::Flag;
using Phase = ScreenRecorder::Phase;

// The program's own recording road on a real X desktop: the state's
// recorder capturing the screen through x11grab, the sequence with the
// desktop's windows, the settings in the temporary home.
class RecordingOnScreen : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // These options are shared by the whole process, so each value is set outright instead of
        // relying on what an earlier case left.
        RecordingOptions& options = RecordingOptions::shared();
        options.setFlag(Flag::showBar, false);
        options.setFlag(Flag::openStudio, false);
        options.setFlag(Flag::systemAudio, false);
        options.setFlag(Flag::camera, false);
        options.setFlag(Flag::dimOutside, true);
        options.setDestination(RecordingDestination::currentFolder);
        CaptureDevices none;
        none.microphones = [] { return QList<CaptureDevices::Device>{}; };
        none.cameras = [] { return QList<CaptureDevices::Device>{}; };
        state().recording().setWindows(std::make_shared<RecorderWindows>(options, none));
    }
    void TearDown() override
    {
        RecordBar::shared().close();
        RecorderPanel::shared().close();
        RegionDimmer::shared().hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asks ffprobe for the size of the first video stream as JSON. No answer within a minute, or
    // no stream, gives an empty object, whose width and height read as 0 and fail the caller's
    // comparison.
    static QJsonObject probedVideo(const QString& path)
    {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                 "stream=width,height", "-of", "json", path});
        if (!probe.waitForFinished(60000))
            return {};
        const QJsonArray streams =
            QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
        return streams.isEmpty() ? QJsonObject() : streams.first().toObject();
    }
};

TEST_F(RecordingOnScreen, ARegionIsRecordedIntoTheActiveTabsFolderAndSelectedThere)
{
    // The folder is listed first because the destination set above is the active tab's folder.
    TabModel& tab = list(state().activeSide(), QStringLiteral("movies"));
    ScreenRecorder& recorder = state().recorder();
    state().recording().recordScreen(RecordMode::region);
    ASSERT_TRUE(RegionSelector::shared().isSelecting());
    RegionSelector::shared().finish(QRectF(100, 100, 640, 360));
    ASSERT_TRUE(test::spinUntil([&] { return RecorderPanel::shared().panel() != nullptr; }, 10s));
    RecorderPanelView* panel = RecorderPanel::shared().panel();
    EXPECT_EQ(panel->areaText(), RecorderArea::ofRegion(QRectF(100, 100, 640, 360)).label());
    EXPECT_FALSE(RegionDimmer::shared().windows().empty());
    // Waits for the countdown to end and not for recording to begin, so a failed start gets to the
    // next check, which prints its message.
    ASSERT_TRUE(test::spinUntil([&] { return recorder.phase().kind != Phase::countdown; }, 30s));
    ASSERT_EQ(recorder.phase().kind, Phase::recording) << recorder.phase().message.toStdString();
    test::runEventLoop(1500ms);
    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    // The panel going is not enough: canStart has to hold too before the saved file is looked at.
    ASSERT_TRUE(test::spinUntil([&] { return !RecorderPanel::shared().panel() && recorder.canStart(); }, 60s));
    EXPECT_EQ(state().alertText(), std::nullopt);
    ASSERT_TRUE(recorder.lastRecording());
    const QUrl file = *recorder.lastRecording();
    EXPECT_EQ(file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), url(QStringLiteral("movies")));
    const QJsonObject video = probedVideo(localPath(file));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 640);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 360);
    // The file can be selected only after a listing has brought it into the tab, so each look
    // delivers pending listings.
    EXPECT_TRUE(test::spinUntil([&] { test::deliverListings(); return tab.selectedURLs().contains(file); }, 20s))
        << "selected when it arrives";
    EXPECT_TRUE(RegionDimmer::shared().windows().empty());
    EXPECT_EQ(state().notice(), std::nullopt);
}

TEST_F(RecordingOnScreen, TheBarTakesTheKeyboardForEscapeAndGivesItBack)
{
    // A plain window takes the keyboard first, so that there is something for the bar to give it
    // back to.
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    RecordingOptions::shared().setFlag(Flag::showBar, true);
    state().recording().recordScreen(RecordMode::screen);
    RecordBarView* bar = RecordBar::shared().window();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar)) << "the bar activates itself for Return and Escape";
    // xdotool sends the key through the X server to whichever window has the focus, so this fails
    // if the bar did not really get it; QTest::keyClick would hand it to the widget directly.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "Escape"}), 0);
    ASSERT_TRUE(test::spinUntil([] { return !RecordBar::shared().window(); }, 10s));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "the keyboard goes back";
    EXPECT_EQ(state().recorder().phase().kind, Phase::idle);

    state().recording().recordScreen(RecordMode::screen);
    ASSERT_TRUE(RecordBar::shared().window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(RecordBar::shared().window()));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"}), 0);
    ASSERT_TRUE(test::spinUntil([&] { return state().recorder().phase().kind == Phase::countdown; }, 10s));
    EXPECT_FALSE(RecordBar::shared().window());
    // Stopping in the countdown ends it before anything is captured, and the panel's going shows
    // that the sequence has cleared up.
    state().recorder().stop();
    ASSERT_TRUE(test::spinUntil([] { return !RecorderPanel::shared().panel(); }, 10s));
}

} // namespace
} // namespace tarnwick
