/*
 * Drives a SplitVideoModel through picking a source, analysis, edits to the shot list, failure,
 * stopping and destruction, using small videos that ffmpeg makes in a temporary folder. Results
 * arrive while the event loop runs, so a test picks a source, spins until the model has settled or
 * reached the state it needs, and only then reads it. To count or hold up work, a test replaces
 * one function in a copy of the standard engines and gives that copy to the model. The fixture's
 * store outlives the models built on it, so a second model can read what a first one saved.
 */
#include "media/split/SplitVideoModel.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = SplitVideoModel::Phase;

class SplitVideoModelTest : public test::TempFolderTest {
protected:
    // A failed ffmpeg run is reported with EXPECT, because gtest's ASSERT macros cannot be used in
    // a function that returns a value. The URL is returned even then, and the test goes on with
    // it.
    QUrl made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    // Three flat colours of `seconds` each: two cuts.
    QUrl threeScenes(double seconds = 2)
    {
        const QString length = QString::number(seconds);
        QStringList arguments;
        // Each colour becomes one ffmpeg input, and `concat=n=3` below has to match their number.
        // With the default of 2 seconds the cuts fall at 2 and 4 seconds.
        for (const char* colour : {"red", "green", "blue"})
            arguments << "-f" << "lavfi" << "-i" << u"color=c=%1:s=160x90:r=25:d=%2"_s.arg(colour, length);
        return made("scenes.mp4", arguments + QStringList{"-filter_complex", "concat=n=3:v=1:a=0", "-c:v", "libx264",
                                                          "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }

    // The standard engines, counting the pictures asked for.
    SplitVideoModel::Engines counted()
    {
        SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
        // `real` takes its copy before the assignment replaces the function; calling
        // `engines.picture` from inside the wrapper would make it call itself. The count lives in
        // the fixture and is atomic, so it holds whichever thread asks for a picture.
        engines.picture = [this, real = engines.picture](const QUrl& video, double time) {
            asked.fetch_add(1);
            return real(video, time);
        };
        return engines;
    }

    // The phase alone is not enough, since a pick still under way need not have reached the
    // analysis yet. Idle, ready and failed all count as settled, so the caller still has to check
    // which one it got.
    static bool settled(const SplitVideoModel& model)
    {
        return !model.picking() && model.phase() != Phase::analyzing;
    }

    Defaults store{temp / "defaults.json"};
    std::atomic<int> asked{0};
};

TEST_F(SplitVideoModelTest, TheLastVideoAmongTheSourcesIsTakenAndNoVideoStartsNothing)
{
    const QUrl picture = fileURL(temp.file("photo.jpg", "not read"));
    const QUrl first = threeScenes();
    const QUrl second = fileURL(temp.file("second.mov", "words"));
    std::atomic<int> analysed{0};
    SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
    // Counts the call and then runs the real analysis, so the model behaves as usual.
    engines.analyze = [&analysed](const QUrl& url, const auto& progress, const auto& cancelled) {
        analysed.fetch_add(1);
        return SplitVideoModel::Engines::standard().analyze(url, progress, cancelled);
    };
    struct Case {
        QList<QUrl> sources;
        std::optional<QUrl> chosen;
    };
    // The picture at the end of the first two lists must be passed over. `second` wins although it
    // holds only words: the choice does not depend on whether the file can be decoded, and
    // `settled` accepts the failure that follows.
    for (const Case& c : {Case{{first, picture}, first}, Case{{first, second, picture}, second}, Case{{picture}, {}}}) {
        SplitVideoModel model(store, engines);
        model.pickSource(c.sources);
        ASSERT_TRUE(test::spinUntil([&] { return settled(model); }));
        EXPECT_EQ(model.source(), c.chosen);
        if (!c.chosen) {
            EXPECT_EQ(model.phase(), Phase::idle);
            EXPECT_EQ(model.headState(), SplitVideoModel::HeadState{});
            EXPECT_FALSE(model.headCount());
        }
    }
    // The count runs over all three models: one analysis each for the first two cases and none for
    // the list without a video.
    EXPECT_EQ(analysed.load(), 2);
}

TEST_F(SplitVideoModelTest, AnAnalysisGivesShotsCountsAndOnePictureAShot)
{
    SplitVideoModel model(store, counted());
    QList<bool> busy;
    // Connected before the pick so that the first change is recorded too. The expected list has
    // one rise and one fall, so picking and analysing form a single busy stretch without a gap.
    QObject::connect(&model, &SplitVideoModel::busyChanged, [&busy](bool now) { busy.append(now); });
    model.setPicturesShown(true);
    model.pickSource({threeScenes()});
    ASSERT_TRUE(test::spinUntil([&] { return settled(model); }));
    ASSERT_EQ(model.phase(), Phase::ready) << qPrintable(model.failure());
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(model.details(), "0:06 · 160 × 90 · 25 fps");
    EXPECT_NEAR(model.duration(), 6, 0.05);
    EXPECT_DOUBLE_EQ(model.progress(), 1);

    const QList<SplitVideoModel::ShotEntry> shots = model.shots();
    ASSERT_EQ(shots.size(), 3);
    EXPECT_EQ(shots[0].id, 0);
    // The first shot has the id 0 and a later one the id of the cut it starts at. Pictures,
    // leaving out and merging all go by this id, not by the position in the list.
    EXPECT_EQ(shots[1].id, model.cuts()[0]);
    EXPECT_NEAR(shots[1].shot.start, 2, 0.05);
    EXPECT_EQ(model.headState(), (SplitVideoModel::HeadState{"3 SHOTS", SplitVideoModel::StateColour::none}));
    EXPECT_EQ(model.badgeText(), "3 found");
    EXPECT_EQ(model.headCount(), 3);

    ASSERT_TRUE(test::spinUntil([&] { return model.pictures().size() == 3; }));
    // The third scene is blue, so this shows that the picture stored under an id really comes from
    // that shot. The limit of 200 leaves room for lossy encoding.
    EXPECT_GT(qBlue(model.pictures()[shots[2].id].pixel(5, 5)), 200);
    EXPECT_EQ(asked.load(), 3);

    // One left out: "2 of 3" and a count of 2; the header still says 3.
    model.setLeftOut(shots[1].id, true);
    EXPECT_EQ(model.badgeText(), "2 of 3");
    EXPECT_EQ(model.headCount(), 2);
    EXPECT_EQ(model.headState().text, "3 SHOTS");
    EXPECT_EQ(model.kept().size(), 2);

    // A sensitivity that keeps the same cuts fetches nothing again.
    model.setSensitivity(0.6);
    ASSERT_EQ(model.shots(), shots);
    // An unwanted fetch would only show up once events are handled, so the loop gets 200 ms before
    // the count is read again.
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_EQ(asked.load(), 3);

    // Merging the last shot removes its cut: the middle shot runs on to the
    // end, the pictures that survive stay.
    model.merge(shots[2].id);
    ASSERT_EQ(model.shots().size(), 2);
    EXPECT_DOUBLE_EQ(model.shots()[1].shot.end, shots[2].shot.end);
    // Before the merge the first and last shots were kept. The last one has now gone into the
    // middle shot, which stays left out, so only the first remains.
    EXPECT_EQ(model.kept().size(), 1);
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_EQ(asked.load(), 3);
    // The first shot cannot be merged.
    model.merge(0);
    EXPECT_EQ(model.shots().size(), 2);
}

TEST_F(SplitVideoModelTest, AVideoWithoutACutIsOneShot)
{
    SplitVideoModel model(store);
    model.pickSource({made("one.mp4", {"-f", "lavfi", "-i", "color=c=gray:s=64x36:r=25:d=3", "-pix_fmt",
                                       "yuv420p"})});
    ASSERT_TRUE(test::spinUntil([&] { return settled(model); }));
    ASSERT_EQ(model.phase(), Phase::ready);
    ASSERT_EQ(model.shots().size(), 1);
    EXPECT_EQ(model.shots()[0].id, 0);
    EXPECT_EQ(model.shots()[0].shot.start, 0);
    // The end is compared with the analysed duration and not with the 3 seconds asked of ffmpeg,
    // because the shot has to reach exactly as far as the analysis does.
    EXPECT_DOUBLE_EQ(model.shots()[0].shot.end, model.analysis()->duration);
    EXPECT_EQ(model.badgeText(), "1 found");
    EXPECT_EQ(model.headState().text, "1 SHOT");
}

TEST_F(SplitVideoModelTest, AFailureCarriesTheEnginesSentence)
{
    SplitVideoModel model(store);
    model.pickSource({fileURL(temp.file("words.mp4", "only words"))});
    ASSERT_TRUE(test::spinUntil([&] { return settled(model); }));
    EXPECT_EQ(model.phase(), Phase::failed);
    EXPECT_EQ(model.failure(), "Cannot read the video in words.mp4.");
    EXPECT_EQ(model.headState(), (SplitVideoModel::HeadState{"FAILED", SplitVideoModel::StateColour::danger}));
    // No facts could be read from the file, so only a zero duration is shown.
    EXPECT_EQ(model.details(), "0:00");
}

TEST_F(SplitVideoModelTest, StopEndsTheAnalysisInIdleKeepingTheFacts)
{
    // An analysis that runs until it is stopped.
    QSemaphore started;
    SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
    // The return type has to be written out: the body only throws, so it would otherwise be
    // deduced as void. The loop ends only when `cancelled` turns true, so the test also depends on
    // stop() reaching the engine.
    engines.analyze = [&started](const QUrl&, const auto& progress, const auto& cancelled) -> ShotDetect::Analysis {
        progress(0.25);
        started.release();
        while (!cancelled())
            QThread::msleep(5);
        throw ShotDetect::ShotError::cancelled();
    };
    SplitVideoModel model(store, engines);
    model.stop();  // nothing runs: nothing changes
    EXPECT_EQ(model.phase(), Phase::idle);
    model.pickSource({threeScenes()});
    // The semaphore shows that the engine is running, and the progress shows that its report has
    // reached the model. Both are needed before the state in between can be checked.
    ASSERT_TRUE(test::spinUntil([&] { return started.available() > 0 && model.progress() == 0.25; }));
    EXPECT_EQ(model.phase(), Phase::analyzing);
    EXPECT_EQ(model.headState(), (SplitVideoModel::HeadState{"ANALYZING", SplitVideoModel::StateColour::orange}));
    EXPECT_TRUE(model.busy());
    EXPECT_FALSE(model.switchLocked());
    model.stop();
    // Idle is waited for and not read straight after stop(). The facts about the video outlast the
    // stop, while the analysis stays empty.
    ASSERT_TRUE(test::spinUntil([&] { return model.phase() == Phase::idle; }));
    EXPECT_EQ(model.details(), "0:06 · 160 × 90 · 25 fps");
    EXPECT_NEAR(model.duration(), 6, 0.05);
    EXPECT_FALSE(model.analysis());
}

TEST_F(SplitVideoModelTest, TheModelMayGoWhileItsAnalysisRuns)
{
    auto model = std::make_unique<SplitVideoModel>(store);
    // Three scenes of 20 seconds make a minute of video, which gives the analysis enough work to
    // be still running when the model is destroyed.
    model->pickSource({threeScenes(20)});
    ASSERT_TRUE(test::spinUntil([&] { return model->phase() == Phase::analyzing; }));
    model.reset();
    // Gives late results of the analysis time to be delivered; any that still referred to the
    // destroyed model would show up here.
    test::runEventLoop(std::chrono::milliseconds(500));
}

TEST_F(SplitVideoModelTest, PicturesAreTakenAQuarterSecondInOrAtAShortShotsMiddle)
{
    struct Case {
        ShotDetect::Shot shot;
        double duration, time;
    };
    // The time is the start plus 0.25 or the middle, whichever is earlier, and never past the
    // duration. The shot from 4 to 4.3 gives 4.15 because 4.25 lies beyond its middle; 9.9 to 10.4
    // gives 10.15, which is cut to 10.
    for (const Case c : {Case{{4, 4.3}, 10, 4.15}, Case{{0, 10}, 10, 0.25}, Case{{9.9, 10}, 10, 9.95},
                         Case{{9.9, 10.4}, 10, 10}})
        EXPECT_DOUBLE_EQ(SplitVideoModel::pictureTime(c.shot, c.duration), c.time) << c.shot.start;
}

TEST_F(SplitVideoModelTest, ThePageChoiceAndTheSensitivityAreStored)
{
    {
        // This model is gone before the next one is built, so the second can have the values only
        // from the store. The sensitivity of 1.5 comes back as 1, the upper limit.
        SplitVideoModel model(store);
        EXPECT_FALSE(model.byMeaning());
        EXPECT_DOUBLE_EQ(model.sensitivity(), 0.5);
        model.setByMeaning(true);
        model.setSensitivity(1.5);
    }
    SplitVideoModel again(store);
    EXPECT_TRUE(again.byMeaning());
    EXPECT_DOUBLE_EQ(again.sensitivity(), 1);
}

} // namespace
} // namespace tarnwick
