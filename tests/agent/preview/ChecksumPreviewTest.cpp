/*
 * Checks which targets a checksum step sums, how its format text picks the algorithm, and what it
 * hands on. Folders are dropped by name into the skipped list, and the files that remain become
 * both the targets and the outputs for the next step. Calls go through the fixture's `previewed`,
 * with `run.simulation` supplying files that exist only as plans.
 */
#include "agent/preview/ChecksumPreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ChecksumPreviewTest : public test::ToolStageTest {
protected:
    // An empty `format` is how a step without a named algorithm is written; it gives SHA-256.
    static Step checksumStep(Source source, const char* format)
    {
        Step step = test::stepOf(Tool::checksum, source);
        step.options.format = QString::fromUtf8(format);
        return step;
    }
};

// A folder is left aside; a file an earlier step only plans is summed.
TEST_F(ChecksumPreviewTest, FoldersAreSkippedAndPlannedFilesTaken)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl a = file(u"home/Job/a.mov"_s, "a");
    const QUrl planned = url(u"home/Job/b.mp4"_s);
    // `planned` has no file on disk; this record is what the preview can know it by.
    run.simulation.noteCreated(planned);
    const auto [preview, handed] = previewed(previewChecksum, checksumStep(Source::selection, ""), {shots, a, planned});
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, planned}));
    EXPECT_EQ(preview.skipped, QStringList{u"Shots"_s});
    EXPECT_EQ(preview.summary, u"SHA-256 checksum of 2 files (selected) — shown and copied"_s);
    EXPECT_EQ(handed.outputs, preview.targets);
    EXPECT_FALSE(handed.afterCheck);
    // The one entry noted above is still the only one, so summing plans no new file.
    EXPECT_TRUE(run.simulation.created.contains(Simulation::key(planned)));
    EXPECT_EQ(run.simulation.created.size(), 1);
}

TEST_F(ChecksumPreviewTest, OnlyTheExactRawValueNamesTheAlgorithm)
{
    const QUrl a = file(u"home/Job/a.mov"_s);
    // Case matters: "md5" gives MD5, while "MD5" isn't recognised and falls back to SHA-256.
    // "SHA256" reaches the same title by that fallback.
    const struct {
        const char* format;
        const char* title;
    } table[] = {{"md5", "MD5"}, {"sha1", "SHA-1"}, {"SHA256", "SHA-256"}, {"MD5", "SHA-256"}, {"sha512", "SHA-512"}};
    for (const auto& row : table) {
        const auto [preview, handed] = previewed(previewChecksum, checksumStep(Source::previous, row.format), {a});
        EXPECT_EQ(preview.summary, QString::fromUtf8(row.title) + u" checksum of 1 file — shown and copied"_s)
            << row.format;
    }
}

TEST_F(ChecksumPreviewTest, OnlyFoldersLeaveNothingToSum)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl cuts = folder(u"home/Job/Cuts"_s);
    // Nothing left isn't reported as an error in the summary, which counts "0 files" in the
    // plural.
    const auto [preview, handed] = previewed(previewChecksum, checksumStep(Source::selection, ""), {shots, cuts});
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.skipped, (QStringList{u"Shots"_s, u"Cuts"_s}));
    EXPECT_EQ(preview.summary, u"SHA-256 checksum of 0 files (selected) — shown and copied"_s);
    EXPECT_TRUE(handed.outputs.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
