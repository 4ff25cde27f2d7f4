/*
 * Checks the previews of the convert and compress steps side by side, because they hand on
 * different things. Convert plans a new file beside each accepted original, records it in
 * `run.simulation` and passes the planned names on; compress records nothing and passes on the
 * originals. Two helpers build the steps, and the tests compare targets, skipped names, outputs
 * and wording.
 */
#include "agent/preview/CompressPreview.h"
#include "agent/preview/ConvertPreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ConvertPreviewTest : public test::ToolStageTest {
protected:
    // Sets the format alone; an empty one leads to the question instead of a plan.
    Previewed converted(const QString& format, const QList<QUrl>& targets)
    {
        Step step = test::stepOf(Tool::convert, Source::selection);
        step.options.format = format;
        return previewed(previewConvert, step, targets);
    }
    // The defaults describe a step with no target size, so the ratio words the summary.
    Previewed compressed(const QList<QUrl>& targets, qint64 targetBytes = 0, double ratio = 0.5)
    {
        Step step = test::stepOf(Tool::compress, Source::selection);
        step.options.targetBytes = targetBytes;
        step.options.ratio = ratio;
        return previewed(previewCompress, step, targets);
    }
};

// Without a format nothing is planned and the step before's result passes on.
TEST_F(ConvertPreviewTest, WithoutAFormatTheStepAsksForOne)
{
    const QUrl picture = file(u"home/Job/a.png"_s);
    const QList<QUrl> carried{url(u"home/Job/earlier.mov"_s)};
    // Both values are preset so that the asking step can be seen to leave them as they were.
    run.previousOutputs = carried;
    run.afterCheck = true;
    const auto [preview, handed] = converted(QString(), {picture});
    EXPECT_EQ(preview.problem, u"Which format? Say it in the command — “to JPG”, “в mp4”, “do PDF”."_s);
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_EQ(preview.targets, QList<QUrl>{picture});
    EXPECT_TRUE(preview.skipped.isEmpty());
    EXPECT_EQ(handed.outputs, carried);
    EXPECT_TRUE(handed.afterCheck);
    EXPECT_TRUE(run.simulation.created.isEmpty());
}

TEST_F(ConvertPreviewTest, OnlyFilesAConverterTakesArePlannedBesideThemselves)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl picture = file(u"home/Job/logo.PNG"_s);
    const QUrl zip = file(u"home/Job/old.zip"_s);
    const QUrl jpeg = file(u"home/Job/photo.jpeg"_s);
    const QUrl pdf = file(u"home/Job/doc.pdf"_s);
    // A PNG is taken although its ending is in capitals. The folder and the archive can't be
    // converted, and "photo.jpeg" is already a JPG under its other ending.
    const auto [preview, handed] = converted(u"jpg"_s, {shots, picture, zip, jpeg});
    EXPECT_EQ(preview.targets, QList<QUrl>{picture});
    EXPECT_EQ(preview.skipped, (QStringList{u"Shots"_s, u"old.zip"_s, u"photo.jpeg"_s}));
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/logo.jpg"_s)});
    EXPECT_FALSE(handed.afterCheck);
    // The planned copy isn't on disk, but later steps must find it as a file in the simulation.
    EXPECT_TRUE(run.simulation.isFile(url(u"home/Job/logo.jpg"_s)));
    EXPECT_EQ(preview.summary, u"Convert 1 file to JPG (selected) — copies next to the originals"_s);
    // A PDF converted to PDF is left out for the same reason as the JPEG above.
    EXPECT_EQ(converted(u"pdf"_s, {pdf}).preview.skipped, QStringList{u"doc.pdf"_s});
}

TEST_F(ConvertPreviewTest, OnlyTheLastExtensionChangesAndTakenNamesStay)
{
    const QUrl clip = file(u"home/Job/clip.final.mov"_s);
    // Occupies the name the conversion will plan. The preview still gives that name, without a
    // number added, and "final" survives because just the part after the last dot is replaced.
    file(u"home/Job/clip.final.mp4"_s);
    const auto [preview, handed] = converted(u"mp4"_s, {clip});
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/clip.final.mp4"_s)});
    EXPECT_EQ(preview.summary, u"Convert 1 file to MP4 (selected) — copies next to the originals"_s);
    EXPECT_EQ(converted(u"mp4"_s, {}).preview.summary,
              u"Convert 0 files to MP4 (selected) — copies next to the originals"_s);
}

// The originals are handed on, and nothing new is recorded.
TEST_F(ConvertPreviewTest, CompressTakesItsFourGroupsAndHandsOnTheOriginals)
{
    // PDF, document, picture and MOV are taken; the MKV is the one left out.
    const QList<QUrl> inputs{file(u"home/Job/a.pdf"_s), file(u"home/Job/b.docx"_s), file(u"home/Job/c.heic"_s),
                             file(u"home/Job/d.mkv"_s), file(u"home/Job/e.mov"_s)};
    const auto [preview, handed] = compressed(inputs);
    const QList<QUrl> taken{inputs[0], inputs[1], inputs[2], inputs[4]};
    EXPECT_EQ(preview.targets, taken);
    EXPECT_EQ(preview.skipped, QStringList{u"d.mkv"_s});
    EXPECT_EQ(handed.outputs, taken);
    EXPECT_FALSE(handed.afterCheck);
    EXPECT_TRUE(run.simulation.created.isEmpty());
    EXPECT_EQ(preview.summary,
              u"Make 4 files lighter — about 50% of the size (selected), copies marked “(compressed)”"_s);
    // Sizes are given in decimal units, so 2,000,000 bytes read as 2 MB.
    EXPECT_EQ(compressed({inputs[0]}, 2'000'000).preview.summary,
              u"Make 1 file lighter — about 2 MB each (selected), copies marked “(compressed)”"_s);
    EXPECT_EQ(compressed({}).preview.summary,
              u"Make 0 files lighter — about 50% of the size (selected), copies marked “(compressed)”"_s);
}

TEST_F(ConvertPreviewTest, ATargetSizeWinsOverTheRatio)
{
    // A positive size wins, as in the first row, where the ratio of 0.3 goes unused. Zero or a
    // negative size falls back to the ratio, rounded to a whole percent: 0.125 is 12.5% and reads
    // as 13%. 1500 bytes become 1.5 KB, while 500 stay in bytes.
    const struct {
        qint64 targetBytes;
        double ratio;
        const char* phrase;
    } table[] = {
        {2'000'000, 0.3, "about 2 MB each"}, {1500, 0.5, "about 1.5 KB each"}, {500, 0.5, "about 500 B each"},
        {0, 0.3, "about 30% of the size"},    {-4, 0.125, "about 13% of the size"},
        {0, 0.5, "about 50% of the size"},
    };
    for (const auto& row : table)
        EXPECT_EQ(compressSizePhrase(row.targetBytes, row.ratio), QString::fromUtf8(row.phrase)) << row.phrase;
}

} // namespace
} // namespace tarnwick::Agent
