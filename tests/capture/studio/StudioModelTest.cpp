/*
 * Drives StudioModel after a recording is open: the delayed restyle, the rebuilt preview, the
 * playhead, the sound and the saved style. The fixture sets URL, project and style itself, without
 * load, and builds the first preview. A typical test then changes the style, calls restyle(),
 * moves the manual clock past the delay and runs the event loop until the result shows. The model
 * counts in source seconds and its player in output seconds, so the two differ once something is
 * cut.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioSideFile.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include "StudioFixtures.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

// The studio model's restyle, rebuild, playhead and saving, over the clip
// whose frames show their own number (30 frames at 10 a second).
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Model = ::tarnwick::StudioModel;
using Phase = Model::Phase;

// Has the name of the class it tests, so in this namespace plain StudioModel means the fixture,
// and the tests write Model for the real one.
class StudioModel : public test::TempHomeTest {
protected:
    static void SetUpTestSuite()
    {
        // Comes first, because clip() and tone() build their paths from this folder.
        clips = new test::TempFolder;
        ASSERT_TRUE(test::makeIndexClip(clip()));
        ASSERT_TRUE(test::makeWithFfmpeg(tone(), {"-f", "lavfi", "-i", "color=gray:s=64x48:r=10:d=1.5", "-f", "lavfi",
                                                  "-i", "sine=frequency=440:duration=1.5", "-c:v", "libx264",
                                                  "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                                  "-shortest"}));
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }
    static QString clip() { return clips->path() + u"/index.mp4"_s; }
    static QUrl clipUrl() { return QUrl::fromLocalFile(clip()); }
    static QString tone() { return clips->path() + u"/tone.mp4"_s; }

    void TearDown() override
    {
        // Released before the clock moves, so the second that passes cannot make it save or
        // rebuild. The spin then lets the waits that ended leave the clock.
        model.reset();
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    // A model with the clip open and its first preview built, drawn with
    // `style`.
    Model& opened(const StudioStyle& style = test::plainStyle(), const QUrl& url = clipUrl())
    {
        // Replaces the model of an earlier call, so tests that loop over cases start each round
        // with a new one.
        model = std::make_unique<Model>(clock);
        model->setUrl(url);
        // URL, project and style have to be in place before rebuildPreview(), which draws from
        // them.
        model->setProject(StudioRender::Project::open(url, Model::tracksFolder()));
        model->setStyle(style);
        test::runTask(model->rebuildPreview());
        EXPECT_TRUE(model->player().currentItem());
        // Waiting for the first frame here means that a later shows() cannot be confused by the
        // opening frame still being on its way.
        EXPECT_TRUE(shows(0));
        return *model;
    }

    // Waits until the player shows the frame drawn for output second `at`.
    bool shows(double at)
    {
        // The times are compared exactly: the player reports a frame under the very second it was
        // asked for, so no tolerance is needed.
        return test::spinUntil([&] {
            return model->player().frameTime() == at && !model->player().currentFrame().isNull();
        });
    }
    int shownNumber() const
    {
        // The middle pixel is read because padding and backdrop take up the edges, while the video
        // still covers the centre.
        const QImage& frame = model->player().currentFrame();
        return test::frameNumber(frame.pixel(frame.width() / 2, frame.height() / 2));
    }

    // Lets a restyle's wait end and the work it starts land.
    void restyleLands()
    {
        clock->advance(Model::kRestyleDelay);
        // Ends when nobody waits on the clock any more. Frames and sound may still be under way
        // then, so tests go on to spin for the result they expect.
        test::spinUntil([this] { return clock->waitingSleepers() == 0; });
    }

    // The file restyle() saves to. Its absence shows that nothing has been written yet.
    QString sideFile() const { return StudioSideFile::path(clipUrl(), Model::tracksFolder(), u".style.json"_s); }

    static test::TempFolder* clips;
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::unique_ptr<Model> model;
};

test::TempFolder* StudioModel::clips = nullptr;

// Runs the event loop briefly: long enough for work already due to land.
void settle()
{
    // processEvents returns early when the queue is empty, so this shows that nothing was due, not
    // that nothing could arrive later. Tests call it before checking that something did not
    // happen.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(StudioModel, ABurstOfChangesRebuildsAndWritesOnceAfterTheLast)
{
    Model& studio = opened();
    QSignalSpy rebuilds(&studio, &Model::projectChanged);
    // The changes fall at 0, 50 and 100 ms and the loop ends at 150. Another 69 ms make 219, one
    // short of the 120 ms wait counted from the last change, so one more millisecond sets off the
    // rebuild. A wait not restarted by later changes would have ended at 120 or 170.
    for (const double padding : {0.1, 0.2, 0.3}) {
        StudioStyle style = studio.style();
        style.padding = padding;
        studio.setStyle(style);
        studio.restyle();
        clock->advance(50ms);
    }
    // 0.1 s after the first change, 0.05 s after the second: both of
    // their waits would have ended by now.
    clock->advance(69ms);
    settle();
    EXPECT_EQ(rebuilds.count(), 0);
    EXPECT_FALSE(QFile::exists(sideFile()));

    clock->advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(sideFile()); }));
    // Gives a second rebuild the chance to arrive before the count is taken.
    settle();
    EXPECT_EQ(rebuilds.count(), 1);
    // Read from disk and not from the model, so it shows that the last of the three values was the
    // one written.
    const std::optional<StudioStyle> saved = StudioStyle::load(clipUrl(), Model::tracksFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->padding, 0.3);
    EXPECT_EQ(StudioStyle::lastUsed(Defaults::standard()).padding, 0.3) << "remembered as the last look too";
}

TEST_F(StudioModel, AChangeTurnsAFinishedExportBackToReadyOnly)
{
    const struct {
        Phase before;
        Phase after;
    } cases[] = {
        {Phase::done(QUrl::fromLocalFile(u"/videos/a Studio.mp4"_s)), Phase::ready()},
        {Phase::failed(u"It failed."_s), Phase::failed(u"It failed."_s)},
        {Phase::exporting(), Phase::exporting()},
        {Phase::idle(), Phase::idle()},
    };
    for (const auto& each : cases) {
        model = std::make_unique<Model>(clock);
        model->setPhase(each.before);
        // The phase changes within this call: the clock does not move before the check, so the
        // delay has no part in it.
        model->restyle();
        EXPECT_EQ(model->phase(), each.after) << int(each.before.kind);
    }
}

TEST_F(StudioModel, ALookChangeKeepsTheItemAndThePlayheadAndRedrawsTheFrame)
{
    StudioStyle look = test::plainStyle();
    // The padding leaves the corner pixel to the backdrop, whose colour is the one thing changed
    // below.
    look.padding = 0.1;
    Model& studio = opened(look);
    studio.seek(1.2);
    ASSERT_TRUE(shows(1.2));
    // Kept to compare addresses: a change of look must redraw within the same item, since a new
    // item would mean the timing had been rebuilt.
    const PreviewItem* item = studio.player().currentItem();
    EXPECT_LE(test::channelDistance(studio.player().currentFrame().pixel(1, 1), qRgb(0x20, 0x40, 0x60)), 2);

    look.color = 0x00C000;
    studio.setStyle(look);
    studio.restyle();
    restyleLands();
    // The player is paused at 1.2, so nothing but the restyle can cause this new frame.
    ASSERT_TRUE(test::spinUntil([&] {
        return test::channelDistance(studio.player().currentFrame().pixel(1, 1), qRgb(0, 0xC0, 0)) <= 2;
    })) << "the still frame is drawn again with the new backdrop";
    EXPECT_EQ(studio.player().currentItem(), item);
    EXPECT_EQ(studio.player().currentTime(), 1.2);
    EXPECT_EQ(studio.time(), 1.2);
    EXPECT_EQ(shownNumber(), 12);
}

TEST_F(StudioModel, ACutPutsThePlayerOnTheSameSourceSecondOrWhereTheCutBegins)
{
    // At 2.0, the cut from 0.5 to 1.0 takes away 0.5 s, so the output stands at 1.5 and still
    // shows frame 20. At 1.2, inside the cut from 1.0 to 1.5, the output stands at 1.0, where the
    // first kept picture is source second 1.5, frame 15. A playhead before the cut is not moved.
    const struct {
        const char* what;
        double playhead;
        TimeSpan cut;
        double output;
        int frame;
    } cases[] = {
        {"after the cut", 2.0, {0.5, 1.0}, 1.5, 20},
        {"inside the cut", 1.2, {1.0, 1.5}, 1.0, 15},
        {"before the cut", 0.4, {1.0, 1.5}, 0.4, 4},
    };
    for (const auto& each : cases) {
        Model& studio = opened();
        studio.seek(each.playhead);
        ASSERT_TRUE(shows(each.playhead));
        const PreviewItem* before = studio.player().currentItem();

        StudioStyle style = studio.style();
        style.cuts.append(each.cut);
        studio.setStyle(style);
        studio.restyle();
        restyleLands();
        // A cut changes the timing, so unlike a change of colour it must bring a new item.
        ASSERT_TRUE(test::spinUntil([&] { return studio.player().currentItem() != before; })) << each.what;
        EXPECT_EQ(studio.player().currentTime(), each.output) << each.what;
        EXPECT_EQ(studio.time(), each.playhead) << each.what << ": the playhead stays in source time";
        ASSERT_TRUE(shows(each.output)) << each.what;
        EXPECT_EQ(shownNumber(), each.frame) << each.what;
    }
}

TEST_F(StudioModel, SeekingIntoACutStandsWhereTheCutBegins)
{
    StudioStyle style = test::plainStyle();
    style.cuts = {{1.0, 1.5}};
    Model& studio = opened(style);
    // The model keeps the second it was given although it is cut out; only the player is moved to
    // the join.
    studio.seek(1.3);
    EXPECT_EQ(studio.time(), 1.3);
    EXPECT_EQ(studio.player().currentTime(), 1.0);
    ASSERT_TRUE(shows(1.0));
    EXPECT_EQ(shownNumber(), 15) << "the first frame after the cut";
}

TEST_F(StudioModel, ThePlayheadFollowsThePlayerAndJumpsOverCuts)
{
    StudioStyle style = test::plainStyle();
    style.cuts = {{1.0, 1.5}};
    Model& studio = opened(style);
    studio.seek(0.8);
    studio.player().play();
    // Playing follows the manual clock, so the player goes from output 0.8 to 1.2, across the join
    // at 1.0.
    clock->advance(400ms);
    // The model learns the player's time through the event loop, so its own time changes only once
    // the loop runs.
    ASSERT_TRUE(test::spinUntil([&] { return studio.time() != 0.8; }));
    EXPECT_DOUBLE_EQ(studio.time(), 1.7) << "output 1.2 s is source 1.7 s past the cut";
    studio.player().pause();
}

// The loudest sample of a preview's sound.
float peakOf(const PreviewSound& sound)
{
    QFile file(sound.path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    float peak = 0;
    // The condition leaves out a tail shorter than one sample, which memcpy would otherwise read
    // past the end.
    for (qsizetype index = 0; index + 4 <= bytes.size(); index += 4) {
        float sample = 0;
        std::memcpy(&sample, bytes.constData() + index, 4);
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

TEST_F(StudioModel, TheSoundIsMixedAgainOnlyWhenWhatItPlaysChanges)
{
    // Uses the clip with a tone; its preview is handed over while the sound is still being mixed.
    Model& studio = opened(test::plainStyle(), QUrl::fromLocalFile(tone()));
    PreviewItem* item = studio.player().currentItem();
    EXPECT_EQ(item->soundState(), PreviewItem::Sound::preparing);
    ASSERT_TRUE(test::spinUntil([&] { return item->soundState() == PreviewItem::Sound::ready; }));
    // Holding the first sound keeps its address in use, so a newly mixed one cannot be mistaken
    // for it in the comparisons below.
    const std::shared_ptr<const PreviewSound> first = item->sound();
    const float loud = peakOf(*first);
    EXPECT_GT(loud, 0.05f) << "the tone is heard";

    // Connected after the sound is ready, so the single count belongs to the colour change.
    QSignalSpy looks(item, &PreviewItem::framesChanged);
    StudioStyle style = studio.style();
    style.color = 0x336699;
    studio.setStyle(style);
    studio.restyle();
    restyleLands();
    ASSERT_TRUE(test::spinUntil([&] { return looks.count() == 1; }));
    settle();
    EXPECT_EQ(studio.player().currentItem(), item);
    EXPECT_EQ(item->sound(), first) << "a new colour keeps the sound it has";

    // Volume changes what is heard but not when, so a new sound must arrive in the item that is
    // already there.
    style.systemVolume = 0.5;
    studio.setStyle(style);
    studio.restyle();
    restyleLands();
    ASSERT_TRUE(test::spinUntil([&] { return item->sound() != first; }));
    EXPECT_EQ(studio.player().currentItem(), item) << "the same timing keeps the item";
    EXPECT_EQ(item->soundState(), PreviewItem::Sound::ready);
    // Half the volume should halve the peak; the margin is a twentieth of the first peak.
    EXPECT_NEAR(peakOf(*item->sound()), loud / 2, loud * 0.05) << "the new mix plays at half the volume";
}

TEST_F(StudioModel, TheKeptPartEndsAtTheDurationOrTheEndTrim)
{
    // Without a project the end is 0, even with a trim at 5. With 20 s of video a trim at 25 is
    // held to 20, and one at 7 is taken as it is.
    const struct {
        std::optional<double> duration;  // none: no project
        std::optional<double> trimEnd;
        double end;
    } cases[] = {
        {std::nullopt, 5, 0}, {std::nullopt, std::nullopt, 0}, {20, 25, 20}, {20, std::nullopt, 20}, {20, 7, 7},
    };
    for (const auto& each : cases) {
        Model studio(clock);
        if (each.duration) {
            StudioRender::Project project;
            project.source.duration = *each.duration;
            studio.setProject(project);
        }
        StudioStyle style;
        style.trimEnd = each.trimEnd;
        studio.setStyle(style);
        EXPECT_EQ(studio.trimEndTime(), each.end) << each.duration.value_or(-1) << " " << each.trimEnd.value_or(-1);
    }
}

TEST_F(StudioModel, AColourBecomesItsSrgbValue)
{
    // Channels are held to the range from 0 to 1 and then rounded to 0 to 255: 0.5 gives 127.5 and
    // so 0x80, 1.25 gives 0xFF, -0.2 gives 0, and 0.2 gives 51, which is 0x33.
    const struct {
        const char* what;
        QColor colour;
        quint32 value;
    } cases[] = {
        {"signal orange", QColor(255, 79, 24), 0xFF4F18},
        {"no colour", QColor(), 0},
        {"halves round up", QColor::fromRgbF(0.5, 0, 1), 0x8000FF},
        {"beyond sRGB is held to it", QColor::fromRgbF(1.25, -0.2, 0.2), 0xFF0033},
        {"other models convert", QColor(255, 79, 24).toHsv(), 0xFF4F18},
        {"alpha is dropped", QColor(1, 2, 3, 4), 0x010203},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Model::rgb(each.colour), each.value) << each.what;
}

TEST_F(StudioModel, ExportProgressFromAnotherThreadLandsOnTheMainThread)
{
    model = std::make_unique<Model>(clock);
    QThread* landedOn = nullptr;
    QObject::connect(model.get(), &Model::progressChanged, model.get(), [&] { landedOn = QThread::currentThread(); });
    std::thread engine([&, held = QPointer<Model>(model.get())] { Model::reportExportProgress(held, 0.4); });
    // After the join the report has returned, yet the event loop has not run, so the value must
    // still be waiting to be delivered.
    engine.join();
    EXPECT_EQ(model->progress(), 0) << "never written from the engine's thread";
    ASSERT_TRUE(test::spinUntil([&] { return model->progress() == 0.4; }));
    EXPECT_EQ(landedOn, QCoreApplication::instance()->thread());

    // A QPointer becomes null when its object is destroyed, which is how a report can tell that
    // the model has gone.
    const QPointer<Model> held(model.get());
    std::thread late([held] { Model::reportExportProgress(held, 0.9); });
    late.join();
    // Destroyed between the report and its delivery, since the loop has not run since the thread
    // ended.
    model.reset();
    settle();  // the progress of a model gone lands nowhere
    // An engine still drawing after its sheet closed reports into nothing.
    std::thread after([held] { Model::reportExportProgress(held, 1.0); });
    after.join();
    settle();
}

TEST_F(StudioModel, AModelReleasedWhileItWaitsWritesNothing)
{
    model = std::make_unique<Model>(clock);
    // Given a URL, so the model has a side file it could write to once the wait ends.
    model->setUrl(clipUrl());
    model->restyle();
    model.reset();
    // Well past the 120 ms a restyle waits, so a save that outlived the model would happen now.
    clock->advance(1s);
    settle();
    EXPECT_FALSE(QFile::exists(sideFile()));
    EXPECT_FALSE(Defaults::standard().contains(u"studio.lastStyle"_s));
}

TEST_F(StudioModel, AStyleThatCannotBeKeptIsToldOnce)
{
    // A file where the folder should be: the folder cannot be made.
    const QString folder = localPath(Model::tracksFolder());
    // Makes the parent alone, since opening the blocking file creates no folders and the tracks
    // folder itself must not exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    {
        // The inner scope closes the file again; it is its presence under the folder's name that
        // counts.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    model = std::make_unique<Model>(clock);
    model->setUrl(clipUrl());
    QSignalSpy notices(model.get(), &Model::notice);
    model->restyle();
    restyleLands();
    ASSERT_TRUE(test::spinUntil([&] { return notices.count() >= 1; }));
    // Fails for the same reason as the first, but must stay silent.
    model->restyle();
    restyleLands();
    settle();
    EXPECT_EQ(notices.count(), 1) << "told once, not at every change";
    EXPECT_FALSE(notices.first().first().toString().isEmpty());

    // With the blocker gone the folder can be made, so one more change is enough to save, with no
    // notice about it.
    ASSERT_TRUE(QFile::remove(folder));
    model->restyle();
    restyleLands();
    ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(sideFile()); })) << "the next change writes it again";
    EXPECT_EQ(notices.count(), 1);
}

} // namespace
} // namespace tarnwick
