/*
 * Checks what a resize step announces before it runs: which pictures it takes, which it skips and
 * why, what the copies will be called and when enlarging is warned about. The tests write pictures
 * of known pixel size, run previewResize on them and read two results, the preview for the user
 * and the outputs handed to the next step. Named copies are noted in `run`, so a second call in
 * one test sees those of the first unless `run` is replaced.
 */
#include "agent/preview/ResizePreview.h"
#include "support/MediaFixtures.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ResizePreviewTest : public test::ToolStageTest {
protected:
    // The bytes are PNG whatever extension `relative` has, and the pixel size is what the preview
    // compares with the wanted one.
    QUrl picture(const QString& relative, int width, int height) const
    {
        return file(relative, test::solidPicture(width, height, Qt::gray, "png"));
    }
    // An empty `spec` is a step without a size. In a spec, a zero side is one that wasn't given:
    // {1080, 0, 0} asks for a width alone.
    Previewed resized(const QList<QUrl>& targets, std::optional<ResizeSpec> spec)
    {
        Step step = test::stepOf(Tool::resize, Source::selection);
        step.options.resize = spec;
        return previewed(previewResize, step, targets);
    }
};

TEST_F(ResizePreviewTest, WithoutASizeOnlyTheQuestionIsShown)
{
    const QUrl a = picture(u"home/Job/a.png"_s, 8, 6);
    // Gives the stage something to hand on, so the last check can tell that earlier outputs pass
    // through when the step only asks a question.
    run.previousOutputs = {url(u"home/Job/earlier.png"_s)};
    Step step = test::stepOf(Tool::resize, Source::selection);
    const auto [preview, handed] = previewed(previewResize, step, {a});
    EXPECT_EQ(preview.problem, u"Which size? Say it like “1080 wide”, “500 tall” or “1920x1080”."_s);
    EXPECT_EQ(preview.targets, QList<QUrl>{a});
    EXPECT_TRUE(preview.skipped.isEmpty());
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_EQ(handed.outputs, run.previousOutputs);
}

TEST_F(ResizePreviewTest, SmallerPicturesAreEnlargedAndCounted)
{
    const QUrl small = picture(u"home/Job/small.png"_s, 800, 600);
    const QUrl other = picture(u"home/Job/other.png"_s, 800, 600);
    const QUrl cloud = url(u"home/Job/cloud.jpg"_s);
    // Only this callback knows about cloud.jpg, which is never written. It remains a target
    // although its size can't be read, and so it is missing from the count of smaller pictures:
    // two targets, one warning.
    context.dataless = [cloud](const QUrl& file) { return file == cloud; };
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const auto [one, handedOne] = resized({small, notes, cloud, shots}, ResizeSpec{1080, 0, 0});
    EXPECT_EQ(one.targets, (QList<QUrl>{small, cloud}));
    EXPECT_EQ(one.skipped, (QStringList{u"notes.txt"_s, u"Shots"_s}));
    EXPECT_EQ(handedOne.outputs, (QList<QUrl>{url(u"home/Job/small 1080w.png"_s), url(u"home/Job/cloud 1080w.jpg"_s)}));
    EXPECT_FALSE(handedOne.afterCheck);
    EXPECT_EQ(one.summary, u"Resize 2 pictures to 1080 px wide (selected) — copies next to the originals, “name 1080w”"_s);
    EXPECT_EQ(one.warning, u"1 picture is smaller and will be enlarged — Upscale gives sharper results."_s);

    // Forgets the copies named by the first call, so small.png is planned from the same start
    // again.
    run = PreviewRun{};
    EXPECT_EQ(resized({small, other}, ResizeSpec{1080, 0, 0}).preview.warning,
              u"2 pictures are smaller and will be enlarged — Upscale gives sharper results."_s);
}

TEST_F(ResizePreviewTest, APictureAlreadyAtTheSizeIsSkipped)
{
    const QUrl large = picture(u"home/Job/large.png"_s, 4000, 3000);
    const QUrl hd = picture(u"home/Job/hd.png"_s, 1920, 1080);
    // hd.png matches both sides exactly and needs no copy. large.png is bigger than the box, so
    // there is nothing to enlarge and no warning.
    const auto [preview, handed] = resized({large, hd}, ResizeSpec{1920, 1080, 0});
    EXPECT_EQ(preview.targets, QList<QUrl>{large});
    EXPECT_EQ(preview.skipped, QStringList{u"hd.png (already 1920 × 1080)"_s});
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/large 1920x1080.png"_s)});
    EXPECT_FALSE(preview.warning);
}

// Each copy is recorded as soon as it is named, so copies of one step, and
// those of earlier steps, take numbers.
TEST_F(ResizePreviewTest, CopiesOfOneNameAreNumbered)
{
    // These bytes are no picture, so the size stays unknown, yet the file is kept. Its copy
    // becomes a PNG, which is why it competes with photo.png for one name.
    const QUrl psd = file(u"home/Job/photo.psd"_s, "not readable");
    const QUrl png = picture(u"home/Job/photo.png"_s, 4000, 3000);
    EXPECT_EQ(resized({psd, png}, ResizeSpec{1080, 0, 0}).handed.outputs,
              (QList<QUrl>{url(u"home/Job/photo 1080w.png"_s), url(u"home/Job/photo 1080w 2.png"_s)}));
    run = PreviewRun{};
    // The name is taken by the note alone, without a file on the disk, and both copies move up by
    // one number.
    run.simulation.noteCreated(url(u"home/Job/photo 1080w.png"_s));
    const auto [preview, handed] = resized({psd, png}, ResizeSpec{1080, 0, 0});
    EXPECT_EQ(handed.outputs,
              (QList<QUrl>{url(u"home/Job/photo 1080w 2.png"_s), url(u"home/Job/photo 1080w 3.png"_s)}));
    EXPECT_TRUE(run.simulation.isFile(url(u"home/Job/photo 1080w 3.png"_s)));
}

} // namespace
} // namespace tarnwick::Agent
