/*
 * Follows the recording sequence from a request to what is left when it ends: bar, selector or
 * picker, then the countdown with panel, bubble and dimmed surroundings, then the saved file being
 * selected, announced or opened in the studio. Where only the ending matters, a case calls start()
 * and then finishWith(), which plays the recorder's end without a capture. Where the capture
 * itself matters, the countdown's five seconds are passed on the hand-moved clock with the event
 * loop run in between. The windows are shared objects, so one left open would be met by the next
 * step.
 */
#include "state/recording/RecordingSequence.h"

#include "RecordingFixture.h"
#include "capture/studio/StudioStyle.h"
#include "actions/tools/AllTools.h"
#include "state/command/PaneCommandTarget.h"
#include "state/tools/ToolTabs.h"
#include "ui/tools/ToolLauncher.h"
#include "support/PrivateSoundServer.h"
#include "support/TwoScreens.h"
#include "ui/recorder/BubblePlacement.h"
#include "ui/recorder/CameraBubbleView.h"
#include "ui/recorder/RecordBarView.h"
#include "ui/recorder/RecorderPanelView.h"
#include "ui/recorder/RegionSelectorView.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QTest>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Flag = RecordingOptions::Flag;
using Phase = ScreenRecorder::Phase;

// Creates the missing parent folders first. A failed open is a fatal failure that leaves only this
// function, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A camera whose pictures a preview can show: the sink is there while the
// camera runs.
class SinkCameraFrames final : public CameraFrames {
public:
    void start(const std::optional<QString>&, Deliver) override { sink_ = std::make_unique<QVideoSink>(); }
    void stop() override { sink_.reset(); }
    // stop() destroys the sink, so a pointer got from here is good only until then.
    QVideoSink* previewSink() const override { return sink_.get(); }

private:
    std::unique_ptr<QVideoSink> sink_;
};

class RecordingSequenceTest : public test::RecordingTest {
protected:
    void SetUp() override
    {
        // The base connects the notice list first; the first options() call then makes the
        // recorder, the options and the sequence.
        RecordingTest::SetUp();
        // Each case turns on what it looks at.
        options().setFlag(Flag::showBar, false);
        options().setFlag(Flag::openStudio, false);
        options().setFlag(Flag::systemAudio, false);
    }

    // Starts a recording of the area as the sequence does after the
    // selector or picker, and lets it set up.
    void start(const RecorderArea& area)
    {
        sequence().startRecording(area);
        settleWork();
    }

    // The state's tabs that show the studio.
    QList<TabModel*> studioTabs()
    {
        QList<TabModel*> found;
        for (TabModel* tab : state().allTabs()) {
            // toolTab() can be null, as for a tab that shows a folder, so it is checked before its
            // kind.
            if (tab->toolTab() && tab->toolTab()->kind() == ToolTab::Kind::studio)
                found.append(tab);
        }
        return found;
    }

    // A recording file, made where the recorder would have saved it.
    QUrl recording(const QString& relative)
    {
        temp.file(relative, QByteArray("movie"));
        return url(relative);
    }

    // Drags the bubble so that its centre is at the desktop point.
    static void dragBubble(QPointF centre)
    {
        CameraBubbleView* bubble = CameraBubble::shared().panel();
        ASSERT_TRUE(bubble);
        // The press lands in the middle of the 170-pixel bubble, so the point where the mouse lets
        // go is where the bubble's centre ends up.
        const QPointF inside(85, 85);
        const QPointF from = QPointF(bubble->pos()) + inside;
        const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
            // The local position is worked out anew for each event because the bubble moves
            // between press and release.
            QMouseEvent event(type, global - QPointF(bubble->pos()), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(bubble, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, centre, Qt::LeftButton);
        // The buttons of a release are those still held after it, so none.
        send(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    }
};

TEST_F(RecordingSequenceTest, ASecondRequestWhileCountingOrRecordingIsIgnored)
{
    sequence().recordScreen(RecordMode::screen);
    settleWork();
    ASSERT_EQ(recorder().phase(), Phase::inCountdown(5));
    const ScreenRecorder::Finished handler = recorder().onFinished();
    RecorderPanelView* panel = RecorderPanel::shared().panel();
    ASSERT_TRUE(panel);

    // Region and window would open the selector or the picker if they got through, so each mode is
    // tried; the same panel pointer shows that nothing was rebuilt.
    for (const RecordMode mode : RecordMode::allCases) {
        sequence().recordScreen(mode);
        settleWork();
        EXPECT_FALSE(RegionSelector::shared().isSelecting());
        EXPECT_FALSE(WindowPicker::shared().isPicking());
        EXPECT_EQ(recorder().phase(), Phase::inCountdown(5));
        EXPECT_EQ(RecorderPanel::shared().panel(), panel);
    }
    recorder().setPhase(Phase::of(Phase::recording));
    // Turned on only now: with the bar off, its absence would prove nothing.
    options().setFlag(Flag::showBar, true);
    sequence().recordScreen(RecordMode::region);
    settleWork();
    EXPECT_FALSE(RecordBar::shared().window()) << "no bar while recording";
    EXPECT_TRUE(state().alertText() == std::nullopt);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(RecordingSequenceTest, ARequestWhileTheSelectorIsUpIsIgnored)
{
    sequence().recordScreen(RecordMode::region);
    ASSERT_TRUE(RegionSelector::shared().isSelecting());
    // The recorder is still idle here, so its phase alone cannot turn this request away; the open
    // selection has to count as a recording under way.
    sequence().recordScreen(RecordMode::screen);
    settleWork();
    EXPECT_EQ(recorder().phase().kind, Phase::idle) << "the full screen did not start";
    // The first request is still waiting behind the selector and goes on with this rectangle.
    RegionSelector::shared().finish(QRectF(50, 60, 400, 300));
    settleWork();
    EXPECT_EQ(recorder().phase(), Phase::inCountdown(5));
    EXPECT_FALSE(RegionDimmer::shared().windows().empty()) << "the region is dimmed";
}

TEST_F(RecordingSequenceTest, TheOpenBarSwitchesToTheModeAskedAndRecordOpensTheSelectorAfterItCloses)
{
    options().setFlag(Flag::showBar, true);
    sequence().recordScreen(RecordMode::screen);
    RecordBarView* bar = RecordBar::shared().window();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->mode(), RecordMode::screen);
    EXPECT_EQ(recorder().phase().kind, Phase::idle) << "the bar waits for Record";

    sequence().recordScreen(RecordMode::region);
    EXPECT_EQ(RecordBar::shared().window(), bar) << "one bar";
    EXPECT_EQ(bar->mode(), RecordMode::region);
    // Return closes the bar before the selector appears; an empty result from the selector then
    // ends the request without a countdown.
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_FALSE(RecordBar::shared().window());
    ASSERT_TRUE(RegionSelector::shared().isSelecting());
    RegionSelector::shared().finish(std::nullopt);
    settleWork();
    EXPECT_EQ(recorder().phase().kind, Phase::idle) << "a cancelled selection records nothing";
    EXPECT_FALSE(RecorderPanel::shared().panel());
}

TEST_F(RecordingSequenceTest, WithTheBarOffTheFullScreenCountsDownAtOnceWithTheBubbleOnThePointersScreen)
{
    if (test::ranOnTwoScreens())
        return;
    options().setFlag(Flag::camera, true);
    // This point lies on the second screen, which starts at x 1440. The bubble's frame then works
    // out to x = 1440 + 1280 - 170 - 40 = 2510 and y = 800 - 170 - 40 = 590.
    QCursor::setPos(2000, 300);
    sequence().recordScreen(RecordMode::screen);
    settleWork();
    EXPECT_FALSE(RecordBar::shared().window());
    EXPECT_EQ(recorder().phase(), Phase::inCountdown(5));
    EXPECT_EQ(sequence().windows()->pointerScreen(), QRectF(1440, 0, 1280, 800));
    EXPECT_EQ(CameraBubble::shared().frame(), QRect(1440 + 1280 - 170 - 40, 800 - 170 - 40, 170, 170))
        << "40 in from the right and bottom of the second screen";
    EXPECT_TRUE(recorder().camera);
    // The full screen of the first screen covers the panel's place there.
    ASSERT_TRUE(RecorderPanel::shared().panel());
    EXPECT_EQ(RecorderPanel::shared().panel()->geometry(), QRect(550, 900 - 48 - 64, 340, 64))
        << "the second screen is recorded, so the primary's spot is free";
}

TEST_F(RecordingSequenceTest, OnlyARegionWithDimmingOnIsDimmedAndEveryWindowShownIsLeftOut)
{
    // The first two rows differ only in the setting; the last two have it on, so there the kind of
    // area decides.
    const struct {
        RecorderArea area;
        bool dim;
        bool dimmed;
    } cases[] = {
        {RecorderArea::ofRegion(QRectF(40, 40, 300, 200)), true, true},
        {RecorderArea::ofRegion(QRectF(40, 40, 300, 200)), false, false},
        {RecorderArea::ofWindow(7, QRectF(40, 40, 300, 200), QStringLiteral("Notes")), true, false},
        {RecorderArea::ofFullScreen(), true, false},
    };
    options().setFlag(Flag::camera, true);
    for (const auto& c : cases) {
        options().setFlag(Flag::dimOutside, c.dim);
        start(c.area);
        ASSERT_EQ(recorder().phase(), Phase::inCountdown(5));
        EXPECT_EQ(!RegionDimmer::shared().windows().empty(), c.dimmed) << c.area.label().toStdString();
        // Collected from the windows that are really up, so the comparison catches a window that
        // would be filmed as well as a number that belongs to none of them.
        QSet<quint32> shown;
        for (const WId number : RegionDimmer::shared().windowNumbers())
            shown.insert(quint32(number));
        ASSERT_TRUE(RecorderPanel::shared().panel());
        shown.insert(quint32(RecorderPanel::shared().panel()->winId()));
        ASSERT_TRUE(CameraBubble::shared().panel());
        shown.insert(quint32(CameraBubble::shared().panel()->winId()));
        EXPECT_EQ(recorder().excludedWindowNumbers(), shown) << c.area.label().toStdString();
        // Cancelling brings the recorder back to idle and closes the windows, so the next row
        // starts afresh.
        QTest::mouseClick(RecorderPanel::shared().panel()->cancelButton(), Qt::LeftButton);
        settleWork();
    }
}

TEST_F(RecordingSequenceTest, CancelInTheCountdownClosesEveryWindowAndLeavesNothing)
{
    options().setFlag(Flag::camera, true);
    start(RecorderArea::ofRegion(QRectF(100, 100, 500, 400)));
    // All three are seen open first, so that finding them gone later means the cancel closed them.
    ASSERT_TRUE(RecorderPanel::shared().panel());
    ASSERT_TRUE(CameraBubble::shared().panel());
    ASSERT_FALSE(RegionDimmer::shared().windows().empty());

    QTest::mouseClick(RecorderPanel::shared().panel()->cancelButton(), Qt::LeftButton);
    settleWork();
    EXPECT_EQ(recorder().phase().kind, Phase::idle);
    EXPECT_FALSE(RecorderPanel::shared().panel());
    EXPECT_FALSE(CameraBubble::shared().panel());
    EXPECT_TRUE(RegionDimmer::shared().windows().empty());
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(state().alertText(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(localPath(FileOps::trackFolder()))) << "no style written";
    EXPECT_TRUE(studioTabs().isEmpty());
}

TEST_F(RecordingSequenceTest, AFileSavedIntoTheActiveTabsFolderIsSelectedThereWithoutANotice)
{
    // Listed before the start, because that is when the sequence takes the active tab's folder as
    // the destination.
    TabModel& tab = list(state().activeSide(), QStringLiteral("movies"));
    start(RecorderArea::ofFullScreen());
    EXPECT_EQ(recorder().destinationFolder, url(QStringLiteral("movies"))) << "the active tab's folder";
    const QUrl file = recording(QStringLiteral("movies/Screen Recording 1.mp4"));
    finishWith(file);
    // The selection waits for a listing that contains the new file, so pending listings are
    // delivered on each look.
    EXPECT_TRUE(test::spinUntil([&] { test::deliverListings(); return tab.selectedURLs().contains(file); }, 10s));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(RecorderPanel::shared().panel()) << "the finish closed the panel";
}

TEST_F(RecordingSequenceTest, AFileSavedElsewhereIsAnnouncedAndShowOpensItsFolderWithTheFileSelected)
{
    list(state().activeSide(), QStringLiteral("home"));
    temp.folder(QStringLiteral("Elsewhere"));
    start(RecorderArea::ofFullScreen());
    // The active tab shows home while the file lies in Elsewhere, and it is this difference that
    // calls for a notice.
    const QUrl file = recording(QStringLiteral("Elsewhere/clip.mp4"));
    finishWith(file);
    ASSERT_EQ(notices.size(), 1);
    const AppNotice& notice = notices.last();
    EXPECT_EQ(notice.title, QStringLiteral("Recording saved"));
    EXPECT_EQ(notice.text, QStringLiteral("clip.mp4 — in Elsewhere"));
    EXPECT_FALSE(notice.failed);
    ASSERT_TRUE(notice.action);
    EXPECT_EQ(notice.action->title, QStringLiteral("Show"));

    notice.action->run();
    // The tab is looked up only after the action, so the check holds whether the action reuses the
    // tab or opens another.
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    EXPECT_EQ(tab.url(), url(QStringLiteral("Elsewhere")));
    EXPECT_TRUE(test::spinUntil([&] { test::deliverListings(); return tab.selectedURLs().contains(file); }, 10s));
}

TEST_F(RecordingSequenceTest, WithTheStudioOnItOpensFirstAndTheSelectionStepTakesTheTabActiveThen)
{
    options().setFlag(Flag::openStudio, true);
    list(state().activeSide(), QStringLiteral("movies"));
    start(RecorderArea::ofFullScreen());
    // Without the studio this file would be selected quietly, as its folder is the one listed; the
    // studio tab is opened before that step looks for the active tab.
    const QUrl file = recording(QStringLiteral("movies/take.mp4"));
    finishWith(file);
    const QList<TabModel*> studios = studioTabs();
    ASSERT_EQ(studios.size(), 1);
    EXPECT_EQ(studios[0]->toolTab()->sources(), QList<QUrl>{file});
    EXPECT_EQ(state().pane(state().activeSide()).activeTab(), studios[0]) << "the studio is the active tab";
    // The active tab is the studio's, which shows no folder: announced.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].text, QStringLiteral("take.mp4 — in movies"));
}

TEST_F(RecordingSequenceTest, ARecordingFailureIsTheAlertAndTheRecorderGoesIdle)
{
    // With the studio on, the missing studio tab shows that the failure kept it from opening.
    options().setFlag(Flag::openStudio, true);
    start(RecorderArea::ofFullScreen());
    // No file and a message: finishWith sets the failed phase and then calls the finish handler,
    // and the sequence turns the message into the alert.
    finishWith(std::nullopt, QStringLiteral("The region is too small to record."));
    EXPECT_EQ(state().alertText(), QStringLiteral("The region is too small to record."));
    EXPECT_EQ(recorder().phase().kind, Phase::idle);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(studioTabs().isEmpty());
    EXPECT_FALSE(RecorderPanel::shared().panel());
}

TEST_F(RecordingSequenceTest, TheWarningsNoticeIsReplacedByTheSavedNotice)
{
    // The microphone is asked for and there is none: the recording is made
    // without it and says so. No microphone whatever the machine has, and
    // also in a run where an earlier case met the private sound server.
    using Sounds = test::PrivateSoundServer;
    const Sounds silent(Sounds::Output::none, Sounds::Input::none);
    if (!silent.problem().isEmpty())
        GTEST_SKIP() << silent.problem().toStdString();
    // Qt learns of the changed sound devices only through its event loop, so the case waits until
    // no default input is reported.
    ASSERT_TRUE(test::spinUntil([] { return QMediaDevices::defaultAudioInput().isNull(); }))
        << "the sound backend still sees a microphone";
    options().setFlag(Flag::microphone, true);
    list(state().activeSide(), QStringLiteral("home"));
    temp.folder(QStringLiteral("Elsewhere"));
    start(RecorderArea::ofFullScreen());
    // Single seconds with a settled event loop between them let each countdown step run before the
    // next is due.
    for (int second = 0; second < 5; ++second) {
        clock->advance(1s);
        settleWork();
    }
    ASSERT_TRUE(test::spinUntil([&] { return recorder().phase().kind == Phase::recording; }, 20s))
        << recorder().phase().message.toStdString();
    ASSERT_FALSE(recorder().warnings().isEmpty());
    finishWith(recording(QStringLiteral("Elsewhere/clip.mp4")));
    // The list keeps each notice as it was posted, the warnings first and the saved file second,
    // while the state holds just the latest.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].text, recorder().warnings().join(u'\n'));
    EXPECT_TRUE(notices[0].failed);
    EXPECT_FALSE(notices[0].action);
    EXPECT_EQ(state().notice(), notices[1]) << "one notice at a time: the saved one";
    EXPECT_EQ(notices[1].text, QStringLiteral("clip.mp4 — in Elsewhere"));
}

TEST_F(RecordingSequenceTest, TheBubbleLeftInTheTopLeftThirdPutsTheCameraTopLeftKeepingTheRestOfTheStyle)
{
    options().setFlag(Flag::camera, true);
    const QRectF area(100, 100, 900, 600);
    list(state().activeSide(), QStringLiteral("movies"));
    const QUrl file = recording(QStringLiteral("movies/take.mp4"));
    // The odd padding marks this style: had the file been rewritten from defaults, 0.31 would be
    // lost.
    StudioStyle saved;
    saved.padding = 0.31;
    ASSERT_TRUE(StudioStyle::save(saved, file, FileOps::trackFolder()));
    start(RecorderArea::ofRegion(area));
    // The area's thirds are 300 wide and 200 high, so the top left one runs from 100 to 400 across
    // and from 100 to 300 down, and (200, 200) lies in it.
    dragBubble(QPointF(200, 200));
    finishWith(file);
    const std::optional<StudioStyle> style = StudioStyle::load(file, FileOps::trackFolder());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->cameraSpot, CameraSpot::topLeft);
    EXPECT_EQ(style->padding, 0.31) << "the rest of the style file stays";
}

TEST_F(RecordingSequenceTest, WithoutAStyleFileTheLastLookIsTakenForTheCameraSpot)
{
    options().setFlag(Flag::camera, true);
    StudioStyle last;
    last.padding = 0.27;
    // No style file is written for the video here, so the remembered look in the case's own store
    // is the only source of 0.27.
    StudioStyle::remember(last, defaults);
    const QRectF area(100, 100, 900, 600);
    list(state().activeSide(), QStringLiteral("movies"));
    const QUrl file = recording(QStringLiteral("movies/take.mp4"));
    start(RecorderArea::ofRegion(area));
    // The right third runs from 700 to 1000 and the top one from 100 to 300, so (950, 150) is top
    // right.
    dragBubble(QPointF(950, 150));
    finishWith(file);
    const std::optional<StudioStyle> style = StudioStyle::load(file, FileOps::trackFolder());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->cameraSpot, CameraSpot::topRight);
    EXPECT_EQ(style->padding, 0.27);
}

TEST_F(RecordingSequenceTest, ABubbleWithNoRoomBesideTheAreaGoesWhenTheCaptureBeginsAndItsPlaceIsStillKept)
{
    options().setFlag(Flag::camera, true);
    list(state().activeSide(), QStringLiteral("movies"));
    start(RecorderArea::ofFullScreen());
    const std::optional<QRectF> screen = sequence().windows()->pointerScreen();
    ASSERT_TRUE(screen);
    // Moved during the countdown, while the bubble still shows; the capture then closes it, so its
    // last place has to be remembered for the style.
    dragBubble(screen->topLeft() + QPointF(60, 60));
    for (int second = 0; second < 5; ++second) {
        clock->advance(1s);
        settleWork();
    }
    ASSERT_TRUE(test::spinUntil([&] { return recorder().phase().kind == Phase::recording; }, 20s))
        << recorder().phase().message.toStdString();
    EXPECT_FALSE(CameraBubble::shared().panel()) << "it would be filmed over the whole screen";
    const QUrl file = recording(QStringLiteral("movies/take.mp4"));
    finishWith(file);
    const std::optional<StudioStyle> style = StudioStyle::load(file, FileOps::trackFolder());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->cameraSpot, CameraSpot::topLeft);
}

TEST_F(RecordingSequenceTest, ACameraPlaceThatCouldNotBeWrittenIsSaidInTheNotice)
{
    options().setFlag(Flag::camera, true);
    // A file where the track folder should be: nothing can be written there.
    writeBytes(localPath(FileOps::trackFolder()), QByteArray("not a folder"));
    // In movies the file is selected without a notice, so the failure is posted alone and has no
    // action. In Elsewhere it joins the saved notice and Show stays available.
    const struct {
        const char* folder;
        bool savedNotice;
    } cases[] = {{"movies", false}, {"Elsewhere", true}};
    list(state().activeSide(), QStringLiteral("movies"));
    for (const auto& c : cases) {
        notices.clear();
        start(RecorderArea::ofRegion(QRectF(100, 100, 900, 600)));
        finishWith(recording(QString::fromLatin1(c.folder) + QStringLiteral("/take.mp4")));
        ASSERT_FALSE(notices.isEmpty()) << c.folder;
        const AppNotice& shown = *state().notice();
        EXPECT_TRUE(shown.failed) << c.folder;
        EXPECT_TRUE(shown.text.contains(QStringLiteral("Where the camera sits could not be kept for the studio.")))
            << shown.text.toStdString();
        EXPECT_EQ(shown.action.has_value(), c.savedNotice) << c.folder;
    }
}

TEST_F(RecordingSequenceTest, TheBubbleGetsTheCameraOnceTheRecordingRunsIt)
{
    // The fixture's service looks at this function only when the recorder wants frames, so setting
    // it after SetUp has made the recorder still counts.
    cameraFrames = [] { return std::make_unique<SinkCameraFrames>(); };
    options().setFlag(Flag::camera, true);
    options().setFlag(Flag::dimOutside, false);
    // A region with room beside it, where the bubble waits while it records.
    start(RecorderArea::ofRegion(QRectF(40, 40, 400, 300)));
    // A QPointer turns null if the bubble is destroyed, so the wait below can test it where a
    // plain pointer would dangle.
    const QPointer<CameraBubbleView> bubble = CameraBubble::shared().panel();
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(bubble->showsPictures());
    // The whole countdown passes in looks a tenth of a second apart.
    for (int tenth = 0; tenth < 50; ++tenth) {
        clock->advance(100ms);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(test::spinUntil([&] { return recorder().phase().kind == Phase::recording; }, 20s))
        << recorder().phase().message.toStdString();
    ASSERT_TRUE(recorder().cameraSession());
    // The look for the camera sleeps on the same clock, so it needs one more tenth to notice the
    // session.
    clock->advance(100ms);
    EXPECT_TRUE(test::spinUntil([&] { return bubble && bubble->showsPictures(); }, 10s));
    EXPECT_EQ(CameraBubble::shared().panel(), bubble.data()) << "the same bubble, moved beside the region";
    EXPECT_EQ(CameraBubble::shared().spotFrame(), BubblePlacement::startFrame(QRectF(40, 40, 400, 300)))
        << "its place for the studio is where it was over the region";
}

TEST_F(RecordingSequenceTest, TheWaitForTheCameraEndsWhenTheRecordingEndsWithoutOne)
{
    options().setFlag(Flag::camera, true);
    start(RecorderArea::ofFullScreen());
    clock->advance(100ms);
    settleWork();
    // Taken before the cancel to show that both waits really exist; otherwise a count of zero at
    // the end would mean nothing.
    const int sleeping = clock->waitingSleepers();
    ASSERT_GE(sleeping, 2) << "the countdown and the wait";
    QTest::mouseClick(RecorderPanel::shared().panel()->cancelButton(), Qt::LeftButton);
    // The countdown's second ends too, and then neither sleeps again.
    for (int tenth = 0; tenth < 20; ++tenth) {
        // Twenty tenths make two seconds, more than the countdown second under way has left, so
        // each sleeper wakes and can see that the recording is over.
        clock->advance(100ms);
        settleWork();
    }
    EXPECT_EQ(clock->waitingSleepers(), 0) << "the camera is no longer looked for";
}

TEST_F(RecordingSequenceTest, TheStudioTakesTheLastVideoOfTheSelectionAndSkipsWhatIsNoTransportStream)
{
    // A transport stream is made of 188-byte packets that each begin with 0x47. With 189 bytes the
    // marks fall at 0 and 188, so two packet starts can be seen; notStream has only the first.
    QByteArray stream(189, '\0');
    stream[0] = 0x47;
    stream[188] = 0x47;
    QByteArray notStream = stream;
    notStream[188] = 'x';
    // The last name wins if it is a video: c.ts fails the check on its second mark and b.mp4 is
    // taken, short.ts with 100 bytes has no second mark, and the pipe gives way to a.mov.
    const struct {
        QStringList files;
        std::optional<QString> chosen;
    } cases[] = {
        {{"a.mov", "b.txt", "c.mp4"}, "c.mp4"},
        {{"a.mov", "b.mp4", "c.ts"}, "b.mp4"},
        {{"a.mov", "good.ts"}, "good.ts"},
        {{"notes.txt", "short.ts"}, std::nullopt},
        {{"a.mov", "pipe.ts"}, "a.mov"},
    };
    int round = 0;
    for (const auto& c : cases) {
        const QString folder = QStringLiteral("pick%1").arg(++round);
        temp.folder(folder);
        for (const QString& name : c.files) {
            const QString path = temp / (folder + u'/' + name);
            // Opening a pipe for reading blocks until someone writes to it, so this row would hang
            // if the sequence simply opened the file.
            if (name == u"pipe.ts")
                ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                writeBytes(path, name == u"good.ts" ? stream : name == u"c.ts" ? notStream
                                      : name == u"short.ts"                           ? stream.left(100)
                                                                                      : QByteArray("x"));
        }
        // Studio tabs of the row before are closed so that the count below is this row's own;
        // studioTabs() returns a separate list, so closing does not disturb the loop.
        for (TabModel* tab : studioTabs())
            state().toolTabs().closeToolTab(tab);
        list(state().activeSide(), folder, c.files);
        sequence().openStudioFromSelection();
        settleWork();
        const QList<TabModel*> studios = studioTabs();
        if (!c.chosen) {
            EXPECT_TRUE(studios.isEmpty()) << folder.toStdString();
            continue;
        }
        ASSERT_EQ(studios.size(), 1) << folder.toStdString();
        EXPECT_EQ(studios[0]->toolTab()->sources(), QList<QUrl>{url(folder + u'/' + *c.chosen)})
            << folder.toStdString();
        state().setActiveSide(PaneSide::left);
    }
}

TEST_F(RecordingSequenceTest, TheCatalogueAndTheAgentTakeTheStatesRoad)
{
    // From here the state's own sequence, recorder and shared options are used and not the
    // fixture's, because tools and agent go through the state.
    CaptureDevices none;
    none.microphones = [] { return QList<CaptureDevices::Device>{}; };
    none.cameras = none.microphones;
    RecordingOptions::shared().setFlag(Flag::showBar, false);
    state().recording().setWindows(std::make_shared<RecorderWindows>(RecordingOptions::shared(), none));
    for (const char* key : {"recordRegion", "recordWindow", "recordFullScreen"})
        EXPECT_TRUE(ToolLauncher::built(*AllTools::item(QString::fromLatin1(key)), state())) << key;

    state().toolTabs().runTool(*AllTools::item(QStringLiteral("recordRegion")));
    EXPECT_TRUE(RegionSelector::shared().isSelecting()) << "the quick button and the all-tools list";
    // Cancelled each time, since a request is ignored while a selector is up.
    RegionSelector::shared().finish(std::nullopt);

    PaneCommandTarget(state(), PaneSide::left).openTool(Agent::OpenTarget::recordScreen, {}, std::nullopt);
    EXPECT_TRUE(RegionSelector::shared().isSelecting()) << "the agent asks for a region";
    EXPECT_EQ(state().notice(), std::nullopt) << "no longer refused";
    RegionSelector::shared().finish(std::nullopt);

    state().toolTabs().runTool(*AllTools::item(QStringLiteral("recordFullScreen")));
    settleWork();
    EXPECT_EQ(state().recorder().phase(), Phase::inCountdown(5));
    state().recorder().stop();
    settleWork();
    EXPECT_EQ(state().recorder().phase().kind, Phase::idle);

    // The list's Studio opens the last video of the selection in a studio tab.
    temp.folder(QStringLiteral("films"));
    for (const char* name : {"a.mp4", "notes.txt", "b.mov"})
        writeBytes(temp / (QStringLiteral("films/") + QString::fromLatin1(name)), QByteArray("x"));
    list(state().activeSide(), QStringLiteral("films"),
         {QStringLiteral("a.mp4"), QStringLiteral("b.mov"), QStringLiteral("notes.txt")});
    // Of the selected files b.mov is the last video; notes.txt comes after it but is none.
    state().toolTabs().runTool(*AllTools::item(QStringLiteral("studio")));
    settleWork();
    const QList<TabModel*> studios = studioTabs();
    ASSERT_EQ(studios.size(), 1);
    EXPECT_EQ(studios[0]->toolTab()->sources(), QList<QUrl>{url(QStringLiteral("films/b.mov"))});
}

} // namespace
} // namespace tarnwick
