/*
 * Drives a start from the countdown through the microphone and camera questions to the writer and
 * the capture, and checks which starts are taken, what the capture is asked for and what remains
 * after a stop or failure. The countdown moves when a test advances `clock`, while `micAnswered`
 * and `startGoesOn` hold a start at a chosen step. A stop turns the phase idle while the start is
 * still unwinding, so tests wait for `startInFlight()` to turn false before they look for
 * leftovers. The last tests check labels, the choice of display and file names without recording.
 */
#include "RecorderFixtures.h"

#include "capture/recorder/RecorderError.h"
#include "support/EventLoop.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class RecorderStart : public test::RecorderTest {};

// The phase alone cannot tell whether a start may be taken: after a cancel it is idle again while
// the old start still unwinds, which is the second case.
TEST_F(RecorderStart, OnlyAnIdleRecorderWithNothingUnderWayTakesAStart)
{
    const struct {
        const char* what;
        Phase phase;
        bool inFlight;
    } refused[] = {
        {"counting down", Phase::inCountdown(2), false},
        {"a start under way", Phase::of(Phase::idle), true},
        {"recording", Phase::of(Phase::recording), false},
        {"saving", Phase::of(Phase::saving), false},
        {"a failure shown", Phase::failedWith(QStringLiteral("x")), false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->setPhase(c.phase);
        recorder->setStartInFlight(c.inFlight);
        recorder->start(Area::ofRegion(QRectF(10, 10, 300, 200)), 0);
        test::runEventLoop(20ms);
        EXPECT_EQ(recorder->phase(), c.phase);
        EXPECT_EQ(recorder->area(), Area::ofFullScreen()) << "the area is not taken either";
    }
    EXPECT_EQ(capture->opened, 0);
}

TEST_F(RecorderStart, ACountdownShowsEachSecondThenStartsAndZeroStartsAtOnce)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->start(Area::ofFullScreen(), 3);
    // On the first pass nothing has run since `start()` returned, so the 3 has to be set inside
    // that call. Later passes need the event loop turned after the clock moves, since that is
    // where the waiting start resumes.
    for (int left : {3, 2, 1}) {
        EXPECT_EQ(recorder->phase(), Phase::inCountdown(left));
        EXPECT_EQ(capture->opened, 0) << "nothing captured during the countdown";
        clock->advance(1s);
        test::runEventLoop(5ms);
    }
    ASSERT_TRUE(test::spinUntil([&] { return recorder->phase().kind == Phase::recording; }));
    // Three waits of one second, not one of three; a single wait could not show 2 and 1.
    EXPECT_EQ(clock->sleeps(), (QList<test::ManualClock::Duration>{1s, 1s, 1s}));
    stopAndWait(*recorder);

    std::unique_ptr<ScreenRecorder> atOnce = makeRecorder();
    QList<Phase> seen;
    QObject::connect(atOnce.get(), &ScreenRecorder::phaseChanged, [&] { seen.append(atOnce->phase()); });
    startRecording(*atOnce);
    EXPECT_EQ(seen, QList<Phase>{Phase::of(Phase::recording)}) << "no countdown phase";
    // Still the three from the first recorder: a countdown of 0 does not sleep at all.
    EXPECT_EQ(clock->sleeps().size(), 3);
    stopAndWait(*atOnce);
}

TEST_F(RecorderStart, AStopDuringTheCountdownEndsItWithoutEverCapturing)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->start(Area::ofFullScreen(), 3);
    clock->advance(1s);
    test::runEventLoop(5ms);
    recorder->stop();
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    EXPECT_TRUE(recorder->startCancelled());
    // Past the two seconds that were left, so a start still waiting would wake here; it has to end
    // instead of opening the capture.
    clock->advance(5s);
    test::runEventLoop(20ms);
    EXPECT_EQ(capture->opened, 0);
    EXPECT_FALSE(recorder->startInFlight());
    EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
    EXPECT_TRUE(moviesFolder().isEmpty());
}

TEST_F(RecorderStart, AStopDuringTheMicrophonePromptStillAsksForTheCameraThenLeavesNothing)
{
    micAccess = CaptureDevices::Access::notDecided;
    cameraAccess = CaptureDevices::Access::notDecided;
    *micAnswered = false;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->microphone = true;
    recorder->camera = true;
    recorder->start(Area::ofFullScreen(), 1);
    clock->advance(1s);
    // The start now waits on the microphone's answer, with the camera not yet asked about, so the
    // stop falls between the two questions.
    ASSERT_TRUE(test::spinUntil([&] { return asked.size() == 1; }));
    recorder->stop();
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    *micAnswered = true;
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }));
    // The start runs on through both questions and acts on the cancel after them, ahead of making
    // the writer.
    EXPECT_EQ(asked, (QList<CaptureDevices::Media>{CaptureDevices::Media::audio, CaptureDevices::Media::video}));
    EXPECT_EQ(capture->opened, 0);
    EXPECT_FALSE(recorder->hasWriter());
    EXPECT_TRUE(moviesFolder().isEmpty());
    EXPECT_EQ(told.size(), 1);
}

TEST_F(RecorderStart, AStopWhileTheCaptureStartsStopsItDeletesTheMovieAndStartsNoSource)
{
    *capture->startGoesOn = false;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->microphone = true;
    recorder->camera = true;
    recorder->start(Area::ofFullScreen(), 1);
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return capture->starting; }));
    EXPECT_EQ(moviesFolder().size(), 1) << "the writer has begun its movie";
    recorder->stop();
    *capture->startGoesOn = true;
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }));
    // The capture came up after the stop, so the start itself has to stop it again; otherwise it
    // would go on reading the screen with nothing left to end it.
    EXPECT_EQ(capture->stopped, 1);
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    EXPECT_TRUE(moviesFolder().isEmpty());
    // The camera and the microphone were both switched on above. Starting them waits for the
    // capture, and the cancel found there keeps them off.
    EXPECT_FALSE(camera->started);
    EXPECT_FALSE(recorder->hasMic());
    EXPECT_EQ(recorder->logger(), nullptr);
    EXPECT_FALSE(recorder->outputURL());
    EXPECT_FALSE(recorder->capturing());
    EXPECT_EQ(told.size(), 1) << "told once, by the cancel";
}

TEST_F(RecorderStart, RegionsAreCutToTheDisplayTheyCoverMostAndMustKeepSixteenPoints)
{
    // Two displays side by side, the right one at twice the pixels.
    screens.displays = {{QRectF(0, 0, 1920, 1080), 1, QPoint(0, 0)}, {QRectF(1920, 0, 1280, 720), 2, QPoint(1920, 0)}};
    // The fourth region spans x 1900 to 2300: 20 points on the left display, 380 on the right. Cut
    // to the right one it is 380 × 200 points, starting 0 across and 100 down in that display; at
    // two pixels a point that is 760 × 400 at (0, 200), and the display's pixel origin (1920, 0)
    // makes it (1920, 200). The fifth has 220 points on the left and 180 on the right, so the left
    // display takes it at one pixel a point.
    const struct {
        const char* what;
        QRectF region;
        std::optional<QRect> source;  // none: regionTooSmall
    } cases[] = {
        {"off every display: the main one, nothing of it", QRectF(-5000, -5000, 400, 300), std::nullopt},
        {"15 points wide", QRectF(100, 100, 15, 200), std::nullopt},
        {"16 × 16", QRectF(100, 100, 16, 16), QRect(100, 100, 16, 16)},
        {"mostly on the right display, cut to it", QRectF(1900, 100, 400, 200), QRect(1920, 200, 760, 400)},
        {"mostly on the left display", QRectF(1700, 100, 400, 200), QRect(1700, 100, 220, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        capture->request.reset();
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->start(Area::ofRegion(c.region), 0);
        ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }));
        if (!c.source) {
            EXPECT_EQ(recorder->phase(), Phase::failedWith(RecorderError::regionTooSmall().message()));
            EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
            EXPECT_FALSE(capture->request);
            continue;
        }
        ASSERT_EQ(recorder->phase().kind, Phase::recording) << recorder->phase().message.toStdString();
        ASSERT_TRUE(capture->request);
        EXPECT_EQ(capture->request->source, *c.source);
        stopAndWait(*recorder);
    }
}

TEST_F(RecorderStart, AWindowThatClosedBeforeTheStartFailsAndAShownOneIsReadAlone)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->start(Area::ofWindow(0x400007, QRectF(50, 60, 640, 480), QStringLiteral("Notes")), 0);
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }));
    EXPECT_EQ(recorder->phase(), Phase::failedWith(RecorderError::windowGone().message()));
    EXPECT_EQ(capture->opened, 0);
    // A shown failure refuses a new start, so the phase is put back to idle by hand before the
    // second half.
    recorder->setPhase(Phase::of(Phase::idle));

    shownWindows.insert(0x400007);
    startRecording(*recorder, Area::ofWindow(0x400007, QRectF(50, 60, 640, 480), QStringLiteral("Notes")));
    ASSERT_TRUE(capture->request);
    EXPECT_EQ(capture->request->window, 0x400007u);
    EXPECT_EQ(recorder->area().label(), QStringLiteral("Notes"));
    stopAndWait(*recorder);
}

TEST_F(RecorderStart, ARefusedMicrophoneLeavesTheSystemTrackAloneWithAWarning)
{
    micAccess = CaptureDevices::Access::denied;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->systemAudio = true;
    recorder->microphone = true;
    startRecording(*recorder);
    EXPECT_EQ(recorder->audioKinds(), QStringList{QStringLiteral("system")});
    EXPECT_TRUE(capture->request->capturesAudio);
    ASSERT_EQ(recorder->warnings().size(), 1);
    EXPECT_TRUE(recorder->warnings().first().startsWith(QStringLiteral("Recorded without the microphone")));
    pictures(*recorder, 1000, 10);
    sounds(*recorder, 1000, 0.3);
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    const QJsonArray streams = test::probedStreams(localPath(*told.last()));
    ASSERT_EQ(streams.size(), 2);
    EXPECT_EQ(streams[1].toObject()[QStringLiteral("channels")].toInt(), 2) << "the system track, stereo";
}

TEST_F(RecorderStart, AMicrophoneWithoutSystemSoundCapturesNoSoundFromTheScreen)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->microphone = true;
    startRecording(*recorder);
    EXPECT_EQ(recorder->audioKinds(), QStringList{QStringLiteral("mic")});
    // `capturesAudio` follows the system's sound alone. With only a microphone track, sound asked
    // of the screen would have no track to go to.
    EXPECT_FALSE(capture->request->capturesAudio);
    stopAndWait(*recorder);
}

TEST_F(RecorderStart, AFrameRateOfZeroCapturesOneFrameASecond)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->frameRate = 0;
    recorder->cursorSeparate = true;
    startRecording(*recorder);
    // Raised from 0 to 1, since a rate of 0 gives no time between frames.
    EXPECT_EQ(capture->request->frameRate, 1);
    EXPECT_FALSE(capture->request->showsCursor) << "a pointer logged apart is left out of the frames";
    stopAndWait(*recorder);
}

TEST_F(RecorderStart, ATakenNameGivesTheNextFreeOneAndTheOldFileStays)
{
    const QString taken = temp.file(QStringLiteral("movies/Screen Recording 2025-03-14 at 09.05.07.mov"), "old");
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    // The clash needs the same extension: with the .mp4 format the name would have been free.
    recorder->format = RecordingFormat::movH264;
    startRecording(*recorder);
    ASSERT_TRUE(recorder->outputURL());
    EXPECT_EQ(QFileInfo(localPath(*recorder->outputURL())).fileName(),
              QStringLiteral("Screen Recording 2025-03-14 at 09.05.07 (copy).mov"));
    pictures(*recorder, 1000, 5);
    stopAndWait(*recorder);
    QFile old(taken);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(RecorderStart, AStartAtAPathOfAnEarlierRecordingDropsThatRecordingsSideFiles)
{
    std::unique_ptr<ScreenRecorder> first = makeRecorder();
    startRecording(*first);
    pictures(*first, 1000, 5);
    stopAndWait(*first);
    ASSERT_TRUE(told.last());
    const QString movie = localPath(*told.last());
    const QString tracks = temp / QStringLiteral("tracks");
    // The style file is named after the one track file saved so far: `x.json` gives
    // `x.style.json`. The name is built before that file exists, as it would itself match
    // `*.json`.
    const QString style = tracks + u'/' + QFileInfo(QDir(tracks).entryList({QStringLiteral("*.json")}).value(0)).completeBaseName()
                          + QStringLiteral(".style.json");
    ASSERT_TRUE(QFile(style).open(QIODevice::WriteOnly)) << "an edit of the first recording";
    // With the movie gone its name is free again, and the second recording, named by the same
    // start time, takes that very path.
    ASSERT_TRUE(QFile::remove(movie)) << "the first recording went to the trash";
    std::unique_ptr<ScreenRecorder> second = makeRecorder();
    startRecording(*second);
    EXPECT_EQ(localPath(*second->outputURL()), movie);
    // Looked at before any stop: the start itself drops the old edits, which would otherwise
    // belong to the new movie at the same path.
    EXPECT_FALSE(QFileInfo::exists(style)) << "the new recording starts with no earlier edits";
    stopAndWait(*second);
}

TEST_F(RecorderStart, AFailingCaptureUnwindsIntoAFailureWithItsSentenceAndNoFile)
{
    const struct {
        const char* what;
        bool refuseOpen;
    } cases[] = {{"the capture cannot be opened", true}, {"the capture refuses to start", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        // Both are cleared, so the refusal of the pass before does not decide this one.
        capture->refuseOpen.reset();
        capture->refuseStart.reset();
        (c.refuseOpen ? capture->refuseOpen : capture->refuseStart) = QStringLiteral("The screen couldn't be read.");
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->start(Area::ofFullScreen(), 0);
        ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }));
        EXPECT_EQ(recorder->phase(), Phase::failedWith(QStringLiteral("The screen couldn't be read.")));
        EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
        // In the second case the writer has already begun its movie when the capture refuses, so
        // the failing start has to delete it.
        EXPECT_TRUE(moviesFolder().isEmpty());
        EXPECT_FALSE(recorder->outputURL());
        EXPECT_FALSE(recorder->capturing());
    }
}

TEST_F(RecorderStart, WithoutAPortalOrAnXDisplayTheStartSaysWhatRecordingNeeds)
{
    const QByteArray display = qgetenv("DISPLAY");
    // The variable is missing only while `standard()` builds its services and is put back before
    // the start, so the failure expected below comes from what was found at that moment.
    qunsetenv("DISPLAY");
    ScreenRecorder::Services standard = ScreenRecorder::Services::standard();
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    ScreenRecorder::Services given = services();
    given.openStream = standard.openStream;
    ScreenRecorder recorder(given);
    recorder.destinationFolder = QUrl::fromLocalFile(temp.folder(QStringLiteral("movies")));
    recorder.start(Area::ofFullScreen(), 0);
    ASSERT_TRUE(test::spinUntil([&] { return !recorder.startInFlight(); }));
    EXPECT_EQ(recorder.phase(), Phase::failedWith(QStringLiteral(
                                    "Screen recording needs the desktop's screen-cast portal or an X11 display.")));
    EXPECT_TRUE(moviesFolder().isEmpty());
}

TEST(RecorderArea, LabelsNameTheRegionsPointsTheWindowsTitleOrTheFullScreen)
{
    // Fractions are cut off, not rounded: 1280.9 shows as 1280.
    EXPECT_EQ(RecorderArea::ofRegion(QRectF(3, 4, 1280.9, 720.2)).label(), QStringLiteral("Region 1280×720"));
    EXPECT_EQ(RecorderArea::ofWindow(7, QRectF(0, 0, 10, 10), QStringLiteral("Mail")).label(), QStringLiteral("Mail"));
    EXPECT_EQ(RecorderArea::ofFullScreen().label(), QStringLiteral("Full screen"));
}

TEST(RecorderScreens, TheDisplayOfAnAreaIsTheOneUnderThePointerOrTheOneCoveredMost)
{
    RecorderScreens screens;
    screens.displays = {{QRectF(0, 0, 1000, 800), 1, {}}, {QRectF(1000, 0, 1000, 800), 1, {}}};
    // With the second display as the main one, falling back to it cannot be confused with taking
    // the first in the list.
    screens.mainIndex = 1;
    const struct {
        const char* what;
        QPointF pointer;
        RecorderArea area;
        qsizetype display;
    } cases[] = {
        {"the pointer on the shared edge belongs to the right display", QPointF(1000, 400), RecorderArea::ofFullScreen(), 1},
        {"the pointer on the left one", QPointF(999.5, 0), RecorderArea::ofFullScreen(), 0},
        {"the pointer off every display: the main one", QPointF(-10, -10), RecorderArea::ofFullScreen(), 1},
        {"a region mostly on the left", QPointF(), RecorderArea::ofRegion(QRectF(900, 0, 150, 100)), 0},
        {"equal overlaps: the earlier display", QPointF(), RecorderArea::ofRegion(QRectF(900, 0, 200, 100)), 0},
        {"on no display: the main one", QPointF(), RecorderArea::ofRegion(QRectF(5000, 0, 200, 100)), 1},
        {"a window's frame counts like a region", QPointF(),
         RecorderArea::ofWindow(1, QRectF(1500, 100, 300, 300), QStringLiteral("w")), 1},
    };
    // A display takes its left edge but not its right: x = 1000 is the right one's, 999.5 the left
    // one's. By area, x 900 to 1050 has 100 points on the left against 50, and 900 to 1100 has 100
    // on each, where the earlier display wins over the main one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screens.pointer = c.pointer;
        EXPECT_EQ(screens.screenFor(c.area), c.display);
    }
    // With no displays there is no index to give, not even the main one's.
    EXPECT_EQ(RecorderScreens{}.screenFor(RecorderArea::ofFullScreen()), std::nullopt);
}

TEST(RecorderNames, ARecordingIsNamedByItsLocalStartTimeAndFormat)
{
    // One-digit parts are padded, so 9:05:07 becomes 09.05.07, which keeps names in time order;
    // the dots stand where some file systems refuse colons.
    const QDateTime start(QDate(2025, 3, 14), QTime(9, 5, 7));
    EXPECT_EQ(ScreenRecorder::fileName(start, RecordingFormat::mp4H264),
              QStringLiteral("Screen Recording 2025-03-14 at 09.05.07.mp4"));
    EXPECT_EQ(ScreenRecorder::fileName(start, RecordingFormat::movH264),
              QStringLiteral("Screen Recording 2025-03-14 at 09.05.07.mov"));
}

} // namespace
} // namespace tarnwick
