/*
 * Runs ClipSaveJob on a short video that ffmpeg makes for the test, then checks the folder, the
 * file names and lengths, the phase, the failure text and the callback. A test calls save(), which
 * returns while the work still runs, and spins the event loop through finished() until the phase
 * leaves saving; only then does it look at the results. Everything lies in the fixture's temp
 * folder, so listing that folder shows whatever a save left behind. The last test puts its own
 * export in between to get hold of the progress callback.
 */
#include "capture/clips/ClipSaveJob.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = ClipSaveJob::Phase;

// Times are seconds from the start of the video, so clip(2, 3.5, …) is expected to give a file of
// about 1.5 s.
ClipFinder::Clip clip(double start, double end, const QString& title)
{
    ClipFinder::Clip made;
    made.start = start;
    made.end = end;
    made.title = title;
    return made;
}

// Saving clips of a real video, cut by the real export and read back with
// libavformat.
class ClipSaveJobTest : public test::TempFolderTest {
protected:
    // Four seconds of test picture and tone.
    QUrl video(const QString& name)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
        // in a function that returns a URL.
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "testsrc=s=160x90:r=25:d=4", "-f", "lavfi",
                                                "-i", "sine=f=440:d=4", "-c:v", "libx264", "-preset", "ultrafast",
                                                "-pix_fmt", "yuv420p", "-shortest"}));
        return fileURL(path);
    }

    // True says only that the save has ended. Done, failed and idle all count as ended, so the
    // tests check the phase next.
    static bool finished(const ClipSaveJob& job)
    {
        return test::spinUntil([&] { return job.phase() != Phase::saving; });
    }

    // Hidden entries are listed too, so a leftover dot file would spoil a comparison, and sorting
    // by name gives the lists a fixed order. A folder that does not exist also gives an empty
    // list.
    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A file that cannot be probed or has no video gives -1, which lies outside the tolerances
    // used here, so the length check fails instead of reading an empty optional.
    static double lengthOf(const QUrl& file)
    {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
        return media && media->hasVideo() ? media->duration : -1;
    }
};

TEST_F(ClipSaveJobTest, ClipsGoIntoTheFirstFreeClipsFolderNamedByTheirTitles)
{
    const QUrl interview = video(u"Interview.mov"_s);
    // Both names are taken, the first by a folder with a file in it and the second by an empty
    // folder. An existing folder is passed over even when it is empty, so the save has to reach
    // number 3.
    temp.file(u"Interview clips/mine.txt"_s, "mine");
    QDir(temp.path()).mkdir(u"Interview clips 2"_s);
    ClipSaveJob job;
    int done = 0;
    // The colon is dropped from the file name, and an empty title leaves just the number, without
    // a dash.
    const std::vector<ClipFinder::Clip> clips{clip(0.5, 1.5, u"Why: we ship"_s), clip(2, 3.5, u""_s)};
    ASSERT_TRUE(job.save(clips, interview, false, std::nullopt, [&] { ++done; }));
    EXPECT_EQ(job.phase(), Phase::saving);
    ASSERT_TRUE(finished(job));
    ASSERT_EQ(job.phase(), Phase::done) << qPrintable(job.failure());
    const QString folder = temp / "Interview clips 3";
    EXPECT_EQ(job.folder(), fileURL(folder));
    // The video's own container is kept.
    EXPECT_EQ(namesIn(folder), (QStringList{u"Interview 01 – Why we ship.mov"_s, u"Interview 02.mov"_s}));
    ASSERT_EQ(job.made().size(), 2);
    EXPECT_EQ(job.made()[0], fileURL(folder + u"/Interview 01 – Why we ship.mov"_s));
    // A cut that is not exact gets 0.6 s of room; the exact one in the next test is held to 0.2 s.
    EXPECT_NEAR(lengthOf(job.made()[1]), 1.5, 0.6);
    EXPECT_EQ(namesIn(temp / "Interview clips"), QStringList{u"mine.txt"_s});
    EXPECT_TRUE(namesIn(temp / "Interview clips 2").isEmpty());
    // The loop runs a little longer so that a second call of the callback would be counted as
    // well.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(done, 1);
}

TEST_F(ClipSaveJobTest, ExactClipsAreReencodedAsMpeg4IntoTheChosenFolder)
{
    const QUrl interview = video(u"Interview.mov"_s);
    QDir(temp.path()).mkdir(u"out"_s);
    ClipSaveJob job;
    // The chosen folder receives a new clips folder, not the files themselves, and the exact cut
    // turns the .mov into an .mp4.
    ASSERT_TRUE(job.save({clip(1, 2.5, u"A title of eighty characters that goes on and on and on until it is cut "
                                        u"here: 80"_s)},
                         interview, true, fileURL(temp / "out"), {}));
    ASSERT_TRUE(finished(job));
    ASSERT_EQ(job.phase(), Phase::done) << qPrintable(job.failure());
    const QStringList names = namesIn(temp / "out/Interview clips");
    ASSERT_EQ(names.size(), 1);
    // The title is cut after 60 characters even inside a word, so "until" loses its last letter.
    EXPECT_EQ(names[0], u"Interview 01 – A title of eighty characters that goes on and on and on unti.mp4"_s);
    EXPECT_NEAR(lengthOf(job.made()[0]), 1.5, 0.2);
}

TEST_F(ClipSaveJobTest, AnEmptyListMakesAnEmptyFolder)
{
    const QUrl interview = video(u"Interview.mov"_s);
    ClipSaveJob job;
    // An empty list is accepted like any other and ends as done, not as a failure. The isDir()
    // check is needed because a missing folder would list as empty too.
    ASSERT_TRUE(job.save({}, interview, false, std::nullopt, {}));
    ASSERT_TRUE(finished(job));
    EXPECT_EQ(job.phase(), Phase::done);
    EXPECT_TRUE(job.made().isEmpty());
    EXPECT_TRUE(QFileInfo(temp / "Interview clips").isDir());
    EXPECT_TRUE(namesIn(temp / "Interview clips").isEmpty());
}

TEST_F(ClipSaveJobTest, AStopLeavesNothingAndKeepsTheLastFiles)
{
    const QUrl interview = video(u"Interview.mov"_s);
    ClipSaveJob job;
    int done = 0;
    ASSERT_TRUE(job.save({clip(0.5, 1.5, u"First"_s)}, interview, false, std::nullopt, [&] { ++done; }));
    ASSERT_TRUE(finished(job));
    // The list is kept from the first save, to show that a stopped second save does not replace
    // it.
    const QList<QUrl> earlier = job.made();
    ASSERT_EQ(earlier.size(), 1);

    // Holding the old flag keeps its address in use, so the comparison below proves that the
    // second save made a new flag.
    const std::shared_ptr<CancelFlag> before = job.flag();
    ASSERT_TRUE(job.save({clip(0.5, 1.5, u"Second"_s), clip(2, 3, u"Third"_s)}, interview, true, std::nullopt,
                         [&] { ++done; }));
    EXPECT_NE(job.flag(), before);
    job.flag()->cancel();
    ASSERT_TRUE(finished(job));
    // A stopped save goes back to idle and sets no failure, which keeps it apart from one that
    // went wrong.
    EXPECT_EQ(job.phase(), Phase::idle);
    EXPECT_EQ(job.failure(), "");
    EXPECT_EQ(job.made(), earlier);
    // The one clips folder belongs to the first save. Anything left by the stopped save would show
    // up here as a further entry.
    EXPECT_EQ(namesIn(temp.path()), (QStringList{u"Interview clips"_s, u"Interview.mov"_s}));
    // The count still stands at 1 from the first save, because a stop does not run the callback.
    EXPECT_EQ(done, 1);
}

TEST_F(ClipSaveJobTest, ASaveDuringASaveIsRefused)
{
    const QUrl interview = video(u"Interview.mov"_s);
    ClipSaveJob job;
    ASSERT_TRUE(job.save({clip(0.5, 1.5, u"One"_s)}, interview, false, std::nullopt, {}));
    const std::shared_ptr<CancelFlag> running = job.flag();
    // The refused call must not change the flag either, otherwise a later cancel would no longer
    // reach the save that is running.
    EXPECT_FALSE(job.save({clip(2, 3, u"Two"_s)}, interview, false, std::nullopt, {}));
    EXPECT_EQ(job.flag(), running);
    ASSERT_TRUE(finished(job));
    EXPECT_EQ(job.phase(), Phase::done);
    EXPECT_EQ(namesIn(temp.path()), (QStringList{u"Interview clips"_s, u"Interview.mov"_s}));
    EXPECT_EQ(namesIn(temp / "Interview clips"), QStringList{u"Interview 01 – One.mov"_s});
}

TEST_F(ClipSaveJobTest, AnUnreadableVideoFailsWithTheExportsSentence)
{
    temp.file(u"Broken.mp4"_s, "not a video");
    ClipSaveJob job;
    int done = 0;
    // save() still returns true here: the bad file is found during the export, so the failure
    // arrives through the phase. No clips folder stays behind and the callback is not run.
    ASSERT_TRUE(job.save({clip(0.5, 1.5, u"x"_s)}, fileURL(temp / "Broken.mp4"), false, std::nullopt, [&] { ++done; }));
    ASSERT_TRUE(finished(job));
    EXPECT_EQ(job.phase(), Phase::failed);
    EXPECT_TRUE(job.failure().startsWith(u"Broken.mp4: "_s)) << qPrintable(job.failure());
    EXPECT_EQ(namesIn(temp.path()), QStringList{u"Broken.mp4"_s});
    EXPECT_EQ(done, 0);
}

// Progress that comes after the job has gone, or after its save ended, is
// dropped without touching it.
TEST_F(ClipSaveJobTest, LateProgressIsDropped)
{
    const QUrl interview = video(u"Interview.mov"_s);
    std::function<void(double)> report;
    // Atomic, so the test can poll it whichever thread the export runs on.
    std::atomic<bool> exported = false;
    const ClipSaveJob::Export keeping = [&](const QUrl& source, const QList<ShotDetect::Shot>& ranges, bool exact,
                                            const QUrl& parent, const QString& folderName,
                                            const std::optional<QStringList>& names,
                                            const std::function<void(double)>& progress,
                                            const std::function<bool()>& isCancelled) {
        // The copy outlives the export call, which lets the test report progress after the save
        // has ended.
        report = progress;
        // Marked however the export ends, stopped included.
        const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> mark(&exported,
                                                                               [](std::atomic<bool>* done) { *done = true; });
        // The result is made before mark is destroyed, so the flag turns true only once the real
        // export is over.
        return ShotDetect::exportNamedIntoNewFolder(source, ranges, exact, parent, folderName, names, progress,
                                                    isCancelled);
    };
    auto job = std::make_unique<ClipSaveJob>(nullptr, keeping);
    ASSERT_TRUE(job->save({clip(0.5, 1.5, u"One"_s)}, interview, false, std::nullopt, {}));
    ASSERT_TRUE(finished(*job));
    ASSERT_EQ(job->phase(), Phase::done);
    const double settled = job->progress();
    int changes = 0;
    // Connected after the save has ended, so only a change caused by the late report is counted.
    QObject::connect(job.get(), &ClipSaveJob::changed, [&] { ++changes; });
    report(0.25);
    // A report may arrive through the event loop, so the loop has to turn before its absence means
    // anything.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(job->progress(), settled);
    EXPECT_EQ(changes, 0);

    // A job destroyed during its save stops it; what the save still
    // reports reaches nothing.
    exported = false;
    ASSERT_TRUE(job->save({clip(2, 3, u"Two"_s)}, interview, true, std::nullopt, {}));
    job.reset();
    // The export writes to report and exported by reference, so the test waits for its end before
    // it uses report again or lets these locals go.
    EXPECT_TRUE(test::spinUntil([&] { return exported.load(); }));
    report(0.5);
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(namesIn(temp.path()), (QStringList{u"Interview clips"_s, u"Interview.mov"_s}));
}

} // namespace
} // namespace tarnwick
