/*
 * Checks which files a describe step keeps, which it lists as skipped, and when a missing picture
 * describer is reported. Files are made on disk, or noted in the simulation, and passed to the
 * stage through the fixture's staged helper. Whether context.tools.seer is set affects the problem
 * but not the choice of files, so several tests run without it on purpose.
 */
#include "agent/preview/DescribePreview.h"
#include "MetadataStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QString kNoSeer = u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s;

// A describer that is present but has nothing to say. The tests need one to be set and expect
// nothing of its answer.
QCoro::Task<std::optional<VisionDescription>> noAnswer(QUrl, VisionLM::Languages)
{
    co_return std::nullopt;
}

class DescribePreviewTest : public test::MetadataStageTest {
protected:
    static Step describeStep(Source source) { return test::stepOf(Tool::describe, source); }
};

// Pictures and readable documents are kept, folders and other files go;
// the seer is missed only where a kept file needs it.
TEST_F(DescribePreviewTest, PicturesAndDocumentsAreKeptAndTheRestListed)
{
    // The three files to keep come first, so mid(0, 3) is the expected result below. The
    // upper-case ending checks that case doesn't matter.
    const QList<QUrl> items{file(u"home/Job/photo.JPG"_s), file(u"home/Job/report.pdf"_s),
                            file(u"home/Job/notes.docx"_s), folder(u"home/Job/Photos"_s),
                            file(u"home/Job/music.mp3"_s)};
    for (const bool seer : {true, false}) {
        context.tools.seer = seer ? Tools::Describer(noAnswer) : Tools::Describer();
        // An entry is already in `skipped` when the preview starts, so it has to add to the list
        // and not replace it.
        const auto [preview, handed] = staged(previewDescribe, describeStep(Source::selection), items,
                                              [](Preview& opened) { opened.skipped = {u"earlier"_s}; });
        EXPECT_EQ(preview.targets, items.mid(0, 3));
        EXPECT_EQ(preview.skipped, (QStringList{u"earlier"_s, u"Photos"_s, u"music.mp3"_s}));
        EXPECT_EQ(preview.summary, u"Describe 3 items (selected)"_s);
        // Without the describer the photo makes this a problem, yet targets, summary and outputs
        // stay the same as with it.
        EXPECT_EQ(preview.problem, seer ? std::optional<QString>() : std::optional(kNoSeer));
        EXPECT_FALSE(preview.warning);
        EXPECT_EQ(handed.outputs, items.mid(0, 3));
        EXPECT_FALSE(handed.afterCheck);
    }
}

// No describer is set in this test. The first row can be read without one; video, SVG, EXR and PSD
// can't. An empty list needs nothing and so isn't a problem.
TEST_F(DescribePreviewTest, WithoutTheSeerOnlyFilesThatNeedItAreAProblem)
{
    const struct {
        QStringList names;
        bool problem;
    } table[] = {
        {{u"report.pdf"_s, u"drawing.ai"_s, u"notes.md"_s}, false},
        {{u"clip.mov"_s}, true},
        {{u"logo.svg"_s}, true},
        {{u"render.exr"_s}, true},
        {{u"layout.psd"_s}, true},
        {{}, false},
    };
    for (const auto& row : table) {
        QList<QUrl> items;
        for (const QString& name : row.names)
            items.append(file(u"home/Job/"_s + name));
        const auto [preview, handed] = staged(previewDescribe, describeStep(Source::selection), items);
        // Both arms are written as optionals, because a conditional expression needs one common
        // type.
        EXPECT_EQ(preview.problem, row.problem ? std::optional(kNoSeer) : std::optional<QString>()) << row.names.join(u' ').toStdString();
        // The files are kept in the rows with a problem too: the missing describer is reported,
        // not answered by dropping files.
        EXPECT_EQ(preview.targets, items);
        EXPECT_TRUE(preview.skipped.isEmpty());
    }
}

// Folders go whatever their names: one named like a picture, an rtfd
// document, a link to a folder; so do files on neither route.
TEST_F(DescribePreviewTest, FoldersAndUnreadableKindsAreLeftOut)
{
    // Gives the link below a real folder to lead to. Its name, shots.png, looks like a picture,
    // but what it leads to decides.
    folder(u"Elsewhere/inside"_s);
    const QList<QUrl> items{folder(u"home/Job/holiday.jpg"_s), folder(u"home/Job/Letter.rtfd"_s),
                            link(u"Elsewhere"_s, u"home/Job/shots.png"_s), file(u"home/Job/README"_s),
                            file(u"home/Job/archive.zip"_s), file(u"home/Job/song.mp3"_s),
                            file(u"home/Job/font.ttf"_s), file(u"home/Job/scene.blend"_s)};
    const auto [preview, handed] = staged(previewDescribe, describeStep(Source::selection), items);
    EXPECT_TRUE(preview.targets.isEmpty());
    // Skipped names keep the order of the selection.
    EXPECT_EQ(preview.skipped, (QStringList{u"holiday.jpg"_s, u"Letter.rtfd"_s, u"shots.png"_s, u"README"_s,
                                            u"archive.zip"_s, u"song.mp3"_s, u"font.ttf"_s, u"scene.blend"_s}));
    EXPECT_EQ(preview.summary, u"Describe 0 items (selected)"_s);
    // No describer is set here either, but with no file left nothing needs it.
    EXPECT_FALSE(preview.problem);
}

// Three runs: many pictures, nothing at all, and files that were known only after a check.
TEST_F(DescribePreviewTest, CountsHaveNoCapAndPreviousFilesNoSourcePhrase)
{
    QList<QUrl> pictures;
    for (int index = 0; index < 500; ++index)
        pictures.append(file(u"home/Job/IMG_%1.jpg"_s.arg(index)));
    context.tools.seer = noAnswer;
    auto [many, manyHanded] = staged(previewDescribe, describeStep(Source::selection), pictures);
    EXPECT_EQ(many.targets, pictures);
    EXPECT_EQ(many.summary, u"Describe 500 items (selected)"_s);
    EXPECT_FALSE(many.warning);

    context.tools.seer = {};
    auto [none, noneHanded] = staged(previewDescribe, describeStep(Source::previous), {});
    // The source phrase “(selected)” is missing because the files come from the previous step.
    EXPECT_EQ(none.summary, u"Describe 0 items"_s);
    EXPECT_FALSE(none.problem);
    EXPECT_TRUE(none.skipped.isEmpty());

    // Files known only after the step before ran are counted all the same
    // and handed on as known.
    run.afterCheck = true;
    // Differs from the targets on purpose, with IMG_1.jpg in place of b.md, so the outputs checked
    // below must come from the targets and not from this list.
    run.previousOutputs = pictures.mid(0, 2);
    auto [two, twoHanded] = staged(previewDescribe, describeStep(Source::previous), {pictures[0], file(u"home/Job/b.md"_s)});
    EXPECT_EQ(two.summary, u"Describe 2 items"_s);
    // The run was marked as waiting for a check, but this step knows its files and clears that for
    // the next one.
    EXPECT_FALSE(twoHanded.afterCheck);
    EXPECT_EQ(twoHanded.outputs, two.targets);
}

// A picture an earlier step plans is not on disk yet: its name decides.
TEST_F(DescribePreviewTest, APlannedPictureIsTakenByItsName)
{
    const QUrl planned = url(u"home/Job/converted.png"_s);
    // Notes the picture as planned, with no file made for it, so there is no content to look at.
    run.simulation.noteCreated(planned);
    context.tools.seer = noAnswer;
    const auto [preview, handed] = staged(previewDescribe, describeStep(Source::previous), {planned});
    EXPECT_EQ(preview.targets, QList<QUrl>{planned});
    EXPECT_EQ(preview.summary, u"Describe 1 item"_s);
}

} // namespace
} // namespace tarnwick::Agent
