/*
 * Covers the previews for storyboards, splitting into shots and best parts: which inputs count as
 * videos, the sentence, warning and problem shown, and what reaches the next step. Storyboards
 * hand on folders whose names are known beforehand, while splits and best parts hand on nothing
 * yet and mark their result as known later. Videos are real files made with ffmpeg, since contents
 * matter as well as names. The picture describer and the clip service are stubs that fail the test
 * when called, so a preview may ask whether they exist but not use them.
 */
#include "agent/preview/PlanPreview.h"
#include "agent/preview/VideoPreviews.h"
#include "support/MediaFixtures.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A second preview into the names the first one's were bound to.
template <typename Previewed>
std::tuple<Preview, HandedOn> tupled(Previewed previewed)
{
    // std::tie can be assigned from a tuple but not from the struct `previewed` returns, so its
    // two members are moved into one.
    return {std::move(previewed.preview), std::move(previewed.handed)};
}

const QString kLooking = u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s;
const QString kNoClipper = u"Best Parts needs Whisper and Qwen — Settings ▸ AI Agent."_s;
// Shown as a warning when the clip service is there; without it, kNoClipper appears as the problem
// and this text is left out.
const QString kMinutes = u"Whisper listens to the whole video first, then Qwen reads it — minutes, not seconds."_s;

class VideoPreviewsTest : public test::ToolStageTest {
protected:
    // A real video of one second made by ffmpeg; the format follows the name.
    QUrl video(const QString& relative, const QStringList& format = {}) const
    {
        const QString path = temp / relative;
        // Five small frames, enough for a file that is recognised as video. EXPECT is used because
        // ASSERT cannot return from a function with a value; if ffmpeg fails, the test is marked
        // failed but still runs on with the path.
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=5:duration=1"_s} + format));
        return fileURL(path);
    }
    // Forces the MPEG transport container, giving a genuine .ts video to set against the script
    // file with the same extension.
    QUrl transportStream(const QString& relative) const
    {
        return video(relative, {u"-c:v"_s, u"mpeg2video"_s, u"-f"_s, u"mpegts"_s});
    }

    // Zero for count or seconds means not given: a storyboard then takes a frame from every shot,
    // and best parts leave out the number and the length.
    static Step videoStep(Tool tool, int count = 0, bool captions = false, double seconds = 0)
    {
        Step step = test::stepOf(tool, Source::selection);
        step.options.count = count;
        step.options.captions = captions;
        step.options.seconds = seconds;
        return step;
    }

    // Makes captions available without a model. Its presence is all the preview may use; a call
    // records a failure, and the empty result merely lets the coroutine finish.
    void withSeer()
    {
        context.tools.seer = [](QUrl, VisionLM::Languages) -> QCoro::Task<std::optional<VisionDescription>> {
            ADD_FAILURE() << "the preview looked at a picture";
            co_return std::nullopt;
        };
    }
    // The same arrangement for best parts: the service exists, but any call during a preview
    // counts as a failure.
    void withClipper()
    {
        context.tools.clipper = [](QUrl, int, double,
                                   std::function<void(QString)>, std::shared_ptr<const CancelFlag>)
                                       -> QCoro::Task<StepResult<QList<QUrl>>> {
            ADD_FAILURE() << "the preview cut a video";
            co_return StepResult<QList<QUrl>>::failed(QString());
        };
    }
};

TEST_F(VideoPreviewsTest, FoldersPicturesAndFakeStreamsAreSkippedAndCountedAsNoVideos)
{
    // Three ways of not being a video: a folder with a video's extension, a picture, and source
    // text under .ts, an extension that transport streams share.
    const QUrl shots = folder(u"home/Job/Shots.mov"_s);
    const QUrl still = file(u"home/Job/still.png"_s, "png");
    const QUrl fake = file(u"home/Job/notes.ts"_s, "export const a = 1;\n");
    const QList<QUrl> inputs = {shots, still, fake};
    const QStringList names = {u"Shots.mov"_s, u"still.png"_s, u"notes.ts"_s};

    // Not const, because std::tie assigns the second preview to the same names below.
    auto [preview, handed] = previewed(previewStoryboard, videoStep(Tool::storyboard), inputs);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.skipped, names);
    EXPECT_EQ(preview.summary, u"Storyboard: a frame from every shot of 0 videos — pictures and one sheet in a new "
                               "folder next to it"_s);
    EXPECT_TRUE(handed.outputs.isEmpty());
    EXPECT_FALSE(handed.afterCheck);

    std::tie(preview, handed) = tupled(previewed(previewSplitVideo, videoStep(Tool::splitVideo), inputs));
    EXPECT_EQ(preview.skipped, names);
    // With no targets the sentence still counts, saying 0 videos, and no problem is expected.
    EXPECT_EQ(preview.summary, u"Split 0 videos into shots — each shot a clip in a new folder “… shots” next to it"_s);
}

TEST_F(VideoPreviewsTest, OneVideoIsNamedInQuotesAndARealStreamCounts)
{
    const QUrl interview = video(u"home/Job/Interview.mov"_s);
    const QUrl broadcast = transportStream(u"home/Job/broadcast.ts"_s);
    // What a split hands on is its clips, not the failures of a check before it.
    run.checkFailures = true;
    auto [preview, handed] = previewed(previewSplitVideo, videoStep(Tool::splitVideo), {interview});
    EXPECT_EQ(preview.targets, QList<QUrl>{interview});
    EXPECT_EQ(preview.summary,
              u"Split “Interview.mov” into shots — each shot a clip in a new folder “… shots” next to it"_s);
    EXPECT_FALSE(preview.warning);
    EXPECT_TRUE(handed.outputs.isEmpty());
    // The clips depend on where the shots lie, which is not known before the video is watched. The
    // outputs are therefore empty, and afterCheck tells the next step that its files come later.
    EXPECT_TRUE(handed.afterCheck);
    // If the mark stayed set, a later step would be described as taking the files that fail rather
    // than the clips.
    EXPECT_FALSE(run.checkFailures);

    // Same extension as the rejected notes.ts, but the contents are a real stream.
    std::tie(preview, handed) = tupled(previewed(previewSplitVideo, videoStep(Tool::splitVideo), {broadcast}));
    EXPECT_EQ(preview.targets, QList<QUrl>{broadcast});
}

TEST_F(VideoPreviewsTest, AStoryboardNamesItsFramesCaptionsAndHandsOnItsFolders)
{
    const QUrl a = video(u"home/Job/a.mov"_s);
    const QUrl b = video(u"home/Job/cut.final.mp4"_s);
    withSeer();
    // A storyboard leaves the mark of a check before it as it was.
    run.checkFailures = true;
    auto [preview, handed] = previewed(previewStoryboard, videoStep(Tool::storyboard, 8, true), {a, b});
    EXPECT_TRUE(run.checkFailures);
    EXPECT_EQ(preview.summary, u"Storyboard: 8 frames from 2 videos, with captions — pictures and one sheet in a "
                               "new folder next to it"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);
    // Only the last extension is dropped, so cut.final.mp4 gives “cut.final — storyboard”. The
    // results are folder URLs, as the comparison with folderURL requires.
    EXPECT_EQ(handed.outputs, (QList<QUrl>{folderURL(u"home/Job/a — storyboard"_s),
                                           folderURL(u"home/Job/cut.final — storyboard"_s)}));
    EXPECT_FALSE(handed.afterCheck);
    // They are planned as folders, so later steps can take them.
    EXPECT_TRUE(run.simulation.isFolder(folderURL(u"home/Job/a — storyboard"_s)));
    EXPECT_TRUE(run.simulation.isFolder(folderURL(u"home/Job/cut.final — storyboard"_s)));

    // Without the describer, asking for captions is a problem, though the sentence is still
    // complete. The final preview asks for none and so has no problem.
    context.tools.seer = nullptr;
    std::tie(preview, handed) = tupled(previewed(previewStoryboard, videoStep(Tool::storyboard, 0, true), {a}));
    EXPECT_EQ(preview.problem, kLooking);
    EXPECT_EQ(preview.summary, u"Storyboard: a frame from every shot of “a.mov”, with captions — pictures and one "
                               "sheet in a new folder next to it"_s);
    std::tie(preview, handed) = tupled(previewed(previewStoryboard, videoStep(Tool::storyboard), {a}));
    EXPECT_FALSE(preview.problem);
}

TEST_F(VideoPreviewsTest, ManyVideosWarnFromFourStoryboardsAndThreeSplits)
{
    QList<QUrl> videos;
    for (int i = 0; i < 4; ++i)
        videos.append(video(u"home/Job/v%1.mp4"_s.arg(i)));
    // Each tool is tried just below its threshold and exactly on it: 3 and 4 storyboards, 2 and 3
    // splits.
    const struct {
        Tool tool;
        qsizetype count;
        std::optional<QString> warning;
    } cases[] = {
        {Tool::storyboard, 3, std::nullopt},
        {Tool::storyboard, 4, u"Each video takes a little while — shots are found first."_s},
        {Tool::splitVideo, 2, std::nullopt},
        {Tool::splitVideo, 3, u"Each video is watched frame by frame first — this takes a while."_s},
    };
    for (const auto& c : cases) {
        const auto tool = c.tool == Tool::storyboard ? previewStoryboard : previewSplitVideo;
        const auto [preview, handed] = previewed(tool, videoStep(c.tool), videos.first(c.count));
        // The label names the tool and count, since all four cases share this line.
        EXPECT_EQ(preview.warning, c.warning) << c.tool.rawValue().toStdString() << ' ' << c.count;
    }
}

TEST_F(VideoPreviewsTest, BestPartsSayHowManyAndHowLongAndNeedTheClipService)
{
    const QUrl talk = video(u"home/Job/Talk.mp4"_s);
    withClipper();
    // A length of 12.9 s is shown as 12, cut off rather than rounded. Zero and negative values
    // both count as not given, so the sentence drops the number and the limit.
    const struct {
        int count;
        double seconds;
        const char* summary;
    } cases[] = {
        {3, 30, "The 3 best parts of “Talk.mp4”, up to 30 s each — chosen by what is said, clips in a new folder “… clips”"},
        {3, 12.9, "The 3 best parts of “Talk.mp4”, up to 12 s each — chosen by what is said, clips in a new folder “… clips”"},
        {0, 0, "The best parts of “Talk.mp4” — chosen by what is said, clips in a new folder “… clips”"},
        {-1, -5, "The best parts of “Talk.mp4” — chosen by what is said, clips in a new folder “… clips”"},
    };
    for (const auto& c : cases) {
        // Set again in each round, because the preview clears it; otherwise the check at the end
        // of the loop would prove nothing after the first case.
        run.checkFailures = true;
        const auto [preview, handed] = previewed(previewBestParts, videoStep(Tool::bestParts, c.count, false, c.seconds), {talk});
        EXPECT_EQ(preview.summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(preview.warning, kMinutes);
        EXPECT_FALSE(preview.problem);
        EXPECT_TRUE(handed.outputs.isEmpty());
        EXPECT_TRUE(handed.afterCheck);
        EXPECT_FALSE(run.checkFailures);
    }
    context.tools.clipper = nullptr;
    const auto [preview, handed] = previewed(previewBestParts, videoStep(Tool::bestParts), {talk});
    EXPECT_EQ(preview.problem, kNoClipper);
    // The note about minutes of waiting makes no sense for a step that cannot run, so the problem
    // stands alone.
    EXPECT_FALSE(preview.warning);
    EXPECT_FALSE(preview.summary.isEmpty());
}

TEST_F(VideoPreviewsTest, AStoryboardInAPlanHandsOnItsFoldersAsItsOutputs)
{
    const QUrl a = video(u"home/Job/a.mov"_s);
    context.selection = {a};
    // Listed before and after planning: the storyboard folder may exist in the simulation but must
    // not appear on disk.
    const QStringList before = test::tree(temp.path());
    const QList<Preview> previews = test::runTask(
        previewPlan({test::stepOf(Tool::storyboard, Source::selection), test::stepOf(Tool::select, Source::previous)},
                    context));
    EXPECT_EQ(test::tree(temp.path()), before);
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].outputs, QList<QUrl>{folderURL(u"home/Job/a — storyboard"_s)});
    // The next step works on the folders the storyboard will make.
    EXPECT_EQ(previews[1].targets, QList<QUrl>{folderURL(u"home/Job/a — storyboard"_s)});
    EXPECT_EQ(previews[1].problem, std::nullopt);
    // The folder names are already certain, so the selection has concrete targets and need not
    // wait for a result.
    EXPECT_FALSE(previews[1].afterCheck);
}

TEST(StoryboardOutputsTest, EachVideoGetsAFolderBesideItNamedWithoutItsLastExtension)
{
    // Works on paths alone; neither file has to exist. A name without an extension is kept whole,
    // and the expected URLs carry the directory flag because a URL with a trailing slash differs
    // from one without.
    EXPECT_EQ(storyboardOutputs({QUrl::fromLocalFile(u"/Work/cut.final.mov"_s), QUrl::fromLocalFile(u"/Work/clip"_s)}),
              (QList<QUrl>{withDirectoryFlag(QUrl::fromLocalFile(u"/Work/cut.final — storyboard"_s), true),
                           withDirectoryFlag(QUrl::fromLocalFile(u"/Work/clip — storyboard"_s), true)}));
    EXPECT_TRUE(storyboardOutputs({}).isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
