/*
 * Checks the state behind a compress sheet: how it groups files, when it asks for an estimate and
 * what a run hands to its job. A model is built from a host, which supplies files and panes, and
 * from services, which the fixture fills with a manual clock, a temporary store and a reducer that
 * makes no copy. After loadSources, setters change the state and run starts the job, which calls
 * the reducer off the main thread. Sizes, estimates and job endings land later, so tests spin the
 * event loop until they show.
 */
#include "media/compress/CompressSheetModel.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QBuffer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using CompressSheet::Destination;
using CompressSheet::Group;
using Compressor::CompressPreview;
using test::spinUntil;

// The pattern depends on nothing but side and seed, so the same arguments give the same picture.
// Its colours change from pixel to pixel, which leaves the encoder real detail to work on; the
// modulo keeps each channel within 0 to 255.
QByteArray jpeg(int side, int seed)
{
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgb((x * seed + y) % 256, (x ^ y) % 256, (y * seed) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpeg", 95);
    return bytes;
}

// Builds models over a temporary folder and stands in for the reductions. The host and services
// carry pointers to the fixture's members and to the tabs passed in, so those must outlive the
// model, and the fixture must also outlive a job that goes on after its model.
class CompressSheetModelTest : public test::TempFolderTest {
protected:
    // The sheet over the window, opened on `files` as the selection.
    std::unique_ptr<CompressSheetModel> sheet(QList<QUrl> files, TabModel* active = nullptr, TabModel* other = nullptr)
    {
        // The first field is the tool tab, null for a sheet over the window. The file list is
        // captured by value, so it may be a temporary; the tabs are captured as pointers and must
        // stay alive.
        CompressSheet::Host host{nullptr, [files] { return files; }, [active] { return active; },
                                 [other] { return other; }};
        return std::make_unique<CompressSheetModel>(host, services());
    }
    CompressSheet::Services services()
    {
        // The clock is the manual one, so a delay in the model ends when a test advances it, not
        // when real time passes.
        return {&defaults, clock, &preview, reducer(), {}, nullptr};
    }
    // Reductions that only note what they were asked and, while `hold` is
    // set, wait.
    CompressionJob::Reducer reducer()
    {
        return [this](const QUrl& source, qint64, const CompressionJob::Request& request,
                      const std::function<void(double)>&, const CancelFlag&) -> Compressor::Outcome {
            {
                // Reductions can run at the same time on worker threads, so the list is appended
                // to under the lock. The block ends before the wait below: holding the lock there
                // would block requests() for as long as hold is set.
                const std::lock_guard held(lock);
                asked.append(request);
            }
            // The request is noted before this wait, so a test can see that a reduction has begun
            // and keep it under way until it clears hold.
            while (hold)
                QThread::msleep(5);
            // The file name picks the result: one starting with "bad" fails as not smaller, any
            // other succeeds.
            if (lastPathComponent(source).startsWith(u"bad"_s))
                throw Compressor::CompressError::notSmaller(lastPathComponent(source));
            // Each success reports 100 bytes before and 40 after, the figures the totals are
            // checked against.
            return {childURL(fileURL(parentPath(source)), u"copy"_s), 100, 40, {}, true};
        };
    }
    QList<QUrl> files(const QString& pattern, int count)
    {
        // The pattern needs a %1 for the index, which counts from 1. Each file holds the single
        // byte "x", so the total size of a group equals its number of files.
        QList<QUrl> made;
        for (int index = 1; index <= count; ++index)
            made.append(fileURL(temp.file(pattern.arg(index), "x")));
        return made;
    }
    QList<CompressionJob::Request> requests()
    {
        // Hands out a copy made under the lock, so a test can look through it while workers go on
        // appending.
        const std::lock_guard held(lock);
        return asked;
    }

    // The store starts without any settings, so a model first shows its default values.
    Defaults defaults{temp / u"defaults.json"_s};
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    CompressPreview preview;
    std::mutex lock;
    QList<CompressionJob::Request> asked;
    // Written by the test and polled by the workers, hence atomic.
    std::atomic<bool> hold = false;
};

TEST_F(CompressSheetModelTest, NoFileOfAnyGroupLeavesTheSheetEmpty)
{
    // A text file belongs to none of the groups, so the model has nothing to show and falls back
    // to images.
    const auto model = sheet({fileURL(temp.file(u"notes.txt"_s, "text"))});
    model->loadSources();
    EXPECT_TRUE(model->groups().isEmpty());
    EXPECT_EQ(model->group(), Group::images);
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_FALSE(model->estimateKey());
    EXPECT_EQ(model->totalBytes(), 0);
    EXPECT_EQ(model->fileListHeight(false), 12);
    EXPECT_EQ(model->videoLine(), u"Bitrate is computed from the target size and duration; the picture keeps its "
                                  u"size, so a tight target lowers quality instead."_s);
    // With no files, run must return without starting the job.
    model->run();
    EXPECT_FALSE(model->job().running());
}

TEST_F(CompressSheetModelTest, TheSheetOpensOnTheFirstGroupWithFiles)
{
    const QList<QUrl> videos = files(u"clip%1.mp4"_s, 2);
    const QUrl pdf = fileURL(temp.file(u"paper.pdf"_s, "x"));
    // The PDF stands between the two videos on purpose: files() must leave it out and still keep
    // the videos in the order of the selection.
    const auto model = sheet({videos[0], pdf, videos[1]});
    model->loadSources();
    EXPECT_EQ(model->presentGroups(), (QList<Group>{Group::video, Group::pdf}));
    EXPECT_EQ(model->group(), Group::video);
    EXPECT_EQ(model->files(), videos);
    EXPECT_EQ(CompressSheet::title(Group::video), u"Video"_s);
    EXPECT_EQ(CompressSheet::countPhrase(Group::office, 1), u"1 Office file"_s);
    EXPECT_EQ(CompressSheet::countPhrase(Group::pdf, 2), u"2 PDFs"_s);
    // The sizes are read off the main thread and land later.
    ASSERT_TRUE(spinUntil([&] { return model->totalBytes() == 2; }));
}

TEST_F(CompressSheetModelTest, EachGroupKeepsItsShareInStepsOfAPart)
{
    const auto model = sheet({fileURL(temp.file(u"a.png"_s, "x")), fileURL(temp.file(u"b.pdf"_s, "x"))});
    model->loadSources();
    // Shares are rounded to steps of 0.05 and kept between 0.05 and 0.95. So 0.125 is 2.5 steps
    // and becomes 3, or 0.15; 0.33 is 6.6 steps and becomes 7, or 0.35; 0.02 would round to 0 and
    // is raised to 0.05.
    const std::pair<double, double> cases[] = {{0.97, 0.95}, {0.02, 0.05}, {0.125, 0.15}, {0.5, 0.5}, {0.33, 0.35}};
    for (const auto& [written, stored] : cases) {
        model->setRatio(written);
        EXPECT_DOUBLE_EQ(model->ratio(), stored) << written;
    }
    model->setRatio(0.2);
    model->setGroup(Group::pdf);
    // The 0.2 was written while images were shown, so the PDFs still have the starting share of
    // 0.5.
    EXPECT_DOUBLE_EQ(model->ratio(), 0.5);
    model->setGroup(Group::images);
    EXPECT_DOUBLE_EQ(model->ratio(), 0.2);
}

TEST_F(CompressSheetModelTest, OnlyOneToEightPicturesAreEstimated)
{
    const auto eight = sheet(files(u"%1.jpg"_s, 8));
    eight->loadSources();
    ASSERT_TRUE(eight->estimateKey());
    EXPECT_EQ(eight->estimateKey()->urls.size(), 8);

    const auto nine = sheet(files(u"n%1.jpg"_s, 9));
    nine->loadSources();
    // Nine pictures are one too many: without a key nothing is requested, so there is neither a
    // result nor one to wait for.
    EXPECT_FALSE(nine->estimateKey());
    EXPECT_FALSE(nine->estimate());
    EXPECT_FALSE(nine->estimating());
}

TEST_F(CompressSheetModelTest, LockResolutionForcesCompressionAndKeepingText)
{
    const QUrl picture = fileURL(temp.file(u"a.jpg"_s, "x"));
    const QUrl pdf = fileURL(temp.file(u"b.pdf"_s, "x"));
    const auto model = sheet({picture, pdf});
    model->loadSources();
    model->setImageMethod(Compressor::ImageMethod::resolution);
    model->setPdfMethod(Compressor::PDFMethod::pagesAsImages);
    ASSERT_TRUE(model->lockResolution());  // on while the store holds nothing
    // The lock overrides the method when it is used and leaves the chosen one stored, which is why
    // resolution comes back at the end of the test once the lock is off.
    EXPECT_EQ(model->estimateKey()->method, Compressor::ImageMethod::compression);
    model->run();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    model->setGroup(Group::pdf);
    // A run covers the group that is shown, so each of the two runs makes one request, first for
    // the picture and then for the PDF.
    model->run();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(requests()[0].imageMethod, Compressor::ImageMethod::compression);
    EXPECT_EQ(requests()[1].pdfMethod, Compressor::PDFMethod::keepText);

    // Off, the sheet's own methods go, and the setting is kept in the store.
    model->setLockResolution(false);
    EXPECT_EQ(defaults.boolean(u"reduceLockResolution"_s), false);
    model->run();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    // The method picked at the start was never set again, so this shows that the locked run did
    // not overwrite it.
    EXPECT_EQ(requests().last().pdfMethod, Compressor::PDFMethod::pagesAsImages);
    model->setGroup(Group::images);
    EXPECT_EQ(model->estimateKey()->method, Compressor::ImageMethod::resolution);
}

TEST_F(CompressSheetModelTest, AQuickSeriesOfChangesAsksForOneEstimate)
{
    const QList<QUrl> pictures{fileURL(temp.file(u"a.jpg"_s, jpeg(64, 3)))};
    const auto model = sheet(pictures);
    model->loadSources();
    // Counts as estimating from the moment the files are loaded, though the request itself still
    // waits for the clock.
    EXPECT_TRUE(model->estimating());
    model->setRatio(0.3);
    model->setRatio(0.4);
    // The wait is 250 ms from the last change: at 249 nothing may have landed, and one more
    // millisecond releases the request.
    clock->advance(std::chrono::milliseconds(249));
    // The sleepers wake through queued calls: they must see each move of
    // the clock before the next.
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_FALSE(model->estimate());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return !model->estimating(); }));
    ASSERT_TRUE(model->estimate());

    // A second preview works out the same request directly. Its share is 0.4, the last one
    // written, so a result for 0.3 or for the starting 0.5 would not be the one asked for.
    CompressPreview other;
    QFuture<std::optional<CompressPreview::Estimate>> expected =
        other.estimate({pictures, true, Compressor::ImageMethod::compression, true, 0.4},
                       std::make_shared<CancelFlag>());
    expected.waitForFinished();
    EXPECT_EQ(model->estimate(), expected.result());
    // Loading and the two changes of share each began a wait, which makes three; none is left
    // sleeping, so the overtaken waits were ended as well.
    EXPECT_EQ(clock->sleeps().size(), 3);
    EXPECT_EQ(clock->sleepers(), 0);
}

TEST_F(CompressSheetModelTest, AnEstimateOvertakenByANewerOneNeverLands)
{
    // Both are declared before the preview whose loader refers to them, so they outlive it; they
    // are atomic because decoding happens off the test's thread.
    std::atomic<bool> open = false;
    std::atomic<int> decoding = 0;
    CompressPreview blocking([&](const QUrl& url) {
        ++decoding;
        while (!open)
            QThread::msleep(5);
        return ImageConvert::loadImage(url);
    });
    const QList<QUrl> pictures{fileURL(temp.file(u"a.jpg"_s, jpeg(64, 3)))};
    CompressSheet::Services with = services();
    with.preview = &blocking;
    CompressSheetModel model({nullptr, [pictures] { return pictures; }, {}, {}}, with);
    model.loadSources();
    clock->advance(std::chrono::milliseconds(250));
    // Waiting for the decoder to start makes sure the change below overtakes a request at work,
    // not one still in its delay.
    ASSERT_TRUE(spinUntil([&] { return decoding > 0; }));
    // The first request is under way when the share changes.
    model.setRatio(0.1);
    open = true;
    test::runEventLoop(std::chrono::milliseconds(100));
    // The released first request has had time to finish, yet its result for the old share must be
    // dropped. The model still counts as estimating, since the request for 0.1 waits for its own
    // 250 ms.
    EXPECT_FALSE(model.estimate());
    EXPECT_TRUE(model.estimating());
    clock->advance(std::chrono::milliseconds(250));
    ASSERT_TRUE(spinUntil([&] { return !model.estimating(); }));
    CompressPreview other;
    QFuture<std::optional<CompressPreview::Estimate>> expected =
        other.estimate({pictures, true, Compressor::ImageMethod::compression, true, 0.1},
                       std::make_shared<CancelFlag>());
    expected.waitForFinished();
    EXPECT_EQ(model.estimate(), expected.result());
}

TEST_F(CompressSheetModelTest, TheVideoLineFollowsTheFirstVideosDetails)
{
    // These one-byte clips have no video track to read, so the details come from the calls to
    // storeVideoDetails below.
    const QList<QUrl> videos = files(u"clip%1.mov"_s, 2);
    const auto model = sheet(videos);
    model->loadSources();
    model->setLockResolution(false);
    EXPECT_EQ(model->videoLine(), u"Bitrate is computed from the target size and duration; the picture is "
                                  u"downscaled only when bits per pixel get too low."_s);
    // The second video's details change nothing: only the first is planned.
    model->storeVideoDetails({1280, 720, 30, 60, true, {8'000'000, 128'000}}, videos[1]);
    EXPECT_FALSE(model->videoPlan());

    const CompressionJob::VideoDetails details{1280, 720, 30, 60, true, {8'000'000, 128'000}};
    model->storeVideoDetails(details, videos[0]);
    const std::optional<CompressSheet::VideoPlanLine> line = model->videoPlan();
    ASSERT_TRUE(line);
    // The expected plan comes from the same planning function, so the test checks which values the
    // sheet passes on and how it words the plan, not the planner's figures.
    const Compressor::VideoPlan plan = Compressor::videoPlan(1280, 720, 30, 60, true, details.source, 0,
                                                             Compressor::VideoCodec::h264, false);
    EXPECT_EQ(line->plan, plan);
    EXPECT_EQ(line->sourceWidth, 1280);
    // Bitrates are shown in millions with one decimal, so the source's 8,000,000 reads as 8.0.
    EXPECT_EQ(model->videoLine(), u"clip1.mov: "_s + QString::number(plan.width) + u" × "_s +
                                      QString::number(plan.height) + u" at "_s +
                                      QString::number(double(plan.videoBitrate) / 1e6, 'f', 1) +
                                      u" Mbit/s (source 8.0) — "_s + plan.quality + u" quality"_s);

    // Storing details for the same video again replaces the earlier ones. With a source bitrate of
    // 0 there is nothing to compare with, and the line leaves the source out.
    model->storeVideoDetails({1280, 720, 30, 60, false, {0, 0}}, videos[0]);
    EXPECT_FALSE(model->videoLine().contains(u"source"_s));
}

TEST_F(CompressSheetModelTest, RunPassesTheDestinationAndRefusesOneThatCannotBeUsed)
{
    const QList<QUrl> pictures = files(u"%1.jpg"_s, 2);
    TabModel source(fileURL(temp.path()));
    TabModel results(fileURL(temp.folder(u"results"_s)));
    const auto model = sheet(pictures, &source, &results);
    model->loadSources();

    // A custom destination without a folder is a problem, and run refuses to start while there is
    // one.
    model->setDestination(Destination::custom);
    EXPECT_EQ(model->destinationProblem(), u"Choose a folder"_s);
    model->run();
    EXPECT_FALSE(model->job().running());

    // Once the other pane shows a list of found files, it no longer stands for a folder that
    // copies could go into.
    results.showList(u"Found"_s, pictures);
    model->setDestination(Destination::otherPane);
    EXPECT_EQ(model->destinationProblem(), u"The other pane is not a writable folder"_s);
    model->run();
    EXPECT_FALSE(model->job().running());
    // Gives a reduction started by mistake the time to note its request before the list is
    // checked.
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(requests().isEmpty());

    model->setDestination(Destination::replace);
    hold = true;
    model->run();
    // Both requests are in and held, so the run is certainly under way when the second one is
    // tried.
    ASSERT_TRUE(spinUntil([&] { return requests().size() == 2; }));
    // A second run while one is under way does nothing.
    model->run();
    EXPECT_EQ(model->resultsArea(), CompressSheetModel::ResultsArea::progress);
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    // Still two: a second run that had started would have added requests of its own.
    EXPECT_EQ(requests().size(), 2);
    EXPECT_TRUE(requests()[0].replace);
    // Replacing writes over the sources, so the request carries no destination folder.
    EXPECT_FALSE(requests()[0].destination);

    const QUrl chosen = fileURL(temp.folder(u"chosen"_s));
    model->setDestination(Destination::custom);
    model->setCustomFolder(chosen);
    model->run();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    EXPECT_EQ(requests().last().destination, chosen);
    EXPECT_FALSE(requests().last().replace);
}

TEST_F(CompressSheetModelTest, TheFileListGrowsWithFilesAndTheirFailures)
{
    const auto ten = sheet(files(u"%1.jpg"_s, 10));
    ten->loadSources();
    // The heights fit 12 plus 20 for each file: ten files come to 212, which is given in full when
    // the argument is true and held to 140 when it is false.
    EXPECT_EQ(ten->fileListHeight(false), 140);
    EXPECT_EQ(ten->fileListHeight(true), 212);

    const QUrl good = fileURL(temp.file(u"good.png"_s, "x"));
    const QUrl bad = fileURL(temp.file(u"bad.png"_s, "x"));
    const QUrl pdf = fileURL(temp.file(u"paper.pdf"_s, "x"));
    // Images come up first, so the run takes the two pictures and leaves the PDF alone.
    const auto two = sheet({good, bad, pdf});
    two->loadSources();
    EXPECT_EQ(two->resultsArea(), CompressSheetModel::ResultsArea::nothing);
    two->run();
    ASSERT_TRUE(spinUntil([&] { return !two->job().running(); }));
    // Two files take 12 + 40 = 52; the other 60 is the room for the failure of bad.png.
    EXPECT_EQ(two->fileListHeight(false), 112);
    EXPECT_EQ(two->resultsArea(), CompressSheetModel::ResultsArea::summary);
    // The summary counts all the job's outcomes, whichever group is shown.
    two->setGroup(Group::pdf);
    // The failed file adds nothing to either total, so they are those of good.png alone.
    EXPECT_EQ(two->resultTotals(), (std::pair<qint64, qint64>{100, 40}));
    // The PDF has no failure to show, so its group is back to 12 + 20 = 32.
    EXPECT_EQ(two->fileListHeight(false), 32);
}

TEST_F(CompressSheetModelTest, AFailedRunAloneHasNoTotals)
{
    const auto model = sheet({fileURL(temp.file(u"bad.png"_s, "x"))});
    model->loadSources();
    model->run();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    // A failure is still an outcome, so the summary shows even though both totals are 0.
    EXPECT_EQ(model->resultsArea(), CompressSheetModel::ResultsArea::summary);
    EXPECT_EQ(model->resultTotals(), (std::pair<qint64, qint64>{0, 0}));
}

TEST_F(CompressSheetModelTest, InAToolTabTheTabIsBusyWhileTheJobRunsAndItsStopCancels)
{
    ToolTab tool(ToolTab::Kind::compress, files(u"%1.jpg"_s, 1));
    // In a tool tab the files come from the tab itself, so the host's callbacks can stay empty.
    CompressSheetModel model({&tool, {}, {}, {}}, services());
    model.loadSources();
    EXPECT_EQ(model.files(), tool.sources());
    hold = true;
    model.run();
    ASSERT_TRUE(spinUntil([&] { return tool.busy(); }));
    // onStop returns the function to call, hence the two pairs of brackets.
    tool.onStop()();
    EXPECT_TRUE(model.job().cancelled());
    // The fixture's reducer does not look at the cancel flag, so the job can end, and the tab stop
    // being busy, only after hold is cleared.
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !tool.busy(); }));
}

TEST_F(CompressSheetModelTest, ARunGoesOnWhenTheSheetGoes)
{
    ToolTab tool(ToolTab::Kind::compress, files(u"%1.jpg"_s, 3));
    auto model = std::make_unique<CompressSheetModel>(CompressSheet::Host{&tool, {}, {}, {}}, services());
    model->loadSources();
    hold = true;
    model->run();
    // Two of the three files are held in the reducer, so work is left over when the model goes.
    ASSERT_TRUE(spinUntil([&] { return requests().size() == 2; }));
    // A QPointer becomes null when its object is destroyed, which lets the test see the job go
    // without keeping it alive.
    const QPointer<CompressionJob> job = &model->job();
    model.reset();
    hold = false;
    // The tab must still be busy although the model that started the job is gone; it is declared
    // first, so it outlives both.
    EXPECT_TRUE(tool.busy());
    ASSERT_TRUE(spinUntil([&] { return !job; }));
    // The file that had not begun when the model went was reduced too, so the job finished its
    // whole list before it was deleted.
    EXPECT_EQ(requests().size(), 3);
    EXPECT_FALSE(tool.busy());
}

// The probe records what each video shows; a file without a video track
// gets nothing and the rest go on.
TEST_F(CompressSheetModelTest, TheProbeRecordsEachVideoAsItIsShown)
{
    const QString wide = temp / u"wide.mp4"_s;
    ASSERT_TRUE(test::makeClip(wide, {.size = {1920, 1080}, .seconds = 0.4}));
    const QString portrait = temp / u"portrait.mp4"_s;
    const QString upsideDown = temp / u"upside down.mp4"_s;
    // The streams are copied and only the rotation is added: the frames stay stored as 1920 ×
    // 1080, but a quarter turn shows them as 1080 × 1920.
    ASSERT_TRUE(test::makeWithFfmpeg(portrait, {u"-i"_s, wide, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                                u"rotate=90"_s}));
    // A half turn leaves width and height as they were, so swapping them for any rotation would be
    // wrong.
    ASSERT_TRUE(test::makeWithFfmpeg(upsideDown, {u"-i"_s, wide, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                                  u"rotate=180"_s}));
    const QString sound = temp / u"sound.mp4"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(sound, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=0.4"_s, u"-c:a"_s,
                                             u"aac"_s}));
    // The file without a picture goes first, so a probe that gave up on it would never reach the
    // other two.
    const QList<QUrl> videos{fileURL(sound), fileURL(portrait), fileURL(upsideDown)};
    const auto model = sheet(videos);
    model->loadSources();
    ASSERT_EQ(model->group(), Group::video);
    ASSERT_TRUE(spinUntil([&] { return model->videoDetails().size() == 2; }, std::chrono::seconds(30)));
    // Two entries are the full result; the extra time would let a wrong third one, for the sound
    // file, turn up.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_FALSE(model->videoDetails().contains(fileURL(sound)));
    EXPECT_FALSE(CompressSheet::probeVideo(fileURL(sound)));
    const CompressionJob::VideoDetails turned = model->videoDetails().value(fileURL(portrait));
    EXPECT_EQ(QSize(turned.width, turned.height), QSize(1080, 1920));
    EXPECT_DOUBLE_EQ(turned.fps, 25);
    EXPECT_NEAR(turned.duration, 0.4, 0.05);
    EXPECT_FALSE(turned.hasAudio);
    EXPECT_EQ(turned.source.audio, 0);
    const CompressionJob::VideoDetails half = model->videoDetails().value(fileURL(upsideDown));
    EXPECT_EQ(QSize(half.width, half.height), QSize(1920, 1080));
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// What a run was started with stays what the sheet holds until it ends.
TEST_F(CompressSheetModelTest, WhileTheJobRunsTheSettingsStayAsTheRunTookThem)
{
    const QUrl pdf = fileURL(temp.file(u"paper.pdf"_s, "x"));
    // Just the first of the two PNGs goes in, next to a PDF, so there is a second group to try to
    // switch to during the run.
    const auto model = sheet({files(u"%1.png"_s, 2).first(), pdf});
    model->loadSources();
    model->setLockResolution(false);
    hold = true;
    model->run();
    ASSERT_TRUE(spinUntil([&] { return model->job().running(); }));
    // Each write asks for a value other than the one held, so none of them could pass unnoticed as
    // no change.
    const std::function<void()> writes[] = {
        [&] { model->setGroup(Group::pdf); },
        [&] { model->setRatio(0.2); },
        [&] { model->setCodec(Compressor::VideoCodec::hevc); },
        [&] { model->setAllowJPEG(false); },
        [&] { model->setImageMethod(Compressor::ImageMethod::resolution); },
        [&] { model->setPdfMethod(Compressor::PDFMethod::pagesAsImages); },
        [&] { model->setLockResolution(true); },
        [&] { model->setDestination(Destination::replace); },
        [&] { model->setCustomFolder(fileURL(temp.folder(u"elsewhere"_s))); },
    };
    int changes = 0;
    QObject::connect(model.get(), &CompressSheetModel::changed, [&] { ++changes; });
    for (const auto& write : writes)
        write();
    // The refused writes must also stay silent, so that nothing listening to the model redraws for
    // them.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model->group(), Group::images);
    EXPECT_DOUBLE_EQ(model->ratio(), 0.5);
    EXPECT_EQ(model->codec(), Compressor::VideoCodec::h264);
    EXPECT_TRUE(model->allowJPEG());
    EXPECT_EQ(model->imageMethod(), Compressor::ImageMethod::compression);
    EXPECT_EQ(model->pdfMethod(), Compressor::PDFMethod::keepText);
    // The lock was turned off before the run, so off is the state to be kept here.
    EXPECT_FALSE(model->lockResolution());
    EXPECT_EQ(model->destination(), Destination::sameFolder);
    EXPECT_EQ(model->customFolder(), std::nullopt);
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }));
    // The same call that was refused during the run works again once the job has ended.
    model->setGroup(Group::pdf);
    EXPECT_EQ(model->group(), Group::pdf);
}

} // namespace
} // namespace tarnwick
