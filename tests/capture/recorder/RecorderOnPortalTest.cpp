#include "MovieFixtures.h"

#include "capture/recorder/CaptureRoad.h"
#include "capture/recorder/CursorPositionSource.h"
#include "capture/recorder/ScreenRecorder.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "platform/media/PortalCaptureStream.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeScreenCast.h"
#include "support/PrivatePipeWire.h"
#include "support/PrivateSessionBus.h"
#include "support/TempFolder.h"

#include <QDir>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <pthread.h>

#include <future>
#include <mutex>
#include <QProcess>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Phase = ScreenRecorder::Phase;
using Area = ScreenRecorder::Area;

// The three colours differ by at least 160 in some channel, far beyond the tolerance of `near`, so
// one cannot pass for another after the movie's coding.
const QColor kLeft(200, 40, 40);
const QColor kRight(40, 60, 200);
const QColor kCorrupt(30, 220, 30);

// Recordings through the desktop's screen-cast portal: a stand-in portal on
// a private bus hands over a connection to a private PipeWire daemon whose
// node casts a picture, left half red, right half blue, at 640 × 360; the
// recorder's display is 1280 × 720. ffprobe and ffmpeg read the movies.
class RecorderOnPortal : public test::TempFolderTest {
protected:
    // The order matters: the bus must run before the portal is published on it and before the
    // client connects. A skip here also skips the test's body.
    void SetUp() override
    {
        if (!bus_.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
        // The connection is opened when the portal is asked for it, not here, so tests that end
        // before that point need no working PipeWire.
        portal_.remote = [this] { return pipewire_.connect(); };
        ASSERT_TRUE(portal_.publish(bus_));
        client_ = bus_.connect(QStringLiteral("recorder"));
        // Restore tokens are kept in this store. Its file lies in the temporary folder, so the
        // user's own settings stay out of it.
        defaults_ = std::make_unique<Defaults>(temp / QStringLiteral("defaults.json"));
    }

    // Casts the picture; false (with the reason in `why_`) where PipeWire
    // cannot run here.
    bool cast(std::optional<QColor> corrupt = std::nullopt)
    {
        // PipeWire can fail before the cast or during it. Both ways leave the reason in `why_`,
        // which the callers print as they skip.
        if (!pipewire_.problem().isEmpty()) {
            why_ = pipewire_.problem().toStdString();
            return false;
        }
        const std::optional<quint32> node = pipewire_.cast(QSize(640, 360), kLeft, kRight, corrupt);
        if (!node) {
            why_ = pipewire_.problem().toStdString();
            return false;
        }
        // The portal hands this node to the recorder, so `cast()` has to come before the
        // recorder's start.
        portal_.node = *node;
        return true;
    }

    // Begins with the standard services and replaces those that would reach the real desktop. With
    // the default deadline the stream is opened through `CaptureRoad`; another deadline builds the
    // portal stream directly, which is where the value can be passed in.
    std::unique_ptr<ScreenRecorder> makeRecorder(std::chrono::milliseconds deadline = 10s)
    {
        ScreenRecorder::Services services = ScreenRecorder::Services::standard();
        // The closure below copies the connection and a plain pointer to the store. The fixture
        // owns the store, so the recorder must not outlive the fixture; the tests keep theirs as
        // locals.
        QDBusConnection bus = client_;
        Defaults* defaults = defaults_.get();
        services.display = {};
        services.openStream = [bus, defaults, deadline](const ScreenCaptureStream::Request& request)
            -> std::unique_ptr<ScreenCaptureStream> {
            if (deadline == 10s)
                return CaptureRoad{bus, {}, defaults}.open(request);
            // An absent portal becomes an error with its own words, which tells it apart from a
            // portal that makes an offer and then falls silent.
            const std::optional<ScreenCastPortal::Offer> offer = ScreenCastPortal::offer(bus, 2s);
            if (!offer)
                throw Error(QStringLiteral("no portal"));
            return std::make_unique<PortalCaptureStream>(request, bus, *offer, *defaults, deadline);
        };
        // No real windows exist here, so a window area may carry a made-up number, such as 77 in
        // the table of sources below.
        services.windowShown = [](quint32) { return true; };
        services.screens = [] {
            RecorderScreens screens;
            // Twice the cast's size each way, so a movie of the whole display shows that the
            // picture was scaled: the cast's pixel (150, 180) lands at (300, 360).
            screens.displays = {{QRectF(0, 0, 1280, 720), 1, QPoint(0, 0)}};
            screens.pointer = QPointF(640, 360);
            return screens;
        };
        services.pointerSource = [] { return std::make_unique<CursorPositionSource>(); };
        services.tracksFolder = QUrl::fromLocalFile(temp / QStringLiteral("tracks"));
        auto recorder = std::make_unique<ScreenRecorder>(services);
        recorder->destinationFolder = QUrl::fromLocalFile(temp.folder(QStringLiteral("movies")));
        // An end without a movie is kept too, as an empty entry, so the length of `told_` counts
        // how often the end was told.
        recorder->setOnFinished([this](const std::optional<QUrl>& file) { told_.append(file); });
        return recorder;
    }

    // Starts `area` at once and waits until the start has ended one way or
    // the other.
    static void startAndSettle(ScreenRecorder& recorder, const Area& area, int countdown = 0)
    {
        recorder.start(area, countdown);
        // Without this first wait, the second could pass before the start had begun and the caller
        // would look at the phase too early.
        EXPECT_TRUE(test::spinUntil([&] { return recorder.startInFlight(); }, 10s));
        // Ended does not mean succeeded: the callers check the phase. The 30 s leave room for a
        // start that runs into the default 10 s deadline.
        EXPECT_TRUE(test::spinUntil([&] { return !recorder.startInFlight(); }, 30s));
    }

    // Records `area` for about two seconds from its first picture; the
    // movie, or none. `spanned_` is how long it ran from that picture to the
    // stop, in host seconds: on a loaded machine the pictures and the stop
    // can come late, and the movie is as long as the recording ran, not as
    // long as asked.
    std::optional<QUrl> recordTwoSeconds(ScreenRecorder& recorder, const Area& area)
    {
        startAndSettle(recorder, area);
        // The ASSERT macros cannot be used in a function that returns a value, so the check is
        // made with EXPECT and the early return is written out.
        EXPECT_EQ(recorder.phase().kind, Phase::recording) << recorder.phase().message.toStdString();
        if (recorder.phase().kind != Phase::recording)
            return std::nullopt;
        // Time is counted from the first picture, not from the start, because the portal's
        // exchange takes time that the movie does not contain.
        EXPECT_TRUE(test::spinUntil([&] { return recorder.firstFrameHost().has_value(); })) << "no picture came";
        test::runEventLoop(2s);
        // Taken before the stop, so the time spent finishing the file is not counted. Without a
        // first picture the span comes out near zero.
        spanned_ = HostClock::nowSeconds() - recorder.firstFrameHost().value_or(HostClock::nowSeconds());
        recorder.stop();
        EXPECT_TRUE(test::spinUntil([&] { return !told_.isEmpty(); }, 60s));
        // `value(0)` gives an empty optional when nothing was told within the minute, where
        // indexing an empty list would be out of range.
        return told_.value(0);
    }

    // The colours of the pixel at (x, y) of every frame of the movie.
    static QList<QColor> coloursAt(const QString& movie, int x, int y)
    {
        // Cuts a block of 2 × 2 pixels out of each frame and writes it raw to standard output at
        // three bytes a pixel, which makes 12 bytes a frame.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-i", movie, "-vf", QStringLiteral("crop=2:2:%1:%2").arg(x).arg(y), "-f",
                      "rawvideo", "-pix_fmt", "rgb24", "-"});
        // A missing ffmpeg, a timeout or a failed run gives an empty list, so callers must check
        // the size before they trust a loop over the frames.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return {};
        const QByteArray pixels = ffmpeg.readAllStandardOutput();
        QList<QColor> colours;
        // Reads the first pixel of each block: 24 bytes give two colours, from offsets 0 and 12.
        // The condition leaves out a cut-off last frame. The casts to `uchar` keep a value such as
        // 200 from turning negative where `char` is signed.
        for (qsizetype at = 0; at + 12 <= pixels.size(); at += 12)
            colours.append(QColor(uchar(pixels[at]), uchar(pixels[at + 1]), uchar(pixels[at + 2])));
        return colours;
    }

    // Allows for the shift that coding and colour conversion bring. The bound is strict and holds
    // for each channel by itself: a red of 200 matches 173 to 227.
    static bool near(const QColor& seen, const QColor& wanted)
    {
        return std::abs(seen.red() - wanted.red()) < 28 && std::abs(seen.green() - wanted.green()) < 28
               && std::abs(seen.blue() - wanted.blue()) < 28;
    }

    // The duration is held as text in the JSON, so it is read as a string first. A missing value
    // becomes 0 and fails the lower bounds in the tests.
    static double duration(const QJsonObject& stream)
    {
        return stream.value(QStringLiteral("duration")).toString().toDouble();
    }

    // A folder that was not created gives an empty list as well. Hidden files are not listed,
    // since the filter does not ask for them.
    QStringList moviesLeft() const
    {
        return QDir(temp / QStringLiteral("movies")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order, so the bus, declared first, outlives the portal and
    // the client that use it.
    test::PrivateSessionBus bus_;
    test::FakeScreenCast portal_;
    test::PrivatePipeWire pipewire_;
    // A connection cannot be made without a name, so this one stands unconnected until `SetUp`
    // replaces it.
    QDBusConnection client_{QString()};
    std::unique_ptr<Defaults> defaults_;
    QList<std::optional<QUrl>> told_;
    std::string why_;
    double spanned_ = 0;
};

TEST_F(RecorderOnPortal, TheCastIsRecordedWithItsPicture)
{
    if (!cast())
        GTEST_SKIP() << why_;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    const std::optional<QUrl> movie = recordTwoSeconds(*recorder, Area::ofFullScreen());
    ASSERT_TRUE(movie) << recorder->phase().message.toStdString();
    const QString path = localPath(*movie);
    const QJsonArray streams = test::probedStreams(path);
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject video = streams[0].toObject();
    // The display's size, the cast's smaller picture scaled to it.
    EXPECT_EQ(video[QStringLiteral("width")].toInt(), 1280);
    EXPECT_EQ(video[QStringLiteral("height")].toInt(), 720);
    // Half a second below the two asked for, which leaves room for pictures that come late.
    EXPECT_GT(duration(video), 1.5);
    // A picture's own length past the stop at most.
    EXPECT_LT(duration(video), spanned_ + 0.25) << "the recording ran " << spanned_ << " s";
    // The colours meet at x = 640 in the movie. Both columns lie 340 pixels from that edge, where
    // scaling cannot mix them.
    const QList<QColor> left = coloursAt(path, 300, 360);
    const QList<QColor> right = coloursAt(path, 980, 360);
    // Keeps the loop below from passing on no frames, which is also what a failed ffmpeg run would
    // give.
    ASSERT_GE(left.size(), 10);
    ASSERT_EQ(left.size(), right.size());
    for (qsizetype frame = 0; frame < left.size(); ++frame) {
        EXPECT_TRUE(near(left[frame], kLeft)) << frame << " " << left[frame].name().toStdString();
        EXPECT_TRUE(near(right[frame], kRight)) << frame << " " << right[frame].name().toStdString();
    }
    // Shows that the picture travelled over a PipeWire link to the cast's node.
    EXPECT_GT(pipewire_.linksMade(), 0);
    // The session ends with the recording; the portal's new token is kept
    // for the next pick of a display.
    EXPECT_TRUE(test::spinUntil([&] { return portal_.calls().contains(QStringLiteral("Session.Close")); }));
    EXPECT_EQ(defaults_->text(PortalCaptureStream::monitorTokenKey), QStringLiteral("restore-2"));
}

TEST_F(RecorderOnPortal, ARegionIsCutOutOfTheDisplayPicked)
{
    if (!cast())
        GTEST_SKIP() << why_;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    // The right half of the display: the cast's blue half alone.
    const std::optional<QUrl> movie = recordTwoSeconds(*recorder, Area::ofRegion(QRectF(640, 0, 640, 720)));
    ASSERT_TRUE(movie) << recorder->phase().message.toStdString();
    const QString path = localPath(*movie);
    const QJsonArray streams = test::probedStreams(path);
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject()[QStringLiteral("width")].toInt(), 640);
    EXPECT_EQ(streams[0].toObject()[QStringLiteral("height")].toInt(), 720);
    // These are the movie's own columns: 10, 320 and 620 stand for 650, 960 and 1260 on the
    // display. A cut begun at the display's left edge would show red here.
    for (const int x : {10, 320, 620}) {
        const QList<QColor> seen = coloursAt(path, x, 360);
        ASSERT_FALSE(seen.isEmpty()) << x;
        EXPECT_TRUE(near(seen.constLast(), kRight)) << x << " " << seen.constLast().name().toStdString();
    }
}

TEST_F(RecorderOnPortal, CorruptedPicturesAreLeftOut)
{
    // The corrupted pictures carry a green of their own, so one that slipped through would show in
    // the left half, where red is expected.
    if (!cast(kCorrupt))
        GTEST_SKIP() << why_;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    const std::optional<QUrl> movie = recordTwoSeconds(*recorder, Area::ofFullScreen());
    ASSERT_TRUE(movie) << recorder->phase().message.toStdString();
    const QList<QColor> seen = coloursAt(localPath(*movie), 300, 360);
    ASSERT_GE(seen.size(), 10);
    for (qsizetype frame = 0; frame < seen.size(); ++frame)
        EXPECT_TRUE(near(seen[frame], kLeft)) << frame << " " << seen[frame].name().toStdString();
    // In whole numbers, 30 frames read back ask for more than 20 pictures sent.
    EXPECT_GT(pipewire_.picturesSent(), 2 * seen.size() / 3) << "half the pictures sent were corrupted";
}

TEST_F(RecorderOnPortal, TheDesktopEndingTheShareSavesWhatWasRecorded)
{
    if (!cast())
        GTEST_SKIP() << why_;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startAndSettle(*recorder, Area::ofFullScreen());
    ASSERT_EQ(recorder->phase().kind, Phase::recording) << recorder->phase().message.toStdString();
    test::runEventLoop(1500ms);
    // The end comes from the portal's side: this test does not call the recorder's `stop()`, so
    // the saving must follow from the closed session.
    portal_.closeSession();
    ASSERT_TRUE(test::spinUntil([&] { return !told_.isEmpty(); }, 60s));
    // Both checks are needed: a file was told, and the phase is idle, not failed, so the desktop's
    // ending counts as a normal one.
    ASSERT_TRUE(told_[0]);
    EXPECT_EQ(recorder->phase().kind, Phase::idle);
    const QJsonArray streams = test::probedStreams(localPath(*told_[0]));
    ASSERT_EQ(streams.size(), 1);
    EXPECT_GT(duration(streams[0].toObject()), 0.8);
}

// The stream itself, without the recorder: whole BGRA pictures of the cast
// on the frames thread, and nothing after the stop.
TEST_F(RecorderOnPortal, PicturesComeOnTheFramesThreadUntilTheStop)
{
    if (!cast())
        GTEST_SKIP() << why_;
    // Asked off the main thread, whose event loop the stand-in answers from.
    std::future<std::optional<ScreenCastPortal::Offer>> asked =
        std::async(std::launch::async, [bus = client_] { return ScreenCastPortal::offer(bus, 2s); });
    // Calling `get()` at once would block the event loop that the answer comes from. Polling with
    // a wait of zero keeps that loop turning.
    ASSERT_TRUE(test::spinUntil([&] { return asked.wait_for(0s) == std::future_status::ready; }));
    const std::optional<ScreenCastPortal::Offer> offer = asked.get();
    ASSERT_TRUE(offer);
    ScreenCaptureStream::Request request;
    request.screen = QRect(0, 0, 1280, 720);
    request.source = request.screen;
    PortalCaptureStream stream(request, client_, *offer, *defaults_);
    struct Seen {
        std::mutex mutex;
        int pictures = 0;
        QStringList threads;
        QSize size;
        int format = -1;
    };
    // The handler shares ownership, so a copy of it that the stream still holds keeps the counters
    // alive. It runs on another thread, hence the mutex.
    auto seen = std::make_shared<Seen>();
    ScreenCaptureStream::Handlers handlers;
    handlers.frame = [seen](ScreenCaptureStream::FrameStatus status, const MediaSample& sample) {
        // Linux limits a thread's name to 15 characters and an end mark, which "recorder.frames"
        // fills exactly, so 32 bytes are ample.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        const std::lock_guard lock(seen->mutex);
        if (status != ScreenCaptureStream::FrameStatus::complete || !sample.frame)
            return;
        ++seen->pictures;
        if (!seen->threads.contains(QString::fromLatin1(name)))
            seen->threads.append(QString::fromLatin1(name));
        seen->size = QSize(sample.frame->width, sample.frame->height);
        seen->format = sample.frame->format;
    };
    bool started = false;
    std::optional<QString> problem;
    // The lambda is a temporary that is gone while the coroutine still waits, so captures would
    // dangle. Everything is passed as a parameter instead, which the coroutine keeps; the
    // references point at locals of the test. The task runs on although its handle is dropped.
    [](PortalCaptureStream& stream, ScreenCaptureStream::Handlers handlers, bool& started,
       std::optional<QString>& problem) -> QCoro::Task<> {
        try {
            co_await stream.start(std::move(handlers));
        } catch (const Error& error) {
            problem = error.message();
        }
        // Set after a failure too, so the wait below ends either way and `problem` tells which it
        // was.
        started = true;
    }(stream, handlers, started, problem);
    ASSERT_TRUE(test::spinUntil([&] { return started; }, 30s));
    ASSERT_FALSE(problem) << problem->toStdString();
    ASSERT_TRUE(test::spinUntil([&] {
        // Locked for one look at a time, so the frames thread can count between the polls.
        const std::lock_guard lock(seen->mutex);
        return seen->pictures >= 5;
    }));
    bool stopped = false;
    [](PortalCaptureStream& stream, bool& stopped) -> QCoro::Task<> {
        co_await stream.stop();
        stopped = true;
    }(stream, stopped);
    ASSERT_TRUE(test::spinUntil([&] { return stopped; }));
    const std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->threads, QStringList{QStringLiteral("recorder.frames")});
    // The stream hands pictures on at the cast's size, although the request names a display of
    // 1280 × 720.
    EXPECT_EQ(seen->size, QSize(640, 360));
    EXPECT_EQ(seen->format, int(AV_PIX_FMT_BGRA));
    const int atStop = seen->pictures;
    // The guard above still owns the mutex. It is let go for the wait, so that a late picture
    // could be counted, and taken again before the count is read and the guard releases it.
    seen->mutex.unlock();
    test::runEventLoop(300ms);
    seen->mutex.lock();
    EXPECT_EQ(seen->pictures, atStop) << "pictures after the stop";
    EXPECT_TRUE(test::spinUntil([&] { return portal_.calls().contains(QStringLiteral("Session.Close")); }));
}

// A node nobody joins gives no pictures: the start ends by its deadline and
// the session is closed, instead of waiting for ever.
TEST_F(RecorderOnPortal, ACastThatNeverFlowsFailsTheStartByItsDeadline)
{
    pipewire_.linking = false;
    if (!cast())
        GTEST_SKIP() << why_;
    // A deadline other than the default makes the recorder build the portal stream directly, with
    // 800 ms for the pictures to come.
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder(800ms);
    startAndSettle(*recorder, Area::ofFullScreen());
    EXPECT_EQ(recorder->phase().kind, Phase::failed);
    EXPECT_TRUE(recorder->phase().message.contains(QStringLiteral("gave no pictures")))
        << recorder->phase().message.toStdString();
    EXPECT_TRUE(moviesLeft().isEmpty()) << moviesLeft().join(u' ').toStdString();
    EXPECT_TRUE(test::spinUntil([&] { return portal_.calls().contains(QStringLiteral("Session.Close")); }));
}

TEST_F(RecorderOnPortal, ADeclinedShareEndsTheStartQuietly)
{
    // In the portal's replies 1 means that the user cancelled. No cast is set up, because the
    // exchange ends before a node is used.
    portal_.startCode = 1;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    QList<Phase> phases;
    QObject::connect(recorder.get(), &ScreenRecorder::phaseChanged, [&] { phases.append(recorder->phase()); });
    startAndSettle(*recorder, Area::ofFullScreen(), 1);
    // The whole list is compared, so a passing failed or recording phase would show up as an extra
    // entry.
    EXPECT_EQ(phases, (QList<Phase>{Phase::inCountdown(1), Phase::of(Phase::idle)}));
    // Gives a second telling time to arrive before the count is checked.
    test::runEventLoop(200ms);
    ASSERT_EQ(told_.size(), 1);
    EXPECT_FALSE(told_[0]);
    EXPECT_TRUE(moviesLeft().isEmpty()) << moviesLeft().join(u' ').toStdString();
    EXPECT_FALSE(recorder->hasWriter());
    EXPECT_FALSE(recorder->hasStream());
    // The decline answers the Start call, so the PipeWire connection is not asked for and no
    // restore token is kept.
    EXPECT_FALSE(portal_.calls().contains(QStringLiteral("OpenPipeWireRemote")));
    EXPECT_FALSE(defaults_->contains(PortalCaptureStream::monitorTokenKey));
    EXPECT_TRUE(recorder->canStart());
}

// The user stops while the portal's dialog is open, then declines: the
// stop has ended the start, and the decline tells nobody again.
TEST_F(RecorderOnPortal, AStopDuringTheDialogTellsTheEndOnce)
{
    portal_.startCode = 1;
    // Holds the answer back, so the stop below falls while the Start call is still open.
    portal_.startDelayMs = 400;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->start(Area::ofFullScreen(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return portal_.calls().contains(QStringLiteral("Start")); }, 10s));
    recorder->stop();
    // Checked without turning the event loop: `stop()` itself sets the phase and tells the end,
    // before the portal has answered.
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    EXPECT_EQ(told_.size(), 1);
    // The start stays in flight until the delayed decline arrives. The checks after it show that
    // this late answer changes nothing.
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->startInFlight(); }, 10s));
    test::runEventLoop(200ms);
    EXPECT_EQ(told_.size(), 1);
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    EXPECT_TRUE(moviesLeft().isEmpty()) << moviesLeft().join(u' ').toStdString();
}

TEST_F(RecorderOnPortal, AFailedShareFailsTheStartWithThePortalsWords)
{
    // 2 is the portal's reply for an end other than the user's cancelling, so here the phase must
    // be failed, where a decline leaves it idle.
    portal_.startCode = 2;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startAndSettle(*recorder, Area::ofFullScreen());
    EXPECT_EQ(recorder->phase().kind, Phase::failed);
    EXPECT_TRUE(recorder->phase().message.contains(QStringLiteral("screen-cast portal")))
        << recorder->phase().message.toStdString();
    ASSERT_EQ(told_.size(), 1);
    EXPECT_FALSE(told_[0]);
    EXPECT_TRUE(moviesLeft().isEmpty()) << moviesLeft().join(u' ').toStdString();
    EXPECT_TRUE(test::spinUntil([&] { return portal_.calls().contains(QStringLiteral("Session.Close")); }));
}

TEST_F(RecorderOnPortal, APortalThatNeverAnswersFailsTheStartByItsDeadline)
{
    portal_.silent = true;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder(300ms);
    startAndSettle(*recorder, Area::ofFullScreen());
    EXPECT_EQ(recorder->phase().kind, Phase::failed);
    // These words differ from the "no portal" thrown in `makeRecorder`, so the offer was received
    // and it was a later request that timed out.
    EXPECT_TRUE(recorder->phase().message.contains(QStringLiteral("did not answer")))
        << recorder->phase().message.toStdString();
    EXPECT_TRUE(moviesLeft().isEmpty()) << moviesLeft().join(u' ').toStdString();
}

// What the portal is asked to share, by area, pointer and what it offers;
// the pick kept before is handed back under its own kind's key.
TEST_F(RecorderOnPortal, SourcesAreAskedForAsTheRecordingWants)
{
    // The numbers are the portal's bit flags: for sources, 1 is a monitor and 2 a window; for the
    // cursor, 1 is hidden, 2 drawn into the picture and 4 sent as metadata. An empty `cursorMode`
    // means the option must be absent.
    struct Case {
        Area area;
        bool cursorSeparate;
        uint offeredModes;
        uint types;
        std::optional<uint> cursorMode;
        QString tokenKey;
    };
    // A pointer in the picture asks for 2, a separate one for 4. Where 4 is not offered, the
    // separate pointer falls back to hidden, 1. Where 2 is not offered, the pointer cannot be
    // drawn in and the option is left out. The window row changes the source type and the token's
    // key.
    const QList<Case> cases{
        {Area::ofFullScreen(), false, 1 | 2 | 4, 1, 2, PortalCaptureStream::monitorTokenKey},
        {Area::ofFullScreen(), true, 1 | 2 | 4, 1, 4, PortalCaptureStream::monitorTokenKey},
        {Area::ofRegion(QRectF(10, 10, 300, 200)), true, 1 | 2, 1, 1, PortalCaptureStream::monitorTokenKey},
        {Area::ofRegion(QRectF(10, 10, 300, 200)), false, 1 | 4, 1, std::nullopt, PortalCaptureStream::monitorTokenKey},
        {Area::ofWindow(77, QRectF(100, 100, 400, 300), QStringLiteral("Notes")), false, 1 | 2 | 4, 2, 2, PortalCaptureStream::windowTokenKey},
    };
    // Declining ends each start soon after the sources were asked for, so no cast is needed.
    portal_.startCode = 1;
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case& each = cases[index];
        portal_.cursorModes = each.offeredModes;
        // Both keys are cleared, so a lookup under the wrong one finds nothing instead of a token
        // from an earlier round. The index in the new token tells the rounds apart.
        defaults_->remove(PortalCaptureStream::monitorTokenKey);
        defaults_->remove(PortalCaptureStream::windowTokenKey);
        defaults_->set(each.tokenKey, QStringLiteral("kept-%1").arg(index));
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->cursorSeparate = each.cursorSeparate;
        startAndSettle(*recorder, each.area);
        const QVariantMap options = portal_.selectOptions();
        EXPECT_EQ(options.value(QStringLiteral("types")).toUInt(), each.types) << index;
        // Compared as a variant, not through `toBool()`, which would also give false for an option
        // that was not sent.
        EXPECT_EQ(options.value(QStringLiteral("multiple")), QVariant(false)) << index;
        // 2 asks the portal to keep the permission until it is revoked.
        EXPECT_EQ(options.value(QStringLiteral("persist_mode")).toUInt(), 2u) << index;
        if (each.cursorMode)
            EXPECT_EQ(options.value(QStringLiteral("cursor_mode")).toUInt(), *each.cursorMode) << index;
        else
            EXPECT_FALSE(options.contains(QStringLiteral("cursor_mode"))) << index;
        EXPECT_EQ(options.value(QStringLiteral("restore_token")).toString(), QStringLiteral("kept-%1").arg(index))
            << index;
    }
}

} // namespace
} // namespace tarnwick
