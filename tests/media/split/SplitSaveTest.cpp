/*
 * Takes the split model from picking a video to the files on disk, using generated clips and the
 * real export. A test makes a clip of flat colours, waits until the model has found the shots, may
 * then leave out or merge some, calls split and spins the event loop until the phase is no longer
 * splitting. Analysis and saving finish only while that loop runs, so results are read after such
 * a wait. The mode is passed through the store that the fixture shares with its models.
 */
#include "media/split/SplitVideoModel.h"

#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = SplitVideoModel::Phase;

// Neighbours differ clearly, so every join is a cut. Tests take as many from the front as they
// need shots.
const QStringList kSeven{u"red"_s, u"green"_s, u"blue"_s, u"yellow"_s, u"white"_s, u"purple"_s, u"orange"_s};

// Saving the kept shots of real clips, read back with libavformat.
class SplitSaveTest : public test::TempFolderTest {
protected:
    // Flat colours of 1.2 s each in `container`, one cut between two.
    QUrl scenes(const QString& name, const QStringList& colours, const QStringList& container = {})
    {
        QStringList arguments;
        // One input for each colour. The concat filter below has to be given the same number,
        // hence n from the size of the list.
        for (const QString& colour : colours)
            arguments << "-f" << "lavfi" << "-i" << u"color=c=%1:s=160x90:r=25:d=1.2"_s.arg(colour);
        arguments << "-filter_complex" << u"concat=n=%1:v=1:a=0"_s.arg(colours.size()) << "-c:v" << "libx264"
                  << "-preset" << "ultrafast" << "-pix_fmt" << "yuv420p";
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments + container));
        return fileURL(path);
    }

    // The model ready on `video`.
    std::unique_ptr<SplitVideoModel> ready(const QUrl& video,
                                           SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard())
    {
        auto model = std::make_unique<SplitVideoModel>(store, std::move(engines));
        model->pickSource({video});
        // Waits for the pick as well as for the analysis, since a phase other than analyzing says
        // nothing while the pick is still under way.
        EXPECT_TRUE(test::spinUntil([&] { return !model->picking() && model->phase() != Phase::analyzing; }));
        // A failed expectation does not end the test here; the model is returned all the same,
        // with its reason in the log.
        EXPECT_EQ(model->phase(), Phase::ready) << qPrintable(model->failure());
        return model;
    }

    // True as soon as the phase is no longer splitting, within 60 s, whether the save is done,
    // failed or stopped. Callers therefore check the phase themselves, and call split first, as
    // this would otherwise be true at once.
    static bool saved(const SplitVideoModel& model)
    {
        return test::spinUntil([&] { return model.phase() != Phase::splitting; }, std::chrono::seconds(60));
    }

    // Hidden entries are listed too, so unfinished files cannot go unnoticed.
    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Gives -1 for a file that cannot be probed or has no video, which fails every length check.
    static double lengthOf(const QUrl& file)
    {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
        return media && media->hasVideo() ? media->duration : -1;
    }

    // Kept in the temporary folder, away from real settings. As a member of the fixture it
    // outlives the models that a test makes from it.
    Defaults store{temp / "defaults.json"};
};

TEST_F(SplitSaveTest, TheKeptShotsGoIntoANewFolderBesideTheVideo)
{
    const QUrl video = scenes(u"Holiday.mp4"_s, kSeven.mid(0, 3));
    // A folder of the user's under the name stays as it is.
    temp.file(u"Holiday shots/mine.txt"_s, "mine");
    std::unique_ptr<SplitVideoModel> model = ready(video);
    ASSERT_EQ(model->shots().size(), 3);
    // The text gives the plain name although that folder exists already. The number is added only
    // when the save makes the folder.
    EXPECT_EQ(model->destinationText(), "Saves to “Holiday shots” in " + QFileInfo(temp.path()).fileName());
    model->setLeftOut(model->shots()[1].id, true);
    // Taken before the save, to compare the lengths of the files with it afterwards.
    const QList<SplitVideoModel::ShotEntry> kept = model->kept();
    model->split();
    // The phase changes within split() itself, before the event loop has turned, so the interface
    // is locked at once.
    EXPECT_EQ(model->phase(), Phase::splitting);
    EXPECT_TRUE(model->busy());
    EXPECT_TRUE(model->switchLocked());
    ASSERT_TRUE(saved(*model));
    ASSERT_EQ(model->phase(), Phase::done) << qPrintable(model->failure());
    EXPECT_EQ(model->outputFolder(), fileURL(temp / "Holiday shots 2"));
    // The numbers count the kept shots, not all of them: with the second left out, the third shot
    // becomes 002.
    EXPECT_EQ(namesIn(temp / "Holiday shots 2"), (QStringList{"Holiday 001.mp4", "Holiday 002.mp4"}));
    EXPECT_EQ(namesIn(temp / "Holiday shots"), QStringList{"mine.txt"});
    ASSERT_EQ(model->made().size(), 2);
    for (qsizetype k = 0; k < 2; ++k)
        EXPECT_NEAR(lengthOf(model->made()[k]), kept[k].shot.end - kept[k].shot.start, 0.1) << k;
    EXPECT_EQ(model->doneText(), "2 files in “Holiday shots 2”");
    EXPECT_EQ(model->headState(), (SplitVideoModel::HeadState{"DONE", SplitVideoModel::StateColour::green}));
    EXPECT_DOUBLE_EQ(model->progress(), 1);
}

TEST_F(SplitSaveTest, TheContainerFollowsTheModeAndTheVideosExtension)
{
    struct Case {
        QString name;
        QStringList container;
        std::optional<QString> mode;
        QString written;
    };
    const QStringList mov{"-f", "mov"};
    // No stored mode and an unknown word both mean that quality is kept. The container then
    // follows the video, except for mkv, which is written as mp4. Exact makes mp4 even from a mov.
    for (const Case& c : {Case{u"Holiday.MOV"_s, mov, u"keepQuality"_s, u"Holiday 001.MOV"_s},
                          Case{u"trip.m4v"_s, {"-f", "mp4"}, std::nullopt, u"trip 001.m4v"_s},
                          Case{u"film.mkv"_s, {}, u"something else"_s, u"film 001.mp4"_s},
                          Case{u"Exact.mov"_s, mov, u"exact"_s, u"Exact 001.mp4"_s}}) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.mode)
            store.set(u"splitMode"_s, *c.mode);
        else
            store.remove(u"splitMode"_s);
        // A fresh model reads the mode from the store, so no setter is involved here.
        EXPECT_EQ(SplitVideoModel(store).exact(), c.mode == u"exact"_s);
        // One kept shot: "Save the shot", one file numbered 001.
        std::unique_ptr<SplitVideoModel> model = ready(scenes(c.name, kSeven.mid(0, 1), c.container));
        ASSERT_EQ(model->kept().size(), 1);
        model->split();
        ASSERT_TRUE(saved(*model));
        ASSERT_EQ(model->phase(), Phase::done) << qPrintable(model->failure());
        ASSERT_EQ(model->made().size(), 1);
        // Compared without case, so the extension may be written as MOV or mov.
        EXPECT_EQ(model->made()[0].fileName().toLower(), c.written.toLower());
        EXPECT_GT(lengthOf(model->made()[0]), 1);
    }
    store.set(u"splitMode"_s, u"exact"_s);
    SplitVideoModel model(store);
    // The store says exact at this point, so both calls make a real change, and each has to be in
    // the store right after it.
    model.setExact(false);
    EXPECT_EQ(store.text(u"splitMode"_s), "keepQuality");
    model.setExact(true);
    EXPECT_EQ(store.text(u"splitMode"_s), "exact");
}

TEST_F(SplitSaveTest, StopLeavesNoFilesNoNewFolderAndTheShotsAsTheyWere)
{
    const QUrl video = scenes(u"Holiday.mp4"_s, kSeven);
    // The real export, held after its first file until it is stopped.
    QSemaphore held;
    // Set by the progress callback and read by the stop check, which may run on different threads.
    std::atomic<double> reached{0};
    SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
    // The lambda refers to the semaphore and the atomic above. Both are declared before the model
    // and so outlive it.
    engines.save = [&](const QUrl& source, const QList<ShotDetect::Shot>& shots, bool exact, const QUrl& parent,
                       const QString& stem, const std::function<void(double)>& progress,
                       const std::function<bool()>& cancelled) {
        const auto counting = [&](double value) {
            reached = value;
            progress(value);
        };
        // The export calls this to ask whether it should stop. Before any progress it just passes
        // the answer on. After that it signals the test and blocks until stop() takes effect;
        // otherwise all seven shots could be saved before the test gets to stop them.
        const auto holding = [&] {
            if (reached.load() > 0) {
                held.release();
                while (!cancelled())
                    QThread::msleep(5);
            }
            return cancelled();
        };
        return ShotDetect::exportIntoNewFolder(source, shots, exact, parent, stem, counting, holding);
    };
    std::unique_ptr<SplitVideoModel> model = ready(video, engines);
    ASSERT_EQ(model->shots().size(), 7);
    const QList<SplitVideoModel::ShotEntry> shots = model->shots();
    model->split();
    // From here the export is held in its stop check with some work done, so the calls below
    // surely fall into the save.
    ASSERT_TRUE(test::spinUntil([&] { return held.available() > 0; }, std::chrono::seconds(60)));
    // A click while saving changes nothing, and nothing can be merged.
    model->clickShot(shots[2].id);
    model->merge(shots[3].id);
    EXPECT_TRUE(model->leftOut().isEmpty());
    EXPECT_TRUE(model->merged().isEmpty());
    model->stop();
    ASSERT_TRUE(saved(*model));
    EXPECT_EQ(model->phase(), Phase::ready);
    EXPECT_EQ(model->shots(), shots);
    // The new folder would be "Holiday shots", so an entry with "shots" in its name would be a
    // leftover.
    for (const QString& name : namesIn(temp.path()))
        EXPECT_FALSE(name.contains(u"shots"_s)) << name.toStdString();
    // Taken again, the save writes all seven.
    model->clickShot(shots[2].id);
    // Clicks count again after the stop: the first leaves the shot out, the second takes it back.
    EXPECT_EQ(model->kept().size(), 6);
    model->clickShot(shots[2].id);
    EXPECT_EQ(model->kept().size(), 7);
}

TEST_F(SplitSaveTest, MergedCutsComeBackWithTheirOldIds)
{
    std::unique_ptr<SplitVideoModel> model = ready(scenes(u"four.mp4"_s, kSeven.mid(0, 4)));
    const QList<SplitVideoModel::ShotEntry> shots = model->shots();
    ASSERT_EQ(shots.size(), 4);
    // Marked before the merges, to see whether the mark outlasts them.
    model->setLeftOut(shots[2].id, true);
    model->merge(shots[2].id);
    model->merge(shots[3].id);
    // Four shots less two merged cuts leave two.
    EXPECT_EQ(model->shots().size(), 2);
    EXPECT_EQ(model->kept().size(), 2);  // the left-out shot is merged away
    // The mark belongs to the id and not to the place in the list. Once the shot is back under its
    // old id it is left out again, which makes 3 of 4.
    model->restoreCuts();
    EXPECT_EQ(model->shots(), shots);
    EXPECT_TRUE(model->merged().isEmpty());
    // The old mark applies again.
    EXPECT_EQ(model->kept().size(), 3);
    EXPECT_EQ(model->badgeText(), "3 of 4");
}

TEST_F(SplitSaveTest, AFolderThatCannotBeMadeFailsWithItsReason)
{
    const QUrl video = scenes(u"clip.mp4"_s, kSeven.mid(0, 1));
    std::unique_ptr<SplitVideoModel> model = ready(video);
    // The model accepts a plain file as the parent and even shows its name. The failure comes only
    // when the save tries to make the folder.
    model->setCustomParent(fileURL(temp.file(u"a file"_s, "not a folder")));
    EXPECT_EQ(model->destinationText(), "Saves to “clip shots” in a file");
    model->split();
    ASSERT_TRUE(saved(*model));
    EXPECT_EQ(model->phase(), Phase::failed);
    EXPECT_TRUE(model->failure().startsWith(u"Couldn't make the folder “clip shots”"_s)) << qPrintable(model->failure());
}

} // namespace
} // namespace tarnwick
