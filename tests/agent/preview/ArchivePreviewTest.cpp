/*
 * Checks the previews of packing files into an archive and of making a disk image. A test creates
 * files and folders under the fixture's home, passes a step and its targets through previewed, and
 * looks at two results: the preview with its summary and targets, and the values handed on to the
 * next step, which name the file to be written. Those handed values come from the fixture's run
 * state, so a test that needs earlier values sets them before the call.
 */
#include "agent/preview/ArchivePreview.h"
#include "agent/preview/DiskImagePreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ArchivePreviewTest : public test::ToolStageTest {
protected:
    static Step archiveStep(const char* format)
    {
        // The format is given as raw text, not as an enumerator, so that a table can also hold
        // spellings that name no format.
        Step step = test::stepOf(Tool::archive, Source::selection);
        step.options.format = QString::fromUtf8(format);
        return step;
    }
};

TEST_F(ArchivePreviewTest, TheFormatsRawValueNamesTheArchiveAndAnythingElseIsZip)
{
    const QUrl renders = folder(u"home/Job/Renders"_s);
    const QUrl spring = folder(u"home/Job/Spring.2024"_s);
    const QUrl cut = file(u"home/Job/cut.mov"_s);
    const QUrl other = file(u"home/Job/notes.txt"_s);
    // One target gives its own name without what follows the dot, for folders too: "Spring.2024"
    // becomes "Spring.tar.xz". Two targets give "Archive". Only exact raw values count, so
    // "sevenZip" makes a .7z file while "7z" and "ZIP" fall back to zip.
    const struct {
        const char* format;
        QList<QUrl> targets;
        const char* archive;
    } table[] = {
        {"tgz", {renders}, "Renders.tar.gz"}, {"tbz2", {cut}, "cut.tar.bz2"},  {"txz", {spring}, "Spring.tar.xz"},
        {"tar", {cut}, "cut.tar"},            {"sevenZip", {cut}, "cut.7z"},   {"7z", {cut}, "cut.zip"},
        {"ZIP", {cut}, "cut.zip"},            {"", {cut, other}, "Archive.zip"},
        // The disk-image format is the ISO image the archive tool writes.
        {"dmg", {cut, other}, "Archive.iso"},
    };
    for (const auto& row : table) {
        const auto [preview, handed] = previewed(previewArchive, archiveStep(row.format), row.targets);
        const QString name = QString::fromUtf8(row.archive);
        // The archive is placed in the folder of its targets, which is home/Job for every row.
        EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/"_s + name)}) << row.format;
        EXPECT_FALSE(handed.afterCheck) << row.format;
        // The two-argument form of arg fills both places in one pass, so a name containing a
        // percent sign could not be taken for a place marker.
        EXPECT_EQ(preview.summary, u"Pack %1 into “%2” (selected)"_s.arg(row.targets.size() == 1 ? u"1 item"_s : u"2 items"_s, name))
            << row.format;
        EXPECT_EQ(preview.targets, row.targets) << row.format;
    }
}

// The wanted name is shown as it is; the run numbers a taken one.
TEST_F(ArchivePreviewTest, AnArchiveBesideATakenNameKeepsItsNameWithoutAWarning)
{
    const QUrl cut = file(u"home/Job/cut.mov"_s);
    // Takes the name the archive would get, so the expectations below are about a real clash.
    file(u"home/Job/cut.zip"_s);
    const auto [preview, handed] = previewed(previewArchive, archiveStep(""), {cut});
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/cut.zip"_s)});
    EXPECT_FALSE(preview.warning);
    EXPECT_EQ(preview.numbered, 0);
}

TEST_F(ArchivePreviewTest, WithoutTargetsNothingIsWrittenAndTheCarriedValuesPassOn)
{
    const QList<QUrl> carried{url(u"home/Job/earlier.mov"_s)};
    // Values as an earlier step would leave them. With no targets both tools have to pass them on
    // untouched; clearing them would cut the next step off from the earlier output.
    run.previousOutputs = carried;
    run.afterCheck = true;
    for (const ToolPreview tool : {previewArchive, previewDiskImage}) {
        const auto [preview, handed] = previewed(tool, test::stepOf(Tool::archive, Source::selection), {});
        EXPECT_TRUE(preview.summary.isEmpty());
        EXPECT_EQ(handed.outputs, carried);
        EXPECT_TRUE(handed.afterCheck);
    }
}

// Several items are named after the first one's folder, one after itself.
TEST_F(ArchivePreviewTest, ADiskImageIsNamedAfterItsOnlyItemOrTheFirstItemsFolder)
{
    const QUrl cut = file(u"home/Job/cut.mov"_s);
    // The two files lie in different folders, so the result tells which one counts: the first
    // gives both the place and the name, Work/Client/Client.iso.
    const QUrl a = file(u"Work/Client/a.psd"_s);
    const QUrl b = file(u"Work/Other/b.psd"_s);
    const Step image = test::stepOf(Tool::diskImage, Source::selection);

    auto [one, handedOne] = previewed(previewDiskImage, image, {cut});
    EXPECT_EQ(handedOne.outputs, QList<QUrl>{url(u"home/Job/cut.iso"_s)});
    EXPECT_EQ(one.summary, u"Make a disk image “cut.iso” of 1 item (selected)"_s);

    // The order of the targets matters here: by the same rule, b first would name the image after
    // Other.
    auto [two, handedTwo] = previewed(previewDiskImage, image, {a, b});
    EXPECT_EQ(handedTwo.outputs, QList<QUrl>{url(u"Work/Client/Client.iso"_s)});
    EXPECT_EQ(two.summary, u"Make a disk image “Client.iso” of 2 items (selected)"_s);
    EXPECT_FALSE(handedTwo.afterCheck);
    // Neither call has left an entry among the created files of the simulation.
    EXPECT_TRUE(run.simulation.created.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
